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

#include <QDomDocument>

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
    // The parts are cut out of the text itself, each a whole element (a document type sends
    // the text to the DOM readers, which write the parts anew).
    const bool cut = !text.contains(QLatin1String("<!DOCTYPE"));
    QMap<QString, QString> parts;
    for (const bool solution : {true, false}) {
        if (!(solution ? VXSolution_SolutionParts(text, parts) : VXSolution_ElementParts(text, parts)))
            continue;
        for (const QString &part : qAsConst(parts))
            if (cut && !text.contains(part) || !part.startsWith(QLatin1Char('<')) || !part.endsWith(QLatin1Char('>')))
                __builtin_trap();
    }
    for (const WorkflowData &w : qAsConst(workflows))
        if (cut && (!text.contains(w.xml) || !w.xml.startsWith(QLatin1String("<Workflow"))))
            __builtin_trap();
    QDomDocument element;
    if (VXSolution_ParseElement(text, element))
        (void)VXSolution_Text(element);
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
