/*
 * Builds the vision run page and keeps it in step with one camera. The constructor lays out the
 * widgets and setDevice binds a connector, whose pushed RUNDAT messages pass through
 * OnMessageReceived, which paces them with a queue and a timer, to showResult, which spreads each
 * one over the result output, the image view and the counters. Commands go the other way,
 * asynchronously, and their completions check a guarded pointer to the frame before touching it.
 * Whether a solution runs is read from the Stop button, while unsaved edits, an open editor and
 * the session state decide together which controls are usable. The editors reach the frame only
 * through the services object made at the start of construction, so it must exist before initUI
 * creates them.
 */
#include "visioneditframe.h"

#include "comboboxex.h"
#include "deviceimagesaver.h"
#include "devicepaneldialogs.h"
#include "gettemplatetask.h"
#include "pushbuttonex.h"
#include "resultstatewidgetex.h"
#include "solutioneditframe.h"
#include "solutionmanagedlg.h"
#include "tabwidgetex.h"
#include "toastlabel.h"
#include "toolbuttonex.h"
#include "visionimagewidget.h"
#include "visionmarkkit.h"
#include "visionframeservices.h"
#include "visionimageview.h"
#include "visionimagewall.h"
#include "visionlogging.h"
#include "visionresultoutput.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicecontext.h"
#include "vxdeviceconnector.h"
#include "vxeditframes.h"
#include "vxhostwindow.h"
#include "vxi18nutil.h"
#include "vxjson.h"
#include "vxlogineddevicesmanage.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxsolutiontypes.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxvisionresource.h"
#include "vxvisionsolution.h"
#include "wmessagebox.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

using VXText::tr_;

// The frame's side of what its editors ask of it.
class RunViewServices final : public VisionFrameServices
{
public:
    explicit RunViewServices(VisionEditFrame *frame) : VisionFrameServices(frame), m_frame(frame) {}

    QPointer<VXDeviceConnector> connector() const override { return m_frame->connector(); }
    VisionImageWidget *getImageWidget() const override { return m_frame->getImageWidget(); }
    void getImage(bool useEditorSettings) override { m_frame->getImage(useEditorSettings); }
    QString getImageAsync(bool useEditorSettings, const std::function<void(bool, QByteArray)> &completion,
                          QObject *context) override
    {
        return m_frame->getImageAsync(useEditorSettings, completion, context);
    }
    void setTemplateImage(const QVariant &value) override { m_frame->setTemplateImage(value); }
    void clearImageWall() override { m_frame->clearImageWall(); }
    void setImageWallLimit(bool shown) override { m_frame->setImageWallLimit(shown); }
    void incTestCount() override { m_frame->incTestCount(); }
    void decTestCount() override { m_frame->decTestCount(); }
    void setWorkflowEditing(bool editing) override { m_frame->setWorkflowEditing(editing); }
    void setSolutionChanged(bool changed) override { m_frame->setSolutionChanged(changed); }
    void setTriggerIds(const QStringList &ids) override { m_frame->setTriggerIds(ids); }
    void openSolutionManager() override { m_frame->openSolutionManager(); }

private:
    // A plain pointer without a guard: the frame's destructor deletes this object itself, so no
    // forwarded call can reach a frame that is already gone.
    VisionEditFrame *m_frame;
};

void toast(const char *key) { VXNotifier::toast(tr_(key), 3000, 12); }

// Shared by both mode buttons. Each one appends a rule that rounds only its outer corners, so that
// the pair looks like a single control split in two.
const QString kModeButtonStyle = QStringLiteral(
    "QPushButton{border:1px solid #dbdbdb; background:#f9f9f9; font-size:14px; color:#000000;}"
    "QPushButton:hover,QPushButton:checked{background:#0c3484; color:#ffffff;}"
    "QPushButton:disabled{background:#f9f9f9; color:#848484;}");

