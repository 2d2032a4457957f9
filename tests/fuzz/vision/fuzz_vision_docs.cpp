// What a camera and its package hand the studio: the Solution document and its node
// groups, the logic JSON of control nodes, resource lists and references, and the tool list.
#include "visionresinfo.h"
#include "vxdeviceresource.h"
#include "vxnodelogic.h"
#include "vxsolutiondoc.h"
#include "vxvisionresource.h"
#include "vxvisiontools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "../jsonleakoptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir *package = [] {
        auto *dir = new QTemporaryDir;
        QDir().mkpath(dir->path() + QStringLiteral("/toolkit"));
        return dir;
    }();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString text = QString::fromUtf8(bytes);

    QVector<WorkflowData> workflows;
    VXSolution_GetWorkflows(text, workflows);
    for (WorkflowData &w : workflows)
        VXSolution_ParseWorkflowNodes(w.xml, w.nodes, true);
    QVector<WorkflowNodesData> groups;
    VXSolution_ParseWorkflowNodes(text, groups, false);
    QString nodes;
    if (VXSolution_FindNodes(text, QStringLiteral("Workflows"), nodes))
        VXSolution_GetWorkflows(nodes, workflows);
    VXNodeLogic logic;
    logic.readCondition(text);
    logic.readBranch(text);
    logic.readLoop(text);
    logic.conditionJson();

    QList<VisionResGroup> list;
    VXVisionResource::parseVisionResList(bytes, list);
    VisionResInfo info;
    QString group;
    VisionResInfo::fromJson(text, info, group);

    QFile toolkit(package->path() + QStringLiteral("/toolkit/toolkit.xml"));
    if (toolkit.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        toolkit.write(bytes);
        toolkit.close();
    }
    VXVisionTools tools(nullptr);
    tools.init(package->path());
    tools.loadToolkit();
    return 0;
}
