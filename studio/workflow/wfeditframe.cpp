/*
 * Hosts the editing of one workflow: a title row, two navigation buttons and the node and output
 * pages. setWorkflow passes the XML to the pages, which report changes that enable Save; saving
 * gathers their elements into a new document and emits editFinished. Tests send the current,
 * possibly unsaved state to the device through a retrying call whose callbacks can outlive the
 * editor. Three things are shared throughout: the enabled state of Save stands for unsaved
 * changes, m_testRunning blocks leaving, and m_loadFailed blocks both editing and saving.
 */
#include "wfeditframe.h"

#include "editnavpage.h"
#include "executeasyncfuncwithretry.h"
#include "savechangedtipdlg.h"
#include "visionframeservices.h"
#include "visionimagewidget.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsolutiondoc.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxvisionsolution.h"
#include "wfnodeedit.h"
#include "wfoutputconfig.h"
#include "workflowlogging.h"

#include <QDomDocument>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace {
using VXText::tr_;

void toast(const char *key) { VXNotifier::toast(tr_(key), 3000, 12); }

// Null without frame services, so callers test the result before using it.
VisionImageWidget *imageWidget(const WorkflowEditorFrame *editor)
{
    VisionFrameServices *view = editor->frameServices();
    return view ? view->getImageWidget() : nullptr;
}
} // namespace

WFEditFrame::WFEditFrame(QWidget *parent)
    : WorkflowEditorFrame(parent)
{
    qRegisterMetaType<VXNodeData>("VXNodeData");
    // The widgets have to exist before init sets their texts and connects them.
    buildForm();
    init();
}

WFEditFrame::~WFEditFrame()
{
    qCDebug(lcWorkflow) << "WFEditFrame::~WFEditFrame()...";
    // The image widget is obtained from the frame services, and the regions loadWorkflow put there
    // would otherwise stay on the image after the editor has gone.
    if (VisionImageWidget *image = imageWidget(this))
        image->clearROIs();
}

