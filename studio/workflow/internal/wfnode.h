#pragma once

#include "studio_workflow_global.h"

// One row of the workflow node list: a node's identity and values, its place in the node
// tree (parent row, ordered child rows, expanded state), the detection badge and the writers
// of its element in the "Nodes" XML. The list shows the tree flat, each row indented by its
// depth; the condition, branch and loop rows derive from this class.

#include "vxpropertyvalue.h"
#include "vxsolutiontypes.h"
#include "vxzqkitutils.h"

#include <QDomElement>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QDomDocument;
class QListWidgetItem;
class QSpacerItem;
class QToolButton;
class WFNodeListWidget;

class STUDIO_WORKFLOW_TEST_EXPORT WFNode : public QWidget
{
    Q_OBJECT
public:
    // Node kinds as nodeKind() reports them.
    enum Kind { Normal = 0, Condition = 1, Branch = 2, Loop = 3 };
    // Bits of operationFlags().
    enum Operation { CanDelete = 1, CanDeleteNormal = 2, CanMoveUp = 4, CanMoveDown = 8 };

    // Where container rows keep their own settings: one compact JSON text.
    static QString conditionsParamId() { return QStringLiteral("conditions"); }
    static QString conditionsGroupId() { return QStringLiteral("zqKitInputs"); }
    static QString conditionsPageId() { return QStringLiteral("ID_Page_Setting"); }

    explicit WFNode(QWidget *parent = nullptr);
    ~WFNode() override;

    // The methods of the two nodes every workflow starts with, in that order.
    static const QStringList &fixedMethods();
    static bool isFixedMethod(const QString &method);

    virtual int nodeKind() const = 0;
    virtual void refreshDisplay() = 0;
    // This row's element of the "Nodes" XML (with its subtree for container rows); index
    // counts on through the whole list; found is set once the override's node was written.
    virtual QDomElement toNodeElement(QDomDocument &doc, int &index, const VXNodeData &override,
                                      bool &found) = 0;
    virtual int operationFlags() const;
    virtual bool check();
    virtual void onSetPropertyValues();
    virtual QDomElement makeNodeElement(QDomDocument &doc, int &index, const QString &tagName);
    virtual QDomElement makeChildrenElement(QDomDocument &doc, int &index, const QString &tagName,
                                            const VXNodeData &override, bool &found);

    // Identity and values.
    void setToolNode(const VXToolNode &node);
    VXToolNode toolNode() const { return m_toolNode; }
    VXNodeData nodeData() const;
    QString uuid() const { return m_toolNode.uuid; }
    QString method() const { return m_toolNode.method; }
    void setPropertyValues(const VXPropertyValue &values);
    VXPropertyValue propertyValues() const { return m_values; }
    VXParamMaps inputParams() const { return m_inputParams; }
    VXParamMaps outputParams() const { return m_outputParams; }
    void setFunctionParams(const VXParamMaps &inputs, const VXParamMaps &outputs);

    // Resets every input bound to an output of a node `exists` denies ("uuid#output" before
    // the ":") to what a new node of the tool starts with (its description's default), or to
    // nothing when that names such a node too. Returns the names of the inputs reset, in the values' order.
    QStringList dropBindings(const std::function<bool(const QString &uuid)> &exists);
    // The node a binding text names ("uuid#output", optionally ":" and a label), or empty
    // for any other text.
    static QString boundNode(const QString &binding);

    // The container rows' settings text ("conditions", JSON); empty when the values hold none.
    QString conditionsJson() const;
    // Stores the text as the "conditions" parameter (type "JSON") without refreshing the row.
    void setConditionsJson(const QString &json);

    // Tree.
    WFNode *parentNode() const { return m_parent; }
    const QList<WFNode *> &childNodes() const { return m_children; }
    bool addChildNode(WFNode *child, WFNode *after = nullptr);
    bool removeChildNode(WFNode *child);
    bool hasChildNode(WFNode *node) const { return node && m_children.contains(node); }
    bool moveChildNode(WFNode *child, WFNodeOperator op);
    WFNode *lastDescendant(bool recursive) const;
    // Every descendant in pre-order.
    QList<WFNode *> descendants() const;
    int depth() const;
    int indent() const;
    bool placeChildRows();
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    void addExpandButton();
    QToolButton *expandButton() const { return m_expandButton; }

    // List entry.
    QListWidgetItem *listItem() const { return m_listItem; }
    void setListItem(QListWidgetItem *item) { m_listItem = item; }
    WFNodeListWidget *nodeList() const;

    // Detection badge: -1 none, 0 NG, 1 OK.
    void setDetectionStatus(int status);
    void clearDetectionStatus();
    int detectionStatus() const { return m_detectionStatus; }

    QString displayText(bool withNumber) const;
    _tagVXPropertyParam propertyItem(const QString &paramId, const QString &groupId,
                                     const QString &pageId) const;
    QVariantList kitInputsOfTypes(const QString &types) const;
    QVariantList outputsOfTypes(const QString &types) const;
    QVariantList roiOutputs() const;

    QWidget *contentWidget() const { return m_content; }
    QWidget *outerWidget() const { return m_outer ? m_outer : m_content; }
    // The row's move buttons (hidden), built on first use; none on rows that cannot move.
    QToolButton *moveButton(WFNodeOperator direction);

signals:
    void remove(QString nodeId);
    void move(QString nodeId, WFNodeOperator op);
    void edit(VXToolNode toolNode, VXPropertyValue values);
    void add(QString nodeId, QVariant addParams);
    void add(QString nodeId);

protected:
    // What a kind of node binds beyond its kit inputs (a condition's comparisons), cleared by
    // dropBindings for the nodes `exists` denies; the names of what was cleared.
    virtual QStringList dropOwnBindings(const std::function<bool(const QString &uuid)> &) { return {}; }

    // The button of the row's layout the move buttons go before; none: the row has none.
    virtual QToolButton *moveButtonsBefore() const { return nullptr; }
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void setIndent(int pixels);
    // The row's list entry hidden or shown, when it has one in a list.
    void setListRowHidden(bool hidden);

    VXToolNode m_toolNode;
    VXPropertyValue m_values;
    VXParamMaps m_inputParams;
    VXParamMaps m_outputParams;
    QSpacerItem *m_indentSpacer = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_outer = nullptr;
    bool m_expanded = true;
    QToolButton *m_expandButton = nullptr;
    QToolButton *m_moveUpButton = nullptr;
    QToolButton *m_moveDownButton = nullptr;
    WFNode *m_parent = nullptr;
    QList<WFNode *> m_children;
    int m_detectionStatus = -1;
    QListWidgetItem *m_listItem = nullptr;
};
