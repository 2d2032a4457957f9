/*
 * Sets the values of a connected device beside a reference, either its defaults or a settings
 * file, and hands the ticked reference values back to the device. The base page owns the table,
 * the filters and the take-over, while the two derived pages answer where a reference value comes
 * from. Control runs from initUi() through showEvent() or a chosen file to refreshTable(), which
 * loads the command catalogue on first need and fills the rows that copySelected() later reads.
 * The file page also asks the device, on its job queue, for commands the catalogue lacks and
 * merges the answers.
 */
#include "comparewidget.h"

#include "bcodeeditframe.h"
#include "mainwindowlogging.h"

#include "dataformatcmdconfig.h"
#include "mainframe.h"
#include "tabwidgetex.h"
#include "vxdatastreamframe.h"
#include "vxcommoncontrols.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxhostwindow.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxsavesequence.h"
#include "vxsettingsfile.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// Treated apart from the other commands: refreshTable() normalises both sides before comparing
// them, and copySelected() sends it through importConfigLibs() instead of the ordinary value list.
const QString kMpcadd = QStringLiteral("MPCADD");

const QString kScrollStyle = QStringLiteral(
    "QScrollBar:vertical{width:10px; background:#F5F5F5; margin:0px; border:none;}"
    "QScrollBar::handle:vertical{background:#d8d8d8; border-radius:5px; min-height:20px;}"
    "QScrollBar::handle:vertical:hover{background:#a8a8a8;}"
    "QScrollBar:horizontal{height:10px; background:#F5F5F5; margin:0px; border:none;}"
    "QScrollBar::handle:horizontal{background:#d8d8d8; border-radius:5px; min-width:20px;}"
    "QScrollBar::handle:horizontal:hover{background:#a8a8a8;}"
    "QScrollBar::add-line,QScrollBar::sub-line{width:0px; height:0px;}"
    "QScrollBar::add-page,QScrollBar::sub-page{background:none;}");

// Accepts six capitals or digits: "MPCADD" passes, while "mpcadd" and "MPCADD1" do not.
// parseSettings() relies on this before a name from a file may become part of a request.
bool isCommandName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9]{6}$"));
    return re.match(name).hasMatch();
}

// Hex digits of a text setting as the text itself; anything else as it stands.
QString hexText(const QString &value)
{
    // Needs whole pairs of digits and at least one of them: "414243" becomes "ABC", while "ABC"
    // has an odd count and stays as it is, as does an empty string.
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    return hex.match(value).hasMatch() ? QString::fromUtf8(QByteArray::fromHex(value.toLatin1())) : value;
}

QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    // Qt renders a tooltip that looks like markup as rich text, so a value such as "<b>" is
    // escaped to appear as its own characters.
    item->setToolTip(text.toHtmlEscaped());
    return item;
}
} // namespace

// ---- base page ------------------------------------------------------------------------------

CompareBaseWidget::CompareBaseWidget(QPointer<VXDeviceCommand> cmd, QWidget *parent)
    : QWidget(parent), m_cmd(cmd)
{
}

CompareBaseWidget::~CompareBaseWidget() = default;

// Kept out of the constructor because it calls hooks that derived pages override, and during base
// construction those overrides are not reached yet. Call it once, before the page is shown: it
// creates m_table, which showEvent() and refreshTable() use without a null check.
void CompareBaseWidget::initUi()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    initTopWidget(lay);
    initTable(lay);
}

void CompareBaseWidget::initTopWidget(QBoxLayout *) {}

// Tells "no reference" apart from "reference is empty" for copySelected(). The base answer suits a
// page whose reference covers the whole list; the file page overrides it.
bool CompareBaseWidget::hasReference(const QString &) const
{
    return true;
}

bool CompareBaseWidget::isSourceMissing() const
{
    return false;
}

// The file page overrides this for commands it had to query itself and falls back to this version
// for the rest. Without a device the value is empty.
QString CompareBaseWidget::currentValue(VXDeviceCommand *cmd, const QString &name) const
{
    return cmd ? cmd->journal().getEditedValueString(name) : QString();
}

