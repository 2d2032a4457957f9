#include "solutioneditframe.h"

#include "visioneditframe.h"
#include "visionlogging.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxsolutiondoc.h"
#include "vxvisionsolution.h"

#include <QDomDocument>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>

namespace {
QPointer<SolutionEditFrame> s_liveEditor;
} // namespace

SolutionEditFrame::SolutionEditFrame(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SolutionEditFrame"));
    s_liveEditor = this;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("labSolutionName"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("font-size:16px; font-weight:bold; color:#262626;"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("labSolutionSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setStyleSheet(QStringLiteral("font-size:14px; color:#595959;"));
    layout->addWidget(m_title);
    layout->addWidget(m_summary);
    layout->addStretch(1);
}

SolutionEditFrame::~SolutionEditFrame()
{
    if (s_liveEditor == this)
        s_liveEditor = nullptr;
}

SolutionEditFrame *SolutionEditFrame::instance() { return s_liveEditor.data(); }

bool SolutionEditFrame::setDevice(QPointer<VXDeviceConnector> connector)
{
    m_connector = connector;
    m_workflows.clear();
    QPointer<VXVisionSolution> solution = connector ? connector->visionSolution() : nullptr;
    if (!solution)
        return false;
    QPointer<SolutionEditFrame> self(this);
    const QString id = solution->queryCurrentSolution(false);
    const QString data = id.isEmpty() || !solution ? QString() : solution->getSolutionData(id);
    if (!self || !solution)
        return false;
    m_name = solution->currentSolution();
    QDomDocument doc;
    QStringList triggers;
    if (doc.setContent(data) && VXSolution_Check(doc)) {
        QString text;
        QTextStream stream(&text);
        doc.documentElement().firstChildElement(QStringLiteral("Workflows")).save(stream, 1);
        QVector<WorkflowData> workflows;
        VXSolution_GetWorkflows(text, workflows);
        for (WorkflowData &w : workflows) {
            VXSolution_ParseWorkflowNodes(w.xml, w.nodes, false);
            if (!w.triggerId.isEmpty() && !triggers.contains(w.triggerId))
                triggers << w.triggerId;
        }
        m_workflows = workflows;
    }
    m_title->setText(m_name);
    QStringList names;
    for (const WorkflowData &w : qAsConst(m_workflows))
        names << QStringLiteral("%1 (%2 %3)").arg(w.displayName, VXI18nUtil::translate(QStringLiteral("#IDS_Trigger_Input")), w.triggerId);
    m_summary->setText(names.join(QLatin1Char('\n')));
    qCDebug(lcVision) << "SolutionEditFrame::setDevice..." << id << m_workflows.size() << "workflows";
    if (VisionEditFrame *frame = VisionEditFrame::instance())
        frame->setTriggerIds(triggers);
    return !data.isEmpty();
}
