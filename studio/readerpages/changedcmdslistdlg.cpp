/*
 * Shows the changes recorded in the command's edit journal as a table of name, old value and new
 * value, and offers the decision to save them, drop them or go back. In history mode the same
 * table gains a time and an undo button per row, and the decision buttons give way to a cancel
 * button and, under conditions, a setting-code button. The constructor builds the table and then
 * fills it; row heights are settled only when the dialog is shown. A second, smaller dialog asks
 * the same save question without a list. Callers learn the choice from the dialog's result number.
 */
#include "changedcmdslistdlg.h"

#include "readerpageslogging.h"
#include "changedcmdtext.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxsavesequence.h"
#include "wmessagebox.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using VXText::tr_;

namespace {
// Upper limit in pixels for the name column; a longer name is wrapped inside it, so the two value
// columns keep their room.
const int kMaxNameWidth = 260;

// A button bar below the content: fixed height 40, margins 0, 2, 0, 2.
QHBoxLayout *buttonBar(QWidget *parent, QVBoxLayout *into)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("widgetButtons"));
    bar->setFixedHeight(40);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 2, 0, 2);
    into->addWidget(bar);
    // The bar is already placed and owned by its parent here; callers only add buttons to the
    // returned layout.
    return h;
}

// The object name is used as given, while the text key goes through translation, so the two
// arguments are not interchangeable.
QPushButton *makeButton(QWidget *parent, const char *objectName, const char *textKey, bool primary)
{
    auto *b = new QPushButton(tr_(textKey), parent);
    b->setObjectName(QLatin1String(objectName));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(primary ? VXStyle::qssPrimaryButton : VXStyle::qssButton);
    b->setMinimumWidth(88);
    return b;
}

// Cancel (0), do not save (2), save (1).
void addDecisionButtons(QDialog *dialog, QHBoxLayout *bar)
{
    const struct {
        const char *name, *key;
        bool primary;
        int result;
    } buttons[] = {{"btnCancel", "#IDS_Cancel", false, 0},
                   {"btnNotSave", "#IDS_NotSave", true, 2},
                   {"btnSave", "#IDS_Save", true, 1}};
    for (const auto &d : buttons) {
        QPushButton *b = makeButton(dialog, d.name, d.key, d.primary);
        bar->addWidget(b);
        // Copied out of the array because the click handler runs long after this function and its
        // local array are gone.
        const int result = d.result;
        // Done() closes the dialog with the number as its result: 0 and 1 equal QDialog's Rejected
        // and Accepted, and 2 is the extra "do not save" answer, so a plain accepted test does not
        // tell 2 from the others.
        QObject::connect(b, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    }
}
} // namespace

ChangedCmdsListDlg::ChangedCmdsListDlg(QPointer<VXDeviceCommand> command, bool historyMode, QWidget *parent,
                                       bool settingCodes)
    : WDialogEx(parent)
    , m_historyMode(historyMode)
    , m_command(command)
{
    setObjectName(QStringLiteral("ChangedCmdsListDlg"));
    initLayout();
    setTitle(tr_(historyMode ? "#ID_CONFIG_HISTORY" : "#IDS_SaveChangedCmds_Tips"));
    // Wide enough for the name and both values side by side (and the time in the history).
    setFixedSize(historyMode ? 780 : 640, 420);
    setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    auto *v = new QVBoxLayout(contentWidget());
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(8);

    m_table = new QTableWidget(contentWidget());
    m_table->setObjectName(QStringLiteral("tableChangedCmds"));
    // Name, the value the reader holds, the new value; the history adds when and an undo.
    // Offline, the values are the offline model's: the words name it.
    const bool offline = m_command && m_command->capabilities().isOffline();
    QStringList headers{tr_("#IDS_ChangedCmds_Name"), tr_(offline ? "#IDS_ChangedCmds_OldOffline" : "#IDS_ChangedCmds_Old"),
                        tr_("#IDS_ChangedCmds_New")};
    if (historyMode)
        headers << tr_("#IDS_ChangedCmds_Time") << QString();
    // Three columns when asking for a decision, five in the history, the last one with an empty
    // heading for the undo buttons. The order of the headers has to match the column numbers the
    // accessors such as oldColumn() return.
    m_table->setColumnCount(headers.size());
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setHighlightSections(false);
    // Both value columns share the width the other columns leave, so their final width depends on
    // the name width set in fillList() and on the dialog's layout.
    m_table->horizontalHeader()->setSectionResizeMode(oldColumn(), QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(newColumn(), QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(35);
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget::item{font-size:14px; text-align:left; padding-left:5px;}"
        "QTableWidget::item:hover{background-color:#F5F5F5; color:#0c3484; border-image:none;}"
        "QHeaderView::section{background:#f0f0f0; color:#000000; border:0px solid #d8d8d8;"
        " border-right-width:1px; border-bottom-width:1px; padding:4px;}"));
    v->addWidget(m_table);

    QHBoxLayout *bar = buttonBar(contentWidget(), v);
    if (!historyMode) {
        addDecisionButtons(this, bar);
    } else {
        // The setting-code button needs recorded changes as well as the caller's consent. It
        // closes with accept(), result 1, the same number as Save in the other mode, so a caller
        // has to read the result together with the mode it asked for.
        if (m_command && !m_command->journal().changedCmds().isEmpty() && settingCodes) {
            QPushButton *code = makeButton(this, "btnSettingCode", "#IDS_SettingCode", false);
            bar->addWidget(code);
            connect(code, &QPushButton::clicked, this, &QDialog::accept);
        } else {
            bar->addStretch(2);
        }
        QPushButton *cancel = makeButton(this, "btnCancel", "#IDS_Cancel", false);
        bar->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    }
    // Comes last because filling needs the table with its columns in place.
    fillList();
}