void CompareBaseWidget::initTable(QBoxLayout *layout)
{
    auto *filter = new QHBoxLayout;
    filter->setContentsMargins(20, 4, 20, 4);
    filter->setSpacing(10);
    m_chkMatched = new QCheckBox(tr_(QStringLiteral("#IDS_ShowMatched")));
    m_chkMatched->setFixedHeight(40);
    m_chkUnmatched = new QCheckBox(tr_(QStringLiteral("#IDS_ShowUnmatched")));
    m_chkAll = new QCheckBox(tr_(QStringLiteral("#IDS_SelectAll")));
    m_btnCopy = new QPushButton(tr_(QStringLiteral("#IDS_TakeOver")));
    m_btnCopy->setObjectName(QStringLiteral("btnCopy"));
    m_btnCopy->setStyleSheet(VXStyle::qssPrimaryButton);
    m_btnCopy->setFixedSize(160, 32);
    filter->addWidget(m_chkMatched);
    filter->addWidget(m_chkUnmatched);
    filter->addWidget(m_chkAll);
    filter->addStretch(1);
    filter->addWidget(m_btnCopy);
    layout->addLayout(filter);

    // Must run before the table is set up, since the column count is taken from m_headers.
    initHeaders();
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableCompare"));
    m_table->setColumnCount(m_headers.size());
    m_table->setHorizontalHeaderLabels(m_headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView *h = m_table->horizontalHeader();
    h->setMinimumSectionSize(150);
    h->setStyleSheet(QStringLiteral(".QHeaderView{background:#f0f0f0;}"
                                    "QHeaderView::section{color:#000000;background:transparent;border:0px solid #d8d8d8;"
                                    "border-right-width:1px;border-bottom-width:1px;padding:5px;}"));
    m_table->verticalHeader()->setVisible(true);
    m_table->verticalHeader()->setDefaultSectionSize(35);
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget {background-color:#ffffff;border:1px solid #d8d8d8;gridline-color:#d8d8d8;selection-color:#000000;}"
        "QTableWidget::item{font-size:14px; text-align:left; padding-left:5px;}"
        "QTableWidget::item:hover{background-color:#F5F5F5; color:#0c3484; border-image:none;}") + kScrollStyle);
    m_table->setWordWrap(true);
    h->setSectionResizeMode(QHeaderView::Interactive);
    // The tick box column keeps 160 pixels and the three text columns share the remaining width.
    // The guard keeps the calls within the existing columns if a page supplies fewer headers.
    if (m_headers.size() >= 4) {
        h->setSectionResizeMode(0, QHeaderView::Fixed);
        m_table->setColumnWidth(0, 160);
        for (int c = 1; c < 4; ++c)
            h->setSectionResizeMode(c, QHeaderView::Stretch);
    }
    layout->addWidget(m_table, 1);

    m_chkMatched->setChecked(m_showMatched);
    m_chkUnmatched->setChecked(m_showUnmatched);
    // clicked() comes from the user and not from setChecked(), so setting the initial state above
    // cannot start a refresh before the page has anything to list.
    connect(m_chkMatched, &QCheckBox::clicked, this, [this](bool on) {
        m_showMatched = on;
        refreshTable();
    });
    connect(m_chkUnmatched, &QCheckBox::clicked, this, [this](bool on) {
        m_showUnmatched = on;
        refreshTable();
    });
    connect(m_chkAll, &QCheckBox::clicked, this, [this](bool on) {
        // Remembered as well as applied, because setRow() gives the boxes this state again on a
        // refresh. Ticks set one by one are therefore lost when the list is rebuilt.
        m_selectAll = on ? Qt::Checked : Qt::Unchecked;
        for (int r = 0; r < m_table->rowCount(); ++r)
            if (auto *box = qobject_cast<QCheckBox *>(m_table->cellWidget(r, 0)))
                box->setCheckState(Qt::CheckState(m_selectAll));
    });
    connect(m_btnCopy, &QPushButton::clicked, this, &CompareBaseWidget::copySelected);
}

// Supplies the catalogue from outside. A non-empty compared map also makes loadCommands() return
// at once, so the device's pages are then not asked.
void CompareBaseWidget::setCommands(const CompareCmdMap &compared, const CompareCmdMap &others)
{
    m_compared = compared;
    m_others = others;
}

