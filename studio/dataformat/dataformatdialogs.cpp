/*
 * Builds two dialogs: a table of data-format rules and an editor for the command queue of one
 * rule. The list dialog parses the device text into m_entries, shows one table row per entry, and
 * writes each row change straight back before redrawing the preview. Table row r always stands for
 * entry r, and the row handlers depend on this. The editor splits a queue into list items that
 * each carry their raw command text, and joins those texts again on OK. It works on a copy for an
 * existing rule, or creates a new entry that the list dialog then owns.
 */
#include "dataformatdialogs.h"

#include "comboboxex.h"
#include "dataformatcmdedit.h"
#include "dataformatcontrolslogging.h"
#include "vxdeviceconfigs.h"
#include "vxhostwindow.h"
#include "vxiconhelper.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QVBoxLayout>

#include <memory>

namespace {

using VXText::tr_;

// Table columns from left to right. The order has to agree with the column count and the header
// labels set in DataFormatListDlg::init(), and the row handlers use these values to tell which
// cell or button was used.
enum Column { ColSlot, ColType, ColLength, ColQueue, ColEdit, ColDelete };

// Called after a nested edit dialog has closed, to make the host window active again. It does
// nothing when there is no current host widget.
void activateMainWindow()
{
    if (QWidget *m = VXHostWindow::currentWidget())
        m->activateWindow();
}

// The object name is the key by which button() finds the widget later, so renaming one here also
// changes what callers have to ask for.
QPushButton *namedButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}


// A Font Awesome glyph per kind of opcode, so the palette tells its kinds apart at a glance.
int paletteGlyph(const QString &opcode)
{
    // Built once, on the first call. Keys are matched exactly, so "FB" gives the ban glyph while
    // "fb" falls through to the cog.
    static const QHash<QString, int> glyphs = [] {
        QHash<QString, int> g;
        // Files several opcodes under one glyph. QHash::insert replaces an existing key, so an
        // opcode named in two put() calls would take the glyph of the later one.
        const auto put = [&g](std::initializer_list<const char *> codes, int glyph) {
            for (const char *c : codes)
                g.insert(QLatin1String(c), glyph);
        };
        put({"F1", "B9", "F2", "F3", "E9", "F4"}, 0xF1D8); // send: paper plane
        put({"B3", "B4", "B5"}, 0xF0FE);                   // insert: plus square
        put({"B8"}, 0xF12D);                               // drop: eraser
        put({"EE"}, 0xF01E);                               // loop: repeat
        put({"E4", "BA"}, 0xF0EC);                         // substitute: exchange
        put({"FB"}, 0xF05E);                               // suppress: ban
        put({"F8", "E6", "EC", "ED", "B0"}, 0xF0A9);       // search forward: arrow right
        put({"F9", "E7", "B1"}, 0xF0A8);                   // search backward: arrow left
        put({"F5", "F6", "F7", "EA"}, 0xF246);             // move the pointer: text cursor
        put({"FE", "B2"}, 0xF24E);                         // compare: balance
        put({"EF"}, 0xF017);                               // delay: clock
        return g;
    }();
    return glyphs.value(opcode, 0xF013); // any other: cog
}
} // namespace

// Reports the text before the base class handles the event. With a direct connection,
// onCmdQueueLostFocus() has therefore already stored or restored the text by the time QLineEdit
// finishes its own focus handling.
void LineEditDataFormatData::focusOutEvent(QFocusEvent *event)
{
    emit lostFocus(text());
    QLineEdit::focusOutEvent(event);
}

// ---- edit dialog ----------------------------------------------------------------------------

DataFormatEditDlg::DataFormatEditDlg(DataFormatCmdConfig *palette, DataFormatInfo *entry, QWidget *parent)
    : WDialogEx(parent), m_palette(palette), m_entry(entry)
{
    // Lets a style sheet paint the background of this QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    init();
}

// Leaves m_entry alone: it belongs to the caller, and may point to a local variable that is
// already gone when a deleteLater() takes effect.
DataFormatEditDlg::~DataFormatEditDlg()
{
    qCDebug(lcDataFormatControls) << "DataFormatEditDlg::~DataFormatEditDlg()...";
}

// Searches all descendants, so it finds the named side buttons and also the palette buttons, whose
// object names are their opcodes. The result is null if no button has that name.
QPushButton *DataFormatEditDlg::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

