#include "wfnodelistwidget.h"

#include "visionframeservices.h"
#include "vxdeviceconnector.h"
#include "vxpropertyinfo.h"
#include "vxsolutiondoc.h"
#include "vxtr.h"
#include "wfnode.h"
#include "wfnodenormal.h"
#include "workflowlogging.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QScopeGuard>
#include <QSet>

using VXText::tr_;

namespace {
constexpr int RowWidth = 120;
constexpr int RowHeight = 80;

QHash<QString, WFNodeListWidget::RowCreator> &rowTable()
{
    static QHash<QString, WFNodeListWidget::RowCreator> table;
    return table;
}

QString masterUuid() { return QStringLiteral("master"); }

// Every new widget queues a polish request and every new layout a layout request; a row is
// polished as it goes in and laid out when shown, but the requests stay queued until the event
// loop runs, and each new request or deleted widget searches the whole queue. Handed out after
// each row, a load of hundreds of rows does not turn quadratic in its widgets.
void handOutRowRequests()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
} // namespace

WFNodeListWidget::WFNodeListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("WFNodeListWidget"));
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

QString WFNodeListWidget::rowStyleSheet()
{
    return QStringLiteral("WFNode .QWidget{background:transparent;}");
}

WFNodeListWidget::~WFNodeListWidget() = default;

void WFNodeListWidget::setEditContext(QPointer<VXDeviceConnector> device, VisionFrameServices *view)
{
    m_device = device;
    m_view = view;
}

VisionFrameServices *WFNodeListWidget::frameServices() const { return m_view.data(); }

bool WFNodeListWidget::registerRowType(const QString &method, const RowCreator &creator)
{
    if (method.isEmpty() || !creator)
        return false;
    rowTable().insert(method, creator);
    return true;
}

WFNode *WFNodeListWidget::createRow(const QString &method, QWidget *parent)
{
    const auto it = rowTable().constFind(method);
    if (it != rowTable().constEnd()) {
        if (WFNode *row = (*it)(parent))
            return row;
    }
    return new WFNodeNormal(parent);
}

void WFNodeListWidget::connectRow(WFNode *row)
{
    connect(row, qOverload<QString>(&WFNode::remove), this, qOverload<QString>(&WFNodeListWidget::remove));
    connect(row, &WFNode::move, this, &WFNodeListWidget::move);
    connect(row, qOverload<QString, QVariant>(&WFNode::add), this,
            qOverload<QString, QVariant>(&WFNodeListWidget::add));
    connect(row, qOverload<QString>(&WFNode::add), this, qOverload<QString>(&WFNodeListWidget::add));
    connect(row, &WFNode::edit, this, &WFNodeListWidget::editNode);
}

int WFNodeListWidget::freeDisplayNumber() const
{
    QSet<int> used;
    for (WFNode *row : allNodes())
        used.insert(row->toolNode().displayNo);
    int n = 1;
    while (used.contains(n))
        ++n;
    return n;
}

WFNode *WFNodeListWidget::addNode(const VXToolNode &node, const QString &parentUuid, bool select)
{
    WFNode *parentRow = nullptr;
    if (!parentUuid.isEmpty()) {
        parentRow = findNode(parentUuid);
        if (!parentRow)
            return nullptr;
    }
    VXToolNode tool = node;
    if (tool.displayNo == -1)
        tool.displayNo = freeDisplayNumber();

    WFNode *newRow = createRow(tool.method, this);
    connectRow(newRow);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(RowWidth, RowHeight));

    WFNode *current = currentNode();
    WFNode *anchor = nullptr;
    WFNode *after = nullptr; // the sibling the new child follows in the parent's child list
    if (!parentRow) {
        // A master node never lands inside another node's subtree.
        WFNode *top = current;
        while (top && top->parentNode())
            top = top->parentNode();
        if (top) {
            WFNode *last = top->lastDescendant(true);
            anchor = last ? last : top;
        }
    } else if (current && parentRow->hasChildNode(current)) {
        after = current;
        WFNode *last = current->lastDescendant(true);
        anchor = last ? last : current;
    } else {
        WFNode *last = parentRow->lastDescendant(true);
        anchor = last ? last : parentRow;
    }

    int anchorRow = anchor && anchor->listItem() ? row(anchor->listItem()) : -1;
    if (anchorRow < 0) {
        if (parentRow) {
            delete item;
            delete newRow;
            return nullptr;
        }
        anchorRow = count() - 1;
    }
    insertItem(anchorRow + 1, item);
    newRow->setListItem(item);
    setItemWidget(item, newRow);
    if (parentRow) {
        parentRow->addChildNode(newRow, after);
        parentRow->setExpanded(true);
    }
    if (select)
        setCurrentItem(item);
    newRow->setToolNode(tool);
    m_index.insert(newRow->objectName(), newRow);
    emit listChanged();
    return newRow;
}