// Fills the catalogue once, and later calls return while m_compared holds anything. If collecting
// fails the map is emptied again, so the next refresh makes a new attempt. On devices other than
// RFID ones, two commands are added when the pages did not deliver them.
void CompareBaseWidget::loadCommands()
{
    if (!m_cmd || !m_compared.isEmpty())
        return;
    if (!m_cmd->pages().collectExportableCmds(m_compared, m_others)) {
        m_compared.clear();
        m_table->clearContents();
        m_table->setRowCount(0);
        return;
    }
    if (m_cmd->isRfidDevice())
        return;
    if (!m_compared.contains(kMpcadd) && m_cmd->capabilities().isSupportMPCADD()) {
        VXPageItem item;
        item.cmd = kMpcadd;
        // A translation key, not a text: refreshTable() passes displayName through tr_() when it
        // builds the row.
        item.displayName = QStringLiteral("#IDS_ConfigLib");
        m_compared.insert(kMpcadd, item);
    }
    const QString cadmri = QStringLiteral("CADMRI");
    if (!m_compared.contains(cadmri)) {
        VXPageItem item;
        item.cmd = cadmri;
        item.displayName = QStringLiteral("#IDS_CADMRI");
        m_compared.insert(cadmri, item);
    }
}

void CompareBaseWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The file page has nothing to list before a file is chosen, and says so only when asked.
    if (!m_listed && hasSource())
        refreshTable();
}

// Rebuilds the whole list in one pass: merge the catalogue with the page's extra commands, skip
// what is unanswered or filtered out, turn raw values into the texts a user knows, then write the
// row. Row numbers come from a counter of accepted rows, not from the position in the map.
void CompareBaseWidget::refreshTable()
{
    m_listed = true;
    // Ask isSourceMissing() just once per refresh, as the file page also shows a toast from it.
    // The quiet question is hasSource(), used in showEvent().
    if (isSourceMissing() || !m_cmd) {
        m_table->clearContents();
        m_table->setRowCount(0);
        return;
    }
    // Has to precede extraCommands(), which leaves out what m_compared already holds; with an
    // empty catalogue the file's commands would all count as extra.
    loadCommands();
    CompareCmdMap rows = m_compared;
    const CompareCmdMap extra = extraCommands();
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        if (!rows.contains(it.key()))
            rows.insert(it.key(), it.value());

    // The previous state is kept and put back at the end, so a caller that had already blocked the
    // signals does not find them released.
    const bool blocked = m_table->blockSignals(true);
    m_table->setUpdatesEnabled(false);
    // Every listed row gets new items below, and its check box back in the select-all state:
    // the boxes stay (a reset of the model would delete them and make each new one be styled
    // again). What the reset did besides, dropping selection and current row, is done here.
    m_table->selectionModel()->reset();
    // Room for the largest possible result, because setItem() on a row outside the table has no
    // effect. With 200 commands of which 12 pass the filter, the table has 200 rows during the
    // loop and is cut to 12 after it.
    m_table->setRowCount(rows.size());
    int listed = 0;
    // Lives for one refresh and spares translating the same option list again for the commands
    // that share it.
    QHash<QString, QString> translatedOptions;
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        const QString &name = it.key();
        // A catalogue command this reader does not know has nothing to compare: no row of
        // empty cells. File-only commands stay; the query after reading the file names them.
        if (m_compared.contains(name) && name != kMpcadd && !m_cmd->values().isCmdAnswered(name))
            continue;
        QString current = currentValue(m_cmd.data(), name);
        QString reference = compareValue(name);
        if (name == kMpcadd) {
            // Without this, two spellings of the same library list could count as a difference.
            current = m_cmd->journal().normalizeConfigLibValue(current);
            reference = m_cmd->journal().normalizeConfigLibValue(reference);
        }
        // Decided here because label() below overwrites both strings; the filter thus works on raw
        // values, not on the translated texts.
        const bool equal = current == reference;
        // The boxes narrow the list: with neither ticked (as the dialog opens) every row shows.
        const bool unfiltered = m_showMatched == m_showUnmatched;
        // Ticking both boxes has the same effect as ticking neither. With one ticked, say
        // "matched", a row whose values differ is skipped before the costlier option lookup.
        if (!(unfiltered || (m_showMatched && equal) || (m_showUnmatched && !equal)))
            continue;
        const QString display = tr_(it->displayName.isEmpty() ? name : it->displayName);
        // Both sides are named as the page names them: the options the page's control offers
        // (its own the reader allows, else the reader's labelled ones), and a value they lack as
        // the page's "unknown" entry. Without options a value shows as it stands.
        const QString range = m_cmd->values().getOriginalValueString(name);
        QVariantList offered;
        if (!it->stringList.isEmpty() || !readerLabelledOptions(range).isEmpty()) {
            _tagVXPropertyItem probe;
            if (!it->stringList.isEmpty()) {
                auto cached = translatedOptions.constFind(it->stringList);
                if (cached == translatedOptions.constEnd())
                    cached = translatedOptions.insert(it->stringList, tr_(it->stringList));
                probe.stringList = *cached;
            }
            probe.limit = range;
            offered = itemOfferedOptions(&probe, QStringList());
        }
        // Rewrites a raw value in place, and the order of the tests matters. Empty comes first, so
        // an unset password stays visibly empty; secret comes before hex and options, so a
        // password never reaches a readable form. A value "2" offered as "Even" would become
        // "Even", and one missing from the offered options is put into the "unknown" text.
        const auto label = [&](QString &value) {
            if (value.isEmpty())
                return;
            // A password is shown as the page shows it: never in clear.
            if (it->secret) {
                // A fixed eight characters, so that the length of the password is not shown
                // either.
                value = QString(8, QLatin1Char('*'));
                return;
            }
            // A text kept as hex is shown as the text, as the page's preview does.
            if (it->controlType == QLatin1String("HexEdit")) {
                value = hexText(value);
                return;
            }
            if (offered.isEmpty())
                return;
            for (const QVariant &v : qAsConst(offered)) {
                const VXFeatureInfo f = toFeatureInfo(v);
                if (f.value == value) {
                    value = f.text.toString();
                    return;
                }
            }
            value = tr_(QStringLiteral("#IDS_UnknownOption")).arg(value);
        };
        label(current);
        label(reference);
        // Coloured by the shown texts; a masked password by its values, which stay unseen.
        setRow(listed++, name, display, reference, current, it->secret ? equal : reference == current);
    }
    // Drops the unused tail; the table deletes the cell widgets and items of the rows it loses,
    // including leftovers from a longer earlier list.
    m_table->setRowCount(listed);
    m_table->setUpdatesEnabled(true);
    m_table->blockSignals(blocked);
}

