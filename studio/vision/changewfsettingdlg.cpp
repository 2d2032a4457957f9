/*
 * Edits the trigger id and the full-result flag of one workflow in place. setWorkflow fills the
 * fields from the workflow, and onOk writes them back only after the id has passed its checks, so
 * a refused or cancelled dialog leaves the workflow as it was.
 */
#include "changewfsettingdlg.h"

#include "visionlogging.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "workflowdialogform.h"

#include <QCheckBox>
#include <QLabel>

using VXText::tr_;

using namespace workflowdialog;

ChangeWFSettingDlg::ChangeWFSettingDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("ChangeWFSettingDlg"));
    QVBoxLayout *layout = formLayout(this, QSize(400, 250), "#IDS_SetWorkflow");
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("labName"));
    m_name->setTextFormat(Qt::PlainText);
    m_trigger = triggerField(this);
    m_fullResult = new QCheckBox(this);
    m_fullResult->setObjectName(QStringLiteral("chkNeedFullResult"));
    m_fullResult->setToolTip(tr_("#IDS_NeedFullResult"));
    layout->addWidget(VXUIHelper::createLabeledRow(rowLabel("#IDS_WorkflowName"), m_name, 140));
    layout->addWidget(VXUIHelper::createLabeledRow(rowLabel("#IDS_Workflow_TriggerId"), m_trigger, 140));
    layout->addWidget(VXUIHelper::createLabeledRow(rowLabel("#IDS_NeedFullResult"), m_fullResult, 140));
}

ChangeWFSettingDlg::~ChangeWFSettingDlg() { qCDebug(lcVision) << "ChangeWFSettingDlg::~ChangeWFSettingDlg()..."; }

void ChangeWFSettingDlg::setWorkflow(WorkflowData *workflow, const QMap<QString, QString> &triggerMap)
{
    // The caller's object is kept, not a copy, so it must stay alive until onOk has run.
    m_workflow = workflow;
    m_triggers = triggerMap;
    if (workflow) {
        m_name->setText(workflow->displayName);
        m_trigger->setText(workflow->triggerId);
        m_fullResult->setChecked(workflow->needFullResult);
    }
    m_trigger->setFocus();
}

bool ChangeWFSettingDlg::onOk()
{
    const QString trigger = m_trigger->text();
    if (trigger.isEmpty()) {
        showToast(this, tr_("#IDS_WorkflowTriggerId_EmptyTips"));
        return false;
    }
    // Only a changed id is looked up, since the map may hold the workflow's own. With id 1 and
    // keys 1 and 2, entering 1 passes, 2 is refused and 3 passes.
    if (m_workflow && trigger != m_workflow->triggerId && m_triggers.contains(trigger)) {
        showToast(this, tr_("#IDS_WorkflowTriggerId_ExistTips"));
        return false;
    }
    if (m_workflow) {
        m_workflow->triggerId = trigger;
        m_workflow->needFullResult = m_fullResult->isChecked();
    }
    return true;
}
