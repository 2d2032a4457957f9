/*
 * Implements a small workflow editor frame that shows the workflow's name between its margins and
 * offers Back and Save. setWorkflow() stores the data, workflow() returns it unedited, and both
 * buttons end in editFinished(). registerWorkflowEditor() makes this frame the one the factory
 * creates.
 */
#include "workflowstandins.h"

#include "vxi18nutil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WFEditFrame::WFEditFrame(QWidget *parent)
    : WorkflowEditorFrame(parent)
{
    setStyleSheet(QStringLiteral(".WFEditFrame{background-color:#f0f0f0;}"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    m_name = new QLabel(QStringLiteral("-"), this);
    m_name->setObjectName(QStringLiteral("labWorkflowName"));
    // A name that contains markup is shown literally instead of being rendered.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setStyleSheet(QStringLiteral("font-size:16px; font-weight:bold;"));
    v->addWidget(m_name);
    v->addStretch(1);
    auto *h = new QHBoxLayout;
    auto *back = new QPushButton(VXI18nUtil::translate(QStringLiteral("#IDS_Back")), this);
    back->setObjectName(QStringLiteral("btnBack"));
    auto *save = new QPushButton(VXI18nUtil::translate(QStringLiteral("#IDS_Save")), this);
    save->setObjectName(QStringLiteral("btnSave"));
    h->addWidget(back);
    h->addStretch(1);
    h->addWidget(save);
    v->addLayout(h);
    // The number tells the receiver which button was pressed: 0 for Back, 1 for Save. The frame
    // neither closes nor saves by itself.
    connect(back, &QPushButton::clicked, this, [this] { emit editFinished(0); });
    connect(save, &QPushButton::clicked, this, [this] { emit editFinished(1); });
}

void WFEditFrame::setWorkflow(QPointer<VXDeviceConnector> device, const WorkflowData &workflow)
{
    m_device = device;
    m_workflow = workflow;
    m_name->setText(workflow.displayName);
}

void registerWorkflowEditor()
{
    WorkflowEditorFrame::setFactory([](QWidget *parent) -> WorkflowEditorFrame * { return new WFEditFrame(parent); });
}