PushButtonEx *makeButton(const char *name, QWidget *parent)
{
    auto *b = new PushButtonEx(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The order matters. The services and the device context are handed out before any page exists,
// the widgets and the timer follow, and initUI comes last because it uses nearly all of them and
// passes m_services on to the solution editor.
VisionEditFrame::VisionEditFrame(QWidget *parent)
    : IPluginWidget(parent)
{
    // Registering the type lets VXNodeData travel through queued signal connections, which copy
    // their arguments and need to know the type at run time.
    qRegisterMetaType<VXNodeData>("VXNodeData");
    m_services = new RunViewServices(this);
    VisionFrameServices::handTo(this, m_services);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("VisionEditFrame"));
    // The device as the frame's pages see it (vxdevicecontext.h).
    VXPageDeviceLink::handTo(this, new VXDeviceContext(VXDeviceContext::Editor::Vision, this));
    VXOpenFrames::opened(this);
    resize(1262, 727);
    setWindowTitle(QStringLiteral("Form"));
    setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(217, 217, 217);}"));

    auto *root = new QVBoxLayout(this);
    root->setObjectName(QStringLiteral("verticalLayout_4"));
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("widgetTop"));
    top->setFixedHeight(52);
    top->setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);border-radius:3px;}"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_stackToolbar = new QStackedWidget(top);
    m_stackToolbar->setObjectName(QStringLiteral("stackToolbar"));
    QFont f = m_stackToolbar->font();
    f.setPointSize(12);
    m_stackToolbar->setFont(f);
    topLayout->addWidget(m_stackToolbar);
    root->addWidget(top);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widgetBottom"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setSpacing(16);
    bottomLayout->setContentsMargins(16, 16, 16, 16);
    root->addWidget(bottom, 1);

    auto *editView = new QWidget(bottom);
    editView->setObjectName(QStringLiteral("widgetEditView"));
    auto *editLayout = new QVBoxLayout(editView);
    editLayout->setSpacing(15);
    editLayout->setContentsMargins(0, 0, 0, 0);
    m_widgetTools = new QWidget(editView);
    m_widgetTools->setObjectName(QStringLiteral("widgetTools"));
    m_widgetTools->setFixedHeight(40);
    auto *toolsLayout = new QHBoxLayout(m_widgetTools);
    toolsLayout->setSpacing(15);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    auto *modes = new QWidget(m_widgetTools);
    modes->setObjectName(QStringLiteral("widget"));
    modes->setFixedHeight(32);
    auto *modesLayout = new QHBoxLayout(modes);
    modesLayout->setSpacing(0);
    modesLayout->setContentsMargins(0, 0, 0, 0);
    m_btnCameraMode = makeButton("btnCameraMode", modes);
    m_btnImageMode = makeButton("btnImageMode", modes);
    for (PushButtonEx *b : {m_btnCameraMode, m_btnImageMode}) {
        b->setCheckable(true);
        modesLayout->addWidget(b);
    }
    m_btnCameraMode->setStyleSheet(kModeButtonStyle + QStringLiteral("QPushButton{border-top-left-radius:6px; border-bottom-left-radius:6px;}"));
    m_btnImageMode->setStyleSheet(kModeButtonStyle + QStringLiteral("QPushButton{border-top-right-radius:6px; border-bottom-right-radius:6px;}"));
    m_btnCameraMode->setChecked(true);
    toolsLayout->addWidget(modes);
    toolsLayout->addStretch(1);
    m_btnSendCmd = makeButton("btnSendCmd", m_widgetTools);
    m_btnResultOutput = makeButton("btnResultOutput", m_widgetTools);
    m_btnShowHistory = makeButton("btnShowHistory", m_widgetTools);
    for (PushButtonEx *b : {m_btnSendCmd, m_btnResultOutput, m_btnShowHistory})
        toolsLayout->addWidget(b);
    editLayout->addWidget(m_widgetTools);

    auto *output = new QWidget(editView);
    output->setObjectName(QStringLiteral("widgetOuput"));
    auto *outputLayout = new QVBoxLayout(output);
    outputLayout->setSpacing(0);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, output);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(1);
    // A pane cannot be dragged down to nothing. The lower one disappears only when applyDockedRule
    // hides it for want of tabs.
    m_splitter->setChildrenCollapsible(false);
    m_imageView = new VisionImageView(m_splitter);
    m_imageView->setObjectName(QStringLiteral("widgetImageView"));
    m_widgetDocked = new QWidget(m_splitter);
    m_widgetDocked->setObjectName(QStringLiteral("widgetDocked"));
    m_widgetDocked->setMinimumHeight(250);
    m_widgetDocked->setMaximumHeight(350);
    auto *dockedLayout = new QHBoxLayout(m_widgetDocked);
    dockedLayout->setSpacing(0);
    dockedLayout->setContentsMargins(0, 16, 0, 0);
    m_widgetContent = new QWidget(m_widgetDocked);
    m_widgetContent->setObjectName(QStringLiteral("widgetContent"));
    m_widgetContent->setMinimumWidth(50);
    auto *contentLayout = new QVBoxLayout(m_widgetContent);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_tabWidget = new TabWidgetEx(m_widgetContent);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    contentLayout->addWidget(m_tabWidget);
    dockedLayout->addWidget(m_widgetContent);
    outputLayout->addWidget(m_splitter);
    editLayout->addWidget(output, 1);
    bottomLayout->addWidget(editView, 1);

    auto *plugin = new QWidget(bottom);
    plugin->setObjectName(QStringLiteral("widgetEditPlugin"));
    plugin->setFixedWidth(466);
    auto *pluginLayout = new QVBoxLayout(plugin);
    pluginLayout->setSpacing(0);
    pluginLayout->setContentsMargins(0, 0, 0, 0);
    m_stackedWidget = new QStackedWidget(plugin);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_pagePreview = new QWidget(m_stackedWidget);
    m_pagePreview->setObjectName(QStringLiteral("pagePreview"));
    auto *previewLayout = new QVBoxLayout(m_pagePreview);
    previewLayout->setSpacing(16);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_widgetRun = new QWidget(m_pagePreview);
    m_widgetRun->setObjectName(QStringLiteral("widgetRun"));
    m_widgetRun->setFixedHeight(200);
    m_widgetRun->setProperty("border", QStringLiteral("true"));
    auto *runLayout = new QVBoxLayout(m_widgetRun);
    runLayout->setSpacing(16);
    runLayout->setContentsMargins(16, 16, 16, 16);
    m_statics = new ResultStaticsWidget(m_widgetRun);
    m_statics->setObjectName(QStringLiteral("widgetResultStatics"));
    runLayout->addWidget(m_statics);
    m_widgetCtrl = new QWidget(m_widgetRun);
    m_widgetCtrl->setObjectName(QStringLiteral("widgetCtrl"));
    m_widgetCtrl->setFixedHeight(32);
    auto *ctrlLayout = new QHBoxLayout(m_widgetCtrl);
    ctrlLayout->setSpacing(24);
    ctrlLayout->setContentsMargins(0, 0, 0, 0);
    auto *trigger = new QWidget(m_widgetCtrl);
    trigger->setObjectName(QStringLiteral("widget_3"));
    auto *triggerLayout = new QHBoxLayout(trigger);
    triggerLayout->setSpacing(6);
    triggerLayout->setContentsMargins(0, 0, 0, 0);
    m_labTriggerId = new QLabel(trigger);
    m_labTriggerId->setObjectName(QStringLiteral("labTriggerId"));
    m_cbxTriggerId = new ComboBoxEx(trigger);
    m_cbxTriggerId->setObjectName(QStringLiteral("cbxTriggerId"));
    m_cbxTriggerId->setMinimumHeight(30);
    m_cbxTriggerId->setSizePolicy(QSizePolicy::Preferred, m_cbxTriggerId->sizePolicy().verticalPolicy());
    triggerLayout->addWidget(m_labTriggerId);
    triggerLayout->addWidget(m_cbxTriggerId, 1);
    ctrlLayout->addWidget(trigger, 1);
    m_btnRunOnce = makeButton("btnRunOnce", m_widgetCtrl);
    ctrlLayout->addWidget(m_btnRunOnce);
    auto *runStop = new QWidget(m_widgetCtrl);
    runStop->setObjectName(QStringLiteral("widget_2"));
    auto *runStopLayout = new QHBoxLayout(runStop);
    runStopLayout->setSpacing(0);
    runStopLayout->setContentsMargins(0, 0, 0, 0);
    m_btnRun = makeButton("btnRun", runStop);
    m_btnStop = makeButton("btnStop", runStop);
    runStopLayout->addWidget(m_btnRun);
    runStopLayout->addWidget(m_btnStop);
    ctrlLayout->addWidget(runStop);
    runLayout->addWidget(m_widgetCtrl);
    previewLayout->addWidget(m_widgetRun);
    m_widgetEdit = new QWidget(m_pagePreview);
    m_widgetEdit->setObjectName(QStringLiteral("widgetEdit"));
    auto *editPanel = new QVBoxLayout(m_widgetEdit);
    editPanel->setSpacing(0);
    editPanel->setContentsMargins(16, 16, 16, 16);
    m_stackedWidgetEdit = new QStackedWidget(m_widgetEdit);
    m_stackedWidgetEdit->setObjectName(QStringLiteral("stackedWidgetEdit"));
    editPanel->addWidget(m_stackedWidgetEdit);
    previewLayout->addWidget(m_widgetEdit, 1);
    m_stackedWidget->addWidget(m_pagePreview);
    pluginLayout->addWidget(m_stackedWidget);
    bottomLayout->addWidget(plugin);

    connect(m_btnRunOnce, &QAbstractButton::clicked, this, &VisionEditFrame::on_btnRunOnce_clicked);
    connect(m_btnRun, &QAbstractButton::clicked, this, &VisionEditFrame::on_btnRun_clicked);
    connect(m_btnStop, &QAbstractButton::clicked, this, &VisionEditFrame::on_btnStop_clicked);

    m_resultTimer = new QTimer(this);
    // Single shot, because onResultTimer starts it again only while results are waiting. The chain
    // ends by itself when the queue runs empty, and OnMessageReceived starts a new one.
    m_resultTimer->setSingleShot(true);
    // A coarse timer may fire 5 % early: results would come faster than the interval.
    m_resultTimer->setTimerType(Qt::PreciseTimer);
    connect(m_resultTimer, &QTimer::timeout, this, &VisionEditFrame::onResultTimer);

    VXSettings *settings = VXSettings::instance();
    // An absent key leaves the member at its initial value. With an interval of 0, a result passes
    // straight through whenever the elapsed time is 0 or more, so nothing is paced.
    const QVariant interval = settings->value(QStringLiteral("ResultIntervalMs"), QStringLiteral("VISION"));
    if (interval.isValid())
        m_resultInterval = interval.toInt();
    // The number of results that may wait for display. With 0 nothing waits: a result that comes
    // too early is appended, removed at once and counted as skipped, and the timer is not started.
    const QVariant limit = settings->value(QStringLiteral("ResultMaxQueueSize"), QStringLiteral("VISION"));
    if (limit.isValid())
        m_resultQueueLimit = limit.toInt();
    const QVariant perf = settings->value(QStringLiteral("EnablePerfLog"), QStringLiteral("VISION"));
    if (perf.isValid())
        m_perfLog = perf.toInt() == 1;
    initUI();
}

VisionEditFrame::~VisionEditFrame()
{
    qCDebug(lcVision) << "VisionEditFrame::~VisionEditFrame...";
    // Stopped first, so that no waiting result is shown on views that are about to go.
    m_resultTimer->stop();
    VXOpenFrames::closed(this);
    // Editors going down with the frame find no frame to ask from here on.
    delete m_services;
    m_services = nullptr;
    // The saver is created without a parent, so no widget frees it and the frame has to.
    // deleteLater leaves the deletion to the event loop instead of doing it in the middle of this
    // destructor.
    if (m_imageSaver)
        m_imageSaver->deleteLater();
}

// Ties the vision device mode to this frame class, so that the frame registry can offer it for
// such devices.
void registerVisionEditFrame()
{
    VXEditFrames::registerFrame<VisionEditFrame>({DeviceEditMode_Vision});
}

