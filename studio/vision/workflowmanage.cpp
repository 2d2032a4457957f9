/*
 * Runs the workflow page: a tool bar over the workflow list, which holds the data. Loading, saving
 * and change queries go straight to the list, and the list's signals come back here to update the
 * add button, confirm a deletion or open an editor. An editor works on a copy of the record in a
 * popup panel of the solution editor. When it reports its result, the edited record is put into
 * the list and saved, or dropped.
 */
#include "workflowmanage.h"

#include "addwfdlg.h"
#include "pushbuttonex.h"
#include "solutioneditframe.h"
#include "visionframeservices.h"
#include "visionlogging.h"
#include "visiontoast.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wmessagebox.h"
#include "workfloweditorframe.h"
#include "workflowlistwidget.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

using VXText::tr_;

WorkflowManage::WorkflowManage(QWidget *parent)
    : EditNavPage(parent)
{
    setObjectName(QStringLiteral("WorkflowManage"));
    resize(515, 651);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *widget4 = new QWidget(this);
    widget4->setObjectName(QStringLiteral("widget_4"));
    outer->addWidget(widget4);
    auto *l4 = new QVBoxLayout(widget4);
    l4->setContentsMargins(16, 12, 16, 0);
    auto *stack = new QStackedWidget(widget4);
    stack->setObjectName(QStringLiteral("stackedWidget"));
    l4->addWidget(stack);
    auto *page = new QWidget(stack);
    page->setObjectName(QStringLiteral("page"));
    stack->addWidget(page);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto *tools = new QWidget(page);
    tools->setObjectName(QStringLiteral("widgetTools"));
    tools->setFixedHeight(40);
    auto *toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    m_btnAdd = new PushButtonEx(tools);
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    m_btnCopy = new QPushButton(tools);
    m_btnCopy->setObjectName(QStringLiteral("btnCopy"));
    m_btnClear = new QPushButton(tools);
    m_btnClear->setObjectName(QStringLiteral("btnClear"));
    m_btnClear->setFixedSize(24, 24);
    toolsLayout->addWidget(m_btnAdd);
    toolsLayout->addWidget(m_btnCopy);
    toolsLayout->addSpacerItem(new QSpacerItem(267, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    toolsLayout->addWidget(m_btnClear);
    pageLayout->addWidget(tools);
    m_list = new WorkflowListWidget(page);
    m_list->setObjectName(QStringLiteral("workflowList"));
    pageLayout->addWidget(m_list, 1);
    initUi();
    // Has to come after the children are made and named: it connects on_btnAdd_clicked and
    // on_btnClear_clicked by object name, so renaming a button would cut off its slot without a
    // compile error.
    QMetaObject::connectSlotsByName(this);
}

WorkflowManage::~WorkflowManage() = default;

void WorkflowManage::initUi()
{
    VXUIHelper::setupIconTextButton(m_btnAdd, VXStyle::qssOutlineButton, tr_("#IDS_NewWorkflow"),
                                    QStringLiteral(":/res/images/add.svg"), QStringLiteral(":/res/images/add_hover.svg"),
                                    QStringLiteral(":/res/images/add.svg"));
    VXUIHelper::setupImageButton(m_btnClear, VXStyle::qssIconButton, QStringLiteral(":/res/images/clear.svg"),
                                 QStringLiteral(":/res/images/clear_hover.svg"), tr_("#IDS_ClearWorkflow"),
                                 QStringLiteral(":/res/images/clear_disable.svg"));
    m_btnCopy->setText(tr_("#IDS_CopyWorkflow"));
    m_btnCopy->hide();
    connect(m_list, &WorkflowListWidget::editWorkflow, this, &WorkflowManage::showWorkflowEdit);
    connect(m_list, &WorkflowListWidget::removeWorkflowRequested, this, &WorkflowManage::onRemoveWorkflow);
    connect(m_list, &WorkflowListWidget::listChanged, this, &WorkflowManage::onListChanged);
    connect(m_list, &WorkflowListWidget::editChanged, this, &WorkflowManage::onEditChanged);
}

// A device that doesn't state maxWorkflows leaves the limit as it was. onListChanged() is called
// by hand, since a new limit can change the add button while the list stays the same.
bool WorkflowManage::setDevice(QPointer<VXDeviceConnector> device)
{
    if (!EditNavPage::setDevice(device))
        return false;
    const QVariantMap properties = device->deviceProperties();
    if (properties.contains(QStringLiteral("maxWorkflows")))
        m_maxWorkflows = properties.value(QStringLiteral("maxWorkflows")).toInt();
    onListChanged();
    return true;
}

bool WorkflowManage::check()
{
    if (m_list->count() > 0)
        return true;
    showToast(this, tr_("#IDS_AddWorkflow_Tips"));
    return false;
}

bool WorkflowManage::fromXml(const QString &xml, const QVariant &) { return m_list->fromXml(xml); }
bool WorkflowManage::toXml(QString &xml, const QVariant &) { return m_list->toXml(xml); }
// The element comes back unattached; placing it in doc is up to the caller.
bool WorkflowManage::toElement(QDomDocument &doc, QDomElement &element, const QVariant &)
{
    element = m_list->toElement(doc);
    return true;
}
bool WorkflowManage::isChanged() { return m_list->isChanged(); }
void WorkflowManage::clearChanged() { m_list->clearChanged(); }
QMap<QString, QString> WorkflowManage::triggerMap() const { return m_list->triggerMap(); }
QVector<WorkflowData> WorkflowManage::workflows() const { return m_list->workflows(); }

// Looks the open editor up under the object name that WorkflowEditorFrame::create() gives it.
// Without a frame or an open editor the text is empty.
QString WorkflowManage::getCameraSettings() const
{
    auto *editor = frame() ? qobject_cast<WorkflowEditorFrame *>(frame()->popupPanel(QStringLiteral("WFEditFrame"))) : nullptr;
    return editor ? editor->getCameraSettings() : QString();
}

// An id that is not in the list gives an empty record and is ignored. The three-argument arg()
// fills its places in one pass, so a name containing %3 is shown as it is and not replaced by the
// question mark.
void WorkflowManage::onRemoveWorkflow(const QString &id)
{
    const WorkflowData w = m_list->workflow(id);
    if (w.uuid.isEmpty())
        return;
    // The name is the camera's text: escaped inside the markup.
    const QString text = QStringLiteral("%1<font color=red><b>{%2}</b></font>%3")
                             .arg(tr_("#IDS_DeleteWorkflow_Tips"), w.displayName.toHtmlEscaped(), tr_("#IDS_QuestionMark"));
    if (WMessageBox::showMessage(tr_("#IDS_DeleteWorkflow"), text, QString(), 350, this) == 1)
        m_list->removeWorkflow(id);
}

void WorkflowManage::onListChanged()
{
    qCDebug(lcVision) << "WorkflowManagePage::listChanged..." << m_maxWorkflows << m_list->count();
    // A limit of 0 or less counts as none and leaves the button alone. With a limit of 8 the
    // button is on at 7 workflows and off at 8; removing one turns it on again.
    if (m_maxWorkflows > 0)
        m_btnAdd->setEnabled(m_list->count() < m_maxWorkflows);
}

void WorkflowManage::onEditChanged(bool changed)
{
    qCDebug(lcVision) << "WorkflowManagePage::editChanged..." << changed;
    // Goes out whatever the flag says; the flag is only logged.
    emit pageValueChanged();
}

void WorkflowManage::on_btnAdd_clicked()
{
    AddWFDlg dialog(this);
    dialog.setExistingWorkflows(m_list->triggerMap());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString name, trigger;
    dialog.values(name, trigger);
    m_list->addWorkflow(name, trigger);
}

void WorkflowManage::on_btnClear_clicked()
{
    if (m_list->count() == 0)
        return;
    // Cleared with signals, so that onListChanged() can turn the add button on again after a full
    // list.
    if (WMessageBox::showMessage(tr_("#IDS_ClearWorkflow"), tr_("#IDS_ClearWorkflow_Tips"), QString(), 350, this) == 1)
        m_list->clear(true);
}

// The order matters: the services are set before the panel is shown, and the record is handed over
// after. The run view is told of the editing only once showPopupPanel() has succeeded, because the
// matching call with false comes from onWorkflowEditFinished(), which an editor that was not shown
// never reaches. Such an editor is deleted right here.
void WorkflowManage::showWorkflowEdit(const QString &id)
{
    auto *solutionEditor = qobject_cast<SolutionEditFrame *>(frame());
    if (!solutionEditor)
        return;
    WorkflowEditorFrame *editor = WorkflowEditorFrame::create(this);
    if (!editor)
        return;
    VisionFrameServices *view = solutionEditor->frameServices();
    editor->setFrameServices(view);
    const WorkflowData record = m_list->workflow(id);
    if (!solutionEditor->showPopupPanel(editor)) {
        editor->deleteLater();
        return;
    }
    if (view)
        view->setWorkflowEditing(true);
    editor->setWorkflow(m_device, record);
    connect(solutionEditor, &SolutionEditFrame::saveSolutionResult, editor, &WorkflowEditorFrame::onSaveSolutionResult);
    // Guarded pointers, so the result is passed on only while both the page and the editor exist.
    QPointer<WorkflowManage> self(this);
    QPointer<WorkflowEditorFrame> guard(editor);
    connect(editor, &WorkflowEditorFrame::editFinished, this, [self, guard](int result) {
        if (self && guard)
            self->onWorkflowEditFinished(guard, result);
    });
}

// Result 0 drops the edits and closes the editor; 1 stores and saves them and leaves it open; 2
// stores, saves and closes. The record goes into the list before doSaveSolution(), so that the
// list already holds it when it is written out.
void WorkflowManage::onWorkflowEditFinished(WorkflowEditorFrame *editor, int result)
{
    qCDebug(lcVision) << "WorkflowManage::showWorkflowEdit-->editFinished..." << result;
    auto *solutionEditor = qobject_cast<SolutionEditFrame *>(frame());
    if (!solutionEditor)
        return;
    QPointer<WorkflowManage> self(this);
    if (result != 0) {
        m_list->updateWorkflow(editor->workflow());
        solutionEditor->doSaveSolution();
        // self is null if the page was destroyed during the save; its members must not be touched
        // then.
        if (result == 1 || !self)
            return;
    }
    solutionEditor->checkSolutionChanged();
    // The run view leaves its editing state only if the panel was really closed.
    if (solutionEditor->closePopupPanel(editor->objectName())) {
        if (VisionFrameServices *view = solutionEditor->frameServices())
            view->setWorkflowEditing(false);
    }
    // This runs inside the editor's own editFinished signal, so a direct delete would destroy the
    // sender in the middle of its call.
    editor->deleteLater();
}