ChangedCmdsListDlg::~ChangedCmdsListDlg()
{
    qCDebug(lcReaderPages) << "ChangedCmdsListDlg::~ChangedCmdsListDlg()...";
}

void ChangedCmdsListDlg::fillList()
{
    // Without a command there is no journal to read: the table keeps its headings and has no rows.
    if (!m_command)
        return;
    const QVector<ChangedCmdInfo> history = m_command->journal().changedCmds();
    m_table->setRowCount(history.size());
    const QFont font = m_table->font();
    const QFontMetrics fm(font);
    int nameWidth = 150;
    int timeWidth = 0;
    // Device and page texts: never rich text.
    const auto cell = [this, &font](int r, int c, const QString &text, const QString &tip) {
        // Cells are label widgets rather than table items, which lets fitRowHeights() ask each
        // label for its wrapped height.
        auto *l = new QLabel(m_table);
        l->setTextFormat(Qt::PlainText);
        l->setFont(font);
        l->setText(text);
        // Tool tips detect rich text by themselves and have no plain-text switch like the label's,
        // hence the escaping.
        l->setToolTip(tip.toHtmlEscaped());
        m_table->setCellWidget(r, c, l);
        return l;
    };
    for (int r = 0; r < history.size(); ++r) {
        const ChangedCmdInfo &e = history.at(r);
        // Imports and library edits record no name: the one the pages give the command.
        QString named
            = e.name.isEmpty() ? m_command->pages().pageItems().value(e.cmd).displayName : e.name;
        // The code areas are edited on the image, not on a page: their own name.
        if (named.isEmpty() && e.cmd == QLatin1String("CADMRI"))
            named = QStringLiteral("#IDS_CADMRI");
        if (named.isEmpty()) {
            // With no name from the journal, the pages or the special case, the command itself
            // stands in for the name.
            cell(r, 0, e.cmd, e.cmd);
        } else {
            const QString shown = tr_(named);
            QLabel *name = cell(r, 0, shown, QStringLiteral("%1(%2)").arg(shown, e.cmd));
            const int w = fm.horizontalAdvance(shown) + 15;
            // The column grows to the widest name, from 150 up to the limit. As nameWidth never
            // passes 260, every name wider than the limit gets in here, even after an earlier one
            // has already reached it.
            if (w > nameWidth) {
                nameWidth = w;
                if (w > kMaxNameWidth) {
                    nameWidth = kMaxNameWidth;
                    name->setFixedWidth(kMaxNameWidth);
                    name->setWordWrap(true);
                    // Estimates the lines needed at 24 pixels each: a width of 600 gives ceil(600
                    // / 260) = 3 lines, so 72 pixels. The division is done in double, since an
                    // integer one would drop the last partial line.
                    m_table->setRowHeight(r, int(std::ceil(w / double(kMaxNameWidth))) * 24);
                }
            }
        }

        // Password items are recorded with the mask as their display text; the old value
        // of such an item is masked as well.
        const bool secret = e.displayValue.isValid() && e.displayValue.toString() == maskedText();
        const QString now = ChangedCmdText::valueText(m_command.data(), e.cmd, e.value, e.displayValue);
        const QString before = secret ? maskedText() : ChangedCmdText::savedText(m_command.data(), e.cmd);
        // Detail text exists only for the code areas, one line per area; for other commands it is
        // empty and the tool tip repeats the cell's text. Secret items skip it, which keeps their
        // raw value out of the tool tip.
        const QString nowDetail = secret ? QString() : ChangedCmdText::detailText(e.cmd, e.value.toString());
        const QString beforeDetail = secret
            ? QString()
            : ChangedCmdText::detailText(e.cmd, m_command->values().getValueString(e.cmd));
        QLabel *oldLabel = cell(r, oldColumn(), before, beforeDetail.isEmpty() ? before : beforeDetail);
        oldLabel->setObjectName(QStringLiteral("labOld"));
        QLabel *newLabel = cell(r, newColumn(), now, nowDetail.isEmpty() ? now : nowDetail);
        newLabel->setObjectName(QStringLiteral("labNew"));
        oldLabel->setWordWrap(true);
        newLabel->setWordWrap(true);
        if (m_historyMode) {
            // The cell shows the time of day alone, and the tool tip adds the date. An entry
            // without a valid time leaves both empty.
            const QString at = e.changedAt.isValid() ? QLocale().toString(e.changedAt.time(), QStringLiteral("HH:mm:ss"))
                                                     : QString();
            cell(r, timeColumn(), at,
                 e.changedAt.isValid() ? QLocale().toString(e.changedAt, QLocale::ShortFormat) : QString())
                ->setObjectName(QStringLiteral("labTime"));
            timeWidth = qMax(timeWidth, fm.horizontalAdvance(at) + 20);
            addUndoButton(r, e.cmd);
        }
    }
    m_table->setColumnWidth(0, nameWidth);
    if (m_historyMode) {
        m_table->horizontalHeader()->setSectionResizeMode(timeColumn(), QHeaderView::Fixed);
        // The heading may be wider than the times below it, or the list may be empty with
        // timeWidth still 0, so the larger of the two widths wins.
        m_table->setColumnWidth(timeColumn(),
                                qMax(timeWidth, fm.horizontalAdvance(m_table->horizontalHeaderItem(timeColumn())->text()) + 20));
        m_table->setColumnWidth(undoColumn(), qMax(35, fm.horizontalAdvance(QStringLiteral("X")) + 20));
    }
}