// Runs once, at the end of the constructor. It gives the widgets their texts, styles and
// connections, opens the result output and creates the solution editor. The page is left disabled
// until loadCurrentSolution finds a solution in use.
void VisionEditFrame::initUI()
{
    initToolBar();
    m_btnCameraMode->setText(tr_("#IDS_CameraMode"));
    m_btnImageMode->setText(tr_("#IDS_ImageMode"));
    m_labTriggerId->setText(tr_("#IDS_Trigger_Input"));
    m_widgetTools->setStyleSheet(
        QStringLiteral("QAbstractButton{min-width:90px; max-height:32px; font-size:14px; color:#000000;}"));
    const struct {
        PushButtonEx *button;
        const char *key;
        const char *icon;
        const char *hover;
    } tools[] = {{m_btnSendCmd, "#IDS_CmdInteraction", ":/res/images/icon_sendcmd.svg", ":/res/images/icon_sendcmd_hover.svg"},
                 {m_btnResultOutput, "#IDS_ResultOutput", ":/res/images/icon_resultouput.svg", ":/res/images/icon_resultouput_hover.svg"},
                 {m_btnShowHistory, "#IDS_ImageList", ":/res/images/icon_imagelist.svg", ":/res/images/icon_imagelist_hover.svg"}};
    for (const auto &t : tools)
        VXUIHelper::setupIconTextButton(t.button, VXStyle::qssCheckableButton, tr_(t.key), QLatin1String(t.icon),
                                        QLatin1String(t.hover), QString());
    const struct {
        PushButtonEx *button;
        const char *key;
        const char *icon;
        const char *disabled;
    } runs[] = {{m_btnRunOnce, "#IDS_RunOne", ":/res/images/solctrl_runone.svg", ":/res/images/solctrl_runone_disable.svg"},
                {m_btnRun, "#IDS_Run", ":/res/images/solctrl_run.svg", ":/res/images/solctrl_run_disable.svg"},
                {m_btnStop, "#IDS_Vision_StopRun", ":/res/images/solctrl_stop.svg", ":/res/images/solctrl_stop_disable.svg"}};
    for (const auto &r : runs)
        VXUIHelper::setupIconTextButton(r.button, VXStyle::qssPrimaryButton, tr_(r.key), QLatin1String(r.icon),
                                        QLatin1String(r.icon), QLatin1String(r.disabled));
    // More than appearance: isSolutionRunning reads this button's hidden flag, so hiding it here
    // is what makes the frame start out as not running.
    m_btnStop->hide();
    m_widgetEdit->setStyleSheet(VXStyle::qssPanel);
    m_widgetRun->setStyleSheet(VXStyle::qssPanel);
    m_widgetCtrl->setStyleSheet(QStringLiteral("font-size:14px;"));
    for (QAbstractButton *b : m_widgetTools->findChildren<QAbstractButton *>())
        b->setCursor(Qt::PointingHandCursor);

    m_imageView->initView(true, true);
    connect(m_imageView, &VisionImageView::updateImage, this, [this] { getImage(true); });

    connect(m_btnCameraMode, &QAbstractButton::clicked, this, [this] {
        // A click on a checkable button toggles it, so clicking the mode already in effect would
        // uncheck it. Setting it again keeps the button down.
        m_btnCameraMode->setChecked(true);
        applyDockedRule();
    });
    m_btnImageMode->setEnabled(false);
    connect(m_btnImageMode, &QAbstractButton::clicked, this, [this] {
        m_btnImageMode->setChecked(true);
        applyDockedRule();
    });
    connect(m_btnSendCmd, &QAbstractButton::clicked, this, [this] {
        if (m_connector)
            openCommandConsole(m_connector, nullptr);
    });
    // The command console button is shown unless the setting is exactly "0". A missing setting
    // counts as "1", which shows it.
    m_btnSendCmd->setVisible(
        VXSettings::instance()->value(QStringLiteral("sendcmd"), QStringLiteral("DEBUG"), QStringLiteral("1")).toString()
        != QLatin1String("0"));
    m_btnShowHistory->setCheckable(true);
    m_btnShowHistory->setChecked(true);
    // The clicked signal carries the new checked state, which goes directly to the wall as its
    // visibility. The setChecked call above emits no clicked signal, so it sets the button only
    // and does not reach the wall.
    connect(m_btnShowHistory, &QAbstractButton::clicked, m_imageView, &VisionImageView::setWallVisible);
    // Gives the image view the larger share of any added height when the window grows.
    m_splitter->setStretchFactor(0, 10);

    m_dockStack = new QStackedWidget(m_widgetContent);
    m_dockStack->setObjectName(QStringLiteral("dockStack"));
    // Placed over the tab bar's corner by hand.
    m_dockStack->setProperty("vxFloating", true);
    m_dockStack->setStyleSheet(QStringLiteral("QWidget {font-size:14px;}"));
    // Page 0 is an empty widget. It is the fallback when the current tab has no options bar of its
    // own, so the bar of another tab does not stay on screen.
    m_dockStack->addWidget(new QWidget(m_dockStack));
    // The dock stack sits in no layout, so nothing would move it when the content area changes
    // size. The filter catches each resize and eventFilter places the stack again.
    m_widgetContent->installEventFilter(this);

    m_tabWidget->setTabsClosable(false);
    m_tabWidget->setMovable(false);
    m_tabWidget->tabBar()->setDrawBase(false);
    m_tabWidget->setStyleSheet(QStringLiteral(
        "QTabWidget:pane {border:none; background:#f0f0f0;}QTabBar::tab {background:none; color:#000000; "
        "border:none; border-top-left-radius:4px; border-top-right-radius:4px; padding:1px 2px 1px 2px; "
        "font-size:14px; min-width:100px; min-height:40px;}QTabBar::tab:hover {background: #f2f2f2;}"
        "QTabBar::tab:selected {background: #f0f0f0; font-weight:bold;}"));
    // A tab and its options bar belong together by having the same object name. Unnamed tabs match
    // nothing, and index -1, sent when the last tab goes, gives a null widget; both cases end at
    // the empty page 0.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget *current = m_tabWidget->widget(index);
        int page = 0;
        for (int i = 0; current && i < m_dockStack->count(); ++i)
            if (m_dockStack->widget(i)->objectName() == current->objectName() && !current->objectName().isEmpty())
                page = i;
        m_dockStack->setCurrentIndex(page);
    });
    m_btnResultOutput->setCheckable(true);
    m_btnResultOutput->setChecked(true);
    // Called directly because setChecked does not emit clicked. It has to follow the
    // currentChanged connection above: adding the first tab emits that signal, and the handler
    // then brings the matching options bar to the front.
    showResultOutput(true);
    connect(m_btnResultOutput, &QAbstractButton::clicked, this, &VisionEditFrame::showResultOutput);
    connect(m_statics, &ResultStaticsWidget::reset, this, &VisionEditFrame::OnResetResultStatics);

    m_solutionEditor = new SolutionEditFrame(this);
    // Handed over before any device is set, so the editor already has its way back to the frame
    // when setDevice makes it load a solution.
    m_solutionEditor->setFrameServices(m_services);
    m_stackedWidgetEdit->addWidget(m_solutionEditor);
    m_stackedWidgetEdit->setCurrentWidget(m_solutionEditor);
    // Nothing runs before a solution in use is known.
    m_widgetCtrl->setEnabled(false);
    m_solutionEditor->setEnabled(false);
}

void VisionEditFrame::initToolBar()
{
    m_toolbar = new QWidget(m_stackToolbar);
    m_toolbar->setObjectName(QStringLiteral("visionToolbar"));
    auto *layout = new QHBoxLayout(m_toolbar);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(16);
    // The object names serve as command ids. OnToolBarBtnClicked branches on them, and
    // updateToolbarState, setSessionState and setRunState find their buttons by them, so a renamed
    // button has to be renamed in all those places.
    const struct {
        const char *name;
        const char *key;
        const char *icon;
        const char *checked;
    } buttons[] = {{"Id_Btn_MainPage", "#IDS_MainPage", ":/res/images/home.png", ":/res/images/home_checked.png"},
                   {"Id_Btn_SolutionManage", "#IDS_SolutionManage", ":/res/images/settings.png", ":/res/images/settings_checked.png"},
                   {"Id_Btn_DeviceSettings", "#IDS_DeviceSettings", ":/res/images/quicksettings.svg",
                    ":/res/images/quicksettings_checked.png"}};
    for (const auto &b : buttons) {
        ToolButtonEx *button = VXUIHelper::createIconToolButton(QLatin1String(b.name), tr_(b.key),
                                                                QLatin1String(b.icon), QLatin1String(b.checked));
        button->setParent(m_toolbar);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(button, &QAbstractButton::clicked, this, &VisionEditFrame::OnToolBarBtnClicked);
        layout->addWidget(button);
    }
    // The session's state while it is not a live one: it lasts as long as that state does.
    m_labSession = new QLabel(m_toolbar);
    m_labSession->setObjectName(QStringLiteral("labSessionState"));
    m_labSession->setWordWrap(true);
    m_labSession->setStyleSheet(QStringLiteral("QLabel{color:#b42318; font-size:14px; font-weight:bold;}"));
    m_labSession->hide();
    layout->addWidget(m_labSession, 1);
    layout->addStretch(1);
    m_stackToolbar->addWidget(m_toolbar);
}

bool VisionEditFrame::init(const QString &device_id, const QVariant &param)
{
    return setDevice(device_id, param);
}

