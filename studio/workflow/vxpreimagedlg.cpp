/*
 * Edits a chain of pre-processing entries as list rows, each carrying its STRU_PRE_METHOD_DATA
 * under DataRole. Selecting a row copies its data into the two combo boxes, and a changed combo
 * box writes back into the current row. User changes end in buildValue(), which assembles the
 * string from the rows, keeps it in m_lastBuilt and emits signal_change. Signal blockers keep
 * changes made by the code itself from being handled like a user's. A null m_table marks the
 * widget as inert.
 */
#include "vxpreimagedlg.h"

#include "preimagesetting.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "workflowlogging.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
constexpr int DataRole = Qt::UserRole;
constexpr int FormWidth = 450;
constexpr int FormHeight = 249;
constexpr int FormMargin = 10;
} // namespace

VXPreImageDlg::VXPreImageDlg(QPointer<VXDeviceCommand> command, const PreImageMethodTable *table, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VXPreImageDlg"));
    // Returning here leaves the form unbuilt and the list, boxes and buttons null, so code that
    // touches them depends on the m_table check.
    if (!command)
        return;
    buildForm();
    m_command = command;
    if (!command->connector())
        return;
    m_table = table;
    if (!m_table) {
        qCWarning(lcWorkflow) << "VXPreImageDlg: no method table";
        return;
    }
    // The strengths depend on the method, so they are refilled first; -1 matches no strength and
    // selects the first one. The refill blocks m_value's signals, so the row is written and
    // reported once.
    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        fillStrengthCombo(-1);
        applyToCurrentItem();
    });
    connect(m_value, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyToCurrentItem(); });
    // The handlers are already connected, so the first item added becomes current and fills the
    // strength box. The list is still empty at this point, so nothing is reported.
    for (STRU_PREIMAGE_METHOD *m : m_table->methods())
        m_type->addItem(m->name, QVariant::fromValue(m));
    if (m_type->count() > 0)
        m_type->setCurrentIndex(0);
    connect(m_up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(m_delete, &QPushButton::clicked, this, &VXPreImageDlg::onDelete);
    connect(m_add, &QPushButton::clicked, this, &VXPreImageDlg::onAdd);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { syncEditorsToCurrentItem(); });
    m_type->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView {min-height: 200px; max-height: 500px; }"));
    updateButtons();
    // 249 - 10 - 2 * 10 gives a list height of 219.
    m_list->setFixedHeight(FormHeight - 10 - 2 * FormMargin);
}

VXPreImageDlg::~VXPreImageDlg()
{
    qCDebug(lcWorkflow) << "VXPreImageDlg::~VXPreImageDlg()...";
}

void VXPreImageDlg::buildForm()
{
    setWindowTitle(QStringLiteral("Form"));
    resize(FormWidth, FormHeight);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(FormMargin, FormMargin, FormMargin, FormMargin);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidgetResult"));
    m_list->setMinimumHeight(140);
    h->addWidget(m_list, 1);
    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("widgetRight"));
    m_buttons->setFixedWidth(180);
    m_buttons->setStyleSheet(qssPrimaryButton);
    auto *column = new QVBoxLayout(m_buttons);
    column->setContentsMargins(0, 0, 0, 0);
    m_type = new QComboBox(m_buttons);
    m_type->setObjectName(QStringLiteral("cmbType"));
    m_value = new QComboBox(m_buttons);
    m_value->setObjectName(QStringLiteral("cmbValue"));
    column->addWidget(m_type);
    column->addWidget(m_value);
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    auto makeButton = [this](const char *name, const char *key) {
        auto *b = new QPushButton(tr_(key), m_buttons);
        b->setObjectName(QLatin1String(name));
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(30);
        return b;
    };
    m_up = makeButton("btnUp", "#IDS_MoveUp");
    m_down = makeButton("btnDown", "#IDS_MoveDown");
    m_add = makeButton("btnAdd", "#IDS_Add");
    m_delete = makeButton("btnDelete", "#IDS_Delete");
    grid->addWidget(m_up, 0, 0);
    grid->addWidget(m_down, 0, 1);
    grid->addWidget(m_add, 1, 0);
    grid->addWidget(m_delete, 1, 1);
    column->addLayout(grid);
    column->addStretch(1);
    h->addWidget(m_buttons);
}