// Fills one row that must already exist in the table. The tick box is reused when there is one,
// while the three items are new; setItem() hands them to the table, which deletes those they
// replace.
void CompareBaseWidget::setRow(int row, const QString &cmd, const QString &name, const QString &reference,
                               const QString &current, bool same)
{
    auto *box = qobject_cast<QCheckBox *>(m_table->cellWidget(row, 0));
    if (!box) {
        box = new QCheckBox;
        box->setContentsMargins(10, 0, 0, 0);
        box->setToolTip(tr_(QStringLiteral("#IDS_TakeOverValue_Tips")));
        m_table->setCellWidget(row, 0, box);
    }
    box->setCheckState(Qt::CheckState(m_selectAll));
    // A command the pages give no name of its own is shown by its command alone, not twice.
    auto *title = centredItem(name.isEmpty() || name == cmd ? cmd : QStringLiteral("%1 (%2)").arg(name, cmd));
    // copySelected() takes the command and its name from these roles, so the shown "name
    // (command)" never has to be taken apart again.
    title->setData(Qt::UserRole, cmd);
    title->setData(Qt::UserRole + 1, name.isEmpty() ? cmd : name);
    m_table->setItem(row, 1, title);
    const QColor colour = same ? QColor(240, 240, 240) : QColor(234, 177, 119);
    auto *ref = centredItem(reference);
    auto *cur = centredItem(current);
    ref->setBackground(colour);
    cur->setBackground(colour);
    m_table->setItem(row, 2, ref);
    m_table->setItem(row, 3, cur);
}

