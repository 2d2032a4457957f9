/*
 * Shows results as a tree with a row widget in column 0 and a check box in column 1. addRow()
 * builds both kinds of row, and the ResultDisplayData kept in the row widget is what the other
 * methods consult through itemData(). A changed check box arrives in onItemChanged(), which
 * carries the state down to the children and then has updateParentStates() work out the rows
 * above. Signals are blocked while rows are built and while parents are set, so that those changes
 * do not start the rules again.
 */
#include "resultdisplaytree.h"

#include "resultdisplaygroup.h"
#include "resultdisplayitem.h"

#include <QHeaderView>
#include <QPropertyAnimation>

ResultDisplayTree::ResultDisplayTree(QWidget *parent)
    : QTreeWidget(parent)
{
    qRegisterMetaType<ResultDisplayData>("ResultDisplayData");
    setStyleSheet(QStringLiteral(
        "QTreeView::item{color:rgba(0,0,0,0);}"
        "QTreeView::item:selected:active{background:rgba(135, 206, 250, 153);}"
        "QTreeView::item:selected:!active,QTreeView::item:hover{background:rgba(135, 206, 250, 50);}"
        "QTreeView::indicator{width:16px; height:16px;}"
        "QTreeView::indicator:checked{image:url(:/res/icon/ckChecked_normal.png);}"
        "QTreeView::indicator:unchecked{image:url(:/res/icon/ckUncheck_normal.png);}"
        "QTreeView::indicator:indeterminate{image:url(:/res/icon/ckChecked_unable.png);}"));
    connect(this, &QTreeWidget::itemExpanded, this, &ResultDisplayTree::onItemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &ResultDisplayTree::onItemCollapsed);
    connect(this, &QTreeWidget::itemClicked, this, &ResultDisplayTree::onItemClicked);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &ResultDisplayTree::onItemDoubleClicked);
    connect(this, &QTreeWidget::itemChanged, this, &ResultDisplayTree::onItemChanged);
}

// Returns null when the parent's row is not a container, so callers must test the result. A null
// parent gives a top-level row.
QTreeWidgetItem *ResultDisplayTree::addRow(const ResultDisplayData &data, QTreeWidgetItem *parent, bool group)
{
    auto *parentWidget = parent ? qobject_cast<ResultDisplayWidget *>(itemWidget(parent, 0)) : nullptr;
    if (parentWidget && !parentWidget->data().container)
        return nullptr;
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    // This change is reported for column 0, which onItemChanged() ignores, so it may happen before
    // the signals are blocked.
    item->setData(0, Qt::UserRole, data.id);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (group)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    else
        flags |= Qt::ItemIsDragEnabled;
    if (data.checkable)
        flags |= Qt::ItemIsUserCheckable;
    // Building the row must not run the check rules.
    const QSignalBlocker blocker(this);
    item->setFlags(flags);
    if (data.checkable)
        item->setCheckState(1, Qt::Unchecked);
    ResultDisplayWidget *row = group ? static_cast<ResultDisplayWidget *>(new ResultDisplayGroup)
                                     : static_cast<ResultDisplayWidget *>(new ResultDisplayItem);
    row->setData(data);
    // Levels count from 0 at the top, so a node directly under a workflow gets level 1.
    row->setLevel(parentWidget ? parentWidget->level() + 1 : 0);
    // The tree takes ownership of the row widget. From here on itemData() finds the row's data;
    // before this it returns a default one.
    setItemWidget(item, 0, row);
    return item;
}

QTreeWidgetItem *ResultDisplayTree::addGroupItem(const ResultDisplayData &data, QTreeWidgetItem *parent)
{
    return addRow(data, parent, true);
}

QTreeWidgetItem *ResultDisplayTree::addNodeItem(const ResultDisplayData &data, QTreeWidgetItem *parent)
{
    return addRow(data, parent, false);
}

ResultDisplayData ResultDisplayTree::itemData(QTreeWidgetItem *item) const
{
    auto *row = item ? qobject_cast<ResultDisplayWidget *>(itemWidget(item, 0)) : nullptr;
    return row ? row->data() : ResultDisplayData();
}

// Only fully checked rows count, so a partially checked group is left out. An empty kind accepts
// rows of all kinds. The iterator wants a non-const tree, hence the cast; nothing is changed
// through it.
QList<QTreeWidgetItem *> ResultDisplayTree::checkedItems(const QString &kind) const
{
    QList<QTreeWidgetItem *> found;
    for (QTreeWidgetItemIterator it(const_cast<ResultDisplayTree *>(this)); *it; ++it) {
        if ((*it)->checkState(1) != Qt::Checked)
            continue;
        if (kind.isEmpty() || itemData(*it).kind == kind)
            found.append(*it);
    }
    return found;
}