// Builds the three areas first, then connects the signals, then loads the entry. The loading has
// to come last because addCmdItem() uses both m_list and m_cmdEdit.
void DataFormatEditDlg::init()
{
    initLayout();
    setupTitleBar();
    setFixedSize(VXNotifier::fitToScreen(QSize(1460, 950), 30, 30));
    setTitle(tr_("#IDS_EditDataFormat"));

    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    // The selector ".QWidget" matches plain QWidget containers only, while "QWidget" also matches
    // subclasses. The grey background therefore stays on the containers, while font size and text
    // colour reach every control.
    main->setStyleSheet(QStringLiteral(
        ".QWidget{background-color:rgb(240, 240, 240);}QWidget{font-size:14px; color:#000000;}"
        "QPushButton{border:1px solid #dbdbdb; border-radius:6px; background-color:#0c3484; color:#ffffff;}"
        "QPushButton:hover{border-width:2px;}"));
    auto *h = new QHBoxLayout(main);
    h->setContentsMargins(9, 9, 9, 9);

    m_toolBox = new QToolBox(main);
    m_toolBox->setObjectName(QStringLiteral("toolBoxCmds"));
    m_toolBox->setMinimumWidth(300);
    m_toolBox->setMaximumWidth(300);
    m_toolBox->setStyleSheet(QStringLiteral(
        "QToolBoxButton {min-height:25px;}QToolBox::tab {background-color:#e0e0e0; color:black;border:1px solid #c0c0c0; "
        "border-radius:0px;}QToolBox::tab:selected {background-color:#d0d0d0; border-bottom:none;}"
        "QToolBox::tab:hover {background-color: #c0c0c0;}"));
    h->addWidget(m_toolBox);

    auto *centre = new QWidget(main);
    centre->setObjectName(QStringLiteral("widget"));
    auto *v = new QVBoxLayout(centre);
    v->setContentsMargins(3, 3, 3, 0);
    auto *cmdInfo = new QWidget(centre);
    cmdInfo->setObjectName(QStringLiteral("widgetCmdInfo"));
    cmdInfo->setMinimumHeight(200);
    auto *ci = new QVBoxLayout(cmdInfo);
    ci->setContentsMargins(0, 0, 0, 0);
    // Created before any list item, because addCmdItem() and the button handlers use it without a
    // null check.
    m_cmdEdit = new DataFormatCmdEdit(cmdInfo);
    m_cmdEdit->setObjectName(QStringLiteral("widgetCmdEdit"));
    ci->addWidget(m_cmdEdit);
    v->addWidget(cmdInfo, 1);
    v->addItem(new QSpacerItem(20, 20));
    auto *bottom = new QWidget(centre);
    bottom->setObjectName(QStringLiteral("widget_7"));
    bottom->setFixedHeight(200);
    auto *bh = new QHBoxLayout(bottom);
    bh->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(bottom);
    m_list->setObjectName(QStringLiteral("listWidgetCmds"));
    // At most one item can be selected, which selectedCmdItem() relies on when it takes the first
    // of the selection.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(QStringLiteral(
        "QListWidget::Item{color:rgb(12, 52, 132);}QListWidget::Item:hover{background:rgba(12, 52, 132, 24);}"
        "QListWidget::Item:selected{background:rgba(12, 52, 132, 64);}"));
    bh->addWidget(m_list);
    auto *side = new QWidget(bottom);
    side->setObjectName(QStringLiteral("widget_4"));
    auto *sv = new QVBoxLayout(side);
    sv->setSpacing(13);
    QPushButton *del = namedButton(side, "btnDel", tr_("#IDS_Delete"));
    QPushButton *up = namedButton(side, "btnMoveUp", tr_("#IDS_MoveUp"));
    QPushButton *down = namedButton(side, "btnMoveDown", tr_("#IDS_MoveDown"));
    QPushButton *cancel = namedButton(side, "btnCancel", tr_("#IDS_Cancel"));
    QPushButton *ok = namedButton(side, "btnOK", tr_("#IDS_OK"));
    for (QPushButton *b : {del, up, down, cancel, ok}) {
        b->setMaximumHeight(30);
        b->setMinimumHeight(30);
        b->setMinimumWidth(80);
        sv->addWidget(b);
    }
    bh->addWidget(side);
    v->addWidget(bottom);
    h->addWidget(centre, 1);

    // The palette: one page per class, one glyph button per opcode.
    int counter = 0;
    // Without a palette the loop runs over an empty list, so the dialog still opens and shows the
    // commands as raw text.
    for (const QString &cls : m_palette ? m_palette->classificationNames() : QStringList()) {
        auto *page = new QWidget(m_toolBox);
        page->setWhatsThis(QString::number(counter));
        page->setStyleSheet(QStringLiteral(".QWidget {background-color:white;}"));
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setAlignment(Qt::AlignTop);
        for (const auto &fn : m_palette->cmdsOfClassification(cls)) {
            auto *cell = new QWidget(page);
            cell->setFixedHeight(85);
            auto *cl = new QVBoxLayout(cell);
            cl->setAlignment(Qt::AlignTop);
            auto *row = new QHBoxLayout;
            row->addStretch(1);
            auto *b = new QPushButton(cell);
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(QStringLiteral("QPushButton {background:none; border:none; background-color:transparent; color:#0c3484; font-size:26px;}"
                                            "QPushButton:hover{border:1px solid #8397bf; border-radius:6px; color:#1a479f;}"));
            VXIconHelper::setIcon(b, paletteGlyph(fn.first), 26);
            b->setFixedSize(40, 40);
            // The object name carries the opcode: onToolBoxBtnClicked() reads it back from the
            // sender and passes it to the command editor.
            b->setObjectName(fn.first);
            connect(b, &QPushButton::clicked, this, &DataFormatEditDlg::onToolBoxBtnClicked);
            row->addWidget(b);
            row->addStretch(1);
            cl->addLayout(row);
            auto *name = new QLabel(fn.second, cell);
            // Plain text keeps a palette name that contains markup characters from being rendered
            // as rich text.
            name->setTextFormat(Qt::PlainText);
            name->setToolTip(fn.second);
            name->setAlignment(Qt::AlignCenter);
            cl->addWidget(name);
            pl->addWidget(cell);
        }
        m_toolBox->addItem(page, cls);
        ++counter;
    }

    connect(m_cmdEdit, &DataFormatCmdEdit::add, this, &DataFormatEditDlg::onCmdAdded);
    connect(del, &QPushButton::clicked, this, &DataFormatEditDlg::onBtnDelClicked);
    connect(up, &QPushButton::clicked, this, &DataFormatEditDlg::onBtnMoveUpClicked);
    connect(down, &QPushButton::clicked, this, &DataFormatEditDlg::onBtnMoveDownClicked);
    connect(m_list, &QListWidget::itemClicked, this, &DataFormatEditDlg::onListWidgetItemClicked);
    connect(ok, &QPushButton::clicked, this, &DataFormatEditDlg::onBtnOkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A new rule, where m_entry is null, and a rule with an empty queue both start with an empty
    // list.
    if (m_entry && !m_entry->commands.isEmpty()) {
        for (const QString &c : DataFormatCmdConfig::splitCmdQueue(m_entry->commands))
            addCmdItem(c);
    }
    // addCmdItem() already makes this call for each command; here it also covers the case where no
    // command was loaded.
    m_cmdEdit->setCmd(m_palette, QString());
}

