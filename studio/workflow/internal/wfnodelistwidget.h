#pragma once

#include "studio_workflow_global.h"

// The node list of the workflow editor: the workflow's node tree flattened into list rows in
// pre-order, every subtree contiguous under its root. It makes the row kind a node's method
// asks for, inserts, moves and removes rows with their descendants, numbers new nodes, and
// reads and writes the workflow's "Nodes" element. Row requests (remove, move, add, edit)
// come out as its own signals; it never opens a dialog.

#include "vxpropertyvalue.h"
#include "vxsolutiontypes.h"

#include <QHash>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QVariant>

#include <functional>

class VisionFrameServices;
class VXDeviceConnector;
class WFNode;

class STUDIO_WORKFLOW_TEST_EXPORT WFNodeListWidget : public QListWidget
{
    Q_OBJECT
public:
    // Makes the row of one node kind, with the list as parent widget.
    using RowCreator = std::function<WFNode *(QWidget *parent)>;

    explicit WFNodeListWidget(QWidget *parent = nullptr);
    ~WFNodeListWidget() override;

    // Container row kinds register under their method (from a static initialiser of their
    // unit); every other method makes a normal row. A later registration replaces an earlier.
    static bool registerRowType(const QString &method, const RowCreator &creator);
    static WFNode *createRow(const QString &method, QWidget *parent);
    // What a host that gives the list a style sheet appends to it: the rows' plain boxes see
    // through whatever background the sheets above give plain widgets. The rows carry no sheet
    // of their own (fonts and the expand button are set and drawn in code), as every sheet
    // set on a widget is read again and makes the whole row polish through the sheet style.
    static QString rowStyleSheet();

    WFNode *addNode(const VXToolNode &node, const QString &parentUuid = QString(), bool select = true);
    bool addNodes(const QMap<int, VXNodeData> &nodes, const QString &parentUuid);
    QStringList removeNode(WFNode *node);
    void clearNodes();
    // Every row goes, the fixed ones too, and the uuid index empties.
    void clearAll();
    bool moveNode(WFNode *node, WFNodeOperator op);
    bool moveRowTo(WFNode *node, int row);
    void checkNodes(const QList<WFNode *> &nodes = QList<WFNode *>());
    // Resets the inputs bound to nodes that are not above their reader in the list (gone, or
    // moved below it; WFNode::dropBindings); one "node: input" text per input reset; touched
    // gets the uuids of the nodes changed.
    QStringList dropDanglingBindings(QStringList *touched = nullptr);
    bool checkFrom(WFNode *node, bool allLevels);

    WFNode *findNode(const QString &uuid) const;
    WFNode *nodeAt(int row) const;
    WFNode *currentNode() const;
    QList<WFNode *> allNodes() const;
    QList<WFNode *> nodesOfMethod(const QString &method) const;
    QMap<QString, int> methodCounts() const;
    WFNode *previousSibling(WFNode *node) const;
    WFNode *nextSibling(WFNode *node) const;
    QList<WFNode *> nodesBefore(const QString &uuid) const;
    QVariantList availableInputs(const QString &uuid, const QString &typeFilter) const;
    QVariantList availableROIs(const QString &uuid) const;
    // The smallest display number from 1 that no row carries.
    int freeDisplayNumber() const;

    bool toXml(QString &xml, const VXNodeData &override = VXNodeData()) const;
    bool fromXml(const QString &xml);

    // What the rows read of the workflow being edited, handed in by the node page: the
    // camera (its tool catalogue gives a new node's defaults and parameters) and the run
    // view (whose image holds the nodes' ROIs). Rows of a list without them keep what they
    // have and offer no ROIs.
    void setEditContext(QPointer<VXDeviceConnector> device, VisionFrameServices *view);
    QPointer<VXDeviceConnector> device() const { return m_device; }
    VisionFrameServices *frameServices() const;

signals:
    void remove(QString nodeId);
    void move(QString nodeId, WFNodeOperator op);
    void add(QString parentNodeId, QVariant addParams);
    void add(QString parentNodeId);
    void editNode(VXToolNode toolNode, VXPropertyValue values);
    void listChanged();

private:
    void connectRow(WFNode *row);
    void dropRow(WFNode *row);

    QHash<QString, WFNode *> m_index;
    QPointer<VXDeviceConnector> m_device;
    QPointer<VisionFrameServices> m_view;
};