// Takes over the ticked rows of the table as it stands, so a row hidden by the filter is left
// alone even after "select all". Entries are sorted into three groups, those needing a reboot,
// ordinary ones and the configuration libraries, since each group goes to a different part of the
// device model.
void CompareBaseWidget::copySelected()
{
    if (!m_cmd)
        return;
    QVector<ChangedCmdInfo> reboot, ordinary;
    QString configLibs;
    bool streamTaken = false, streamOn = false;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        auto *box = qobject_cast<QCheckBox *>(m_table->cellWidget(r, 0));
        QTableWidgetItem *title = m_table->item(r, 1);
        QTableWidgetItem *ref = m_table->item(r, 2);
        if (!box || !box->isChecked() || !title || !ref)
            continue;
        const QString name = title->data(Qt::UserRole).toString();
        // A command the reference does not hold is not taken over as an empty value.
        if (!hasReference(name) || !m_cmd->isSettingCmd(name))
            continue;
        // Read again from the source rather than from the cells, which may hold a translated
        // option, decoded text or asterisks instead of the value to send.
        const QString reference = compareValue(name);
        const QString current = currentValue(m_cmd.data(), name);
        // Nothing to send when both sides already agree, even if the row is ticked.
        if (reference == current)
            continue;
        ChangedCmdInfo entry;
        entry.cmd = name;
        entry.name = title->data(Qt::UserRole + 1).toString();
        entry.value = reference;
        // The text as the user saw it, which for a secret row is the mask and not the password.
        entry.displayValue = ref->text();
        // Tested before the reboot flag, so this command stays in the ordinary group. Its new
        // state is kept as well, because an open edit frame is told about it once the values have
        // been handed over.
        if (name == QLatin1String("IPPOPM")) {
            streamTaken = true;
            streamOn = reference == QLatin1String("1");
            ordinary.append(entry);
        } else if (name == kMpcadd) {
            configLibs = reference;
        } else if (m_compared.value(name).reboot == 1) {
            entry.reboot = 1;
            reboot.append(entry);
        } else {
            ordinary.append(entry);
        }
    }
    if (!reboot.isEmpty())
        m_cmd->edits().recordImportRebootCmds(reboot, true);
    if (!ordinary.isEmpty()) {
        _struResultUserDatas none;
        m_cmd->edits().setCmdValues(ordinary, none);
    }
    // A reference value outside what the device announced was not taken: say which and why.
    QStringList taken;
    // m_cmd is tested again because it becomes null if the device object is deleted during the
    // calls above.
    if (!configLibs.isEmpty() && m_cmd)
        m_cmd->settingsFile().importConfigLibs(configLibs, &taken);
    // Gathers what was submitted, not what was accepted: the libraries are reported through the
    // out parameter and the other two groups are added here. takeLeftOut() then picks out those to
    // report.
    for (const ChangedCmdInfo &e : reboot + ordinary)
        taken.append(e.cmd);
    const QStringList leftOut = m_cmd ? m_cmd->saveSequence().takeLeftOut(taken) : QStringList();
    if (!leftOut.isEmpty())
        WMessageBox::showPlainMessage(tr_(QStringLiteral("#IDS_Tips")),
                                      tr_(QStringLiteral("#IDS_ValuesLeftOut")) + QLatin1Char('\n')
                                          + leftOut.join(QLatin1Char('\n')),
                                      tr_(QStringLiteral("#IDS_MessageBox_OK")), 450);
    if (streamTaken) {
        if (BCodeEditFrame *frame = VXOpenFrames::frame<BCodeEditFrame>())
            frame->OnSlotConfigLibStreamMode(streamOn);
    }
    // Shows the new current values and puts the tick boxes back to the select-all state.
    refreshTable();
}

// ---- default page -----------------------------------------------------------------------------

void CompareDefaultWidget::initHeaders()
{
    // The order is fixed: tick box, command, reference, current value. setRow() writes these
    // columns by number and copySelected() reads them the same way.
    m_headers = QStringList{tr_(QStringLiteral("#IDS_All")), tr_(QStringLiteral("#IDS_Cmd")),
                            tr_(QStringLiteral("#IDS_Default")), tr_(QStringLiteral("#IDS_Current"))};
}

// The device model itself holds this reference, so the page needs no loading step of its own;
// without a device the result is empty.
QString CompareDefaultWidget::compareValue(const QString &cmd) const
{
    return m_cmd ? m_cmd->values().getThirdValueString(cmd) : QString();
}

// ---- file page --------------------------------------------------------------------------------

void CompareXmlWidget::initHeaders()
{
    m_headers = QStringList{tr_(QStringLiteral("#IDS_All")), tr_(QStringLiteral("#IDS_Cmd")),
                            QStringLiteral("XML"), tr_(QStringLiteral("#IDS_Current"))};
}