// Appends one command to the list and returns its item. The list owns the item, and the command
// editor is set back to no command, ready for the next choice.
QListWidgetItem *DataFormatEditDlg::addCmdItem(const QString &cmdInfo)
{
    // Passing the list to the constructor appends the item at once, so no addItem() call follows.
    auto *item = new QListWidgetItem(m_list);
    item->setSizeHint(QSize(0, 30));
    // In the preview's words ("Move forward 3"); an opcode the palette does not list stays as
    // it was read, and the command itself is kept apart, so Edit then OK never loses one.
    item->setText(m_palette ? m_palette->cmdDisplayText(cmdInfo) : cmdInfo);
    // This raw text is what onBtnOkClicked() joins into the queue; the displayed words are never
    // parsed back.
    item->setData(Qt::UserRole, cmdInfo);
    m_cmdEdit->setCmd(m_palette, QString());
    return item;
}

// Null when nothing is selected, which the delete and move handlers take as nothing to do.
QListWidgetItem *DataFormatEditDlg::selectedCmdItem() const
{
    const QList<QListWidgetItem *> sel = m_list->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

// Starts a new command of the clicked opcode. The list selection is cleared first, so that Delete
// and the move buttons do not act on a listed command while a new one is being filled in.
void DataFormatEditDlg::onToolBoxBtnClicked()
{
    m_list->clearSelection();
    auto *b = qobject_cast<QPushButton *>(sender());
    if (!b)
        return;
    // The Add button is shown only if the editor accepted the opcode.
    if (m_cmdEdit->setCmd(m_palette, b->objectName()))
        m_cmdEdit->addButton()->show();
}

// Opens the clicked command for editing. The item itself is passed along, so that Update can
// rewrite this very entry instead of appending another.
void DataFormatEditDlg::onListWidgetItemClicked(QListWidgetItem *item) { m_cmdEdit->editCmdItem(m_palette, item); }

void DataFormatEditDlg::onCmdAdded(const QString &cmdInfo)
{
    QListWidgetItem *item = addCmdItem(cmdInfo);
    // Makes the new command the current one, so Move up, Move down and Delete apply to it straight
    // away.
    m_list->setCurrentItem(item);
}

void DataFormatEditDlg::onBtnDelClicked()
{
    QListWidgetItem *item = selectedCmdItem();
    if (!item)
        return;
    // The command editor keeps a plain pointer to the item it edits, which does not become null by
    // itself. The editor therefore has to be reset before the item is deleted.
    if (item == m_cmdEdit->editedItem())
        m_cmdEdit->setCmd(m_palette, QString());
    m_list->removeItemWidget(item);
    // Deleting a QListWidgetItem also takes it out of its list.
    delete item;
}

void DataFormatEditDlg::onBtnMoveUpClicked()
{
    QListWidgetItem *item = selectedCmdItem();
    if (!item)
        return;
    const int r = m_list->row(item);
    // Clamped at the top: for row 0 the target is max(0, -1) = 0, so nothing moves and the row
    // just stays current.
    const int target = qMax(0, r - 1);
    // takeItem() hands over the item without deleting it, and insertItem() gives it back to the
    // list with its raw command intact. From row 2 the item is taken out and put in at row 1,
    // pushing the former row 1 down.
    if (target != r)
        m_list->insertItem(target, m_list->takeItem(r));
    m_list->setCurrentRow(target);
}

void DataFormatEditDlg::onBtnMoveDownClicked()
{
    QListWidgetItem *item = selectedCmdItem();
    if (!item)
        return;
    const int r = m_list->row(item);
    // Clamped at the bottom: with 3 items and row 2 selected, the target is min(2, 3) = 2 and
    // nothing moves.
    const int target = qMin(m_list->count() - 1, r + 1);
    // Moves the neighbour below up instead of moving the selected item down. With row 1 selected,
    // row 2 is taken out and inserted at row 1, which leaves the selected item at row 2, the
    // target.
    if (target != r)
        m_list->insertItem(r, m_list->takeItem(target));
    m_list->setCurrentRow(target);
}

// Writes the list back into the entry. Until this runs the entry is untouched, so Cancel needs no
// undo.
void DataFormatEditDlg::onBtnOkClicked()
{
    // The dialog was opened for a new rule. The entry starts at slot 0, with any length and all
    // symbologies, and the caller has to free it. It is allocated only on OK, so a cancelled
    // dialog leaves nothing behind.
    if (!m_entry)
        m_entry = new DataFormatInfo{0, 9999, QStringLiteral("999"), QString()};
    QString queue;
    // The commands are joined without a separator, in list order; this is the form that
    // splitCmdQueue() takes apart when the dialog opens.
    for (int i = 0; i < m_list->count(); ++i)
        queue += m_list->item(i)->data(Qt::UserRole).toString();
    m_entry->commands = queue;
    accept();
}

// ---- list dialog ----------------------------------------------------------------------------

DataFormatListDlg::DataFormatListDlg(QWidget *parent) : WDialogEx(parent), m_palette(new DataFormatCmdConfig(this))
{
    setAttribute(Qt::WA_StyledBackground);
    init();
}

DataFormatListDlg::~DataFormatListDlg()
{
    qCDebug(lcDataFormatControls) << "DataFormatListDlg::~DataFormatListDlg()...";
    // m_entries is a plain list without a QObject parent, so it is freed here. Deleting null is
    // harmless if no formats were ever loaded.
    delete m_entries;
}

// Builds the empty table and its buttons. Rows come later, from loadDataFormats() and
// onAddClicked().
void DataFormatListDlg::init()
{
    initLayout();
    setupTitleBar();
    setFixedSize(VXNotifier::fitToScreen(QSize(1050, 650), 50, 50));
    setTitle(tr_("#IDS_DataFormatEditor"));

    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    main->setStyleSheet(QStringLiteral(".QWidget{background-color:rgb(240, 240, 240);}QWidget{font-size:14px; color:#000000;}"));
    auto *v = new QVBoxLayout(main);
    v->setSpacing(6);
    v->setContentsMargins(9, 9, 9, 9);

    auto *top = new QWidget(main);
    top->setObjectName(QStringLiteral("widget"));
    top->setFixedHeight(150);
    auto *th = new QHBoxLayout(top);
    th->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(tr_("#IDS_SetDataFormat"), top);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setStyleSheet(QStringLiteral("font-size:15pt; padding-top:3px;"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    th->addWidget(m_label);
    m_preview = new QTextEdit(top);
    m_preview->setObjectName(QStringLiteral("textEdit"));
    m_preview->setReadOnly(true);
    m_preview->setAcceptRichText(false);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Breaks a line at any character, so a long command text without spaces still fits the width.
    m_preview->setWordWrapMode(QTextOption::WrapAnywhere);
    th->addWidget(m_preview, 1);
    v->addWidget(top);

    auto *body = new QWidget(main);
    body->setObjectName(QStringLiteral("widget_2"));
    auto *bv = new QVBoxLayout(body);
    bv->setContentsMargins(0, 0, 0, 0);
    auto *addRow = new QWidget(body);
    addRow->setFixedHeight(30);
    auto *ah = new QHBoxLayout(addRow);
    ah->setContentsMargins(0, 0, 0, 0);
    ah->addStretch(1);
    m_btnAdd = namedButton(addRow, "btnAdd", tr_("#IDS_AddDataFormat"));
    ah->addWidget(m_btnAdd);
    bv->addWidget(addRow);
    m_table = new QTableWidget(body);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    bv->addWidget(m_table, 1);
    auto *okRow = new QWidget(body);
    okRow->setFixedHeight(30);
    auto *oh = new QHBoxLayout(okRow);
    oh->setContentsMargins(0, 0, 0, 0);
    oh->addStretch(1);
    m_btnCancel = namedButton(okRow, "btnCancel", tr_("#IDS_Cancel"));
    m_btnCancel->setMinimumWidth(75);
    m_btnOK = namedButton(okRow, "btnOK", tr_("#IDS_SaveDataFormat"));
    oh->addWidget(m_btnCancel);
    oh->addWidget(m_btnOK);
    bv->addWidget(okRow);
    v->addWidget(body, 1);

    m_table->setColumnCount(6);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section{background-color:#e4e4e4; color:#000000;}"));
    // The last two columns hold the Edit and Delete buttons and have no title.
    m_table->setHorizontalHeaderLabels({tr_("#IDS_DataFormat"), tr_("#IDS_Type"), tr_("#IDS_Length"), tr_("#IDS_CmdQueue"),
                                        QString(), QString()});
    m_table->setColumnWidth(ColSlot, 130);
    m_table->setColumnWidth(ColType, 130);
    m_table->setColumnWidth(ColLength, 60);
    m_table->setColumnWidth(ColEdit, 60);
    m_table->setColumnWidth(ColDelete, 60);
    // The queue column takes up whatever width the fixed columns leave.
    m_table->horizontalHeader()->setSectionResizeMode(ColQueue, QHeaderView::Stretch);

    for (QPushButton *b : {m_btnAdd, m_btnOK}) {
        b->setStyleSheet(VXStyle::qssPrimaryButton);
        // Room for the translated text and the style's padding.
        b->setMinimumSize(qMax(100, b->fontMetrics().horizontalAdvance(b->text()) + 32), 30);
    }
    m_btnCancel->setStyleSheet(VXStyle::qssButton);
    m_btnCancel->setMinimumHeight(30);
    connect(m_btnAdd, &QPushButton::clicked, this, &DataFormatListDlg::onAddClicked);
    // Nothing is collected from the table here, because the row handlers store changes in
    // m_entries as they happen.
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces slot names, entries and table rows with those of the given texts, so it can be called
// again for another device. It returns true in every case.
bool DataFormatListDlg::loadDataFormats(const QString &slotListText, const QString &deviceForms)
{
    m_slotNames.clear();
    if (slotListText.isEmpty()) {
        // Without the reader's slot names the four numbers still get their slots, so the
        // entries are shown and Save keeps them.
        for (int n = 0; n < 4; ++n)
            m_slotNames.insert(n, QStringLiteral("Data Format %1").arg(n));
    } else {
        // A closing "\r\n" yields one empty last piece, which is dropped. Empty lines in between
        // are kept, because the line's position is the slot number.
        QStringList lines = slotListText.split(QStringLiteral("\r\n"), Qt::KeepEmptyParts);
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        // The name is the part before the first colon, or the whole line if it has none, less a
        // trailing semicolon. For example, "A:1", an empty line and "B;" give slot 0 the name "A"
        // and slot 2 the name "B"; slot 1 gets none.
        for (int n = 0; n < lines.size(); ++n) {
            const QStringList pieces = lines.at(n).split(QLatin1Char(':'), Qt::KeepEmptyParts);
            QString name = pieces.size() >= 2 ? pieces.first() : lines.at(n);
            if (name.isEmpty())
                continue;
            if (name.endsWith(QLatin1Char(';')))
                name.chop(1);
            m_slotNames.insert(n, name);
        }
    }
    if (!m_entries)
        m_entries = new QList<DataFormatInfo>;
    DataFormatCmdConfig::parseDataFormats(*m_entries, deviceForms);
    // The old rows go first: addDataFormatRow() appends at the end, so row and entry numbers agree
    // only when it starts from an empty table.
    m_table->setRowCount(0);
    for (int i = 0; i < m_entries->size(); ++i)
        addDataFormatRow(i);
    updatePreview();
    return true;
}

// Appends the table row for one entry. Callers add the entries in order, so that the new row
// number equals index. An index outside the list is ignored.
void DataFormatListDlg::addDataFormatRow(int index)
{
    if (!m_entries || index < 0 || index >= m_entries->size())
        return;
    const DataFormatInfo &e = m_entries->at(index);
    const int row = m_table->rowCount();
    m_table->insertRow(row);

    auto *slot = new ComboBoxEx(m_table);
    // The slot number is kept as item data and the name is only shown, so the stored index does
    // not depend on the position in the combo box.
    for (auto it = m_slotNames.cbegin(); it != m_slotNames.cend(); ++it)
        slot->addItem(it.value(), it.key());
    const int slotAt = slot->findData(e.index);
    if (slotAt >= 0)
        slot->setCurrentIndex(slotAt);

    auto *type = new ComboBoxEx(m_table);
    type->addItem(QStringLiteral("All Symbologies"), QStringLiteral("999"));
    const auto &symbologies = VXDeviceConfigs::instance()->symbologies();
    // Keys are padded to three digits to match the form of codeId: key 7 becomes "007". Without
    // the padding findData() would not find the entry's code.
    for (auto it = symbologies.cbegin(); it != symbologies.cend(); ++it)
        type->addItem(it.value().name, QStringLiteral("%1").arg(it.key(), 3, 10, QLatin1Char('0')));
    const int typeAt = type->findData(e.codeId);
    if (typeAt >= 0)
        type->setCurrentIndex(typeAt);
    VXUIHelper::adjustComboPopupWidth(type);

    auto *length = new QLineEdit(m_table);
    // Digits only, and at most four of them by the next line, so toInt() in onLengthChanged() gets
    // an empty text or a number up to 9999.
    length->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), length));
    length->setMaxLength(4);
    // 9999 is what an empty cell stores: no length limit, said in words.
    length->setPlaceholderText(tr_("#IDS_DataFormatAny"));
    length->setToolTip(tr_("#IDS_DataFormatLengthTip"));
    length->setText(e.length == kAnyLength ? QString() : QString::number(e.length));

    auto *queue = new LineEditDataFormatData(m_table);
    queue->setText(e.commands);

    auto *edit = new QPushButton(tr_("#IDS_Edit"), m_table);
    auto *del = new QPushButton(tr_("#IDS_Delete"), m_table);
    edit->setObjectName(QStringLiteral("btnRowEdit"));
    del->setObjectName(QStringLiteral("btnRowDelete"));
    for (QPushButton *b : {edit, del}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(VXStyle::qssPrimaryButton);
    }
    m_table->setCellWidget(row, ColSlot, slot);
    m_table->setCellWidget(row, ColType, type);
    m_table->setCellWidget(row, ColLength, length);
    m_table->setCellWidget(row, ColQueue, queue);
    m_table->setCellWidget(row, ColEdit, edit);
    m_table->setCellWidget(row, ColDelete, del);

    // Connected only after the initial values are set and the widgets are in their cells. Earlier,
    // filling the row would already trigger the handlers, and rowOfSender() could not find the
    // widget. Passing this as context keeps sender() usable inside the lambdas.
    connect(slot, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onSlotOrCodeChanged(ColSlot); });
    connect(type, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onSlotOrCodeChanged(ColType); });
    connect(length, &QLineEdit::textChanged, this, &DataFormatListDlg::onLengthChanged);
    connect(queue, &LineEditDataFormatData::lostFocus, this, &DataFormatListDlg::onCmdQueueLostFocus);
    connect(edit, &QPushButton::clicked, this, [this] { onRowButtonClicked(ColEdit); });
    connect(del, &QPushButton::clicked, this, [this] { onRowButtonClicked(ColDelete); });
}