void WFEditFrame::buildForm()
{
    resize(529, 651);
    auto *root = new QVBoxLayout(this);
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);
    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    root->addWidget(m_stackedWidget);
    auto *pageEdit = new QWidget(m_stackedWidget);
    pageEdit->setObjectName(QStringLiteral("pageEdit"));
    auto *pageLayout = new QVBoxLayout(pageEdit);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *widgetEdit = new QWidget(pageEdit);
    widgetEdit->setObjectName(QStringLiteral("widgetEdit"));
    // The leading dot limits the rule to plain QWidget objects, so buttons and other subclasses
    // inside do not take the grey background.
    widgetEdit->setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);border-radius:3px;}"));
    widgetEdit->setAttribute(Qt::WA_StyledBackground);
    pageLayout->addWidget(widgetEdit);
    m_stackedWidget->addWidget(pageEdit);

    auto *editLayout = new QVBoxLayout(widgetEdit);
    editLayout->setContentsMargins(9, 9, 9, 9);
    editLayout->setSpacing(0);
    auto *widgetNav = new QWidget(widgetEdit);
    widgetNav->setObjectName(QStringLiteral("widgetNav"));
    auto *navLayout = new QVBoxLayout(widgetNav);
    navLayout->setContentsMargins(0, 0, 0, 8);
    navLayout->setSpacing(0);

    m_widgetTitle = new QWidget(widgetNav);
    m_widgetTitle->setObjectName(QStringLiteral("widgetTitle"));
    m_widgetTitle->setFixedHeight(40);
    auto *titleLayout = new QHBoxLayout(m_widgetTitle);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(8);
    QFont titleFont = font();
    titleFont.setPointSize(12);
    m_btnBack = new QPushButton(m_widgetTitle);
    m_btnBack->setObjectName(QStringLiteral("btnBack"));
    m_btnBack->setFixedSize(32, 32);
    m_btnBack->setFont(titleFont);
    m_labName = new QLabel(m_widgetTitle);
    m_labName->setObjectName(QStringLiteral("labWFName"));
    m_btnSave = new QPushButton(m_widgetTitle);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnOK = new QPushButton(m_widgetTitle);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    for (QPushButton *b : {m_btnSave, m_btnOK}) {
        b->setFixedHeight(32);
        b->setMinimumWidth(60);
        b->setFont(titleFont);
    }
    titleLayout->addWidget(m_btnBack);
    titleLayout->addWidget(m_labName);
    titleLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    titleLayout->addWidget(m_btnSave);
    titleLayout->addWidget(m_btnOK);
    navLayout->addWidget(m_widgetTitle);

    m_widgetNavBtns = new QWidget(widgetNav);
    m_widgetNavBtns->setObjectName(QStringLiteral("widgetNavBtns"));
    m_widgetNavBtns->setFixedHeight(45);
    m_widgetNavBtns->setAttribute(Qt::WA_StyledBackground);
    auto *navButtons = new QHBoxLayout(m_widgetNavBtns);
    navButtons->setContentsMargins(0, 0, 0, 1);
    navButtons->setSpacing(8);
    QFont navFont = font();
    navFont.setPointSize(10);
    m_btnNodeEdit = new QPushButton(m_widgetNavBtns);
    m_btnNodeEdit->setObjectName(QStringLiteral("btnNodeEdit"));
    m_btnOutputConfig = new QPushButton(m_widgetNavBtns);
    m_btnOutputConfig->setObjectName(QStringLiteral("btnOutputConfig"));
    for (QPushButton *b : {m_btnNodeEdit, m_btnOutputConfig}) {
        b->setCheckable(true);
        // Exclusive among buttons with the same parent, so checking one unchecks the other. A
        // click therefore moves the mark before the page switch has been accepted.
        b->setAutoExclusive(true);
        b->setFont(navFont);
        b->setMinimumHeight(36);
        navButtons->addWidget(b);
    }
    navButtons->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    navLayout->addWidget(m_widgetNavBtns);
    editLayout->addWidget(widgetNav);

    m_stackedWidgetEdit = new QStackedWidget(widgetEdit);
    m_stackedWidgetEdit->setObjectName(QStringLiteral("stackedWidgetEdit"));
    editLayout->addWidget(m_stackedWidgetEdit, 1);
    // Connects slots such as on_btnSave_clicked by object name. It has to come after the widgets
    // are created and named, and renaming a button or its slot silently breaks the link.
    QMetaObject::connectSlotsByName(this);
}

void WFEditFrame::init()
{
    m_btnOK->hide();
    m_btnSave->setText(tr_("#IDS_SaveToDevice"));
    // Nothing has changed yet; checkWorkflowChanged enables the button once a page reports a
    // change.
    m_btnSave->setEnabled(false);
    m_btnSave->setStyleSheet(VXStyle::qssGreenButton);
    VXUIHelper::setupImageButton(m_btnBack, VXStyle::qssIconButton, QStringLiteral(":/res/images/icon_back.svg"),
                                 QStringLiteral(":/res/images/icon_back_hover.svg"), tr_("#IDS_Back"),
                                 QStringLiteral(":/res/images/icon_back_disable.svg"));
    m_labName->setStyleSheet(QStringLiteral("font-size:16px;"));
    m_btnNodeEdit->setText(tr_("#IDS_Step_NodeEdit"));
    m_btnOutputConfig->setText(tr_("#IDS_Step_OutputConfig"));
    if (VXI18nUtil::isCurrentLanguage(QStringLiteral("en"))) {
        m_btnNodeEdit->setMinimumWidth(90);
        m_btnOutputConfig->setMinimumWidth(170);
    }
    m_widgetNavBtns->setStyleSheet(QStringLiteral(
        "QWidget#widgetNavBtns{border-radius:0px; border-bottom-width:1px; border-bottom-style:solid; "
        "border-color:#d9d9d9;}QPushButton{font-size:14px; background-color:transparent; border-radius:0px; "
        "border:0px solid #0c3484; color:#000000;}QPushButton:checked{font-weight:bold; color:#0c3484; "
        "border-bottom-width:2px;}"));
    connect(m_btnNodeEdit, &QPushButton::clicked, this, &WFEditFrame::OnChangePageBtnClicked);
    connect(m_btnOutputConfig, &QPushButton::clicked, this, &WFEditFrame::OnChangePageBtnClicked);
    setDeviceContext(m_stackedWidgetEdit, m_stackedWidget);

    m_nodeEdit = new WFNodeEdit(this);
    connect(m_nodeEdit, &EditNavPage::pageValueChanged, this, &WFEditFrame::checkWorkflowChanged);
    addPage(m_nodeEdit);
    m_outputConfig = new WFOutputConfig(this);
    connect(m_outputConfig, &EditNavPage::pageValueChanged, this, &WFEditFrame::checkWorkflowChanged);
    addPage(m_outputConfig);
    // The output page follows edits of the nodes, because its choices depend on what the nodes
    // provide.
    connect(m_nodeEdit, &WFNodeEdit::nodeChanged, m_outputConfig, &WFOutputConfig::OnNodeEditChanged);
}