// Binds the frame to the connector of a device, or to none if the manager has no connector for the
// id. It may be called again for another login: the old connector is let go first, and run state
// and counts are reset before the new solution is read.
bool VisionEditFrame::setDevice(const QString &deviceId, const QVariant &)
{
    // Removes every connection from the old connector to this frame, and only those. Without it a
    // second call for the same device would deliver each message twice, and for another device
    // would mix the results of both.
    if (m_connector)
        disconnect(m_connector, nullptr, this, nullptr);
    m_connector = VXLoginedDevicesManage::instance()->getConnector(deviceId);
    // A new login: a live session, nothing of the last one's run counted.
    m_runCut = false;
    setSessionState(SessionState::Live);
    resetShownCount();
    if (VXDeviceContext *context = VXDeviceContext::of(this))
        context->setConnector(m_connector);
    if (m_connector) {
        connect(m_connector, &VXDeviceConnector::messageReceived, this, &VisionEditFrame::OnMessageReceived);
        connect(m_connector, &VXDeviceConnector::deviceConnectChanged, this, &VisionEditFrame::onLinkChanged);
        connect(m_connector, &VXDeviceConnector::sessionRenewed, this, &VisionEditFrame::onSessionRenewed);
    }
    QPointer<VXVisionSolution> solution = m_connector ? m_connector->visionSolution() : nullptr;
    if (solution) {
        // The query and the dialogs below may outlast the frame, so the guard is read after them.
        // Touching a member without that check would use freed memory.
        QPointer<VisionEditFrame> self(this);
        const QString current = solution->queryCurrentSolution(false);
        if (!self)
            return false;
        // With no solution in use the user is offered the solution manager. Whatever is applied
        // there needs no handing over, because loadCurrentSolution asks for the current solution
        // again.
        if (current.isEmpty()) {
            if (WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_SolutionEmpty_Tips"), QString(), 350) == 1) {
                SolutionManageDlg dialog;
                dialog.exec(m_connector);
            }
        }
        if (!self)
            return false;
        loadCurrentSolution();
    }
    m_imageView->setDevice(m_connector);
    // True says only that the call went through. It is also returned without a connector and when
    // no solution could be loaded, so a caller cannot read it as "a solution is shown".
    return true;
}

// Asks which solution is in use and hands the connector to the editor, which then loads it.
// Returns false without a solution service, when the frame went away during the query, when no
// solution is in use, or when the editor's own setDevice fails.
bool VisionEditFrame::loadCurrentSolution()
{
    QPointer<VXVisionSolution> solution = m_connector ? m_connector->visionSolution() : nullptr;
    if (!solution)
        return false;
    QPointer<VisionEditFrame> self(this);
    const QString current = solution->queryCurrentSolution(false);
    if (!self)
        return false;
    const bool inUse = !current.isEmpty();
    // Both parts follow the answer, so a camera without a solution leaves them disabled.
    // updateToolbarState later applies stricter conditions to the run controls, among them that at
    // least one trigger id is listed.
    m_widgetCtrl->setEnabled(inUse);
    m_solutionEditor->setEnabled(inUse);
    if (!inUse)
        return false;
    // The service is tested a second time because it is a guarded pointer that may have become
    // null during the query above.
    m_statics->setTitleText(solution ? solution->currentSolution() : QString());
    return m_solutionEditor->setDevice(m_connector);
}

void VisionEditFrame::OnToolBarBtnClicked()
{
    // The clicked button is found through sender(), so this works only as a slot called by a
    // signal. A direct call has no sender and returns without doing anything.
    auto *button = qobject_cast<QAbstractButton *>(sender());
    if (!m_connector || !button)
        return;
    const QString name = button->objectName();
    qCDebug(lcVision) << "VisionEditFrame::OnToolBarBtnClicked()..." << name;
    if (name == QLatin1String("Id_Btn_MainPage")) {
        // The question comes before the action: close itself asks nothing, so without canClose
        // unsaved edits or a running test would be dropped silently.
        if (canClose()) {
            close(QVariant());
            VXAppVerbs::verbs().showHomePage();
        }
    } else if (name == QLatin1String("Id_Btn_SolutionManage")) {
        openSolutionManager();
    } else if (name == QLatin1String("Id_Btn_DeviceSettings")) {
        if (isSolutionRunning()) {
            ToastLabel::toast(this, tr_("#IDS_ExitSolutionRunning_Tips"), 3000, 12);
            return;
        }
        openDeviceSettings(m_connector, nullptr);
    }
}

// Opens the solution manager unless a solution is running, then decides whether the page still
// shows the right solution. Both the toolbar button and the editors, through the services, come
// this way, so the running check covers them all.
void VisionEditFrame::openSolutionManager()
{
    if (!m_connector)
        return;
    if (isSolutionRunning()) {
        ToastLabel::toast(this, tr_("#IDS_ExitSolutionRunning_Tips"), 3000, 12);
        return;
    }
    QPointer<VisionEditFrame> self(this);
    SolutionManageDlg dialog;
    dialog.exec(m_connector);
    if (!self)
        return;
    // Read again whenever the camera's solution in use is not the one the page shows, or one
    // was applied: the page may have been read again meanwhile (a reconnect behind the dialog).
    QPointer<VXVisionSolution> solution = m_connector ? m_connector->visionSolution() : nullptr;
    const QString current = solution ? solution->queryCurrentSolution(false) : QString();
    // An empty answer is not taken for a change, as it may just mean that nothing could be read.
    // If the page shows A and the camera now names B, the page is read again even though nothing
    // was applied in the dialog.
    if (dialog.applied() || (!current.isEmpty() && current != m_solutionEditor->loadedId())) {
        // The pictures and results on screen came from the solution shown before, so they go
        // before the new one is loaded.
        m_imageView->clear();
        if (m_resultOutput)
            m_resultOutput->clear();
        loadCurrentSolution();
    }
}

QString VisionEditFrame::deviceTitle() const
{
    return m_connector ? QStringLiteral("%1 (%2)").arg(m_connector->productName(), m_connector->deviceId()) : QString();
}

// Follows the link going down and coming back. It covers only the case where the session outlives
// the link; a new login after a loss is handled by onSessionRenewed.
void VisionEditFrame::onLinkChanged(bool connected)
{
    if (!connected) {
        // The run ended with the link as far as anyone here can tell: the view does not go
        // on looking like one, and the camera is told to stop once it is back.
        if (isSolutionRunning()) {
            VXNotifier::toast(tr_("#IDS_Vision_LinkLost").replace(QStringLiteral("%1"), deviceTitle()), 6000, 12);
            // Remembers that a run was cut off. setRunState on the next line hides the Stop
            // button, after which isSolutionRunning answers false, and onSessionRenewed would have
            // no other way to know that the camera must be told to stop.
            m_runCut = true;
            setRunState(false);
        }
        setSessionState(SessionState::LinkDown);
    } else if (m_connector && !m_connector->sessionLost() && m_session == SessionState::LinkDown) {
        // Back without a new login (a session that outlives the link).
        setSessionState(SessionState::Live);
    }
}

// Shows the state's words in the toolbar and adjusts the buttons that depend on it. A live session
// has no text, so the null key both empties and hides the label.
void VisionEditFrame::setSessionState(SessionState state)
{
    m_session = state;
    const char *key = state == SessionState::LinkDown ? "#IDS_Vision_Session_LinkDown"
                      : state == SessionState::Refused ? "#IDS_Vision_Session_Refused"
                                                       : nullptr;
    m_labSession->setText(key ? tr_(key) : QString());
    m_labSession->setVisible(key != nullptr);
    // A refused login leaves no run control and no device settings; the editor's sends are
    // told they were not sent. Home stays.
    if (auto *settings = m_toolbar->findChild<QAbstractButton *>(QStringLiteral("Id_Btn_DeviceSettings")))
        settings->setEnabled(state != SessionState::Refused);
    // Has to come after m_session is stored, because updateToolbarState allows running and
    // solution management only when that member says Live.
    updateToolbarState();
}