// Finds the row by looking for the signalling widget in the table. A row number remembered at
// creation would go stale as soon as a row above it is deleted. It works only while a slot of this
// dialog runs, and gives -1 if no cell holds the sender.
int DataFormatListDlg::rowOfSender() const
{
    const QObject *s = sender();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        for (int c = 0; c < m_table->columnCount(); ++c) {
            if (m_table->cellWidget(r, c) == s)
                return r;
        }
    }
    return -1;
}

// Puts the stored queue back into its field and redraws the preview. Callers check the row
// beforehand. setText() does not emit lostFocus, so this does not lead back into
// onCmdQueueLostFocus().
void DataFormatListDlg::refreshRow(int row)
{
    if (auto *queue = qobject_cast<QLineEdit *>(m_table->cellWidget(row, ColQueue)))
        queue->setText(m_entries->at(row).commands);
    updatePreview();
}

void DataFormatListDlg::onSlotOrCodeChanged(int column)
{
    const int row = rowOfSender();
    if (row < 0 || !m_entries || row >= m_entries->size())
        return;
    auto *combo = qobject_cast<QComboBox *>(m_table->cellWidget(row, column));
    // Takes the item data, not the shown text: the slot number as an integer, the symbology as its
    // three-digit code.
    if (column == ColSlot)
        (*m_entries)[row].index = combo->currentData().toInt();
    else
        (*m_entries)[row].codeId = combo->currentData().toString();
    refreshRow(row);
}

