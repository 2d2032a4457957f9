#pragma once

// The records every vision page shares: a tool node, a node with its parameter values, a
// workflow and one node group of a workflow. Plain data; copies share their texts and
// values.

#include "studio_vision_global.h"
#include "vxpropertyvalue.h"

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>

// Identity of one workflow node, as the tool catalogue describes a tool.
struct STUDIO_VISION_TEST_EXPORT VXToolNode
{
    QString method;
    QString type;
    QString uuid;
    QString displayName;
    int displayNo = -1;
    int index = -1;
    int maxCount = -1;
};

// A node with its parameter values.
struct STUDIO_VISION_TEST_EXPORT VXNodeData : VXToolNode
{
    VXPropertyValue values;

    VXNodeData() = default;
    explicit VXNodeData(const VXToolNode &tool) : VXToolNode(tool) {}
    VXToolNode toolNode() const { return *this; }
};

// What a node's property panel or a test is asked to do.
enum SOLOperation {
    SOLOperationOnce = 1,
    SOLOperationStart = 2,
    SOLOperationStop = 3,
    SOLOperationAccept = 4,
    SOLOperationCancel = 5,
};

// Moving a node row among its siblings.
enum WFNodeOperator {
    WFNodeUp = 4,
    WFNodeDown = 8,
};

// One "Nodes" element of a workflow: the top level, a branch or a loop body.
struct STUDIO_VISION_TEST_EXPORT WorkflowNodesData
{
    QString uuid;
    QString parentUuid;
    VXNodeData node;
    QMap<int, VXNodeData> nodes;
};

struct STUDIO_VISION_TEST_EXPORT WorkflowData
{
    QString uuid;
    QString displayName;
    QString xml;
    QString triggerId;
    bool needFullResult = true;
    QVector<WorkflowNodesData> nodes;
};

// The tool ids the document treats apart.
namespace VXTools {
inline QString condition() { return QStringLiteral("zqConditionNode"); }
inline QString branch() { return QStringLiteral("zqBranchNode"); }
inline QString loop() { return QStringLiteral("zqLoopNode"); }
inline QString camera() { return QStringLiteral("zqCamera"); }
inline QString barcode() { return QStringLiteral("zqAIBD"); }
} // namespace VXTools

Q_DECLARE_METATYPE(VXToolNode)
Q_DECLARE_METATYPE(VXNodeData)
Q_DECLARE_METATYPE(WorkflowData)