// Brings the page and the camera back into agreement after a new login, or marks the session as
// refused. What was found and done is collected as sentences in a list, so that the user gets one
// message at the end instead of several that replace each other.
void VisionEditFrame::onSessionRenewed(bool ok)
{
    qCDebug(lcVision) << "VisionEditFrame::onSessionRenewed..." << ok << isSolutionRunning() << m_runCut;
    // The editors end their tests first: the words below name them.
    emit m_services->sessionRenewed(ok);
    resetShownCount();
    // Read before the next lines clear the flag and hide the Stop button. Either source is enough:
    // the run was cut by onLinkChanged, or the session was renewed without a link loss having been
    // seen here.
    const bool wasRunning = m_runCut || isSolutionRunning();
    m_runCut = false;
    if (wasRunning)
        setRunState(false);
    if (!ok) {
        // Called although its answer is not used: the message for a failed login does not mention
        // tests, unlike the one for a successful reconnect below.
        m_services->takeTestStopped();
        setSessionState(SessionState::Refused);
        VXNotifier::toast(tr_("#IDS_Vision_ReloginFailed").replace(QStringLiteral("%1"), deviceTitle()), 8000, 12);
        return;
    }
    setSessionState(SessionState::Live);
    QPointer<VXVisionSolution> solution = m_connector ? m_connector->visionSolution() : nullptr;
    if (!solution)
        return;
    QPointer<VisionEditFrame> self(this);
    QStringList done{tr_("#IDS_Vision_Reconnected").replace(QStringLiteral("%1"), deviceTitle())};
    // The camera's run may or may not have outlived the link: stopped on both sides, the view
    // and the camera agree, and the user starts it again.
    if (wasRunning) {
        // Sent with an empty completion: the view already shows the run as stopped and does not
        // wait for the camera's answer.
        solution->runCommand(SOLOperationStop, QString(), {}, this);
        done << tr_("#IDS_Vision_Reconnect_RunStopped");
    }
    if (m_services->takeTestStopped())
        done << tr_("#IDS_Vision_Reconnect_TestStopped");
    // The camera may have restarted with another solution, or another client applied one: the
    // one in use is the camera's word, read as at the first login.
    const QString loaded = m_solutionEditor->loadedId();
    // The loaded id was taken just above because loadCurrentSolution may replace it further down.
    // The comparisons with current would otherwise hold the new id against itself and miss a
    // change.
    solution->refreshSolutionList();
    if (!self || !solution)
        return;
    const QString current = solution->queryCurrentSolution(true);
    if (!self || !solution)
        return;
    // Fills the placeholders of a translated text with one or two names. Texts with a single
    // placeholder leave out the second argument.
    const auto named = [&](const char *key, const QString &a, const QString &b = QString()) {
        return tr_(key).replace(QStringLiteral("%1"), a).replace(QStringLiteral("%2"), b);
    };
    const QString currentName = solution->currentSolution();
    // The camera named no solution, so the page stays as it is and the message says that the
    // solution is unknown. Nothing is reloaded or cleared in this case.
    if (current.isEmpty()) {
        done << tr_("#IDS_Vision_Reconnect_SolutionUnknown");
    } else if (m_solutionChanged || m_workflowEditing) {
        // Unsaved edits, or an editor open on the pages: reading the solution again would
        // throw them away. They stay, and go on being saved to the solution they came from.
        done << (current == loaded ? named("#IDS_Vision_Reconnect_SolutionKept", m_solutionEditor->solutionName())
                                   : named("#IDS_Vision_Reconnect_SolutionOther", currentName,
                                           m_solutionEditor->solutionName()));
    } else {
        // Both conditions are needed: the load call has to succeed and the editor has to report a
        // loaded solution. If either fails, the user is told by name which solution could not be
        // read.
        const bool read = loadCurrentSolution() && m_solutionEditor->isLoaded();
        if (!self)
            return;
        if (!read)
            done << named("#IDS_Vision_Reconnect_SolutionNotRead", currentName);
        else
            done << named(current == loaded ? "#IDS_Vision_Reconnect_SolutionRead" : "#IDS_Vision_Reconnect_SolutionChanged",
                          currentName);
        // Applies even when the new solution could not be read: the pictures and results belong to
        // the former one and would be misleading either way.
        if (current != loaded) {
            m_imageView->clear();
            if (m_resultOutput)
                m_resultOutput->clear();
        }
    }
    // The same solution in use: the counters go on being the camera's, not zero.
    if (current == loaded && m_lastCounts[0] != kNoCounts)
        m_statics->updateState(m_lastCounts[0], m_lastCounts[1], m_lastCounts[2]);
    const QString resId = m_connector->deviceProperties().value(QStringLiteral("resId")).toString();
    // The sign carries the outcome: 0 means there is nothing to tell, a positive value that the
    // resources were fetched, a negative one that fetching them failed.
    if (m_connector->resourceRenewed() != 0)
        done << named(m_connector->resourceRenewed() > 0 ? "#IDS_Vision_Reconnect_ResourcesFetched"
                                                         : "#IDS_Vision_Reconnect_ResourcesFailed",
                      resId);
    VXNotifier::toast(done.join(tr_("#IDS_Vision_Reconnect_Separator")), 8000, 12);
}

// The run state has no member of its own: it is the Stop button's visibility as set by
// setRunState. isHidden is used rather than isVisible because a button whose window is not on
// screen is not visible either, which would make a running solution look stopped.
bool VisionEditFrame::isSolutionRunning() const { return m_btnStop && !m_btnStop->isHidden(); }

// Sends a single run or a start for the selected trigger id. The run buttons stay disabled until
// the answer comes, so a second click cannot send the command again.
void VisionEditFrame::runCommand(int op)
{
    QPointer<VXVisionSolution> solution = m_connector ? m_connector->visionSolution() : nullptr;
    if (!solution)
        return;
    m_btnRunOnce->setEnabled(false);
    m_btnRun->setEnabled(false);
    // Counts the command as a test while it is under way, so canLeave and canClose refuse until
    // the completion takes it back with decTestCount. It also starts the shown counts from zero if
    // nothing is running.
    incTestCount();
    QPointer<VisionEditFrame> self(this);
    solution->runCommand(
        op, m_cbxTriggerId->currentText(),
        [self, op](const QString &, bool ok, QObject *) {
            if (!self)
                return;
            self->decTestCount();
            // Enabled before the outcome is looked at. After a successful start, setRunState(true)
            // below disables the single run again and hides Run, so the order of these steps
            // matters.
            self->m_btnRunOnce->setEnabled(true);
            self->m_btnRun->setEnabled(true);
            if (!ok)
                VXNotifier::toast(VisionFrameServices::commandFailedText(self->m_connector), 3000, 12);
            // A single run changes no run state, as it ends by itself and needs no Stop button.
            // Only a start switches the page to running, and a failed start switches it back.
            if (op == SOLOperationOnce) {
                qCDebug(lcVision) << "VisionEditFrame::on_btnRunOnce_clicked()...end...";
            } else if (!ok) {
                self->setRunState(false);
            } else {
                self->setRunState(true);
                qCDebug(lcVision) << "VisionEditFrame::on_btnRun_clicked()...end...";
            }
        },
        this);
}

void VisionEditFrame::on_btnRunOnce_clicked()
{
    qCDebug(lcVision) << "VisionEditFrame::on_btnRunOnce_clicked()...start...";
    runCommand(SOLOperationOnce);
}

void VisionEditFrame::on_btnRun_clicked()
{
    qCDebug(lcVision) << "VisionEditFrame::on_btnRun_clicked()...start...";
    runCommand(SOLOperationStart);
}

// Asks the camera to stop, with up to 3 attempts and a delay of 50 ms handed to the retry helper.
// The waiting notice stays until the final outcome, and the page changes to stopped only when the
// camera has confirmed it.
void VisionEditFrame::on_btnStop_clicked()
{
    qCDebug(lcVision) << "VisionEditFrame::on_btnStop_clicked()...start...";
    QPointer<VXVisionSolution> solution = m_connector ? m_connector->visionSolution() : nullptr;
    if (!solution)
        return;
    m_btnStop->setEnabled(false);
    VXNotifier::showWaitting(tr_("#IDS_SendStopCmd_Tips"), QString());
    QPointer<VisionEditFrame> self(this);
    executeAsyncFuncWithRetry(solution, this, [self](const QString &, bool ok, QObject *) {
        if (!self)
            return;
        VXNotifier::closeWaitting();
        self->m_btnStop->setEnabled(true);
        if (!ok) {
            VXNotifier::toast(VisionFrameServices::commandFailedText(self->m_connector), 3000, 12);
            // A stop that failed leaves the camera running as far as is known, so the page goes on
            // showing a run and the Stop button stays there for another try. The counts are kept,
            // because the page was already in the running state.
            self->setRunState(true);
        } else {
            self->setRunState(false);
            qCDebug(lcVision) << "VisionEditFrame::on_btnStop_clicked()...end...";
        }
    }, 3, 50);
}

// Wraps the stop command so that the retry helper can send it afresh for each attempt. Service and
// context are held as guarded pointers, since either may go away between two attempts.
QString VisionEditFrame::executeAsyncFuncWithRetry(QPointer<VXVisionSolution> service, QObject *context,
                                                   const VXAsyncCompletion &completion, int attempts, int delayMs)
{
    QPointer<QObject> guard(context);
    return ExecuteAsyncFuncWithRetry(
        [service, guard](const VXAsyncCompletion &done) -> QString {
            if (!service) {
                // The failure has to be reported through done and not just by returning. The retry
                // helper waits for that call, and on_btnStop_clicked closes its waiting notice
                // only in the completion.
                done(QString(), false, guard.data());
                return QString();
            }
            return service->runCommand(SOLOperationStop, QString(), done, guard.data());
        },
        completion, attempts, delayMs);
}