void ChangedCmdsListDlg::showEvent(QShowEvent *event)
{
    // The base class handles the event first; the heights are then measured against the column
    // widths.
    WDialogEx::showEvent(event);
    fitRowHeights();
}

void ChangedCmdsListDlg::fitRowHeights()
{
    // The column widths are known once the dialog is laid out.
    for (int r = 0; r < m_table->rowCount(); ++r) {
        // Starts from the present height, so a row only grows here and the room fillList() gave a
        // wrapped name is kept.
        int height = m_table->rowHeight(r);
        for (int c : {oldColumn(), newColumn()}) {
            auto *label = qobject_cast<QLabel *>(m_table->cellWidget(r, c));
            const int width = m_table->columnWidth(c);
            if (label && width > 0)
                height = qMax(height, label->heightForWidth(width - 2 * m_table->frameWidth()) + 8);
        }
        m_table->setRowHeight(r, height);
    }
}

void ChangedCmdsListDlg::addUndoButton(int row, const QString &cmd)
{
    if (m_table->cellWidget(row, undoColumn()))
        return;
    auto *b = new QPushButton(QStringLiteral("X"), m_table);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(tr_("#ID_UNDO"));
    // The button carries its command as its object name, which the click handler reads back for
    // the undo.
    b->setObjectName(cmd);
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, [this, b] {
        // The row is looked up at click time because removals shift the rows below: after row 1 is
        // undone, the button created for row 2 sits in row 1, and a captured number would hit the
        // wrong entry.
        int row = -1;
        for (int r = 0; r < m_table->rowCount(); ++r)
            if (m_table->cellWidget(r, undoColumn()) == b)
                row = r;
        if (row < 0)
            return;
        if (m_command) {
            QString failText;
            m_command->saveSequence().restoreChangedCmd(b->objectName(), &failText, false);
            // The command layer's texts name device commands and values: shown literally.
            if (!failText.isEmpty())
                WMessageBox::showPlainMessage(tr_("#IDS_Tips"), failText, tr_("#IDS_MessageBox_OK"), 350);
        }
        m_table->removeRow(row);
        // With nothing left to list, the dialog closes with 0, the same result as Cancel.
        if (m_table->rowCount() == 0)
            done(0);
    });
    m_table->setCellWidget(row, undoColumn(), b);
}

SaveChangedCmdsTipDlg::~SaveChangedCmdsTipDlg()
{
    qCDebug(lcReaderPages) << "SaveChangedCmdsTipDlg::~SaveChangedCmdsTipDlg()...";
}

void SaveChangedCmdsTipDlg::initUi()
{
    setObjectName(QStringLiteral("SaveChangedCmdsTipDlg"));
    setTitle(tr_("#IDS_Tips"));
    setFixedSize(400, 180);
    setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    auto *v = new QVBoxLayout(contentWidget());
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(8);
    auto *text = new QLabel(tr_("#IDS_ChangeAfterSaveChanged_Tips"), contentWidget());
    text->setObjectName(QStringLiteral("labTips"));
    text->setWordWrap(true);
    // The stretch gives the text all the height that the fixed button bar leaves.
    v->addWidget(text, 1);
    // Uses the same buttons as the list dialog's decision mode, so 0, 1 and 2 mean the same in
    // both and callers can treat the results alike.
    addDecisionButtons(this, buttonBar(contentWidget(), v));
}