// Passes the device to the pages before loading, loads, and only then takes the snapshot, so that
// later comparisons start from the state as loaded. Without a device the call does nothing and the
// earlier workflow stays.
void WFEditFrame::setWorkflow(QPointer<VXDeviceConnector> device, const WorkflowData &workflow)
{
    if (!device)
        return;
    m_device = device;
    m_workflow.uuid = workflow.uuid;
    m_workflow.displayName = workflow.displayName;
    m_workflow.xml = workflow.xml;
    m_workflow.triggerId = workflow.triggerId;
    m_workflow.needFullResult = workflow.needFullResult;
    m_workflow.nodes = workflow.nodes;
    // The name is the camera's text: escaped inside the markup.
    m_labName->setText(QStringLiteral("<font color=#0c3484><b>%1</b></font>: %2")
                           .arg(tr_("#IDS_CurrentWorkflow").toHtmlEscaped(), workflow.displayName.toHtmlEscaped()));
    for (EditNavPage *p : pages())
        p->setDevice(device);
    // The editor may be given another workflow later; the unique connection keeps onSessionRenewed
    // from running twice for one signal.
    if (VisionFrameServices *view = frameServices())
        connect(view, &VisionFrameServices::sessionRenewed, this, &WFEditFrame::onSessionRenewed, Qt::UniqueConnection);
    m_loadFailed = !loadWorkflow(m_workflow);
    if (m_loadFailed) {
        // Nothing half-loaded may be edited or written back over the stored workflow.
        toast("#IDS_LoadWorkflow_Failed");
        m_stackedWidgetEdit->setEnabled(false);
        m_widgetNavBtns->setEnabled(false);
        m_btnSave->setEnabled(false);
        m_btnOK->setEnabled(false);
        return;
    }
    // Undoes the locking left by an earlier workflow that failed to load.
    m_stackedWidgetEdit->setEnabled(true);
    m_widgetNavBtns->setEnabled(true);
    takeSnapshot();
    switchToPage(10, true);
    if (VisionFrameServices *view = frameServices())
        view->getImage(true);
}

// Stops at the first page that rejects its element. Pages before it have already been filled by
// then, so after false the caller must lock the editor.
bool WFEditFrame::loadWorkflow(const WorkflowData &workflow)
{
    QString rois;
    VXSolution_FindNodes(workflow.xml, QStringLiteral("ROIs"), rois);
    if (VisionImageWidget *image = imageWidget(this))
        image->loadROIs(workflow.uuid, rois);

    // Each page reads its element's own text: a DOM written out again would lose the blank
    // texts of parameters.
    QMap<QString, QString> parts;
    VXSolution_ElementParts(workflow.xml, parts);
    for (EditNavPage *p : pages()) {
        // An element missing from the XML reaches its page as an empty text, and the page decides
        // whether that is acceptable.
        if (!p->fromXml(parts.value(p->elementName()), QVariant())) {
            qCWarning(lcWorkflow) << "WFEditFrame::loadWorkflow... page" << p->pageId() << "failed";
            return false;
        }
    }
    return true;
}