// Replaces the selectable trigger ids and keeps the selection by text, not by position. With "2"
// selected, the new list 2, 5 selects index 0 because "2" is there; with the list 4, 5 the search
// gives -1 and the first entry is taken.
void VisionEditFrame::setTriggerIds(const QStringList &ids)
{
    const QString current = m_cbxTriggerId->currentText();
    m_cbxTriggerId->clear();
    if (!ids.isEmpty()) {
        m_cbxTriggerId->addItems(ids);
        const int at = ids.indexOf(current);
        m_cbxTriggerId->setCurrentIndex(at >= 0 ? at : 0);
    }
    // An empty list leaves the box empty, and this call then disables the run controls, since a
    // run needs a trigger id.
    updateToolbarState();
}

void VisionEditFrame::incTestCount()
{
    // A test is a run of its own: its results are counted from none.
    if (!isSolutionRunning())
        resetShownCount();
    ++m_testCount;
}

// The note counts the results of one run, test or session; it goes with the counters too.
void VisionEditFrame::resetShownCount()
{
    // Received, shown and skipped start again together, so the "shown of received" note never
    // mixes two runs. m_shownResults is left alone, as it counts over the life of the frame.
    m_runReceived = m_runShown = m_runSkipped = 0;
    m_statics->setNote(QString());
}

void VisionEditFrame::decTestCount()
{
    // Held at zero so that one call too many does no lasting harm. At -1 the next incTestCount
    // would only bring the counter back to 0, and canClose would let the page go during a running
    // test.
    if (--m_testCount < 0)
        m_testCount = 0;
}

// Unsaved edits block running and the solution manager through updateToolbarState, and make
// onSessionRenewed keep the page's solution instead of reading it again.
void VisionEditFrame::setSolutionChanged(bool changed)
{
    m_solutionChanged = changed;
    updateToolbarState();
}

void VisionEditFrame::setWorkflowEditing(bool editing)
{
    m_workflowEditing = editing;
    updateToolbarState();
}

// The silent counterpart of canClose: a running test means no, without telling the user why.
// Otherwise the decision is the solution editor's.
bool VisionEditFrame::canLeave()
{
    if (m_testCount.load() > 0)
        return false;
    return m_solutionEditor->canLeave();
}

bool VisionEditFrame::canClose()
{
    if (m_testCount.load() > 0) {
        toast("#IDS_ExitSolutionRunning_Tips");
        return false;
    }
    // Only a question: callers that keep the page (the update check, the language switch)
    // must find it as it was.
    return m_solutionEditor->canClose();
}

// Closes without asking, so callers check canClose first. The editor's panels are closed before
// the editing flag is cleared, as no editor is open on the page after that.
bool VisionEditFrame::close(const QVariant &param)
{
    m_solutionEditor->closeAllPopupPanels();
    m_workflowEditing = false;
    updateToolbarState();
    return IPluginWidget::close(param);
}

// Works out anew which controls are usable, from the editing flag, the changed flag and the
// session state. Whoever changes one of these calls it afterwards, so no caller has to know about
// the other conditions.
void VisionEditFrame::updateToolbarState()
{
    const bool allowed = !m_workflowEditing && !m_solutionChanged && m_session == SessionState::Live;
    if (auto *manage = m_toolbar->findChild<QAbstractButton *>(QStringLiteral("Id_Btn_SolutionManage")))
        manage->setEnabled(allowed);
    // For example, a live session without edits but with an empty trigger list still leaves the
    // controls disabled, while the solution manager stays reachable.
    m_widgetCtrl->setEnabled(allowed && m_cbxTriggerId->count() > 0);
    // The buttons are enabled and disabled here through their parent, so their icons, which have a
    // separate disabled picture, are refreshed explicitly.
    for (PushButtonEx *b : m_widgetCtrl->findChildren<PushButtonEx *>())
        b->refreshIcon();
}

// The one place that switches the page between running and stopped. Changing the Stop button's
// visibility is what changes the answer of isSolutionRunning, and the editor is locked during a
// run so that the solution cannot be edited under it.
void VisionEditFrame::setRunState(bool running)
{
    // Tested before the buttons change, so the counts restart only on the step from stopped to
    // running. A repeated call with true, as after a failed stop, keeps them.
    if (running && !isSolutionRunning())
        resetShownCount();
    if (auto *manage = m_toolbar->findChild<QAbstractButton *>(QStringLiteral("Id_Btn_SolutionManage")))
        manage->setEnabled(!running);
    m_solutionEditor->setEnabled(!running);
    m_statics->setEnabled(!running);
    m_btnRunOnce->setEnabled(!running);
    m_btnRun->setVisible(!running);
    m_btnStop->setVisible(running);
    for (PushButtonEx *b : {m_btnRunOnce, m_btnRun, m_btnStop})
        b->refreshIcon();
}

bool VisionEditFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widgetContent && event->type() == QEvent::Resize && m_dockStack) {
        const QRect g = m_widgetContent->geometry();
        // Puts a 350 by 40 area at the top right, over the tab bar. The geometry is relative to
        // the parent, whose layout has a top margin of 16, so subtracting 16 gives y = 0 inside
        // the content widget. With a content width of 700, right() is 699 and x becomes 349.
        m_dockStack->setGeometry(g.right() - 350, g.top() - 16, 350, 40);
        // The stack overlaps the tab widget, which is its sibling, and has to lie above it to be
        // seen and clicked.
        m_dockStack->raise();
    }
    return QObject::eventFilter(watched, event);
}

void VisionEditFrame::applyDockedRule()
{
    // Without a tab the lower pane would be an empty strip of at least 250 pixels, so it is hidden
    // and the image view gets its height.
    m_widgetDocked->setVisible(m_tabWidget->count() > 0);
}

// Opens or closes the result output tab. Closing deletes the widget instead of hiding it, so
// opening it again builds a new, empty one, and results that arrive in between are not kept for
// it.
void VisionEditFrame::showResultOutput(bool show)
{
    if (show) {
        if (!m_resultOutput) {
            m_resultOutput = new VisionResultOutput(this);
            m_resultOutput->setObjectName(QStringLiteral("ResultOutputWidget"));
            connect(m_resultOutput, &VisionResultOutput::clearRequested, this, [this] {
                if (m_imageView->imageWall())
                    m_imageView->imageWall()->clearRecentImages();
            });
            QWidget *bar = m_resultOutput->optionsBar();
            // The bar takes the name of its tab's widget, because the currentChanged handler in
            // initUI finds the page for a tab by equal names. The same name also lets the loop
            // below notice a bar that is already there.
            bar->setObjectName(m_resultOutput->objectName());
            bool present = false;
            for (int i = 0; i < m_dockStack->count(); ++i)
                present = present || m_dockStack->widget(i)->objectName() == bar->objectName();
            if (!present)
                m_dockStack->addWidget(bar);
            m_resultOutput->setShowTime(true);
            m_resultOutput->setOptionsVisible(false, true);
            // Added after its bar is in the dock stack. If this is the first tab, it becomes
            // current at once and the handler looks for the bar at that very moment.
            m_tabWidget->addTab(m_resultOutput, tr_("#IDS_ResultOutput"));
        }
        m_resultOutput->clear();
        m_tabWidget->setCurrentWidget(m_resultOutput);
    } else if (m_resultOutput) {
        for (int i = 0; i < m_dockStack->count(); ++i) {
            QWidget *page = m_dockStack->widget(i);
            if (page->objectName() == m_resultOutput->objectName()) {
                // removeWidget takes the page out of the stack but does not delete it, hence the
                // deleteLater. The loop then stops, since the indexes after this one have shifted.
                m_dockStack->removeWidget(page);
                page->deleteLater();
                break;
            }
        }
        m_tabWidget->removeTab(m_tabWidget->indexOf(m_resultOutput));
        // removeTab does not delete the page either. m_resultOutput is a guarded pointer and
        // becomes null here, which is how showResult knows to skip the output and how the next
        // opening knows to create it.
        delete m_resultOutput.data();
    }
    applyDockedRule();
}

// Has the camera reset its counters and changes the page's own only after the camera has
// acknowledged it. On any other answer the displayed numbers stay and the user is told that the
// command failed.
void VisionEditFrame::OnResetResultStatics()
{
    if (!m_connector)
        return;
    VXNotifier::showWaitting(tr_("#IDS_SendResetCmd_Tips"), QString());
    QPointer<VisionEditFrame> self(this);
    m_connector->sendCommandAsync(
        DataProtocolLength, QStringLiteral("RUNRST"),
        [self](const QString &, EDataResult result, int, const QByteArray &, QObject *) {
            if (!self)
                return;
            VXNotifier::closeWaitting();
            if (result == DataResultAck) {
                self->resetShownCount();
                // Forgets the stored counters too. onSessionRenewed would otherwise bring the
                // values from before the reset back onto the page after a reconnect.
                self->m_lastCounts[0] = kNoCounts;
                self->m_statics->updateState(-1, 0, 0);
            }
            else
                WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_ExecuteCmd_Failed"), tr_("#IDS_MessageBox_OK"), 350);
        },
        this, QByteArray(), 60000);
}