void CompareXmlWidget::initTopWidget(QBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, 4, 20, 4);
    row->setSpacing(10);
    m_path = new QLineEdit;
    m_path->setObjectName(QStringLiteral("editPath"));
    // The user cannot type here, so the field changes only after browseFile() has read a file
    // successfully.
    m_path->setReadOnly(true);
    m_path->setFixedHeight(32);
    auto *browse = new QPushButton(tr_(QStringLiteral("#IDS_BrowseFile")));
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setStyleSheet(VXStyle::qssPrimaryButton);
    browse->setFixedSize(160, 32);
    row->addWidget(m_path, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    connect(browse, &QPushButton::clicked, this, &CompareXmlWidget::browseFile);
}

// Tests for presence and not for content: an entry with Value="" is a real reference and may be
// taken over as empty, while a command the file does not mention must not be.
bool CompareXmlWidget::hasReference(const QString &cmd) const
{
    return m_fileValues.contains(cmd);
}

QString CompareXmlWidget::compareValue(const QString &cmd) const
{
    return m_fileValues.value(cmd);
}

// m_extraValues holds the commands outside the catalogue, whose values come from the device query.
// They read as empty until an answer is merged in.
QString CompareXmlWidget::currentValue(VXDeviceCommand *cmd, const QString &name) const
{
    if (m_extraValues.contains(name))
        return m_extraValues.value(name);
    return CompareBaseWidget::currentValue(cmd, name);
}

// Not a silent test: with no file values it also tells the user to choose a file.
bool CompareXmlWidget::isSourceMissing() const
{
    if (!m_fileValues.isEmpty())
        return false;
    MainFrame::toast(tr_(QStringLiteral("#ID_CMP_BROWSE_ERROR")), 1000, 12);
    return true;
}

// Lists the file's commands that the catalogue does not cover. The name comes from m_others where
// that has one; otherwise the command stands in for it, which setRow() recognises and prints once
// instead of as "X (X)".
CompareCmdMap CompareXmlWidget::extraCommands() const
{
    CompareCmdMap rows;
    for (auto it = m_fileValues.constBegin(); it != m_fileValues.constEnd(); ++it) {
        if (m_compared.contains(it.key()))
            continue;
        VXPageItem item;
        item.cmd = it.key();
        const auto known = m_others.constFind(it.key());
        item.displayName = known != m_others.constEnd() && !known->displayName.isEmpty() ? known->displayName
                                                                                         : it.key();
        rows.insert(it.key(), item);
    }
    return rows;
}

// Turns the bytes of a file into command values without touching the page's state. It returns
// false for oversized input, malformed XML or a foreign root element. values is cleared first, but
// extra is only added to, so the caller passes an empty map.
bool CompareXmlWidget::parseSettings(const QByteArray &bytes, const CompareCmdMap &known,
                                     QMap<QString, QString> &values, QMap<QString, QString> &extra)
{
    values.clear();
    QDomDocument doc;
    if (bytes.size() > MaxFileSize || !doc.setContent(bytes))
        return false;
    const QDomElement root = doc.documentElement();
    // Both spellings of the root element are accepted.
    if (root.tagName() != QLatin1String("Qourbix") && root.tagName() != QLatin1String("Quorbix"))
        return false;
    // Finds the elements at any depth below the root. If a command occurs twice, the later entry
    // replaces the earlier one.
    const QDomNodeList commands = doc.elementsByTagName(QStringLiteral("Command"));
    for (int i = 0; i < commands.size(); ++i) {
        const QDomElement e = commands.at(i).toElement();
        const QString name = e.attribute(QStringLiteral("CommandName"));
        if (name.isEmpty())
            continue;
        if (!isCommandName(name)) {
            // The name goes into requests to the device: only a plain command name may.
            qCDebug(lcMainWindow) << "CompareXmlWidget::readSettingsFile skips the entry"
                                  << name.left(32).toUtf8().toHex();
            continue;
        }
        QString value = e.attribute(QStringLiteral("Value"));
        // The file may hold this setting in a readable form, while the device uses its own;
        // comparing the two directly would report a difference for equal settings. If the
        // conversion fails, the text from the file is kept.
        if (name == QLatin1String("DFMADD") && value.contains(QLatin1String("Data Format"))) {
            QString deviceForm;
            if (DataFormatCmdConfig::convert(value, deviceForm))
                value = deviceForm;
        }
        values.insert(name, value);
        // An empty placeholder: the key marks a command the device still has to be asked about.
        if (!known.contains(name))
            extra.insert(name, QString());
    }
    return true;
}