// Runs on each keystroke. An empty field stores kAnyLength, so clearing the cell lifts the length
// limit; typing 9999 has the same effect.
void DataFormatListDlg::onLengthChanged(const QString &text)
{
    const int row = rowOfSender();
    if (row < 0 || !m_entries || row >= m_entries->size())
        return;
    (*m_entries)[row].length = text.isEmpty() ? kAnyLength : text.toInt();
    refreshRow(row);
}

// Takes over a queue typed directly into the table, but only once the field loses focus, since a
// half-typed command would not pass the check.
void DataFormatListDlg::onCmdQueueLostFocus(const QString &text)
{
    const int row = rowOfSender();
    if (row < 0 || !m_entries || row >= m_entries->size())
        return;
    if (text == m_entries->at(row).commands)
        return;
    QStringList cmds;
    // A text that fails the check is not stored, and refreshRow() then puts the last accepted
    // queue back into the field.
    if (DataFormatCmdConfig::checkCmdQueue(text, cmds))
        (*m_entries)[row].commands = text;
    refreshRow(row);
}

void DataFormatListDlg::onRowButtonClicked(int column)
{
    const int row = rowOfSender();
    if (row < 0 || !m_entries || row >= m_entries->size())
        return;
    if (column == ColDelete) {
        // Entry and table row are removed together, so that later rows still match their entries.
        m_entries->removeAt(row);
        m_table->removeRow(row);
        updatePreview();
        return;
    }
    // The editor gets a copy, so the stored entry changes only if the dialog is accepted. The copy
    // has to outlive exec(), since the dialog writes to it through the pointer.
    DataFormatInfo working = m_entries->at(row);
    auto *dlg = new DataFormatEditDlg(m_palette, &working);
    // exec() runs its own event loop, so the row is checked against the list again before it is
    // written.
    if (dlg->exec() == QDialog::Accepted && row < m_entries->size()) {
        (*m_entries)[row] = working;
        refreshRow(row);
    }
    dlg->deleteLater();
    activateMainWindow();
}

