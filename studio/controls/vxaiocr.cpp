/*
 * Puts one settings button into a property page and edits its value, an encoded document, in a
 * modal dialog. init reads the catalogue of units into m_config, and a click hands that catalogue
 * and m_value to the dialog. The dialog decodes the value into m_rows and shows them in a table
 * where table row r stands for m_rows[r], so each change must reach both. OK encodes the rows back
 * into the dialog's own value, which the control takes over and reports if the text differs. The
 * rows point at units of m_config, so the control's catalogue must outlive the dialog's work.
 */
#include "vxaiocr.h"

#include "devicecodec.h"
#include "toastlabel.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicevalues.h"
#include "vxhostwindow.h"
#include "vxnotifier.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// One hook shared by every control, built on the first call and empty until setDialogHook fills
// it; openDialog tests it before calling.
std::function<void(VXSOPCFG *)> &dialogHook()
{
    static std::function<void(VXSOPCFG *)> hook;
    return hook;
}

// The last three must stay adjacent: the constructor gives the range UpColumn to RemoveColumn a
// fixed width in one loop.
enum ModelColumn { NameColumn, TypeColumn, UpColumn, DownColumn, RemoveColumn };
} // namespace

VXSOPCFG::VXSOPCFG(const _tagAIOCRConfig *config, const QString &value, QWidget *parent)
    : WDialogEx(parent), m_config(config), m_value(value)
{
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("VXSOPCFG"));
    initLayout();
    setFixedSize(VXNotifier::fitToScreen(QSize(800, 650), 50, 50));
    setTitle(tr_("#ID_FRDTEXT_SOPCFG"));
    setMinMaxButtonsVisible(false, false);

    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    main->setStyleSheet(
        QStringLiteral(".QWidget{background-color:rgb(240, 240, 240);}QWidget{font-size:14px; color:#000000;}"));
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(12, 12, 12, 12);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch();
    m_btnAdd = new QPushButton(tr_("#IDS_Add"), main);
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    m_btnAdd->setMinimumSize(60, 30);
    m_btnAdd->setStyleSheet(qssPrimaryButton);
    top->addWidget(m_btnAdd);
    layout->addLayout(top);

    m_table = new QTableWidget(0, 5, main);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setHorizontalHeaderLabels(
        {tr_("#ID_FRDTEXT_SOPCFG_NAME"), tr_("#ID_FRDTEXT_SOPCFG_TYPE"), QString(), QString(), QString()});
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background-color:#e4e4e4; color:#000000;}"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(TypeColumn, QHeaderView::Stretch);
    for (int c = UpColumn; c <= RemoveColumn; ++c) {
        m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
        m_table->setColumnWidth(c, 100);
    }
    layout->addWidget(m_table, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch();
    m_btnCancel = new QPushButton(tr_("#IDS_Cancel"), main);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setMinimumSize(60, 30);
    m_btnCancel->setStyleSheet(qssButton);
    m_btnOK = new QPushButton(tr_("#IDS_OK"), main);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setMinimumSize(60, 30);
    m_btnOK->setStyleSheet(qssPrimaryButton);
    bottom->addWidget(m_btnCancel);
    bottom->addWidget(m_btnOK);
    layout->addLayout(bottom);

    connect(m_btnAdd, &QPushButton::clicked, this, &VXSOPCFG::showAddMenu);
    // accept() runs after onOk has built the value, so a failed check leaves the dialog open with
    // its edits. Cancel needs no undo, because edits go to m_rows and leave m_value alone.
    connect(m_btnOK, &QPushButton::clicked, this, [this] {
        if (onOk())
            accept();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Last, because filling the rows needs m_table and its columns.
    loadRows();
}

// The dialog owns its rows but not the units they point at, which belong to the catalogue.
VXSOPCFG::~VXSOPCFG() { qDeleteAll(m_rows); }

void VXSOPCFG::toast(const QString &key)
{
    ToastLabel::toast(this, tr_(key), 3000, 12, -1, -1);
}

// Rows with a known unit count towards that unit's maxRepeats; rows the catalogue cannot explain
// have no unit and are not counted.
void VXSOPCFG::loadRows()
{
    if (!m_config)
        return;
    m_rows = readSOPRows(*m_config, m_value, tr_("#ID_FRDTEXT_SOPCFG_UNKNOWN"));
    for (_tagSOPRow *row : qAsConst(m_rows)) {
        if (row->unit)
            ++m_rowCounts[row->unit->name];
        appendTableRow(row);
    }
}

QPushButton *VXSOPCFG::cellButton(const QString &key)
{
    auto *button = new QPushButton(tr_(key), m_table);
    // Drops the leading '#', so "#IDS_MoveUp" gives the object name "IDS_MoveUp".
    button->setObjectName(key.mid(1));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(qssPrimaryButton);
    // Each handler asks rowOf for the row at click time. A row number stored here would go stale
    // once an earlier row is removed.
    if (key == QLatin1String("#IDS_MoveUp"))
        connect(button, &QPushButton::clicked, this, [this, button] { moveRow(rowOf(button), -1); });
    else if (key == QLatin1String("#IDS_MoveDown"))
        connect(button, &QPushButton::clicked, this, [this, button] { moveRow(rowOf(button), 1); });
    else
        connect(button, &QPushButton::clicked, this, [this, button] { removeRow(rowOf(button)); });
    return button;
}

void VXSOPCFG::appendTableRow(_tagSOPRow *row)
{
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    auto *name = new QLineEdit(row->name, m_table);
    // A row without a unit is written back as its stored entry, so a new name typed here would be
    // lost.
    name->setReadOnly(!row->unit);
    // Connected after the constructor has set the text, so the first fill does not count as an
    // edit.
    connect(name, &QLineEdit::textChanged, this, [this, name](const QString &text) { onNameEdited(name, text); });
    m_table->setCellWidget(r, NameColumn, name);
    auto *type = new QLineEdit(row->typeText, m_table);
    type->setReadOnly(true);
    type->setCursorPosition(0);
    type->setToolTip(row->typeText);  // the whole text where the column is narrower
    m_table->setCellWidget(r, TypeColumn, type);
    m_table->setCellWidget(r, RemoveColumn, cellButton(QStringLiteral("#IDS_Remove")));
    updateMoveButtons();
}

// Keeps Up off the first row and Down off the last, and touches just the cells that differ. Going
// from three rows to four, row 2 gains Down and row 3 gets Up alone; removing row 0 makes the old
// row 1 first, and it loses Up.
void VXSOPCFG::updateMoveButtons()
{
    const int n = m_table->rowCount();
    for (int r = 0; r < n; ++r) {
        const bool up = r > 0;
        const bool down = r < n - 1;
        if (up && !m_table->cellWidget(r, UpColumn))
            m_table->setCellWidget(r, UpColumn, cellButton(QStringLiteral("#IDS_MoveUp")));
        else if (!up && m_table->cellWidget(r, UpColumn))
            m_table->removeCellWidget(r, UpColumn);
        if (down && !m_table->cellWidget(r, DownColumn))
            m_table->setCellWidget(r, DownColumn, cellButton(QStringLiteral("#IDS_MoveDown")));
        else if (!down && m_table->cellWidget(r, DownColumn))
            m_table->removeCellWidget(r, DownColumn);
    }
}

// Finds the row by comparing widget pointers; -1 means the widget is no longer in the table, which
// the callers must reject.
int VXSOPCFG::rowOf(QWidget *cellWidget) const
{
    for (int r = 0; r < m_table->rowCount(); ++r) {
        for (int c = 0; c < m_table->columnCount(); ++c) {
            if (m_table->cellWidget(r, c) == cellWidget)
                return r;
        }
    }
    return -1;
}

void VXSOPCFG::onNameEdited(QLineEdit *editor, const QString &text)
{
    const int r = rowOf(editor);
    if (r < 0 || r >= m_rows.size())
        return;
    // The limit counts encoded bytes, not characters, so a text with multi-byte characters reaches
    // it sooner. Too long a text is replaced by the last accepted name.
    if (toDeviceBytes(text).size() > nameLimitBytes()) {
        // Without the blocker, setText would emit textChanged and enter this method again.
        const QSignalBlocker blocker(editor);
        editor->setText(m_rows.at(r)->name);
        editor->setFocus();
        return;
    }
    m_rows[r]->name = text;
}

// Copies m_rows[r] into the existing editors of row r, with the name's signal blocked so that the
// refresh is not taken for typing.
void VXSOPCFG::refreshRowTexts(int r)
{
    if (auto *name = qobject_cast<QLineEdit *>(m_table->cellWidget(r, NameColumn))) {
        const QSignalBlocker blocker(name);
        name->setText(m_rows.at(r)->name);
        name->setReadOnly(!m_rows.at(r)->unit);
    }
    if (auto *type = qobject_cast<QLineEdit *>(m_table->cellWidget(r, TypeColumn))) {
        type->setText(m_rows.at(r)->typeText);
        type->setToolTip(m_rows.at(r)->typeText);
        type->setCursorPosition(0);
    }
}

// Swaps the data and rewrites both rows' texts; the buttons stay, as they depend on position
// alone. Row 0 moved by -1 gives other = -1 and nothing happens. The test of r itself matters when
// rowOf returns -1 and delta is 1, which makes other a valid 0.
void VXSOPCFG::moveRow(int r, int delta)
{
    const int other = r + delta;
    if (r < 0 || other < 0 || other >= m_rows.size())
        return;
    m_rows.swapItemsAt(r, other);
    refreshRowTexts(r);
    refreshRowTexts(other);
}

// Takes the same index out of the table and m_rows, then lowers the unit's count so that the Add
// menu can offer it again. The row is deleted last because the count is looked up through it.
void VXSOPCFG::removeRow(int r)
{
    if (r < 0 || r >= m_rows.size())
        return;
    m_table->removeRow(r);
    updateMoveButtons();
    _tagSOPRow *row = m_rows.takeAt(r);
    if (row->unit && m_rowCounts.value(row->unit->name) > 0)
        --m_rowCounts[row->unit->name];
    delete row;
}

QList<const _tagSOPUnit *> VXSOPCFG::offeredUnits() const
{
    QList<const _tagSOPUnit *> units;
    if (!m_config)
        return units;
    for (const _tagSOPGroup *group : m_config->groups) {
        for (const _tagSOPUnit *unit : group->units) {
            if (unit->name.isEmpty())
                continue;
            // A maxRepeats below 1 means no limit. With 2, the unit drops out of the menu once two
            // rows use it and returns when one is removed.
            if (unit->maxRepeats >= 1 && m_rowCounts.value(unit->name) >= unit->maxRepeats)
                continue;
            units << unit;
        }
    }
    return units;
}

// Checks the limit itself, so it holds for callers other than the menu. Unknown rows count as
// well, and without a catalogue the limit is 2. The row joins m_rows before the table, under the
// same index.
bool VXSOPCFG::addUnitRow(const _tagSOPUnit *unit)
{
    const int most = m_config ? m_config->maxItems : 2;
    if (m_rows.size() >= most) {
        toast(QStringLiteral("#ID_CFG_AIOCR_ERROR1"));
        return false;
    }
    if (!unit)
        return false;
    auto *row = new _tagSOPRow;
    row->unit = unit;
    row->typeText = unit->displayText;
    row->name = unit->displayText;
    m_rows << row;
    ++m_rowCounts[unit->name];
    appendTableRow(row);
    return true;
}

void VXSOPCFG::showAddMenu()
{
    const int most = m_config ? m_config->maxItems : 2;
    if (m_rows.size() >= most) {
        toast(QStringLiteral("#ID_CFG_AIOCR_ERROR1"));
        return;
    }
    QMenu menu(this);
    for (const _tagSOPUnit *unit : offeredUnits()) {
        QAction *action = menu.addAction(unit->displayText);
        connect(action, &QAction::triggered, this, [this, unit] { addUnitRow(unit); });
    }
    // exec blocks until the menu closes, so the stack-built menu outlives the actions' handlers.
    menu.exec(QCursor::pos());
}

bool VXSOPCFG::onOk()
{
    if (m_rows.isEmpty()) {
        toast(QStringLiteral("#ID_CFG_AIOCR_ERROR2"));
        return false;
    }
    for (const _tagSOPRow *row : qAsConst(m_rows)) {
        if (row->name.isEmpty()) {
            toast(QStringLiteral("#ID_CFG_AIOCR_ERROR3"));
            return false;
        }
    }
    if (!buildValue()) {
        // Accepting would look like a saved change that never reaches the reader.
        toast(QStringLiteral("#ID_CFG_AIOCR_ERROR4"));
        return false;
    }
    return true;
}

// m_value changes only when writeSOPValue succeeds; without a catalogue this fails and onOk shows
// the error.
bool VXSOPCFG::buildValue() { return m_config && writeSOPValue(*m_config, m_rows, &m_value); }

void VXAIOCR::setDialogHook(const std::function<void(VXSOPCFG *)> &hook) { dialogHook() = hook; }

// An invalid value leaves m_value as it was, though the base class still receives it.
void VXAIOCR::setValue(const QVariant &value)
{
    if (value.isValid())
        m_value = value.toString();
    VXControlBase::setValue(value);
}

// With a device command, a catalogue that cannot be read fails init before a widget is made.
// Without a command the button is still built over an empty catalogue.
bool VXAIOCR::init(QWidget *parent)
{
    if (const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this)) {
        if (!m_config.readServiceCatalogue(
                command->values().getOriginalValueString(QStringLiteral("SOPQDB"))))
            return false;
    }
    m_container = new QWidget(parent);
    auto *outer = new QHBoxLayout(m_container);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QHBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setAlignment(Qt::AlignRight);
    outer->addLayout(inner);
    m_button = new QPushButton(tr_("#IDS_Setting"), m_container);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(qssPrimaryButton);
    m_button->setFixedHeight(30);
    setWidgetWidthLimits(m_button, 72, 0);
    inner->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &VXAIOCR::openDialog);
    if (m_item && m_item->value.isValid())
        m_value = m_item->value.toString();
    return VXControlBase::init(parent);
}

void VXAIOCR::openDialog()
{
    auto *dialog = new VXSOPCFG(&m_config, m_value, nullptr);
    if (dialogHook())
        dialogHook()(dialog);
    // exec runs a nested event loop in which this control may be destroyed; the guard then keeps
    // m_value from being touched.
    const QPointer<VXAIOCR> self(this);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (self && accepted && dialog->value() != m_value) {
        m_value = dialog->value();
        notifyValueChanged(true);
    }
    // The dialog has no parent, so the host window is activated again by hand.
    if (QWidget *frame = VXHostWindow::currentWidget())
        frame->activateWindow();
    delete dialog;
}

// A missing item counts as an empty string, so any non-empty text is then a change.
bool VXAIOCR::isValueChanged(const QVariant &value) const
{
    return value.toString() != (m_item ? m_item->value.toString() : QString());
}
