/*
 * Edits the compare and logic operations of a condition in two lists side by side. The rows
 * themselves hold the data: operations() gathers it from the row widgets, and the add and delete
 * slots work on the same rows. Logic operations refer to others by id, so deletion is refused
 * while an id is still used. The logic side can be added to only while at least one compare
 * exists.
 */
#include "conditioneditdlg.h"

#include "compareopeditdlg.h"
#include "compareopitem.h"
#include "logicopeditdlg.h"
#include "logicopitem.h"
#include "pushbuttonex.h"
#include "toastlabel.h"
#include "vxi18nutil.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "workflowlogging.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

using VXText::tr_;

// Builds a titled column with an add button and a list, and appends it to layout. The list is
// returned and the button comes back through the reference argument, so the caller can connect it.
QListWidget *addColumn(QWidget *parent, QBoxLayout *layout, const char *title, const char *listName,
                       const char *buttonName, PushButtonEx *&button)
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(1, 1, 1, 1);
    auto *header = new QWidget(parent);
    header->setFixedHeight(45);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr_(title), header);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size:14px;"));
    button = new PushButtonEx(header);
    button->setObjectName(QLatin1String(buttonName));
    VXUIHelper::setupIconTextButton(button, VXStyle::qssButton, tr_("#IDS_Add"), QStringLiteral(":/res/images/add.svg"),
                                    QStringLiteral(":/res/images/add_hover.svg"), QString());
    headerLayout->addWidget(label);
    headerLayout->addStretch();
    headerLayout->addWidget(button);
    column->addWidget(header);

    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(listName));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setContentsMargins(12, 12, 12, 12);
    list->setSpacing(3);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setFrameShape(QFrame::NoFrame);
    column->addWidget(list);
    layout->addLayout(column);
    return list;
}

template <typename Entry>
QList<Entry *> entriesOf(const QListWidget *list)
{
    QList<Entry *> entries;
    // Follows the row order, which therefore becomes the order of the operations handed back. Rows
    // whose widget is not of the requested type are skipped.
    for (int row = 0; row < list->count(); ++row)
        if (auto *e = qobject_cast<Entry *>(list->itemWidget(list->item(row))))
            entries << e;
    return entries;
}

} // namespace

ConditionEditDlg::ConditionEditDlg()
    : WDialogEx(nullptr)
{
    setObjectName(QStringLiteral("ConditionEditDlg"));
    initLayout();
    initUi();
}

ConditionEditDlg::~ConditionEditDlg() { qCDebug(lcWorkflow) << "ConditionEditDlg::~ConditionEditDlg()..."; }

void ConditionEditDlg::initUi()
{
    setFixedSize(800, 600);
    setTitle(tr_("#IDS_Condition_Editor"));
    setStyleSheet(QStringLiteral("QListWidget{background-color:#f0f0f0; border-radius:0px; padding:6px;}"
                                 "QListWidget::Item{background-color:#ffffff; border:1px solid #d5d5d5; border-radius:3px;}"));
    QWidget *main = contentWidget();
    auto *layout = new QHBoxLayout(main);
    layout->setSpacing(9);
    layout->setContentsMargins(12, 6, 12, 12);
    auto *compareSide = new QWidget(main);
    compareSide->setFixedWidth(500);
    auto *compareLayout = new QVBoxLayout(compareSide);
    compareLayout->setSpacing(9);
    compareLayout->setContentsMargins(0, 0, 0, 0);
    m_compareList = addColumn(compareSide, compareLayout, "#IDS_CompOperateList", "lstCompare", "btnAddCompare",
                              m_addCompare);
    layout->addWidget(compareSide);
    m_logicList = addColumn(main, layout, "#IDS_LogicOperateList", "lstLogic", "btnAddLogic", m_addLogic);
    // Hidden until addCompareOpItem has added the first compare, since a logic operation needs
    // something to combine.
    m_addLogic->hide();
    connect(m_addCompare, &QPushButton::clicked, this, &ConditionEditDlg::onAddCompareOp);
    connect(m_addLogic, &QPushButton::clicked, this, &ConditionEditDlg::onAddLogicOp);
}

// Appends to the lists without clearing them, so it is meant for a newly made dialog. The order
// matters: each compare row needs m_candidates to show its operands, and each logic row is given
// the compares already loaded.
bool ConditionEditDlg::setData(const QVariantList &candidates, const QList<CompareOpData> &compare,
                               const QList<LogicOpData> &logic)
{
    m_candidates = candidates;
    for (const CompareOpData &c : compare)
        addCompareOpItem(c);
    for (const LogicOpData &l : logic)
        addLogicOpItem(l);
    return true;
}

bool ConditionEditDlg::operations(QList<CompareOpData> &compare, QList<LogicOpData> &logic) const
{
    compare.clear();
    logic.clear();
    for (CompareOpItem *e : entriesOf<CompareOpItem>(m_compareList))
        compare << e->data();
    for (LogicOpItem *e : entriesOf<LogicOpItem>(m_logicList))
        logic << e->data();
    return true;
}

CompareOpItem *ConditionEditDlg::addCompareOpItem(const CompareOpData &data)
{
    auto *entry = new CompareOpItem;
    connect(entry, &CompareOpItem::deleteItem, this, &ConditionEditDlg::onCompareOpDeleted);
    auto *item = new QListWidgetItem(m_compareList);
    item->setSizeHint(QSize(100, 70));
    m_compareList->setItemWidget(item, entry);
    // The row must know its item, because the delete signal carries it back and onCompareOpDeleted
    // uses it to find the row to remove.
    entry->setListItem(item);
    entry->setData(m_candidates, data);
    // Hiding the button is what keeps the user within MaxOperations; this method itself does not
    // refuse further rows. Deleting a row shows the button again.
    if (m_compareList->count() >= MaxOperations)
        m_addCompare->hide();
    if (m_compareList->count() == 1)
        m_addLogic->show();
    return entry;
}