// Creates a rule through the editor, which is given no entry and makes one on OK. After a cancel
// entry() is still null and the table stays as it is.
void DataFormatListDlg::onAddClicked()
{
    auto *dlg = new DataFormatEditDlg(m_palette, nullptr);
    if (dlg->exec() == QDialog::Accepted && dlg->entry()) {
        // Takes ownership of the new entry at once, so it is freed whether or not there is a list
        // to copy it into.
        std::unique_ptr<DataFormatInfo> created(dlg->entry());
        if (m_entries) {
            m_entries->append(*created);
            // The appended entry has the highest index and its row goes to the end of the table,
            // which keeps the two in step.
            addDataFormatRow(m_entries->size() - 1);
            updatePreview();
        }
    }
    dlg->deleteLater();
    activateMainWindow();
}

// Gives a device text as readable lines without opening a dialog, one line per rule. Entries whose
// device form is empty are skipped, and if none remains the text says that there is no rule.
QString DataFormatListDlg::describeList(const QString &value)
{
    // The palette file is read once; the words follow the language loaded then.
    static DataFormatCmdConfig palette;
    static bool loaded = false;
    if (!loaded) {
        palette.loadTools();
        loaded = true;
    }
    QList<DataFormatInfo> entries;
    DataFormatCmdConfig::parseDataFormats(entries, value);
    QStringList lines;
    for (const DataFormatInfo &e : qAsConst(entries))
        if (!e.toString().isEmpty())
            lines << QStringLiteral("Data Format %1: %2").arg(e.index).arg(describeEntry(e, palette));
    return lines.isEmpty() ? tr_("#IDS_DataFormatNoRule") : lines.join(QLatin1Char('\n'));
}