// Loads a file into m_fileValues and collects in extra the commands to query. The old values go
// first, so after a failure the page has no reference at all rather than that of the previous
// file.
bool CompareXmlWidget::readSettingsFile(const QString &path, QMap<QString, QString> &extra)
{
    m_fileValues.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return false;
    // One byte past the limit is enough to notice a file that grew after the size test:
    // parseSettings() then sees more than MaxFileSize and refuses it, while memory use stays
    // bounded.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    // Commands of the model's pages are not asked for: the command model has their values.
    CompareCmdMap known = m_others;
    for (auto it = m_compared.constBegin(); it != m_compared.constEnd(); ++it)
        known.insert(it.key(), it.value());
    if (!parseSettings(bytes, known, m_fileValues, extra))
        return false;
    // Older exports carry actions and command controls: no settings to compare or take over.
    for (auto it = m_fileValues.begin(); m_cmd && it != m_fileValues.end();) {
        if (m_cmd->isSettingCmd(it.key())) {
            ++it;
            continue;
        }
        // Removed here too, so the device is not queried for an entry that is no longer listed.
        // erase() returns the next position, which is why the loop header does not advance the
        // iterator.
        extra.remove(it.key());
        it = m_fileValues.erase(it);
    }
    return true;
}

void CompareXmlWidget::browseFile()
{
    const QStringList files = VXUIHelper::showFileDialog(QStringLiteral("openfile"), QString(),
                                                         QStringLiteral("Quorbix Files (*.xml)"), this);
    if (files.size() != 1)
        return;
    // The catalogue must be loaded before the file is read, or known commands would be taken for
    // unknown ones and queried one by one.
    loadCommands();
    m_extraValues.clear();
    QMap<QString, QString> extra;
    if (!readSettingsFile(files.first(), extra)) {
        MainFrame::toast(tr_(QStringLiteral("#IDS_ImportFail")), 3000, 12);
        return;
    }
    m_extraValues = extra;
    m_path->setText(files.first());
    refreshTable();
    if (m_extraValues.isEmpty() || !m_cmd)
        return;
    // Each way through the result callback closes this again, whether the page is gone, the device
    // is gone or the answers have been merged. A new way out must do the same.
    MainFrame::showWaitting(QString(), QString());
    const QStringList names = m_extraValues.keys();
    // The page can be destroyed while the job runs; the guarded pointer then reads as null in the
    // callback.
    QPointer<CompareXmlWidget> self(this);
    // The job works on its own copy of the names and hands the values back in its result;
    // only the GUI thread touches this page.
    m_cmd->queue().processAsync(
        [names](VXDeviceCommandPtr cmd) { return queryUnknownCommands(cmd, names); },
        [self](VXDeviceCommandPtr cmd, VXJobResult result) {
            if (!self) {
                MainFrame::closeWaitting();
                return;
            }
            self->onQueryFinished(cmd, result);
        });
}

// Joins the names with commas and breaks the line before the 4th, 9th and 14th name and so on: (i
// + 1) % 5 is 4 for i = 3, 8, 13. The first line has three names and later full ones have five,
// each later line starting with the comma.
QString CompareXmlWidget::joinUnknownNames(const QStringList &names)
{
    QString out;
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0) {
            if ((i + 1) % 5 == 4)
                out += QLatin1Char('\n');
            out += QLatin1Char(',');
        }
        out += names.at(i);
    }
    return out;
}

// Runs as a queue job and touches no widget. Values are returned under "value:" plus the command,
// which keeps them apart from the two summary entries for refused names. A command whose request
// fails is passed over, and so is an answer that is neither of the two statuses tested below.
QMap<QString, QByteArray> CompareXmlWidget::queryUnknownCommands(QPointer<VXDeviceCommand> cmd,
                                                                 const QStringList &names)
{
    QMap<QString, QByteArray> result;
    QStringList unknown;
    for (const QString &name : names) {
        // Tested for each name, as the device object may disappear between two requests.
        if (!cmd)
            break;
        TagList tags;
        if (!cmd->queue().sendCommandParsed(
                DataProtocolShort, QStringLiteral("@%1*;").arg(name), tags, nullptr, 60000))
            continue;
        for (const auto &tag : qAsConst(tags)) {
            for (const _tagDataStreamSubTag &sub : tag.second) {
                QByteArray value;
                const EDataResult status = VXParseDataStreamResult(sub.data, value, DataProtocolShort);
                // An answer carries the name in two parts, which together must give the command as
                // the file spells it for onQueryFinished() to find it.
                const QString full = tag.first + sub.name;
                if (status == DataResultAck)
                    result.insert(QStringLiteral("value:") + full, value);
                else if (status == DataResultEnq)
                    unknown.append(full);
            }
        }
    }
    if (!unknown.isEmpty()) {
        result.insert(QStringLiteral("UnknownCmdsCnt"), QByteArray::number(unknown.size()));
        result.insert(QStringLiteral("UnknownCmds"), joinUnknownNames(unknown).toLatin1());
    }
    return result;
}