// Builds a Workflow element holding the regions and then the element of each page. An override
// with a uuid marks a node test and ends the document after page 10; an empty one gives the full
// workflow for saving. If a page cannot write, the result is false and xml is left untouched.
bool WFEditFrame::makeWorkflowXml(QString &xml, const VXNodeData &override)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Workflow"));
    root.setAttribute(QStringLiteral("Uuid"), m_workflow.uuid);
    doc.appendChild(root);
    QString rois;
    QDomDocument roisDoc;
    VisionImageWidget *image = imageWidget(this);
    // Regions are optional: without an image widget or readable region XML the document is made
    // without them.
    if (image && image->roisXml(rois) && roisDoc.setContent(rois))
        root.appendChild(doc.importNode(roisDoc.documentElement(), true));
    // The override travels to the pages as a QVariant, so the page that owns the node can apply it
    // while writing.
    const QVariant param = QVariant::fromValue(override);
    for (EditNavPage *p : pages()) {
        QString text;
        if (!p->toXml(text, param))
            return false;
        QDomDocument part;
        // A DOM node belongs to its document, so the parsed element is imported as a deep copy
        // before it is appended.
        if (VXSolution_ParseElement(text, part))
            root.appendChild(doc.importNode(part.documentElement(), true));
        // A node test carries the ROIs and the nodes only.
        if (!override.uuid.isEmpty() && p->pageId() == 10)
            break;
    }
    xml = doc.toString(1);
    return true;
}

// Despite the name nothing is stored: the text of a solution with the current edits is returned
// for a test. When a page cannot write, the result is empty, which doTest treats as a refusal.
QString WFEditFrame::saveNodeToSolution(const VXNodeData &override)
{
    qCDebug(lcWorkflow) << "WFEditFrame::saveNodeToSolution..." << override.method << override.uuid
                        << override.displayName << override.displayNo;
    QString xml;
    if (!makeWorkflowXml(xml, override)) {
        qCWarning(lcWorkflow) << "WFEditFrame::saveNodeToSolution...saveWorkflow failed!" << xml;
        return QString();
    }
    // Uses a copy, so testing unsaved edits leaves the XML in m_workflow as it was last loaded or
    // saved.
    WorkflowData record = m_workflow;
    record.xml = xml;
    QString solution;
    if (!VXSolution_Make(record, solution)) {
        qCWarning(lcWorkflow) << "WFEditFrame::saveNodeToSolution...VXSolution_Make failed!";
        return solution;
    }
    return solution;
}