// Words one rule as type, length and commands. A code that is neither "999" nor a known symbology
// stays as the bare code.
QString DataFormatListDlg::describeEntry(const DataFormatInfo &entry, const DataFormatCmdConfig &palette)
{
    QString type = entry.codeId == QLatin1String("999") ? QStringLiteral("All Symbologies") : entry.codeId;
    const auto &symbologies = VXDeviceConfigs::instance()->symbologies();
    for (auto it = symbologies.cbegin(); it != symbologies.cend(); ++it) {
        // The integer key is padded as in addDataFormatRow(), so key 7 matches codeId "007".
        if (QStringLiteral("%1").arg(it.key(), 3, 10, QLatin1Char('0')) == entry.codeId)
            type = it.value().name;
    }
    const QString length = entry.length == kAnyLength ? tr_("#IDS_DataFormatAnyLength")
                                                      : tr_("#IDS_DataFormatLengthIs").arg(entry.length);
    QStringList cmds;
    for (const QString &c : DataFormatCmdConfig::splitCmdQueue(entry.commands))
        cmds << palette.cmdDisplayText(c);
    // One arg() call with three texts replaces all the places in a single pass. Chained calls
    // could mistake a "%1" inside a symbology name or command for a place to fill.
    return QStringLiteral("%1, %2: %3").arg(type, length, cmds.join(QStringLiteral(", ")));
}