// Milliseconds from the clock function if one is set, else from the system time. All pacing of
// results goes through here, so a replaced clock controls it completely.
qint64 VisionEditFrame::now() const
{
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

// Picks the pushed run results out of everything the connector receives and paces their display. A
// result is shown at once, or it waits in the queue for onResultTimer, or it is dropped when too
// many are waiting. Other messages are left without effect.
void VisionEditFrame::OnMessageReceived(QByteArray data)
{
    qCInfo(lcVision) << "VisionEditFrame::OnMessageReceived..." << data.left(30) << data.size();
    VXDataStreamParser parser(data, DataTypeAnswer, VXDeviceConnector::composedCommandsOf(m_connector.data()));
    if (!parser.isValid())
        return;
    QByteArray value;
    if (VXGetDataStreamResult(parser.getTagList(), QStringLiteral("RUNDAT"), value, QString(), DataProtocolPush)
        != DataResultAck)
        return;
    // Counted before it is known whether the result will be shown, so the total includes those
    // dropped from the queue.
    ++m_runReceived;
    const qint64 t = now();
    // Straight to the views only when nothing older waits: otherwise a late result would
    // show before the ones queued ahead of it.
    if (m_resultQueue.isEmpty() && (m_lastResultTime == 0 || t - m_lastResultTime >= m_resultInterval)) {
        // Stored before the result is shown, so the time spent on showing counts as part of the
        // interval and does not lengthen it. A stored value of 0 stands for no result shown so
        // far.
        m_lastResultTime = t;
        showResult(value);
        return;
    }
    m_resultQueue.append(value);
    // The oldest waiting results are dropped, so the display stays close to what the camera is
    // doing now. With a limit of 2 and results 5, 6 waiting, the arrival of 7 removes 5 and adds
    // one to the skipped count.
    while (m_resultQueue.size() > m_resultQueueLimit) {
        m_resultQueue.removeFirst();
        ++m_runSkipped;
    }
    // Waits only for the rest of the interval: with 200 ms, the last result shown at 1000 and this
    // one arriving at 1050, the timer gets 150. At least 1 ms is used if the time is already up.
    // An active timer is left alone, as restarting it for each arrival would put the display off
    // again and again in a fast stream.
    if (!m_resultTimer->isActive() && !m_resultQueue.isEmpty())
        m_resultTimer->start(int(qMax<qint64>(1, m_resultInterval - (t - m_lastResultTime))));
}

// Shows the oldest waiting result and starts the timer for the next one with a full interval.
// Results thus leave the queue in the order they came, one per interval, until it is empty.
void VisionEditFrame::onResultTimer()
{
    if (m_resultQueue.isEmpty())
        return;
    const QByteArray next = m_resultQueue.takeFirst();
    m_lastResultTime = now();
    showResult(next);
    if (!m_resultQueue.isEmpty())
        m_resultTimer->start(m_resultInterval);
}

// Cuts the object behind the first "CountMsg" out of the JSON text by counting braces, which saves
// parsing a large result just for its counters. From {"CountMsg":{"a":{}},"b":1} the depth goes 1,
// 2, 1, 0 and the piece {"a":{}} is returned. Braces inside strings are counted as well, so the
// piece is only a candidate, and showResult falls back to parsing the whole text.
QByteArray VisionEditFrame::countMessage(const QByteArray &json)
{
    const int key = json.indexOf("CountMsg");
    if (key < 0)
        return QByteArray();
    const int open = json.indexOf('{', key);
    if (open < 0)
        return QByteArray();
    int depth = 1;
    int i = open + 1;
    for (; i < json.size() && depth > 0; ++i) {
        if (json.at(i) == '{')
            ++depth;
        else if (json.at(i) == '}')
            --depth;
    }
    // If the text ends before the braces are balanced, the result is empty. Otherwise i already
    // stands one past the closing brace, so the length includes it.
    return depth == 0 ? json.mid(open, i - open) : QByteArray();
}

namespace {
// The saved file's extension: one of the image types, else "bmp".
QString saveFormat(const QString &type)
{
    static const QStringList known{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("png"), QStringLiteral("tif"), QStringLiteral("tiff"),
                                   QStringLiteral("raw")};
    const QString lower = type.toLower();
    // The comparison ignores case, but a known type is returned as it was written: "Png" stays
    // "Png", while "gif" is not in the list and becomes "BMP".
    return known.contains(lower) ? type : QStringLiteral("BMP");
}
} // namespace

// Spreads one result over the views. The JSON part is handled before the image because the
// statistics read from it are passed along with the picture. Either part may be missing, and the
// result still counts as shown.
void VisionEditFrame::showResult(const QByteArray &payload)
{
    QElapsedTimer total, section;
    double showText = 0, countParse = 0, appendImage = 0, imgSaver = 0;
    if (m_perfLog)
        total.start();
    const auto lap = [&](double &into) {
        if (m_perfLog)
            into = section.nsecsElapsed() / 1e6;
    };
    const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(payload);
    // -1 stands for no status known. It stays that way if the result carries no usable count
    // message, and no status is then entered in the statistics.
    int state = -1;
    int totalCount = 0;
    QMap<QString, QString> statistics;
    bool hasJson = false, hasImage = false;
    const auto json = fields.constFind(QStringLiteral("JsonResult"));
    if (json != fields.constEnd()) {
        if (m_perfLog)
            section.start();
        // The output exists only while its tab is open. The counters below are updated whether it
        // is there or not.
        if (m_resultOutput)
            m_resultOutput->addResult(json.value());
        lap(showText);
        if (m_perfLog)
            section.start();
        const QByteArray fragment = countMessage(json.value());
        // The cut-out piece is tried first. done stays false if nothing was cut out or if one of
        // the required keys is missing in it, and only then is the whole text parsed.
        bool done = !fragment.isEmpty() && updateStatistics(jsonObjectFromBytes(fragment), state, totalCount, statistics);
        if (!done) {
            const QJsonObject whole = jsonObjectFromBytes(json.value());
            if (whole.contains(QStringLiteral("CountMsg")))
                updateStatistics(whole.value(QStringLiteral("CountMsg")).toObject(), state, totalCount, statistics);
        }
        lap(countParse);
        hasJson = true;
    }
    const auto image = fields.constFind(QStringLiteral("OutputImg"));
    if (image != fields.constEnd()) {
        if (m_perfLog)
            section.start();
        m_imageView->appendImage(QString::fromUtf8(fields.value(QStringLiteral("imgType"))), image.value(),
                                 fields.value(QStringLiteral("OutputPos")), statistics);
        lap(appendImage);
        const auto settings = fields.constFind(QStringLiteral("OutputSettings"));
        if (settings != fields.constEnd()) {
            if (m_perfLog)
                section.start();
            const QJsonObject o = jsonObjectFromBytes(settings.value());
            QString save;
            // Saving needs the JSON string "1". The separate isString test keeps out a number 1,
            // whatever conversion the reading helper may do.
            if (!o.isEmpty() && jsonGetString(o, QStringLiteral("ImgSave"), save) && save == QLatin1String("1")
                && o.value(QStringLiteral("ImgSave")).isString()) {
                // The saver is made for the first image that is to be saved, named by the serial
                // number or else by the device id. If both are empty none is made, this image is
                // not saved, and the next one tries again.
                if (!m_imageSaver && m_connector) {
                    QString name = m_connector->deviceInfo(QStringLiteral("Serial Number"));
                    if (name.isEmpty())
                        name = m_connector->deviceId();
                    if (!name.isEmpty()) {
                        m_imageSaver = new DeviceImageSaver;
                        m_imageSaver->init(name);
                        connect(m_imageSaver, &DeviceImageSaver::diskFulled, this,
                                [] { toast("#IDS_DiskFull_Warming"); });
                    }
                }
                if (m_imageSaver) {
                    QString format = QStringLiteral("BMP");
                    jsonGetString(o, QStringLiteral("ImgType"), format);
                    m_imageSaver->put(image.value(), saveFormat(format), QString(), QString(), QString());
                }
            }
            lap(imgSaver);
        }
        hasImage = true;
    }
    // Two counts with different lifetimes: m_shownResults runs on for as long as the frame exists,
    // while m_runShown starts again with each run and feeds the note below.
    ++m_shownResults;
    ++m_runShown;
    // Results faster than the display rate are skipped: said, so that the pictures are not
    // taken for all of them (the counters are the camera's own).
    if (m_runSkipped > 0)
        m_statics->setNote(tr_("#IDS_Vision_ShownOf")
                               .replace(QStringLiteral("%1"), QString::number(m_runShown))
                               .replace(QStringLiteral("%2"), QString::number(m_runReceived)));
    if (m_perfLog)
        qCDebug(lcVision).noquote()
            << QStringLiteral("[PERF][RUNDAT] time=%1 total=%2ms showText=%3ms countParse=%4ms appendImage=%5ms "
                              "imgSaver=%6ms resultSize=%7 totalCount=%8 hasJsonResult=%9 hasOutputImg=%10")
                   .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))
                   .arg(total.nsecsElapsed() / 1e6, 0, 'f', 1)
                   .arg(showText, 0, 'f', 1)
                   .arg(countParse, 0, 'f', 1)
                   .arg(appendImage, 0, 'f', 1)
                   .arg(imgSaver, 0, 'f', 1)
                   .arg(payload.size())
                   .arg(totalCount)
                   .arg(hasJson ? 1 : 0)
                   .arg(hasImage ? 1 : 0);
    // Emitted last, when all the views have taken the result. The total is 0 if the result carried
    // no readable counters.
    emit resultShown(totalCount);
}

