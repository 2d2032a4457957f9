#include "addwfdlg.h"

#include "visionlogging.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "workflowdialogform.h"

using VXText::tr_;

using namespace workflowdialog;

AddWFDlg::AddWFDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("AddWFDlg"));
    QVBoxLayout *layout = formLayout(this, QSize(400, 210), "#IDS_NewWorkflow");
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lnedName"));
    m_name->setMaxLength(10);
    sayLengthLimit(m_name);
    m_name->setPlaceholderText(tr_("#IDS_InputWorkflowName_Tips"));
    VXUIHelper::setNoLeadingSpaceValidator(m_name);
    m_trigger = triggerField(this);
    layout->addWidget(VXUIHelper::createLabeledRow(rowLabel("#IDS_WorkflowName"), m_name, 140));
    layout->addWidget(VXUIHelper::createLabeledRow(rowLabel("#IDS_Workflow_TriggerId"), m_trigger, 140));
}

AddWFDlg::~AddWFDlg() { qCDebug(lcVision) << "AddWFDlg::~AddWFDlg()..."; }

void AddWFDlg::setExistingWorkflows(const QMap<QString, QString> &triggerMap)
{
    m_triggers = triggerMap;
    m_trigger->clear();
    for (int n = 1; n <= 99; ++n) {
        if (!m_triggers.contains(QString::number(n))) {
            m_trigger->setText(QString::number(n));
            break;
        }
    }
    m_name->setFocus();
}

bool AddWFDlg::values(QString &name, QString &triggerId) const
{
    name = m_name->text();
    triggerId = m_trigger->text();
    return true;
}

bool AddWFDlg::onOk()
{
    const char *refusal = nullptr;
    if (m_name->text().isEmpty())
        refusal = "#IDS_WorkflowName_EmptyTips";
    else if (m_trigger->text().isEmpty())
        refusal = "#IDS_WorkflowTriggerId_EmptyTips";
    else if (!m_triggers.keys(m_name->text().trimmed()).isEmpty())
        refusal = "#IDS_WorkflowName_Exist_Tips";
    else if (m_triggers.contains(m_trigger->text()))
        refusal = "#IDS_WorkflowTriggerId_ExistTips";
    if (refusal)
        showToast(this, tr_(refusal));
    return !refusal;
}