// Maps id to text. Rows without an id are skipped, and of two rows with the same id the later one
// in the tree wins.
QMap<QString, QString> ResultDisplayTree::checkedNodes() const
{
    QMap<QString, QString> nodes;
    for (QTreeWidgetItem *item : checkedItems(QStringLiteral("NODE"))) {
        const ResultDisplayData data = itemData(item);
        if (!data.id.isEmpty())
            nodes.insert(data.id, data.text);
    }
    return nodes;
}

void ResultDisplayTree::animateArrow(QTreeWidgetItem *item, int to)
{
    auto *row = qobject_cast<ResultDisplayWidget *>(itemWidget(item, 0));
    // Rows without an animation take the new angle at once.
    if (!row || !row->arrowAnimation()) {
        if (row)
            row->setRotation(to);
        return;
    }
    row->arrowAnimation()->stop();
    // Starting from the present angle keeps a quick second click smooth: an arrow stopped at 40
    // degrees turns back from 40, not from 90.
    row->arrowAnimation()->setStartValue(row->rotation());
    row->arrowAnimation()->setEndValue(to);
    row->arrowAnimation()->start();
}

void ResultDisplayTree::onItemExpanded(QTreeWidgetItem *item) { animateArrow(item, 90); }

void ResultDisplayTree::onItemCollapsed(QTreeWidgetItem *item) { animateArrow(item, 0); }

// Column 1 is left out, so that ticking a check box does not also fold the row.
void ResultDisplayTree::onItemClicked(QTreeWidgetItem *item, int column)
{
    if (column == 0 && item && itemData(item).container)
        item->setExpanded(!item->isExpanded());
}

// A double click on a node's name works like its check box. Containers are excluded because clicks
// there already expand and collapse them. Setting the state fires itemChanged, so the parents
// follow.
void ResultDisplayTree::onItemDoubleClicked(QTreeWidgetItem *item, int column)
{
    if (column != 0 || !item)
        return;
    const ResultDisplayData data = itemData(item);
    if (data.checkable && !data.container)
        item->setCheckState(1, item->checkState(1) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void ResultDisplayTree::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (column != 1 || !item || !itemData(item).checkable)
        return;
    const Qt::CheckState state = item->checkState(1);
    // A partial state is not pushed down: it sums up differing children and is no state for them
    // to take.
    if (item->childCount() > 0 && state != Qt::PartiallyChecked) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem *child = item->child(i);
            // Signals are live here, so each changed child runs onItemChanged() itself and passes
            // the state on to its own children.
            if (itemData(child).checkable && child->checkState(1) != state)
                child->setCheckState(1, state);
        }
        // Children already in that state fire nothing: the ancestors still follow.
        updateParentStates(item);
        return;
    }
    updateParentStates(item);
}

// Walks from the item to the root and sets each checkable parent from its direct children. The
// blocker is essential: a parent set to Checked with signals on would push that state down over
// its children.
void ResultDisplayTree::updateParentStates(QTreeWidgetItem *item)
{
    const QSignalBlocker blocker(this);
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent()) {
        if (!itemData(parent).checkable)
            continue;
        // With three checkable children, two of them checked, the counts are 3 and 2 and the
        // parent becomes partial. Children without a check box are in neither count.
        int checkable = 0, checked = 0;
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem *child = parent->child(i);
            if (!itemData(child).checkable)
                continue;
            ++checkable;
            checked += child->checkState(1) == Qt::Checked ? 1 : 0;
        }
        // Zero is tested first, because a parent without checkable children has 0 of 0 and would
        // otherwise pass for fully checked.
        if (checked == 0) {
            parent->setCheckState(1, Qt::Unchecked);
        } else if (checked == checkable) {
            parent->setCheckState(1, Qt::Checked);
        } else {
            parent->setCheckState(1, Qt::PartiallyChecked);
            markAncestorsPartial(parent);
            return;
        }
    }
}

// Above a partial row no parent can be fully checked, so no counting is needed. Runs under the
// blocker of updateParentStates() and ends at the first row without a check box.
void ResultDisplayTree::markAncestorsPartial(QTreeWidgetItem *item)
{
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent()) {
        if (!itemData(parent).checkable)
            return;
        parent->setCheckState(1, Qt::PartiallyChecked);
    }
}