LogicOpItem *ConditionEditDlg::addLogicOpItem(const LogicOpData &data)
{
    auto *entry = new LogicOpItem;
    connect(entry, &LogicOpItem::deleteItem, this, &ConditionEditDlg::onLogicOpDeleted);
    auto *item = new QListWidgetItem(m_logicList);
    item->setSizeHint(QSize(100, 70));
    m_logicList->setItemWidget(item, entry);
    entry->setListItem(item);
    QList<CompareOpData> compare;
    QList<LogicOpData> logic;
    // Collects what the lists hold at this moment for the new row. Operations added later are not
    // passed on to it.
    operations(compare, logic);
    entry->setData(compare, logic, data);
    if (m_logicList->count() >= MaxOperations)
        m_addLogic->hide();
    return entry;
}

void ConditionEditDlg::onAddCompareOp()
{
    CompareOpEditDlg dlg;
    // Must be set before the dialog runs, because choosing the left operand filters these
    // candidates by type for the right one.
    dlg.setCandidates(m_candidates);
    CompareOpEditDlg::setupOperandEdit(dlg.leftEdit(), QStringLiteral("DEPENDENCY"), m_candidates);
    if (dlg.exec() != QDialog::Accepted)
        return;
    CompareOpData data;
    dlg.compareOp(data);
    addCompareOpItem(data);
}

void ConditionEditDlg::onAddLogicOp()
{
    QList<CompareOpData> compare;
    QList<LogicOpData> logic;
    operations(compare, logic);
    LogicOpEditDlg dlg;
    dlg.setOperations(compare, logic);
    if (dlg.exec() != QDialog::Accepted)
        return;
    LogicOpData data;
    data.id = VXUIHelper::getRandString(8);
    data.name = dlg.nameEdit()->text();
    data.op = dlg.operatorText();
    data.dep_ids = dlg.checkedIds();
    addLogicOpItem(data);
}

// Collects the names of those that still refer to id: logic operations in the list, and users
// registered in m_externalUsers. Logic operations in goingIds are left out, as they disappear
// together with id and cannot block its removal.
QStringList ConditionEditDlg::usersOf(const QString &id, const QStringList &goingIds) const
{
    QStringList users;
    for (LogicOpItem *e : entriesOf<LogicOpItem>(m_logicList)) {
        const LogicOpData l = e->data();
        if (!goingIds.contains(l.id) && l.dep_ids.contains(id))
            users << l.name;
    }
    users << m_externalUsers.value(id);
    return users;
}

// Returns true when the deletion must stop, after telling the user who is in the way. One user can
// turn up for several ids, so repeated names are dropped: "L1", "L1", "L2" is shown as "L1, L2".
bool ConditionEditDlg::refuseInUse(const QStringList &users)
{
    if (users.isEmpty())
        return false;
    QStringList unique;
    for (const QString &u : users)
        if (!unique.contains(u))
            unique << u;
    ToastLabel::toast(this, tr_("#IDS_ConditionInUse_Tips").arg(unique.join(QStringLiteral(", "))), 3000, 12);
    return true;
}

void ConditionEditDlg::onCompareOpDeleted(const QListWidgetItem *item)
{
    auto *entry = qobject_cast<CompareOpItem *>(sender());
    if (!entry || !item)
        return;
    // The last compare takes every logic operation with it: none of them may still be named.
    const bool last = m_compareList->count() == 1;
    QStringList going{entry->data().id};
    if (last)
        for (LogicOpItem *e : entriesOf<LogicOpItem>(m_logicList))
            going << e->data().id;
    QStringList users;
    for (const QString &id : going)
        users << usersOf(id, going);
    if (refuseInUse(users))
        return;
    // takeItem hands the item over to the caller, which must delete it.
    delete m_compareList->takeItem(m_compareList->row(item));
    // The entry is the sender of the signal being handled, so its deletion is put off until
    // control is back in the event loop. Deleting it here would return into a destroyed object.
    entry->deleteLater();
    m_addCompare->show();
    if (m_compareList->count() == 0) {
        // The widgets are collected before clear(), since they can be reached only through their
        // items.
        for (LogicOpItem *e : entriesOf<LogicOpItem>(m_logicList))
            e->deleteLater();
        m_logicList->clear();
        m_addLogic->hide();
    }
}

void ConditionEditDlg::onLogicOpDeleted(const QListWidgetItem *item)
{
    auto *entry = qobject_cast<LogicOpItem *>(sender());
    if (!entry || !item)
        return;
    const QString id = entry->data().id;
    // The operation itself is the only one going, so another logic operation that names its id
    // blocks the deletion.
    if (refuseInUse(usersOf(id, {id})))
        return;
    delete m_logicList->takeItem(m_logicList->row(item));
    entry->deleteLater();
    // The compare list cannot be empty here, because removing the last compare also clears this
    // list, so the button may be shown without a check.
    m_addLogic->show();
}

void ConditionEditDlg::closeEvent(QCloseEvent *e)
{
    qCDebug(lcWorkflow) << "ConditionEditDlg::closeEvent...";
    WDialogEx::closeEvent(e);
}