void DataFormatListDlg::updatePreview()
{
    // In words, one line per rule, as the edit dialog names the commands; the device form is
    // what Save sends, not what the user reads.
    QStringList lines;
    for (auto it = m_slotNames.cbegin(); it != m_slotNames.cend(); ++it) {
        QStringList rules;
        if (m_entries) {
            for (const DataFormatInfo &e : qAsConst(*m_entries)) {
                // Entries are grouped under their slot, whatever their order in the table, and
                // those with an empty device form are left out.
                if (e.index == it.key() && !e.toString().isEmpty())
                    rules << describeEntry(e);
            }
        }
        // A slot with no rule still gets a line that says so, and a single rule follows the name
        // on the same line. With two or more, the name stands alone and each rule is indented by
        // four spaces below it.
        if (rules.isEmpty())
            lines << QStringLiteral("%1: %2").arg(it.value(), tr_("#IDS_DataFormatNoRule"));
        else if (rules.size() == 1)
            lines << QStringLiteral("%1: %2").arg(it.value(), rules.first());
        else
            lines << QStringLiteral("%1:").arg(it.value()) << QStringLiteral("    ") + rules.join(QStringLiteral("\n    "));
    }
    // Set as plain text, so characters in names or commands that look like markup are shown as
    // they are.
    m_preview->setPlainText(lines.join(QLatin1Char('\n')));
}