bool WFNodeListWidget::addNodes(const QMap<int, VXNodeData> &nodes, const QString &parentUuid)
{
    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
        if (WFNode *row = addNode(it->toolNode(), parentUuid, false))
            row->setPropertyValues(it->values);
        handOutRowRequests();
    }
    return true;
}

void WFNodeListWidget::dropRow(WFNode *row)
{
    if (QListWidgetItem *item = row->listItem()) {
        const int at = this->row(item);
        if (at >= 0)
            delete takeItem(at);
        row->setListItem(nullptr);
    }
    const auto it = m_index.find(row->objectName());
    if (it != m_index.end() && it.value() == row)
        m_index.erase(it);
    row->hide();
    row->deleteLater();
}

QStringList WFNodeListWidget::removeNode(WFNode *node)
{
    QStringList removed;
    if (!node)
        return removed;
    const QList<WFNode *> children = node->childNodes();
    for (int i = children.size() - 1; i >= 0; --i)
        removed += removeNode(children.at(i));
    if (WFNode *parent = node->parentNode())
        parent->removeChildNode(node);
    removed.append(node->objectName());
    dropRow(node);
    emit listChanged();
    return removed;
}

void WFNodeListWidget::clearNodes()
{
    for (int i = count() - 1; i >= 0; --i) {
        WFNode *row = nodeAt(i);
        if (!row || WFNode::isFixedMethod(row->method()))
            continue;
        if (WFNode *parent = row->parentNode())
            parent->removeChildNode(row);
        dropRow(row);
    }
    emit listChanged();
}

void WFNodeListWidget::clearAll()
{
    // The view releases every item widget as the items go (deleted later).
    for (WFNode *row : allNodes())
        row->setListItem(nullptr);
    clear();
    m_index.clear();
}

bool WFNodeListWidget::moveNode(WFNode *node, WFNodeOperator op)
{
    if (!node || !node->listItem())
        return false;
    int target = -1;
    if (op == WFNodeUp) {
        WFNode *previous = previousSibling(node);
        if (!previous)
            return false;
        target = row(previous->listItem());
    } else if (op == WFNodeDown) {
        WFNode *next = nextSibling(node);
        if (!next)
            return false;
        WFNode *last = next->lastDescendant(true);
        target = row((last ? last : next)->listItem()) + 1;
    } else {
        return false;
    }
    if (!moveRowTo(node, target))
        return false;
    if (WFNode *parent = node->parentNode())
        parent->moveChildNode(node, op);
    return true;
}

bool WFNodeListWidget::moveRowTo(WFNode *node, int targetRow)
{
    QListWidgetItem *old = node ? node->listItem() : nullptr;
    if (!old || row(old) < 0)
        return false;
    const bool wasCurrent = currentItem() == old;
    const bool hidden = old->isHidden();
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(RowWidth, RowHeight));
    insertItem(qBound(0, targetRow, count()), item);
    // The widget moves over to the new entry before the old one goes, so that taking the old
    // entry out does not release it.
    setItemWidget(item, node);
    item->setHidden(hidden);
    node->setListItem(item);
    if (wasCurrent)
        setCurrentItem(item);
    if (!node->childNodes().isEmpty())
        node->placeChildRows();
    delete takeItem(row(old));
    return true;
}

void WFNodeListWidget::checkNodes(const QList<WFNode *> &nodes)
{
    qCDebug(lcWorkflow) << "WFNodeListWidget::checkNodes...";
    const QList<WFNode *> rows = nodes.isEmpty() ? allNodes() : nodes;
    for (WFNode *row : rows)
        row->check();
}

QStringList WFNodeListWidget::dropDanglingBindings(QStringList *touched)
{
    QStringList reset;
    // A node reads only what the rows above it produce (the choices availableInputs offers):
    // a source deleted, or moved below its reader, is no source.
    QSet<QString> above;
    for (WFNode *row : allNodes()) {
        const QStringList inputs = row->dropBindings([&above](const QString &uuid) { return above.contains(uuid); });
        for (const QString &input : inputs)
            reset.append(QStringLiteral("%1: %2").arg(row->displayText(true), input));
        if (touched && !inputs.isEmpty())
            touched->append(row->uuid());
        above.insert(row->uuid());
    }
    return reset;
}

bool WFNodeListWidget::checkFrom(WFNode *node, bool allLevels)
{
    if (!node || !node->listItem())
        return false;
    const int start = row(node->listItem());
    if (start < 0)
        return false;
    for (int i = start; i < count(); ++i) {
        WFNode *row = nodeAt(i);
        if (row && (allLevels || row->parentNode() == node->parentNode()))
            row->check();
    }
    return true;
}

WFNode *WFNodeListWidget::findNode(const QString &uuid) const
{
    if (uuid.isEmpty())
        return nullptr;
    if (WFNode *row = m_index.value(uuid))
        return row;
    for (WFNode *row : allNodes()) {
        if (row->objectName() == uuid)
            return row;
    }
    return nullptr;
}

WFNode *WFNodeListWidget::nodeAt(int at) const
{
    QListWidgetItem *it = item(at);
    return it ? qobject_cast<WFNode *>(itemWidget(it)) : nullptr;
}