QString VXPreImageDlg::entryText(const STRU_PRE_METHOD_DATA &data) const
{
    if (!data.method) {
        // An entry the device does not offer shows what it holds.
        if (data.rawMethod.isEmpty())
            return QString();
        return QStringLiteral("%1(%2)").arg(data.rawMethod, data.rawStrength);
    }
    // Equal limits mean there is no strength to choose, so the name stands alone.
    if (data.method->strengthMin == data.method->strengthMax)
        return data.method->name;
    return QStringLiteral("%1(%2)").arg(data.method->name, m_table->strengthText(data.strength));
}

void VXPreImageDlg::setValue(const QString &setting)
{
    if (!m_table || setting == m_lastBuilt)
        return;
    {
        // Without the blocker, clearing and adding rows would sync the editors again and again.
        // The blocker inside addEntry() restores the blocked state it found, so the list stays
        // quiet for the whole rebuild.
        const QSignalBlocker block(m_list);
        const int remembered = m_list->currentRow();
        m_list->clear();
        QStringList methods, strengths;
        m_index = 0;
        if (!parsePreImageSetting(setting, &m_index, &methods, &strengths)) {
            updateButtons();
            return;
        }
        for (int i = 0; i < methods.size(); ++i) {
            bool numeric = false;
            const int m = methods.at(i).toInt(&numeric, 10);
            const int s = strengths.at(i).toInt(nullptr, 10);
            STRU_PRE_METHOD_DATA data;
            data.strength = s;
            data.rawMethod = methods.at(i);
            data.rawStrength = strengths.at(i);
            // The numeric check matters because unreadable text converts to 0 and could otherwise
            // match an offered method 0.
            const STRU_PREIMAGE_METHOD *offered = numeric ? m_table->findMethod(m) : nullptr;
            // With method 5 offered at strengths 1 and 3, an entry 5 with 3 is linked to its
            // record. An entry 5 with 4 stays unlinked, shows as "5(4)" and keeps its raw texts.
            if (offered && offered->acceptsStrength(s)) {
                data.method = offered;
            } else if (m == 0 && s == 0) {
                // A free slot of a method the device does not offer: not a row.
                continue;
            }
            addEntry(data);
        }
        // addEntry() selects each row it adds, so the last row stays current when the remembered
        // one no longer exists.
        if (remembered >= 0 && remembered < m_list->count())
            m_list->setCurrentRow(remembered);
    }
    // Signals suppressed by a blocker are not sent later, so the boxes and buttons are brought up
    // to date here.
    syncEditorsToCurrentItem();
}

QString VXPreImageDlg::value() const
{
    return m_table ? buildString() : QString();
}

// Does not check the slot count, so setValue() can show a chain longer than the device's slots;
// for the user, the state of the Add button sets the limit.
void VXPreImageDlg::addEntry(const STRU_PRE_METHOD_DATA &data)
{
    {
        const QSignalBlocker block(m_list);
        auto *item = new QListWidgetItem(entryText(data));
        item->setData(DataRole, QVariant::fromValue(data));
        m_list->addItem(item);
        m_list->setCurrentItem(item);
    }
    updateButtons();
}

void VXPreImageDlg::updateButtons()
{
    if (!m_list)
        return;
    const int count = m_list->count();
    const int slotCount = m_table ? m_table->slotCount() : 1;
    const int row = m_list->currentRow();
    // A first row may be added whatever the slot range says. With slots 1-8 the button goes off at
    // eight rows.
    m_add->setEnabled(count < slotCount || count == 0);
    m_delete->setEnabled(count > 0);
    m_up->setEnabled(count > 0 && row > 0 && row < count);
    m_down->setEnabled(count > 0 && row >= 0 && row < count - 1);
}

STRU_PRE_METHOD_DATA VXPreImageDlg::chosenData() const
{
    STRU_PRE_METHOD_DATA data;
    // An empty method box gives a null method, which the callers check before using the result.
    data.method = m_type->currentData().value<STRU_PREIMAGE_METHOD *>();
    data.strength = m_value->currentData().toInt();
    if (data.method) {
        data.rawMethod = QString::number(data.method->method);
        data.rawStrength = QString::number(data.strength);
    }
    return data;
}