// Reads the counters and times of one count message. It returns false before changing anything if
// the status or one of the two totals is missing, so the caller can try another source with its
// values untouched.
bool VisionEditFrame::readCountMessage(const QJsonObject &count, int &state, int &ok, int &ng,
                                       QMap<QString, QString> &statistics)
{
    if (!count.contains(QStringLiteral("CurStat")) || !count.contains(QStringLiteral("TotalOK"))
        || !count.contains(QStringLiteral("TotalNG")))
        return false;
    ok = 0;
    ng = 0;
    jsonGetInt(count, QStringLiteral("CurStat"), state);
    jsonGetInt(count, QStringLiteral("TotalOK"), ok);
    jsonGetInt(count, QStringLiteral("TotalNG"), ng);
    if (state != -1)
        statistics.insert(QStringLiteral("CurStat"), QString::number(state));
    // The times are optional and kept only when greater than zero, so a missing or zero time gives
    // no entry instead of a misleading 0. A value of 12.5 is stored as "12.500".
    for (const char *key : {"CurTime", "AlgTime", "ToolTime", "RefTime"}) {
        if (!count.contains(QLatin1String(key)))
            continue;
        double v = 0.0;
        jsonGetDouble(count, QLatin1String(key), v);
        if (v > 0)
            statistics.insert(QLatin1String(key), QString::number(v, 'f', 3));
    }
    return true;
}

// Passes a complete count message on to the counters on the page. With 97 good and 3 bad parts the
// total is 100. An incomplete message returns false and leaves both the page and the remembered
// counts as they were.
bool VisionEditFrame::updateStatistics(const QJsonObject &count, int &state, int &total,
                                       QMap<QString, QString> &statistics)
{
    int ok = 0, ng = 0;
    if (!readCountMessage(count, state, ok, ng, statistics))
        return false;
    total = ok + ng;
    // Remembered so that onSessionRenewed can put the camera's counters back on the page after a
    // reconnect with the same solution.
    m_lastCounts[0] = state;
    m_lastCounts[1] = ok;
    m_lastCounts[2] = ng;
    m_statics->updateState(state, ok, ng);
    return true;
}

// Requests one picture from the camera, with the editor's camera settings if asked for, and
// returns the id of the command. The completion gets true only for an acknowledged answer and is
// not called if the frame has gone by then.
QString VisionEditFrame::getImageAsync(bool useEditorSettings, const std::function<void(bool, QByteArray)> &completion,
                                       QObject *)
{
    if (!m_connector) {
        // Without a connector the completion runs immediately, before this function returns, and
        // the returned id is empty. Callers therefore must not rely on the answer coming later.
        if (completion)
            completion(false, QByteArray());
        return QString();
    }
    const QString settings = useEditorSettings ? m_solutionEditor->getCameraSettings() : QString();
    const QJsonObject request{{QStringLiteral("cameraSettings"), jsonObjectFromString(settings)},
                              {QStringLiteral("imgType"), QStringLiteral("bmp")}};
    const QByteArray bytes = jsonObjectToBytes(request);
    qCDebug(lcVision) << "VisionEditFrame::getImageAsync()..." << bytes;
    QPointer<VisionEditFrame> self(this);
    return m_connector->sendCommandAsync(
        DataProtocolLength, QStringLiteral("RUNQTR"),
        [self, completion](const QString &, EDataResult result, int, const QByteArray &value, QObject *) {
            if (self && completion)
                completion(result == DataResultAck, value);
        },
        this, bytes, 120000);
}

// The interactive form of getImageAsync: it shows a waiting notice, then puts the picture into the
// image view. The connector is checked first, so no notice appears when there is nothing to ask.
void VisionEditFrame::getImage(bool useEditorSettings)
{
    if (!m_connector)
        return;
    VXNotifier::showWaitting(tr_("#IDS_GetImage_ing"), QString());
    QPointer<VisionEditFrame> self(this);
    getImageAsync(useEditorSettings, [self](bool ok, const QByteArray &answer) {
        if (!self)
            return;
        VXNotifier::closeWaitting();
        QByteArray bytes;
        QString type;
        if (ok) {
            const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(answer);
            bytes = fields.value(QStringLiteral("imgData"));
            type = QString::fromUtf8(fields.value(QStringLiteral("imgType")));
        }
        // Covers both ways to fail: a command that was not acknowledged leaves the bytes empty,
        // and so does an acknowledged answer without image data.
        if (bytes.isEmpty()) {
            toast("#IDS_GetImage_Failed");
            return;
        }
        self->m_imageView->appendImage(type, bytes, QByteArray(), -1);
    }, this);
}

// Shows the picture of a template as the reference on the image wall. A cached file is used
// directly; otherwise the template is fetched by a task and the wall is filled when that ends.
void VisionEditFrame::setTemplateImage(const QVariant &value)
{
    qCDebug(lcVision) << "VisionEditFrame::setTemplateImage..." << QThread::currentThreadId();
    QPointer<VXVisionResource> resource = m_connector ? m_connector->visionResource() : nullptr;
    QPointer<VisionImageWall> wall = m_imageView->imageWall();
    if (!resource || !wall)
        return;
    VisionResInfo info;
    QString group;
    // A null value or one that cannot be read as a template is passed to the wall as an empty
    // path, so the picture of the template chosen before is not left standing for this one.
    if (value.isNull() || !VisionResInfo::fromJson(value.toString(), info, group)) {
        wall->loadReference(QString());
        return;
    }
    const QString cached = resource->cachedTemplatePath(info.uuid, false);
    if (!cached.isEmpty()) {
        wall->loadReference(cached);
        return;
    }
    VXNotifier::showWaitting(tr_("#IDS_GetTemplateImage_ing"), QString());
    auto *task = new GetTemplateTask(resource, group, info.uuid, false);
    // Resource and wall are captured as guarded pointers, because the task ends some time later
    // and either may be gone by then. The signal is connected before the task is queued, so a
    // quick result cannot be missed.
    connect(task, &GetTemplateTask::onResult, this, [resource, wall](bool ok, const QString &groupId, const QString &id) {
        qCDebug(lcVision) << "VisionEditFrame::addTemplateImage...requestImage..." << ok << groupId << id
                          << QThread::currentThreadId();
        VXNotifier::closeWaitting();
        // The path is looked up again, as the fetched template should now be in the cache. After a
        // failure it stays empty, and the wall gets the same empty path as for no template.
        const QString path = ok && resource ? resource->cachedTemplatePath(id, false) : QString();
        if (wall)
            wall->loadReference(path);
    });
    resource->addTask(task);
}

void VisionEditFrame::clearImageWall()
{
    if (VisionImageWall *wall = m_imageView->imageWall())
        wall->clearReference();
}

void VisionEditFrame::setImageWallLimit(bool shown)
{
    if (VisionImageWall *wall = m_imageView->imageWall())
        wall->setReferenceVisible(shown);
}

// Null while the result output tab is closed, because showResultOutput deletes the widget then.
// Callers have to check it and should not keep it.
VisionResultOutput *VisionEditFrame::resultOutput() const { return m_resultOutput.data(); }

VisionImageWidget *VisionEditFrame::getImageWidget() const { return m_imageView->imageWidget(); }