// Sends a test command and returns what the retry helper gives back, or an empty string when
// nothing is sent. The outcome arrives through onResult, which for refusals is called before this
// function returns.
QString WFEditFrame::doTest(SOLOperation op, const VXNodeData &node, const TestOnResult &onResult,
                            const TestOnSent &onSent, QObject *context)
{
    qCDebug(lcWorkflow) << "WFEditFrame::doTest...start..." << op << node.uuid;
    // Reports failure to the caller without finishTest, so the running state and the title bar
    // stay as they are.
    auto refuse = [&] {
        if (onResult)
            onResult(QString(), false, context);
        return QString();
    };
    if (!m_device)
        return refuse();
    QPointer<VXVisionSolution> service = m_device->visionSolution();
    if (!service)
        return refuse();
    const QString payload = saveNodeToSolution(node);
    if (payload.isEmpty())
        return refuse();
    // The session that ran the test is gone and no new one came: nothing can reach the
    // camera, and a test of that session is over with it.
    if (m_device->sessionLost() && op == SOLOperationStop && m_testRunning) {
        // Treated as a successful stop, so m_testRunning is cleared and the title bar is usable
        // again although nothing was sent.
        finishTest(op, QString(), true, context);
        if (onResult)
            onResult(QString(), true, context);
        return QString();
    }

    // Counted on the run view, which outlives this editor: a test may end after it closed.
    const QPointer<VisionFrameServices> view(frameServices());
    // Incremented after the last early return above, because the matching decrement is in the
    // result callback and would never come for a refused test.
    if (view)
        view->incTestCount();
    if (op == SOLOperationStart || op == SOLOperationStop)
        VXNotifier::showWaitting(tr_(op == SOLOperationStart ? "#IDS_SendTestCmd_Tips" : "#IDS_SendStopCmd_Tips"),
                                 QString());

    QPointer<WFEditFrame> self(this);
    // Stop alone is given extra attempts, as a lost stop would leave the test running on the
    // camera.
    const int attempts = op == SOLOperationStop ? StopAttempts : 0;
    // Captures the service and not the editor, so a pending retry can still go out after the
    // editor has closed.
    auto attempt = [service, op, payload, context](const VXAsyncCompletion &completion) -> QString {
        // A service gone between attempts sends nothing and counts as a failed attempt.
        if (!service) {
            completion(QString(), false, context);
            return QString();
        }
        return service->testCommand(op, payload, completion, context);
    };
    // The test count and the overlay are settled first and do not need the editor. self is tested
    // before finishTest and again after onResult, since that callback may close the editor.
    auto result = [self, view, op, onResult](const QString &replyId, bool ok, QObject *ctx) {
        if (view)
            view->decTestCount();
        if (op == SOLOperationStart || op == SOLOperationStop)
            VXNotifier::closeWaitting();
        if (self)
            self->finishTest(op, replyId, ok, ctx);
        if (onResult)
            onResult(replyId, ok, ctx);
        if (self)
            qCDebug(lcWorkflow) << "WFEditFrame::doTest...end...";
    };
    return ExecuteAsyncFuncWithRetry(attempt, result, attempts, RetryDelayMs, onSent);
}

// Start followed by success sets the running flag and disables the title row, and with it Back and
// Save; a successful Stop reverses both. A failed Stop keeps the flag, so the test still counts as
// running. Other commands change nothing and show a message on failure.
void WFEditFrame::finishTest(SOLOperation op, const QString &, bool ok, QObject *)
{
    if (op == SOLOperationStart)
        m_testRunning = ok;
    else if (op == SOLOperationStop && ok)
        m_testRunning = false;
    if (ok) {
        if (op == SOLOperationStart)
            m_widgetTitle->setEnabled(false);
        else if (op == SOLOperationStop)
            m_widgetTitle->setEnabled(true);
    } else {
        VXNotifier::toast(VisionFrameServices::commandFailedText(m_device), 3000, 12);
    }
}

// A test under way when the link dropped is stopped as the user's Stop test would: on the
// camera once it takes the new login, here alone when it refused it.
void WFEditFrame::onSessionRenewed(bool ok)
{
    Q_UNUSED(ok);
    // The flag is read but not cleared here: doTest needs it still set to recognise a stop after
    // the session was lost, and finishTest clears it.
    if (!m_testRunning)
        return;
    if (VisionFrameServices *view = frameServices())
        view->noteTestStopped();
    // A checked ID_TEST button belongs to a test under way. Clicking it takes the same path as the
    // user would, so the button's own state follows along.
    for (QPushButton *button : findChildren<QPushButton *>(QStringLiteral("ID_TEST")))
        if (button->isChecked() && button->isEnabled())
            button->click();
}