WFNode *WFNodeListWidget::currentNode() const
{
    QListWidgetItem *it = currentItem();
    return it ? qobject_cast<WFNode *>(itemWidget(it)) : nullptr;
}

QList<WFNode *> WFNodeListWidget::allNodes() const
{
    QList<WFNode *> rows;
    for (int i = 0; i < count(); ++i) {
        if (WFNode *row = nodeAt(i))
            rows.append(row);
    }
    return rows;
}

QList<WFNode *> WFNodeListWidget::nodesOfMethod(const QString &method) const
{
    QList<WFNode *> rows;
    for (WFNode *row : allNodes()) {
        if (row->method() == method)
            rows.append(row);
    }
    return rows;
}

QMap<QString, int> WFNodeListWidget::methodCounts() const
{
    QMap<QString, int> counts;
    for (WFNode *row : allNodes())
        ++counts[row->method()];
    return counts;
}

WFNode *WFNodeListWidget::previousSibling(WFNode *node) const
{
    const int at = node && node->listItem() ? row(node->listItem()) : -1;
    for (int i = at - 1; i >= 0; --i) {
        WFNode *row = nodeAt(i);
        if (!row)
            continue;
        if (row == node->parentNode())
            break;
        if (row->parentNode() == node->parentNode())
            return row;
    }
    return nullptr;
}

WFNode *WFNodeListWidget::nextSibling(WFNode *node) const
{
    const int at = node && node->listItem() ? row(node->listItem()) : -1;
    if (at < 0)
        return nullptr;
    const int depth = node->depth();
    for (int i = at + 1; i < count(); ++i) {
        WFNode *row = nodeAt(i);
        if (!row)
            continue;
        if (row->depth() < depth)
            break;
        if (row->parentNode() == node->parentNode())
            return row;
    }
    return nullptr;
}

QList<WFNode *> WFNodeListWidget::nodesBefore(const QString &uuid) const
{
    QList<WFNode *> rows;
    WFNode *node = findNode(uuid);
    const int at = node && node->listItem() ? row(node->listItem()) : -1;
    for (int i = 0; i < at; ++i) {
        WFNode *row = nodeAt(i);
        if (row && row->nodeKind() != WFNode::Condition && row->nodeKind() != WFNode::Loop)
            rows.append(row);
    }
    return rows;
}

QVariantList WFNodeListWidget::availableInputs(const QString &uuid, const QString &typeFilter) const
{
    QVariantList options;
    if (typeFilter.contains(QLatin1String("ZQ_IMAGE_INFO")))
        options.append(QVariant::fromValue(VXFeatureInfo{
            QString(), QStringLiteral("ZQ_INPUT_IMAGE"), tr_("#IDS_CameraImage")}));
    for (WFNode *row : nodesBefore(uuid))
        options += row->outputsOfTypes(typeFilter);
    return options;
}

QVariantList WFNodeListWidget::availableROIs(const QString &uuid) const
{
    QVariantList options;
    for (WFNode *row : nodesBefore(uuid))
        options += row->roiOutputs();
    return options;
}

bool WFNodeListWidget::toXml(QString &xml, const VXNodeData &override) const
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Nodes"));
    root.setAttribute(QStringLiteral("Uuid"), masterUuid());
    doc.appendChild(root);
    int index = 0;
    bool found = false;
    for (WFNode *row : allNodes()) {
        if (row->parentNode())
            continue;
        const QDomElement element = row->toNodeElement(doc, index, override, found);
        if (element.hasChildNodes())
            root.appendChild(element);
        if (found)
            break;
    }
    xml = doc.toString(1);
    return !xml.isEmpty();
}

bool WFNodeListWidget::fromXml(const QString &xml)
{
    QVector<WorkflowNodesData> groups;
    if (!VXSolution_ParseNodesXml(xml, groups, QString(), true))
        return false;
    // Loading appends every group at the end of its parent: no current row may steer it.
    setCurrentItem(nullptr);
    // One layout and paint once everything is in.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    const auto restore = qScopeGuard([this, updates] { setUpdatesEnabled(updates); });
    for (const WorkflowNodesData &group : qAsConst(groups)) {
        if (group.uuid == masterUuid()) {
            addNodes(group.nodes, QString());
            break;
        }
    }
    for (const WorkflowNodesData &group : qAsConst(groups)) {
        if (group.uuid == masterUuid())
            continue;
        if (!group.node.method.isEmpty()) {
            WFNode *row = addNode(group.node.toolNode(), group.parentUuid, false);
            if (!row) {
                qCDebug(lcWorkflow) << "WFNodeListWidget::fromXml skips group" << group.uuid;
                continue;
            }
            row->setPropertyValues(group.node.values);
            handOutRowRequests();
        }
        addNodes(group.nodes, group.uuid);
    }
    if (count() > 0)
        setCurrentRow(count() - 1);
    checkNodes();
    return true;
}