// Merges the job's answers into m_extraValues, then reports the commands the device did not know.
// A device that has gone leaves the values untouched.
void CompareXmlWidget::onQueryFinished(QPointer<VXDeviceCommand> cmd, const QMap<QString, QByteArray> &result)
{
    if (!cmd) {
        MainFrame::closeWaitting();
        return;
    }
    for (auto it = result.constBegin(); it != result.constEnd(); ++it) {
        if (!it.key().startsWith(QLatin1String("value:")))
            continue;
        // Cuts off the six characters of "value:", so "value:ABCDEF" gives "ABCDEF". An answer for
        // a command that was not asked about is ignored by the test below.
        const QString name = it.key().mid(6);
        if (m_extraValues.contains(name))
            m_extraValues.insert(name, QString::fromUtf8(it.value()));
    }
    // With no refused commands the entry is absent, which converts to 0 and suppresses the
    // message.
    const int count = result.value(QStringLiteral("UnknownCmdsCnt")).toInt();
    const QString list = QString::fromLatin1(result.value(QStringLiteral("UnknownCmds")));
    MainFrame::closeWaitting();
    if (count > 0)
        WMessageBox::showPlainMessage(tr_(QStringLiteral("#IDS_Tips")),
                                      QStringLiteral("%1%2\n%3 %4")
                                          .arg(tr_(QStringLiteral("#ID_CFG_MAIN_ERROR_OPENCONFIG1")))
                                          .arg(count)
                                          .arg(tr_(QStringLiteral("#ID_CFG_MAIN_ERROR_OPENCONFIG2")), list),
                                      tr_(QStringLiteral("#IDS_MessageBox_OK")), 350);
}

// ---- dialog -------------------------------------------------------------------------------------

CompareWidget::CompareWidget(QPointer<VXDeviceCommand> cmd, QWidget *parent)
    : WDialogEx(parent), m_cmd(cmd)
{
    initUi();
}

CompareWidget::~CompareWidget() = default;

void CompareWidget::initUi()
{
    initLayout();
    setObjectName(QStringLiteral("CompareWidget"));
    setModal(true);
    setTitle(tr_(QStringLiteral("#IDS_CompareConfig")));
    setMinMaxButtonsVisible(false, true);
    setMinMaxButtonsEnabled(false, true);
    setMinimumSize(1200, 700);
    setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    auto *lay = new QVBoxLayout(contentWidget());
    lay->setContentsMargins(1, 0, 1, 1);
    lay->setSpacing(0);
    m_tabs = new TabWidgetEx;
    m_tabs->setStyleSheet(QStringLiteral(
        "QTabWidget:pane {background:#f0f0f0; margin:0px 0px 0px 0px; border:none;}QTabBar {font-size:14px;}"));
    m_tabs->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab {background:none; color:#000000; border:none; padding:8px 2px 8px 2px; margin:1px; "
        "font-size:14px; min-width:60px; min-height:30px;}QTabBar::tab:hover {background:#f2f2f2; color:#0c3484;}"
        "QTabBar::tab:selected {background:#f0f0f0; color:#0c3484; font-weight:bold;}"));
    lay->addWidget(m_tabs);
    // Created without a parent; addTab() below makes the tab widget their owner. initUi() comes
    // before that, so the tables exist by the time a page can be shown.
    m_default = new CompareDefaultWidget(m_cmd);
    m_file = new CompareXmlWidget(m_cmd);
    m_default->initUi();
    m_file->initUi();
    m_tabs->addTab(m_default, tr_(QStringLiteral("#IDS_DefaultVSCurrent")));
    m_tabs->addTab(m_file, tr_(QStringLiteral("#IDS_XmlVsCurrent")));
    // Set before the dialog is visible, so the page with the defaults is not shown, and does not
    // fill its table, until the user opens that tab.
    m_tabs->setCurrentWidget(m_file);
}