// Describes the first zqCamera node as JSON; further camera nodes are ignored, and a workflow
// without one gives an empty string.
QString WFEditFrame::getCameraSettings() const
{
    if (!m_nodeEdit)
        return QString();
    const QStringList cameras = m_nodeEdit->nodeUuidsOfMethod(QStringLiteral("zqCamera"));
    if (cameras.isEmpty())
        return QString();
    VXToolNode camera;
    camera.method = QStringLiteral("zqCamera");
    camera.uuid = cameras.first();
    return cameraSettingsJson(getNodeSettings(camera));
}

// Flattens pages and groups into one object keyed by property id. An id found again in a later
// group overwrites the earlier entry, and values that are not strings are left out.
QString WFEditFrame::cameraSettingsJson(const VXPropertyValue &values)
{
    QJsonObject object;
    for (auto page = values.constBegin(); page != values.constEnd(); ++page) {
        for (auto group = page->constBegin(); group != page->constEnd(); ++group) {
            for (const QString &id : group->uniqueKeys()) {
                const QVariant value = group->value(id).value;
                if (value.userType() == QMetaType::QString)
                    object.insert(id, value.toString());
            }
        }
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

VXPropertyValue WFEditFrame::getNodeSettings(const VXToolNode &node) const
{
    qCDebug(lcWorkflow) << "WFEditFrame::getNodeSettings..." << node.method << node.uuid << node.displayName
                        << node.displayNo;
    VXPropertyValue values;
    // The first page that recognises the node supplies the values; if none does, the result is
    // empty.
    for (EditNavPage *p : pages()) {
        if (p->getNodeSettings(node, values))
            break;
    }
    return values;
}

void WFEditFrame::OnChangePageBtnClicked()
{
    QObject *from = sender();
    const int id = from == m_btnNodeEdit ? 10 : from == m_btnOutputConfig ? 11 : -1;
    // When the switch is refused, the clicked button is already checked through auto-exclusion, so
    // the mark is put back on the button of the page still shown.
    if (id < 0 || !switchToPage(id, false))
        onCurrentPageChanged(currentPage());
}

void WFEditFrame::onCurrentPageChanged(EditNavPage *page)
{
    if (!page)
        return;
    // setChecked does not emit clicked, so updating the button here does not start another page
    // switch.
    if (page->pageId() == 10 && !m_btnNodeEdit->isChecked())
        m_btnNodeEdit->setChecked(true);
    else if (page->pageId() == 11 && !m_btnOutputConfig->isChecked())
        m_btnOutputConfig->setChecked(true);
}

// Asks the pages anew on each change signal, so Save is disabled again once no page reports a
// difference.
void WFEditFrame::checkWorkflowChanged()
{
    qCDebug(lcWorkflow) << "WFEditFrame::checkWorkflowChanged()...";
    bool changed = false;
    for (EditNavPage *p : pages()) {
        if (p->isChanged()) {
            changed = true;
            break;
        }
    }
    setChangedFlag(changed);
}

void WFEditFrame::setChangedFlag(bool changed)
{
    qCDebug(lcWorkflow) << "WFEditFrame::setChangedFlag()..." << changed;
    // canClose and canLeave read this enabled state as the sign of unsaved edits, so disabling
    // Save for another reason would let edits be dropped without a question.
    m_btnSave->setEnabled(changed && !m_loadFailed);
}

bool WFEditFrame::storeWorkflow()
{
    QString xml;
    // An empty VXNodeData means no override, which makes the document include the output page too.
    // m_workflow.xml is replaced only after the whole document was built.
    if (m_loadFailed || !makeWorkflowXml(xml, VXNodeData())) {
        toast("#IDS_SaveWorkflow_Failed");
        return false;
    }
    m_workflow.xml = xml;
    return true;
}

void WFEditFrame::on_btnSave_clicked()
{
    qCDebug(lcWorkflow) << "WFEditFrame::on_btnSave_clicked()...";
    // A page that cannot write keeps the edits here, Save enabled, and sends nothing.
    if (!storeWorkflow())
        return;
    qCDebug(lcWorkflow) << "WFEditFrame::saveWorkflowChanged()...";
    // The pages are marked unchanged before the device has answered; onSaveSolutionResult enables
    // Save again if the answer is a failure.
    for (EditNavPage *p : pages())
        p->clearChanged();
    setChangedFlag(false);
    // What Back compares with is the saved workflow, once the camera took it.
    m_beforeSave = m_changes;
    takeSnapshot();
    emit editFinished(1);
}

void WFEditFrame::on_btnOK_clicked()
{
    qCDebug(lcWorkflow) << "WFEditFrame::on_btnOK_clicked()...";
    if (!storeWorkflow())
        return;
    // The codes tell the receiver how editing ended: 0 for Back, 1 for Save, 2 for OK.
    emit editFinished(2);
}

void WFEditFrame::on_btnBack_clicked()
{
    qCDebug(lcWorkflow) << "WFEditFrame::on_btnBack_clicked()...";
    // canClose may ask the user and save first; a false answer keeps the editor open with its
    // images.
    if (!canClose())
        return;
    if (VisionFrameServices *view = frameServices())
        view->clearImageWall();
    emit editFinished(0);
}

void WFEditFrame::onSaveSolutionResult(bool ok)
{
    m_saveResult = ok;
    qCDebug(lcWorkflow) << "WFEditFrame::onSaveSolutionResult..." << ok;
    setChangedFlag(!ok);
    // The device still has the older workflow, so later comparisons go back to the snapshot taken
    // before the attempt.
    if (!ok)
        m_changes = m_beforeSave;
}

// Decides whether Back may proceed: never during a test, at once when nothing is unsaved, and
// otherwise as the user chooses.
bool WFEditFrame::canClose()
{
    if (m_testRunning) {
        toast("#IDS_ExitSolutionRunning_Tips");
        return false;
    }
    // A workflow that never loaded has nothing of the user's to lose.
    if (m_loadFailed || !m_btnSave->isEnabled())
        return true;
    // Without a parent: the frame's button style must not reach the dialog's title bar.
    SaveChangedTipDlg dialog;
    dialog.setTipText(tr_("#IDS_SaveWorkflow_Tips"));
    const QStringList changes = changesSinceSnapshot();
    // A page can report a change that the snapshot comparison does not show, for instance an edit
    // that was undone by hand; the dialog then says that nothing differs.
    dialog.setDetails(changes.isEmpty() ? tr_("#IDS_WorkflowChanged_None") : changes.join(QLatin1Char('\n')));
    switch (dialog.exec()) {
    case SaveChangedTipDlg::Save:
        // Reset first, so a save that could not be built or got no answer counts as failed. The
        // value is read right after the slot returns, so closing depends on onSaveSolutionResult
        // being called while editFinished is emitted.
        m_saveResult = false;
        on_btnSave_clicked();
        return m_saveResult;
    case SaveChangedTipDlg::NotSave:
        return true;
    // Dismissing the dialog in another way cancels leaving and keeps the edits.
    default:
        return false;
    }
}

QString WFEditFrame::outputsXml() const
{
    QString xml;
    m_outputConfig->toXml(xml, QVariant());
    return xml;
}

QString WFEditFrame::roisXml() const
{
    QString xml;
    if (VisionImageWidget *image = imageWidget(this))
        image->roisXml(xml);
    return xml;
}

// Must gather the same three inputs as changesSinceSnapshot, or an untouched workflow would appear
// changed.
void WFEditFrame::takeSnapshot() { m_changes.take(m_nodeEdit->nodeList(), outputsXml(), roisXml()); }

QStringList WFEditFrame::changesSinceSnapshot() const
{
    return m_changes.changes(m_nodeEdit->nodeList(), outputsXml(), roisXml());
}

// The silent counterpart of canClose: it shows no message or dialog and simply answers false for a
// running test or unsaved edits.
bool WFEditFrame::canLeave()
{
    if (m_testRunning)
        return false;
    return m_loadFailed || !m_btnSave->isEnabled();
}