void VXPreImageDlg::fillStrengthCombo(int selectStrength)
{
    const QSignalBlocker block(m_value);
    m_value->clear();
    const auto *m = m_type->currentData().value<STRU_PREIMAGE_METHOD *>();
    if (!m)
        return;
    // The box is hidden but still holds one entry, because chosenData() reads the strength from
    // it; a method without strengths supplies 0.
    if (m->strengthMin == m->strengthMax) {
        m_value->addItem(m_table->strengthText(m->strengthMin), m->strengthMin);
        m_value->setCurrentIndex(0);
        m_value->hide();
        return;
    }
    for (const int s : m->strengths)
        m_value->addItem(m_table->strengthText(s), s);
    // A strength that is not listed falls back to the first entry.
    const int at = m_value->findData(selectStrength);
    m_value->setCurrentIndex(at >= 0 ? at : 0);
    m_value->show();
}

void VXPreImageDlg::applyToCurrentItem()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    const STRU_PRE_METHOD_DATA data = chosenData();
    if (!data.method)
        return;
    // Replaces the whole record, so a row that held raw texts becomes an offered method once the
    // user picks one.
    item->setData(DataRole, QVariant::fromValue(data));
    item->setText(entryText(data));
    buildValue();
}

void VXPreImageDlg::syncEditorsToCurrentItem()
{
    if (!m_table)
        return;
    if (QListWidgetItem *item = m_list->currentItem()) {
        const auto data = item->data(DataRole).value<STRU_PRE_METHOD_DATA>();
        // A row without a method skips the loop and leaves the boxes at their former choice.
        // Comparing pointers works because the rows and the box refer to the same records of the
        // table.
        for (int i = 0; data.method && i < m_type->count(); ++i) {
            if (m_type->itemData(i).value<STRU_PREIMAGE_METHOD *>() == data.method) {
                {
                    // Unblocked, the type handler would reset the strength to the first one and
                    // write it into the row that was merely selected.
                    const QSignalBlocker block(m_type);
                    m_type->setCurrentIndex(i);
                }
                fillStrengthCombo(data.strength);
                break;
            }
        }
    }
    updateButtons();
}

QString VXPreImageDlg::buildString() const
{
    QList<PreImageEntry> entries;
    for (int i = 0; i < m_list->count(); ++i) {
        const auto data = m_list->item(i)->data(DataRole).value<STRU_PRE_METHOD_DATA>();
        if (data.method)
            entries.append({QString::number(data.method->method), QString::number(data.strength)});
        else
            entries.append({data.rawMethod, data.rawStrength});
    }
    // The index is the one read by setValue(), as the form offers no way to change it.
    return buildPreImageSetting(m_index, m_table->slotCount(), entries);
}

void VXPreImageDlg::buildValue()
{
    // Stored before the signal goes out, so a receiver that hands the same string back to
    // setValue() causes no rebuild.
    m_lastBuilt = buildString();
    emit signal_change(m_lastBuilt);
}

void VXPreImageDlg::moveCurrent(int delta)
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // The bound is computed before the row is taken out, so it is the last valid position after
    // reinsertion. Moving row 0 up leaves it at 0.
    const int to = qBound(0, row + delta, m_list->count() - 1);
    {
        // Taking the row out would make another one current for a moment and load its data into
        // the boxes.
        const QSignalBlocker block(m_list);
        QListWidgetItem *item = m_list->takeItem(row);
        m_list->insertItem(to, item);
        m_list->setCurrentRow(to);
    }
    updateButtons();
    buildValue();
}

void VXPreImageDlg::onDelete()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // takeItem() passes ownership to the caller, so the row must be deleted here. List signals are
    // not blocked, which lets the boxes follow the row that becomes current.
    delete m_list->takeItem(row);
    updateButtons();
    buildValue();
}

void VXPreImageDlg::onAdd()
{
    const STRU_PRE_METHOD_DATA data = chosenData();
    // A device that offers no method leaves nothing to add.
    if (data.method)
        addEntry(data);
    updateButtons();
    buildValue();
}
