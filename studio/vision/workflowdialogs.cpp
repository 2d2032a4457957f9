// The three small dialogs of the workflow list: new workflow, workflow settings, rename.
#include "addwfdlg.h"
#include "changewfsettingdlg.h"
#include "renamewfdlg.h"

#include "visionlogging.h"
#include "visiontoast.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Shared by the new and settings dialogs; the rename dialog sets itself up. Qt::Dialog is added to
// the flags already there, which makes a dialog with a parent a window of its own. Returns the
// content widget's empty, top-aligned column, to which the caller adds its rows.
QVBoxLayout *formLayout(WDialogEx *dialog, const QSize &size, const char *title)
{
    dialog->initLayout();
    dialog->setWindowFlags(dialog->windowFlags() | Qt::Dialog);
    dialog->setTitle(visionText(title));
    dialog->setFooterButtons(true, true, visionText("#IDS_OK"), visionText("#IDS_Cancel"));
    dialog->setFixedSize(size);
    QWidget *main = dialog->contentWidget();
    // Set on the content widget, so it also reaches the fields and labels that the constructors
    // put below it afterwards.
    main->setStyleSheet(QStringLiteral("QLineEdit,QComboBox,QCheckBox,QLabel{height:30px; font-size:14px;}"));
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(15, 20, 15, 10);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// Trigger ids 1..99: the first digit 1-9, at most two digits.
QLineEdit *triggerField(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("lnedTriggerId"));
    edit->setPlaceholderText(visionText("#IDS_TriggerId_InputTips"));
    // The pattern wants two digits, as in 12; a lone 7 counts as an intermediate state, which
    // QLineEdit still keeps in the field. A leading 0 can't be typed. setText() goes past the
    // validator, so ids filled in by code are not held to it. The edit owns the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]{1}")), edit));
    return edit;
}

QString rowLabel(const char *key) { return visionText(key); }
} // namespace

AddWFDlg::AddWFDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("AddWFDlg"));
    QVBoxLayout *layout = formLayout(this, QSize(400, 210), "#IDS_NewWorkflow");
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lnedName"));
    m_name->setMaxLength(10);
    m_name->setPlaceholderText(visionText("#IDS_InputWorkflowName_Tips"));
    VXUIHelper::setNoLeadingSpaceValidator(m_name);
    m_trigger = triggerField(this);
    layout->addWidget(VXUIHelper::createLabeledRow(rowLabel("#IDS_WorkflowName"), m_name, 140));
    layout->addWidget(VXUIHelper::createLabeledRow(rowLabel("#IDS_Workflow_TriggerId"), m_trigger, 140));
}

AddWFDlg::~AddWFDlg() { qCDebug(lcVision) << "AddWFDlg::~AddWFDlg()..."; }

// Call before exec(): the map, trigger id to name, feeds both the suggestion here and the
// duplicate checks in onOk(). The lowest free id is suggested, so with 1, 2 and 4 taken the field
// shows 3. With 1 to 99 all taken it stays empty, which onOk() refuses.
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

// Hands out the fields unchecked and returns true in every case, so read it after onOk() has
// accepted them.
bool AddWFDlg::values(QString &name, QString &triggerId) const
{
    name = m_name->text();
    triggerId = m_trigger->text();
    return true;
}

// The first test that fails picks the one toast shown, and empty fields come before duplicates.
// The map is keyed by trigger id, so a name is searched among the values with keys() and an id
// with contains().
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
        showToast(this, visionText(refusal));
    return !refusal;
}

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
    m_fullResult->setToolTip(visionText("#IDS_NeedFullResult"));
    layout->addWidget(VXUIHelper::createLabeledRow(rowLabel("#IDS_WorkflowName"), m_name, 140));
    layout->addWidget(VXUIHelper::createLabeledRow(rowLabel("#IDS_Workflow_TriggerId"), m_trigger, 140));
    layout->addWidget(VXUIHelper::createLabeledRow(rowLabel("#IDS_NeedFullResult"), m_fullResult, 140));
}

ChangeWFSettingDlg::~ChangeWFSettingDlg() { qCDebug(lcVision) << "ChangeWFSettingDlg::~ChangeWFSettingDlg()..."; }

// Keeps the pointer, not a copy: the record must outlive the dialog, as onOk() writes the accepted
// values into it. With a null workflow the fields stay as they were and onOk() writes nothing.
void ChangeWFSettingDlg::setWorkflow(WorkflowData *workflow, const QMap<QString, QString> &triggerMap)
{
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
        showToast(this, visionText("#IDS_WorkflowTriggerId_EmptyTips"));
        return false;
    }
    // The row passes the map of the whole list, its own id included, so an unchanged id is let
    // through first. With 3 and 5 in the map, workflow 3 may keep 3 or take 4, but not 5.
    if (m_workflow && trigger != m_workflow->triggerId && m_triggers.contains(trigger)) {
        showToast(this, visionText("#IDS_WorkflowTriggerId_ExistTips"));
        return false;
    }
    // Written only after both tests, so a refused or cancelled dialog leaves the record as it was.
    if (m_workflow) {
        m_workflow->triggerId = trigger;
        m_workflow->needFullResult = m_fullResult->isChecked();
    }
    return true;
}

RenameWFDlg::RenameWFDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("RenameWFDlg"));
    initLayout();
    setWindowFlags(windowFlags() | Qt::Dialog);
    setTitle(visionText("#IDS_RenameWorkflow"));
    setFooterButtons(true, true, visionText("#IDS_OK"), visionText("#IDS_Cancel"));
    setFixedSize(350, 160);
    auto *layout = new QVBoxLayout(contentWidget());
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(10);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lnedName"));
    m_name->setMaxLength(10);
    m_name->setFixedHeight(40);
    m_name->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_name->setPlaceholderText(visionText("#IDS_InputNewWorkflowName_Tips"));
    layout->addWidget(m_name);
    m_name->setFocus();
}

RenameWFDlg::~RenameWFDlg() { qCDebug(lcVision) << "RenameWFDlg::~RenameWFDlg()..."; }

// Read after acceptance, when onOk() has made sure the text isn't empty.
QString RenameWFDlg::name() const { return m_name->text(); }

bool RenameWFDlg::onOk()
{
    if (m_name->text().isEmpty()) {
        showToast(this, visionText("#IDS_WorkflowName_EmptyTips"));
        return false;
    }
    return true;
}
