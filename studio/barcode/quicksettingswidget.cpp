/*
 * Builds the quick-settings page and moves data between the device and its widgets: card, library
 * chooser and tool buttons on the left, image, results and property tabs on the right. The
 * constructor creates the runs and the whole widget tree, choosing optional tabs by what the
 * frame's connector supports. init then binds a connector and fills the chooser, the buttons and
 * the global page, and enter fills the page of the chosen library. Device results arrive as
 * signals and go on to the output, grading and statistics widgets. Page and runs share the m_run
 * flags, which isBusy reads and which stopBusy, close and the destructor set to end jobs.
 */
#include "quicksettingswidget.h"

#include "quickfocusrun.h"
#include "quickreadtests.h"
#include "quickselflearning.h"

#include "barcodelogging.h"
#include "bcodeeditframe.h"
#include "bcodeimageview.h"
#include "bcodeimagewidget.h"
#include "bcodepropertywidget.h"
#include "bcodetoolswidget.h"
#include "codesettingwidget.h"
#include "comboboxex.h"
#include "configlib.h"
#include "configlibdialogs.h"
#include "devicecardwidget.h"
#include "devicecodec.h"
#include "listingoptions.h"
#include "perfanalysiswidget.h"
#include "resultoutputbasewidget.h"
#include "resultoutputnetwidget.h"
#include "resultoutputtestwidget.h"
#include "resultoutputwidget.h"
#include "tabwidgetex.h"
#include "toolbuttoniconandarrow.h"
#include "usbdevicemanager.h"
#include "vxbqwidget.h"
#include "vxdatastreamparser.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdeviceimages.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxhostwindow.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxpageitem.h"
#include "vxsplit.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using VXText::tr_;

// The leading dot limits the rule to plain QWidget objects; without it the grey background and
// rounded corners would also reach derived widgets inside the panel.
const QString kPanelStyle = QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);border-radius:3px;}");

// A tab's container: the panel style, a margin-free layout holding the page.
QWidget *container(QWidget *parent, const char *name, QWidget *page)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QLatin1String(name));
    box->setStyleSheet(kPanelStyle);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    // Reparenting makes the box the page's owner, so a page created without a parent, such as
    // m_global, is deleted with the tabs. The box is not a tab yet: the caller adds it or keeps it
    // hidden.
    page->setParent(box);
    v->addWidget(page);
    return box;
}

// One set of timings serves all pages in the process. runTimings hands out a copy, so a change
// takes effect when a caller next asks, for instance when startMonitor next starts its poll timer.
QuickRunTimings g_timings;
} // namespace

void QuickSettingsWidget::setRunTimings(const QuickRunTimings &timings) { g_timings = timings; }
QuickRunTimings QuickSettingsWidget::runTimings() { return g_timings; }

QuickSettingsWidget::QuickSettingsWidget(QWidget *parent)
    : IPluginWidget(parent)
{
    setObjectName(QStringLiteral("QuickSettingsWidget"));
    // The run state gets its page pointer first, then the runs are created. initUi comes last
    // because it connects signals to m_readTests and m_learning, which must exist by then.
    m_run->page = this;
    m_learning = new QuickSelfLearning(this, this);
    m_focus = new QuickFocusRun(this, this);
    m_readTests = new QuickReadTests(this, this);
    initUi();
}

QuickSettingsWidget::~QuickSettingsWidget()
{
    // A job still running holds the run state, not the page, and ends at its next check;
    // its callback and whatever it sent to the page check a guarded pointer.
    m_run->pageGone = true;
    // Setting an idle flag to true is the request to stop. isBusy reads the same flag, so the run
    // counts as ended from this moment, even if its job has yet to reach its next check.
    m_run->learningIdle = true;
    m_run->testIdle = true;
    // ~QWidget deletes the children after this body: what they signal on the way out (a tab
    // widget dropping its tabs) must not reach the page's slots any more.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    qCDebug(lcBarcode) << "QuickSettingsWidget::~QuickSettingsWidget...";
}

QTabWidget *QuickSettingsWidget::propertyTabs() const { return m_propertyTabs; }
QTabWidget *QuickSettingsWidget::resultTabs() const { return m_resultTabs; }

// Null until init has stored a connector, and again once the connector or its command object is
// gone. Hold the result in a QPointer and test it again after anything that runs an event loop,
// such as a dialog or a waiting send.
QPointer<VXDeviceCommand> QuickSettingsWidget::command() const
{
    return m_connector ? m_connector->command() : QPointer<VXDeviceCommand>();
}

bool QuickSettingsWidget::hasCmd(const char *cmd) const
{
    QPointer<VXDeviceCommand> c = command();
    return c && c->values().isCmdSupported(QLatin1String(cmd));
}

// Runs from the constructor, before init, so m_connector is still empty and command() returns null
// here. The click and tab handlers below therefore look the command up when they run instead of
// keeping the one found now.
void QuickSettingsWidget::initUi()
{
    setStyleSheet(QStringLiteral(
        "QTabWidget:pane {border:none; background: #f0f0f0;}"
        "QTabBar::tab {background:none; color:#000000; border:none; border-top-left-radius:4px; "
        "border-top-right-radius:4px; padding:1px 2px 1px 2px; font-size:14px; min-width:100px; min-height:40px;}"
        "QTabBar::tab:hover {background: #f2f2f2;}"
        "QTabBar::tab:selected {background: #f0f0f0; font-weight:bold;}"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);

    // Left column: card, library chooser, tools.
    m_left = new QWidget(this);
    m_left->setObjectName(QStringLiteral("widgetLeft"));
    m_left->setFixedWidth(280);
    auto *lv = new QVBoxLayout(m_left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(1);
    m_card = new DeviceCardWidget(m_left);
    m_card->setObjectName(QStringLiteral("widgetDeviceCard"));
    m_card->setFixedHeight(80);
    lv->addWidget(m_card);
    m_libArea = new QWidget(m_left);
    m_libArea->setObjectName(QStringLiteral("widgetConfigLib"));
    m_libArea->setFixedHeight(120);
    m_libArea->setStyleSheet(kPanelStyle);
    auto *libLayout = new QVBoxLayout(m_libArea);
    libLayout->setContentsMargins(16, 8, 16, 8);
    m_libLabel = new QLabel(tr_("#IDS_SelectConfig"), m_libArea);
    m_libLabel->setObjectName(QStringLiteral("label"));
    libLayout->addWidget(m_libLabel);
    m_chooser = new ComboBoxEx(m_libArea);
    m_chooser->setObjectName(QStringLiteral("cbxConfigLib"));
    m_chooser->setMinimumHeight(30);
    m_chooser->setStyleSheet(QStringLiteral("font-size:14px; color:#000000;"));
    libLayout->addWidget(m_chooser);
    auto *libButtons = new QHBoxLayout;
    m_btnEnable = new QToolButton(m_libArea);
    m_btnEnable->setObjectName(QStringLiteral("btnConfigLibEnable"));
    m_btnEnable->setText(tr_("#IDS_Enable"));
    m_btnRename = new QToolButton(m_libArea);
    m_btnRename->setObjectName(QStringLiteral("btnConfigLibName"));
    m_btnRename->setText(tr_("#IDS_Rename"));
    const QString lightButton = QStringLiteral(
        "QToolButton{border:1px solid #dbdbdb; border-radius:6px; background:#f9f9f9; font-size:14px; color:#000000;}"
        "QToolButton:hover{background:#0c3484; color:#ffffff;}");
    for (QToolButton *b : {m_btnEnable, m_btnRename}) {
        b->setFixedHeight(30);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(lightButton);
        libButtons->addWidget(b);
    }
    libLayout->addLayout(libButtons);
    lv->addWidget(m_libArea);
    auto *toolbar = new QWidget(m_left);
    toolbar->setObjectName(QStringLiteral("widgetToolbar"));
    auto *tv = new QVBoxLayout(toolbar);
    tv->setContentsMargins(0, 0, 0, 0);
    m_nav = new ListingOptions(toolbar);
    m_nav->setObjectName(QStringLiteral("navToolbar"));
    m_nav->setStyleSheet(QStringLiteral("ListingOptions{background-color: rgb(255, 0, 0);}"));
    m_nav->setLayoutMode(1);
    m_nav->setContentsMargins(20, 12, 20, 12);
    m_nav->setSpacing(24);
    tv->addWidget(m_nav);
    lv->addWidget(toolbar, 1);
    h->addWidget(m_left);

    // Right: tools bar, then image and results beside the property tabs.
    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("widgetRight"));
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(1);
    m_tools = new BCodeToolsWidget(right);
    m_tools->setObjectName(QStringLiteral("widgetBarcodeTools"));
    m_tools->setFixedHeight(64);
    rv->addWidget(m_tools);
    m_progress = new QProgressBar(right);
    m_progress->setObjectName(QStringLiteral("progressBar_SelfLearning"));
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setStyleSheet(QStringLiteral(
        "QProgressBar { border:none;background-color: #ebebeb;}QProgressBar::chunk { background-color: #76c7c0;}"));
    m_progress->setFixedHeight(8);
    m_progress->hide();
    rv->addWidget(m_progress);
    auto *body = new QHBoxLayout;
    body->setSpacing(1);
    m_viewArea = new QWidget(right);
    m_viewArea->setObjectName(QStringLiteral("widgetView"));
    auto *vv = new QVBoxLayout(m_viewArea);
    vv->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, m_viewArea);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(3);
    m_splitter->setChildrenCollapsible(false);
    m_view = new BCodeImageView(m_splitter);
    m_view->setObjectName(QStringLiteral("widgetImageView"));
    m_docked = new QWidget(m_splitter);
    m_docked->setObjectName(QStringLiteral("widgetDocked"));
    m_docked->setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    m_docked->setMaximumHeight(320);
    auto *dv = new QVBoxLayout(m_docked);
    dv->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(m_docked);
    m_content->setObjectName(QStringLiteral("widgetContent"));
    auto *cv = new QVBoxLayout(m_content);
    cv->setContentsMargins(0, 0, 0, 0);
    m_resultTabs = new TabWidgetEx(m_content);
    m_resultTabs->setObjectName(QStringLiteral("tabWidget"));
    m_resultTabs->setTabsClosable(false);
    m_resultTabs->setMovable(false);
    cv->addWidget(m_resultTabs);
    dv->addWidget(m_content);
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_docked);
    m_splitter->setStretchFactor(0, 10);
    vv->addWidget(m_splitter);
    body->addWidget(m_viewArea, 3);
    m_toolbox = new QWidget(right);
    m_toolbox->setObjectName(QStringLiteral("widgetToolbox"));
    m_toolbox->setFixedWidth(16);
    auto *xb = new QVBoxLayout(m_toolbox);
    xb->setContentsMargins(0, 0, 0, 0);
    m_btnExpand = new QPushButton(m_toolbox);
    m_btnExpand->setObjectName(QStringLiteral("btnExpand"));
    m_btnExpand->setCheckable(true);
    m_btnExpand->setFixedSize(16, 64);
    xb->addWidget(m_btnExpand, 0, Qt::AlignVCenter);
    body->addWidget(m_toolbox);
    m_property = new QWidget(right);
    m_property->setObjectName(QStringLiteral("widgetProperty"));
    m_property->setMaximumWidth(520);
    auto *pv = new QVBoxLayout(m_property);
    pv->setContentsMargins(0, 0, 0, 0);
    m_propertyTabs = new TabWidgetEx(m_property);
    m_propertyTabs->setObjectName(QStringLiteral("tabWidgetProperty"));
    pv->addWidget(m_propertyTabs);
    body->addWidget(m_property, 2);
    rv->addLayout(body, 1);
    h->addWidget(right, 1);

    m_view->showImageWall(true, true);
    connect(m_view, &BCodeImageView::OnSignalBarcodeImageViewPlay, this, &QuickSettingsWidget::OnSlotBarcodeImageViewPlay);
    connect(this, &QuickSettingsWidget::OnSignalBarcodeImageViewMonitor, m_view,
            &BCodeImageView::OnSlotBarcodeImageViewMonitor);
    // init fills the chooser under a QSignalBlocker, so loading the list neither sets this flag
    // nor rebuilds the pages. Once it is set, leaving stream mode without a remembered library no
    // longer falls back to entry 0.
    connect(m_chooser, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        m_libChangedByUser = true;
        onConfigLibChanged();
    });

    m_toolArea = new QStackedWidget(m_content);
    m_toolArea->setObjectName(QStringLiteral("stackedToolArea"));
    // m_toolArea is a child of m_content but sits in no layout; eventFilter places it whenever
    // m_content is resized.
    m_content->installEventFilter(this);

    // Capabilities come from the frame's connector, read once.
    auto *frame = qobject_cast<BCodeEditFrame *>(parent());
    QPointer<VXDeviceConnector> connector = frame ? frame->connector() : QPointer<VXDeviceConnector>();
    QPointer<VXDeviceCommand> cmd = connector ? connector->command() : QPointer<VXDeviceCommand>();
    m_gradingSupported = cmd
        && (cmd->values().isCmdSupported(QStringLiteral("INCCQP"))
            || cmd->values().isCmdSupported(QStringLiteral("INCCQS")));
    auto clearImage = [this] {
        m_view->clearImage();
        m_view->loadDeviceImageSettings();
    };
    // Strips must be added in the same order as the tabs, because the currentChanged handler below
    // uses the tab index as the strip index. With all three widgets present and each supplying a
    // strip, output is 0, performance 1 and test 2.
    auto addStrip = [this](QWidget *strip) {
        if (strip)
            m_toolArea->addWidget(strip);
    };
    // An empty Device Type selects ResultOutputNetWidget. decodeResultSlot later recognises that
    // class and fills separate fields in place of one text block.
    if (frame && connector && connector->deviceInfo(QStringLiteral("Device Type")).isEmpty()) {
        auto *net = new ResultOutputNetWidget(m_resultTabs);
        net->dataOnly = connector->deviceInfo(QStringLiteral("TranCode")) == QLatin1String("1");
        net->engravingQuality = m_gradingSupported;
        m_output = net;
    } else {
        m_output = new ResultOutputWidget(m_resultTabs);
    }
    m_output->init();
    connect(m_output, &ResultOutputBaseWidget::btnClearCliked, this, clearImage);
    m_resultTabs->addTab(m_output, tr_("#IDS_ResultOutput"));
    m_resultTabs->setCurrentWidget(m_output);
    addStrip(m_output->initToolBar());
    if (connector && cmd) {
        connector->setConfigLibNames(
            cmd->journal().configLibNames(), cmd->capabilities().isSupportMPCQL0());
        if (cmd->capabilities().hasDBGCNT()) {
            m_perf = new PerfAnalysisWidget;
            m_resultTabs->addTab(container(m_resultTabs, "widgetPerf", m_perf), tr_("#IDS_PerfAnalysis"));
            // m_test is looked at when the button is pressed, not when the lambda is made, so the
            // test widget created further down is included. It stays null on a device without the
            // test commands.
            connect(m_perf, &PerfAnalysisWidget::onSignalReset, this, [this] {
                clearDeviceStatistics();
                m_perf->resetStatistics();
                if (m_test)
                    m_test->resetCounters();
            });
            connect(m_perf, &PerfAnalysisWidget::onSignalClear, this, [this, clearImage] {
                clearImage();
                m_output->clear();
                if (m_test)
                    m_test->clear();
            });
            addStrip(m_perf->toolButtonsWidget());
        }
        // At most one test widget is made. SCNITG or TESSRN selects the extended one even if
        // TESLIB is there too, and TESLIB without them selects the plain one. With none of the
        // three, m_test stays null, which is why its users test it.
        if (cmd->values().isCmdSupported(QStringLiteral("SCNITG"))
            || cmd->values().isCmdSupported(QStringLiteral("TESSRN"))) {
            auto *ex = new ResultOutputTestExWidget(m_resultTabs);
            ex->setDataSource(cmd, connector->deviceInfo(QStringLiteral("Device Type")).isEmpty());
            m_test = ex;
        } else if (cmd->values().isCmdSupported(QStringLiteral("TESLIB"))) {
            m_test = new ResultOutputTestWidget(m_resultTabs);
        }
        if (m_test) {
            m_test->engravingQuality = m_gradingSupported;
            m_test->init();
            m_test->setStyleSheet(kPanelStyle);
            m_resultTabs->addTab(m_test, tr_("#IDS_TestResult"));
            connect(m_test, &ResultOutputBaseWidget::btnClearCliked, this, clearImage);
            addStrip(m_test->initToolBar());
        }
        if (cmd->capabilities().isSupportMPCADD())
            connect(cmd.data(), &VXDeviceCommand::MPCADDImportChangeUI, this, &QuickSettingsWidget::onConfigLibChanged);
    }
    // The index is -1 when no tab is left. In that case, or when no strip has this index, the
    // strip last shown stays in place.
    connect(m_resultTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_toolArea->count())
            m_toolArea->setCurrentIndex(index);
    });

    m_current = new ConfigLibPropertyWidget;
    m_currentBox = container(m_propertyTabs, "widgetCurrentSettings", m_current);
    // Not a tab yet: updatePropertyTabs inserts the box once the page has items. Until then it is
    // an ordinary child of the tab widget and, if left visible, would be drawn over the tabs.
    m_currentBox->hide();
    // The tab stays while the set has items; when none of them shows, say so rather than
    // leave a blank pane (the page drops its last tab, or gains its first, on rebuilds).
    m_currentEmpty = new QLabel(tr_("#IDS_NoCurrentSettings"), m_currentBox);
    m_currentEmpty->setObjectName(QStringLiteral("labNoCurrentSettings"));
    m_currentEmpty->setTextFormat(Qt::PlainText);
    m_currentEmpty->setAlignment(Qt::AlignCenter);
    m_currentEmpty->setWordWrap(true);
    m_currentEmpty->setStyleSheet(QStringLiteral("QLabel{color:#595959; font-size:14px;}"));
    m_currentEmpty->hide();
    m_currentBox->layout()->addWidget(m_currentEmpty);
    connect(m_current->tabWidget(), &QTabWidget::currentChanged, this, &QuickSettingsWidget::updateCurrentPlaceholder);
    m_global = new CommandPropertyWidget;
    m_globalBox = container(m_propertyTabs, "widgetGlobalSettings", m_global);
    if (m_gradingSupported) {
        m_bq = new VXBQWidget;
        m_bqBox = container(m_propertyTabs, "widgetEngravingQuality", m_bq);
        m_bqBox->hide();
        connect(m_bq, &VXBQWidget::onSignalShowBQ29158, this, [this](bool on) {
            if (m_connector)
                m_connector->setPrefer29158(on);
        });
    }
    // Coming back to the first tab decides the library area afresh. setConfigLibAreaVisible adds
    // its own test, so the area shows only with MPCADD support, outside flow mode and with at
    // least two libraries.
    connect(m_propertyTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != 0 || !m_connector)
            return;
        QPointer<VXDeviceCommand> c = command();
        setConfigLibAreaVisible(
            c && c->capabilities().isSupportMPCADD() && !c->edits().isFlowMode());
    });
    connect(m_btnEnable, &QToolButton::clicked, this, [this] {
        QPointer<VXDeviceCommand> c = command();
        if (!c)
            return;
        auto *dlg = new ConfigLibEnableDlg(c, nullptr);
        dlg->owner = this;
        dlg->show();
        dlg->activateWindow();
    });
    connect(m_btnRename, &QToolButton::clicked, this, &QuickSettingsWidget::renameConfigLib);
    connect(m_tools, &BCodeToolsWidget::OnSignalConfigLibStreamMode, this,
            &QuickSettingsWidget::OnSignalConfigLibStreamMode);
    connect(m_tools, &BCodeToolsWidget::OnSignalBtnDeviceLogClick, this,
            &QuickSettingsWidget::OnSignalBtnDeviceLogClick);
    connect(this, &QuickSettingsWidget::OnSignalAutoGetAndSaveImage, this,
            &QuickSettingsWidget::OnSlotAutoGetAndSaveImage, Qt::QueuedConnection);
    m_monitorTimer = new QTimer(this);
    connect(m_monitorTimer, &QTimer::timeout, this, &QuickSettingsWidget::OnTimeoutCheckMonitorState);

    // On a small screen the image and the settings take turns in the same space, starting with the
    // settings. 16777215 is Qt's QWIDGETSIZE_MAX and lifts the 520 pixel limit set above, so the
    // settings can use the full width.
    if (!VXNotifier::isScreenLargerThan(1024, 768)) {
        m_viewArea->hide();
        m_property->setMaximumWidth(16777215);
        m_btnExpand->setCursor(Qt::PointingHandCursor);
        m_btnExpand->setStyleSheet(QStringLiteral(
            "QAbstractButton{border:0px solid #8397bf; background-color:#f0f0f0; border-radius:3px; "
            "background-image:url(:/res/images/expand_left.svg); background-repeat:no-repeat; background-position:center;}"
            "QAbstractButton:hover{border:0px solid #8397bf;}"
            "QAbstractButton:checked{background-image:url(:/res/images/expand_right.svg);}"));
        // The button swaps the image for the settings on a small screen: its tip names
        // what a click brings up.
        auto tipExpand = [this] {
            m_btnExpand->setToolTip(m_btnExpand->isChecked() ? tr_("#IDS_QuickShowImage")
                                                             : tr_("#IDS_QuickShowSettings"));
        };
        // setChecked() emits toggled but not clicked. The areas are therefore swapped only on a
        // click, while the tip also follows toggled, so the setChecked(true) below sets the first
        // tip without touching either area.
        connect(m_btnExpand, &QPushButton::clicked, this, [this, tipExpand](bool checked) {
            m_viewArea->setVisible(!checked);
            m_property->setVisible(checked);
            tipExpand();
        });
        connect(m_btnExpand, &QPushButton::toggled, this, tipExpand);
        // The page starts on the property area, so the button starts in its checked state.
        m_btnExpand->setChecked(true);
    } else {
        m_toolbox->hide();
    }

    connect(USBDeviceManager::instance(), &USBDeviceManager::signal_DeviceArrival, this,
            &QuickSettingsWidget::OnSlotDbtDeviceArrival);
    connect(this, &QuickSettingsWidget::OnSignalAddNG, m_readTests, &QuickReadTests::addEmptyResult);
    connect(this, &QuickSettingsWidget::OnSignalTestTriggerTimeOut, m_readTests, &QuickReadTests::flushPendingReads);
    connect(m_view, &BCodeImageView::decodeResult, this, &QuickSettingsWidget::decodeResultSlot);
    connect(this, &QuickSettingsWidget::OnSignalSelfLearningProgress, m_learning,
            &QuickSelfLearning::showProgress);
}

bool QuickSettingsWidget::init(QPointer<VXDeviceConnector> connector, const QVariant &)
{
    if (!connector)
        return false;
    // Repeating the call with the connector already held returns true and rebuilds nothing.
    if (connector == m_connector)
        return true;
    // Links to the previous connector and its command are cut before the new one is stored;
    // otherwise results of the old device would still arrive on this page.
    for (const QMetaObject::Connection &c : qAsConst(m_connectorLinks))
        disconnect(c);
    m_connectorLinks.clear();
    m_connector = connector;
    QPointer<VXDeviceCommand> cmd = connector->command();
    if (!cmd)
        return false;
    // init and close undo these connections through the list. A further link to the connector or
    // its command belongs in it too, or it would survive a change of connector.
    m_connectorLinks << connect(connector.data(), &VXDeviceConnector::batBarcodeReceived, this,
                                &QuickSettingsWidget::batBarcodeReceived)
                     << connect(connector.data(), &VXDeviceConnector::batTestResultReceived, m_readTests,
                                &QuickReadTests::addResults)
                     << connect(cmd.data(), &VXDeviceCommand::signal_ResultGetStatistics, this,
                                &QuickSettingsWidget::onSlotResultGetStatistics)
                     << connect(cmd.data(), &VXDeviceCommand::signal_ImportResultSpecialCmds, this,
                                &QuickSettingsWidget::onSlotImportResultSpecialCmds);
    m_card->setConnector(connector);
    // Without IMGGET, or offline, the image view has nothing to fetch, so it is hidden and the
    // result pane may grow past the 320 pixels set in initUi.
    if (!cmd->values().isCmdSupported(QStringLiteral("IMGGET")) || connector->isOffLine()) {
        m_view->hide();
        m_docked->setMaximumHeight(16777215);
    } else {
        m_view->setDeviceCommand(cmd);
        m_view->loadDeviceImageSettings();
    }
    m_tools->init(cmd);
    {
        // Clearing and filling would otherwise fire currentIndexChanged and run onConfigLibChanged
        // on a half-filled list. The blocker ends with this scope, and the chosen library's page
        // is built later, by enter.
        const QSignalBlocker block(m_chooser);
        m_chooser->clear();
        // The item data holds the library id and the text only its name; findData and
        // currentConfigLibId depend on that. The current settings come first where supported, and
        // the libraries follow in ascending id because QMap iterates by key.
        if (cmd->capabilities().isSupportMPCQL0())
            m_chooser->addItem(tr_("#IDS_CurrentConfigLib"), m_currentSettingsId);
        const QMap<int, QString> names = cmd->journal().configLibNames();
        for (auto it = names.constBegin(); it != names.constEnd(); ++it)
            m_chooser->addItem(it.value(), it.key());
        // In flow mode the last entry is the one worked on and there is no choice to offer, so it
        // is selected and the area hidden.
        if (cmd->edits().isFlowMode()) {
            m_chooser->setCurrentIndex(m_chooser->count() - 1);
            m_libArea->hide();
        }
        if (!cmd->capabilities().isSupportMPCADD())
            m_libArea->hide();
    }
    // The order matters: the buttons read m_connector, stored above, and updatePropertyTabs needs
    // the global page filled before it can decide whether that page gets a tab.
    buildToolBar();
    m_global->initPages(cmd, QStringLiteral("Page Global Settings"));
    m_learning->load(cmd);
    updatePropertyTabs();
    return true;
}

ToolButtonIconAndArrow *QuickSettingsWidget::addTool(const char *name, const char *textKey, bool arrow)
{
    auto *b = new ToolButtonIconAndArrow;
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    b->setStyleSheet(QStringLiteral(
        "ToolButtonIconAndArrow{border:1px solid #d9d9d9; border-radius:4px; padding:5px; padding-left:24px; "
        "padding-right:24px; font-size:14px; background:#f9f9f9; color:#595959;}"
        "QToolButton::menu-button {border: 0px solid gray;width: 16px; }"
        "ToolButtonIconAndArrow:hover{background:#0C3484; color:#ffffff;}"
        "ToolButtonIconAndArrow:checked{background:#0C3484; color:#ffffff;}"));
    b->setFixedSize(248, 80);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setText(tr_(textKey));
    // The first arg() fills %1 with the name and leaves %2, so each later arg(n) yields one
    // picture: for Id_Tool_Play, base.arg(0) gives :/res/control/Id_Tool_Play0.png and base.arg(2)
    // gives :/res/control/Id_Tool_Play2.png. Renaming a tool therefore means renaming its
    // pictures, besides the names compared in OnBtnToolClicked, onArrow and setToolsEnabled.
    const QString base = QStringLiteral(":/res/control/%1%2.png").arg(QLatin1String(name));
    b->setIconImages(base.arg(0), base.arg(1), base.arg(1), base.arg(2));
    connect(b, &ToolButtonIconAndArrow::clickedButton, this, &QuickSettingsWidget::OnBtnToolClicked);
    if (arrow) {
        b->setArrowImages(QStringLiteral(":/res/control/arrow0.png"), QStringLiteral(":/res/control/arrow1.png"));
        const QString tool = QLatin1String(name);
        connect(b, &ToolButtonIconAndArrow::triggeredArrow, this, [this, tool] { onArrow(tool); });
    }
    m_nav->addWidget(b);
    m_buttons.append(b);
    return b;
}

void QuickSettingsWidget::buildToolBar()
{
    for (ToolButtonIconAndArrow *b : qAsConst(m_buttons)) {
        b->setParent(nullptr);
        delete b;
    }
    // The list must be emptied together with the deletion above, or setToolsEnabled would later
    // walk over deleted buttons. This also holds when the function returns early for want of a
    // command.
    m_buttons.clear();
    m_nav->clearButtons();
    QPointer<VXDeviceCommand> cmd = command();
    if (!cmd)
        return;
    const bool offline = m_connector->isOffLine();
    const bool images = cmd->capabilities().isSupportGetImage();
    // A reader with an original value for SCNMTR gets Monitor and any other gets Play, so there is
    // exactly one such button. It is shown but disabled when the device cannot deliver images.
    if (cmd->values().getOriginalValue(QStringLiteral("SCNMTR")).isEmpty()) {
        auto *b = addTool("Id_Tool_Play", "#IDS_StartPaly", false);
        b->setCheckable(true);
        b->setEnabled(images);
    } else {
        auto *b = addTool("Id_Tool_Monitor", "#IDS_StartMonitor", false);
        b->setCheckable(true);
        b->setEnabled(images);
    }
    if (!offline && hasCmd("FOCAUT"))
        addTool("Id_Tool_AutoFocus", "#IDS_AutoFocus", hasCmd("FOCPOT"));
    if (!offline && !cmd->values().getOriginalValue(QStringLiteral("ATLSTP")).isEmpty())
        addTool("Id_Tool_SelfLearning", "#IDS_StartLearning", true);
    const bool testable = !offline && !cmd->capabilities().isComType0();
    bool plainTest = false;
    // TESSRN wins over TESLIB, and the plain test excludes the trigger test. A reader with TESSRN
    // and SCNITG gets TestEx and Trigger, one with TESLIB and SCNITG gets Test alone, and one with
    // only SCNITG gets Trigger alone.
    if (testable && hasCmd("TESSRN")) {
        addTool("Id_Tool_TestEx", "#IDS_StartDebug", true);
    } else if (testable && hasCmd("TESLIB")) {
        addTool("Id_Tool_Test", "#IDS_StartTest", true);
        plainTest = true;
    }
    if (testable && !plainTest && hasCmd("SCNITG"))
        addTool("Id_Tool_Trigger", "#IDS_StartTrigger", true);
}

ToolButtonIconAndArrow *QuickSettingsWidget::toolButton(const QString &name) const
{
    return m_nav->findChild<ToolButtonIconAndArrow *>(name);
}

int QuickSettingsWidget::currentConfigLibId() const
{
    // An empty chooser has no current item, and toInt() on its invalid data would give 0, which
    // could be taken for a library id. The fallback returns the id of the current settings
    // instead.
    const QVariant data = m_chooser->currentData();
    return data.isValid() ? data.toInt() : m_currentSettingsId;
}

bool QuickSettingsWidget::enter(const QVariant &)
{
    onConfigLibChanged();
    return true;
}

// Brings the title, the buttons and both property pages in line with the chooser. It runs on a
// chooser change, on enter and on MPCADDImportChangeUI. Enable and Rename show only for a library
// other than the current settings, and only when there are at least two.
void QuickSettingsWidget::onConfigLibChanged()
{
    const int index = m_propertyTabs->indexOf(m_currentBox);
    const int id = currentConfigLibId();
    QPointer<VXDeviceCommand> cmd = command();
    QString title;
    if (id != m_currentSettingsId) {
        title = tr_(
            cmd && cmd->edits().isFlowMode() ? "#IDS_FlowModeSettings" : "#IDS_ConfigLibSettings");
        const bool buttons = cmd && cmd->journal().configLibCount() >= 2;
        m_btnEnable->setVisible(buttons);
        m_btnRename->setVisible(buttons);
    } else {
        title = tr_("#IDS_CurrentSettings");
        m_btnEnable->hide();
        m_btnRename->hide();
    }
    // The tab is absent while its page has no items. updatePropertyTabs then chooses the title
    // itself on insertion, so the two title choices must stay alike.
    if (index >= 0)
        m_propertyTabs->setTabText(index, title);
    if (m_connector && cmd) {
        // The pages are rebuilt before updatePropertyTabs, which asks both of them whether they
        // still have items.
        m_current->initPages(cmd, id);
        m_global->setConfigLib(id);
        updatePropertyTabs();
    }
}

void QuickSettingsWidget::setConfigLibAreaVisible(bool show)
{
    QPointer<VXDeviceCommand> cmd = command();
    // The count can only turn a request to show into a hide, since with fewer than two libraries
    // there is nothing to choose. Without a command object, show is used as given.
    if (cmd && cmd->journal().configLibCount() < 2)
        show = false;
    m_libArea->setVisible(show);
}

void QuickSettingsWidget::updateCurrentPlaceholder()
{
    const bool empty = m_current->tabWidget()->count() == 0;
    m_current->setVisible(!empty);
    m_currentEmpty->setVisible(empty);
}

// Adds and removes tabs to match what the pages now contain; a tab that is already right is left
// alone, so repeated calls do no harm. removeTab does not delete the box, which is why the same
// widget can be inserted again later.
void QuickSettingsWidget::updatePropertyTabs()
{
    updateCurrentPlaceholder();
    const int currentAt = m_propertyTabs->indexOf(m_currentBox);
    if (!m_current->hasNonSymbologyItems()) {
        if (currentAt >= 0)
            m_propertyTabs->removeTab(currentAt);
    } else if (currentAt < 0) {
        QPointer<VXDeviceCommand> cmd = command();
        const char *title = currentConfigLibId() == m_currentSettingsId ? "#IDS_CurrentSettings"
            : (cmd && cmd->edits().isFlowMode())                        ? "#IDS_FlowModeSettings"
                                                                        : "#IDS_ConfigLibSettings";
        // Index 0 keeps this tab ahead of the global settings and grading tabs, and the tab
        // handler in initUi acts on that index.
        m_propertyTabs->insertTab(0, m_currentBox, tr_(title));
        m_propertyTabs->setCurrentIndex(0);
    }
    const int globalAt = m_propertyTabs->indexOf(m_globalBox);
    if (!m_global->hasNonSymbologyItems()) {
        // A box that is not a tab is still a child of the tab widget and has to be hidden by hand.
        if (globalAt >= 0)
            m_propertyTabs->removeTab(globalAt);
        else
            m_globalBox->hide();
    } else if (globalAt < 0) {
        m_propertyTabs->addTab(m_globalBox, tr_("#IDS_GlobalSettings"));
    }
    if (m_bqBox && m_propertyTabs->indexOf(m_bqBox) < 0)
        m_propertyTabs->addTab(m_bqBox, tr_("#IDS_EngravingQuality"));
    // isHidden() reports an explicit hide() and is right even before the page is on screen, when
    // isVisible() would be false for everything. The toolbox is hidden on larger screens, where
    // one tab is enough to show the panel; on small ones the expand button must be checked too.
    m_property->setVisible(m_propertyTabs->count() > 0 && (m_toolbox->isHidden() || m_btnExpand->isChecked()));
}

void QuickSettingsWidget::OnSlotConfigLibStreamMode(bool bStream)
{
    m_streamCalls.append(bStream);
    setConfigLibAreaVisible(!bStream);
    if (bStream) {
        if (m_chooser->count() < 2)
            return;
        // The present choice is stored before the chooser moves to its last entry. With ids 1, 2
        // and 3 listed and 2 chosen, entering stream mode stores 2 and selects 3; leaving it finds
        // 2 again through findData.
        m_streamLibId = currentConfigLibId();
        m_chooser->setCurrentIndex(m_chooser->count() - 1);
    } else if (m_streamLibId != -1) {
        const int at = m_chooser->findData(m_streamLibId);
        // The remembered library may have left the list meanwhile; findData then gives -1 and the
        // selection stays where it is.
        if (at >= 0)
            m_chooser->setCurrentIndex(at);
    } else if (!m_libChangedByUser) {
        m_chooser->setCurrentIndex(0);
    }
}

void QuickSettingsWidget::renameConfigLib()
{
    const int id = currentConfigLibId();
    QPointer<VXDeviceCommand> cmd = command();
    if (id == m_currentSettingsId || !cmd)
        return;
    ConfigLibRenameDlg dlg(cmd, id, nullptr);
    // exec() runs an event loop, so the device can be lost while the dialog is open. cmd is
    // therefore tested again here, and the library is looked up only afterwards.
    if (dlg.exec() != QDialog::Accepted || !dlg.isNameChanged() || !cmd)
        return;
    ConfigLib *lib = cmd->journal().configLib(id);
    if (!lib)
        return;
    // The name is held by the library, the chooser and the connector, and all three are updated
    // here. setConfigLibName below updates only the last two.
    lib->setValue(QStringLiteral("_Name"), dlg.newName(), true);
    const int at = m_chooser->findData(id);
    if (at >= 0)
        m_chooser->setItemText(at, dlg.newName());
    if (m_connector)
        m_connector->setConfigLibName(id, dlg.newName());
}

void QuickSettingsWidget::setConfigLibName(int id, const QString &name)
{
    const int at = m_chooser->findData(id);
    if (at >= 0)
        m_chooser->setItemText(at, name);
    if (m_connector)
        m_connector->setConfigLibName(id, name);
}

void QuickSettingsWidget::refreshPages(const QVariant &value)
{
    if (!value.canConvert<VXPageItem>())
        return;
    const VXPageItem item = value.value<VXPageItem>();
    QWidget *box = nullptr;
    if (item.pageName == QLatin1String("Page Exposure Settings"))
        box = m_currentBox;
    else if (item.pageName == QLatin1String("Page Global Settings"))
        box = m_globalBox;
    const int at = box ? m_propertyTabs->indexOf(box) : -1;
    // Reached with -1 for an unknown page name and also for a known page whose tab is absent at
    // the moment; neither changes the selection.
    if (at < 0)
        return;
    m_propertyTabs->setCurrentIndex(at);
    BCodePropertyWidget *page = box == m_currentBox ? static_cast<BCodePropertyWidget *>(m_current)
                                                    : static_cast<BCodePropertyWidget *>(m_global);
    // Selected once the rebuilt page has shown and laid out its rows.
    QPointer<BCodePropertyWidget> guard(page);
    // The lambda keeps its own copy of item and a guarded pointer, since the page may be deleted
    // before the timer fires.
    QTimer::singleShot(0, this, [guard, item] {
        if (guard)
            selectPageItem(guard, item);
    });
}

void QuickSettingsWidget::selectPageItem(BCodePropertyWidget *page, const VXPageItem &item)
{
    // Delivers pending layout requests now, so that the positions used for scrolling below are up
    // to date.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (page->findControl(item.cmd)) {
        page->showItem(item.pageId, item.cmd);
        return;
    }
    // A symbology: the tile of its enable command (the page id), and for one of its details
    // the tile's detail popup.
    CodeItem *tile = page->findChild<CodeItem *>(item.pageId);
    if (!tile)
        return;
    // Climbs from the tile to the nearest scroll area and stops at the page, so a scroll area
    // outside the page is never moved.
    for (QWidget *p = tile->parentWidget(); p && p != page; p = p->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(p)) {
            area->ensureWidgetVisible(tile);
            break;
        }
    }
    tile->checkBox()->setFocus(Qt::OtherFocusReason);
    if (item.cmd != item.pageId)
        tile->openPopup()->propertyWidget()->showItem(item.pageId, item.cmd);
}

// keep names the one button that stays enabled whatever the other arguments say. With keep
// Id_Tool_Test and enabled false, Test stays usable while the other tools, the library area, the
// view and the frame's toolbar go off. The property panel has its own switch, so it can differ
// from the rest.
void QuickSettingsWidget::setToolsEnabled(const QString &keep, bool enabled, bool propertyEnabled)
{
    QPointer<VXDeviceCommand> cmd = command();
    const bool images = cmd && cmd->capabilities().isSupportGetImage();
    for (ToolButtonIconAndArrow *b : qAsConst(m_buttons)) {
        if (b->objectName() == keep) {
            b->setEnabled(true);
            continue;
        }
        // Turning the tools on again must not enable a Play or Monitor button that buildToolBar
        // had disabled for lack of image support.
        const bool live = b->objectName() == QLatin1String("Id_Tool_Play")
                          || b->objectName() == QLatin1String("Id_Tool_Monitor");
        b->setEnabled(enabled && (!live || images));
    }
    m_libArea->setEnabled(enabled);
    m_tools->setEnabled(enabled);
    m_view->setViewEnabled(enabled);
    m_property->setEnabled(propertyEnabled);
    if (BCodeEditFrame *frame = VXOpenFrames::frame<BCodeEditFrame>())
        frame->setToolBarEnabled(enabled);
}

void QuickSettingsWidget::batBarcodeReceived(QList<STRUCT_BARCODE_INFO> list, bool bHasBQ)
{
    if (!m_connector)
        return;
    // The output pane takes results in mode 0 only; grading and statistics below are handled in
    // the other modes as well.
    if (m_connector->resultMode() == 0 && m_output) {
        m_output->addResults(list);
        // A good read asks for its image: fetched (and saved, with auto save on) once the
        // result handling has returned.
        if (!list.isEmpty() && m_output->lastResultOk)
            emit OnSignalAutoGetAndSaveImage();
    }
    // Of a batch with several reads, only the last one is passed on for grading.
    if (bHasBQ && !list.isEmpty())
        onSlotShowBQ(list.last().struBQ, VXUIHelper::bytesToDecodedText(list.last().baData, true),
                     list.last().strBarcodeTypeDes);
    QPointer<VXDeviceCommand> cmd = command();
    if (m_perf && cmd)
        cmd->capabilities().requestStatistics(false);
}

void QuickSettingsWidget::OnSlotAutoGetAndSaveImage()
{
    // A request that is delivered while fetchDecodeImage is still running is dropped, not nested
    // or kept for later; the next good read asks again.
    if (!m_autoSaveIdle)
        return;
    m_autoSaveIdle = false;
    m_view->fetchDecodeImage();
    m_autoSaveIdle = true;
}

void QuickSettingsWidget::onSlotShowBQ(STRUCT_BQ bq, QString text, QString type)
{
    // One cALL value other than -1 is enough to update the grading pane. With all three at -1 the
    // earlier result stays on display.
    if (m_bq && (bq.stru29158.cALL != -1 || bq.stru15416.cALL != -1 || bq.stru15415.cALL != -1))
        m_bq->setResults(bq, text, type);
}

void QuickSettingsWidget::onSlotResultGetStatistics(QByteArray reply)
{
    int n = 0, m = 0, t = 0;
    const QPointer<VXDeviceCommand> model = command();
    if (m_perf && readStatistics(reply, model ? model->composedCommands() : nullptr, &n, &m, &t))
        m_perf->updateStatistics(n, m, t);
}

// Takes N, M and T from the DBGCNT value of a reply and returns true only if all three are
// numbers. An empty reply or value leaves the outputs untouched, but a field that fails to parse
// is written as 0, so use the outputs only after true.
bool QuickSettingsWidget::readStatistics(const QByteArray &reply, const VXComposedCommands *composed, int *total,
                                         int *read, int *time)
{
    if (reply.isEmpty())
        return false;
    const VXDataStreamParser parser(reply, DataTypeAnswer, composed);
    const QMap<QString, QByteArray> map = parser.getTagMap(true);
    const QString value = QString::fromLatin1(map.value(QStringLiteral("DBGCNT")));
    if (value.isEmpty())
        return false;
    const VXSplit split(value, false);
    bool okN = false, okM = false, okT = false;
    *total = split.value(QStringLiteral("N")).toInt(&okN);
    *read = split.value(QStringLiteral("M")).toInt(&okM);
    *time = split.value(QStringLiteral("T")).toInt(&okT);
    return okN && okM && okT;
}

void QuickSettingsWidget::clearDeviceStatistics()
{
    QPointer<VXDeviceCommand> cmd = command();
    if (m_perf && cmd)
        cmd->capabilities().requestStatistics(true);
}

void QuickSettingsWidget::onSlotImportResultSpecialCmds(QStringList cmds)
{
    QPointer<VXDeviceCommand> cmd = command();
    // Of the commands an import reports, only ATLPAS is acted on here: the learning run then takes
    // over its imported parameters.
    if (cmds.contains(QStringLiteral("ATLPAS")) && cmd)
        m_learning->takeImportedParams(cmd);
}

void QuickSettingsWidget::decodeResultSlot(QString imageFile, bool decodeRes, QByteArray decodeData, int decodeTime)
{
    if (!m_output)
        return;
    STRUCT_BARCODE_INFO info;
    if (!decodeRes) {
        info.baData = toDeviceBytes(imageFile) + "\r\nDecode Fail!!!";
    } else if (qobject_cast<ResultOutputNetWidget *>(m_output)) {
        // The file name goes into the field otherwise used for the barcode type. For a.bmp with
        // data 123 and time 15, the fields are type a.bmp, time 15 and length 3; the branch below
        // writes one text with the lines Image File:a.bmp, Decode Result:123 and Decode Time:15.
        info.baData = decodeData;
        info.strBarcodeTypeDes = imageFile;
        info.strTime = QString::number(decodeTime);
        info.strLength = QString::number(decodeData.size());
    } else {
        info.baData = "Image File:" + imageFile.toUtf8() + "\r\nDecode Result:" + decodeData
                      + "\r\nDecode Time:" + QByteArray::number(decodeTime);
    }
    m_output->addResults({info});
}

bool QuickSettingsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (qobject_cast<QMenu *>(watched) && event->type() == QEvent::Show) {
        static_cast<QMenu *>(watched)->move(QCursor::pos());
        return true;
    }
    if (watched == m_content && event->type() == QEvent::Resize) {
        const QRect g = m_content->geometry();
        // Puts the 200 by 40 strip area at the right end of m_content, with its top never above 0.
        // For a geometry at 0, 0 sized 600 by 300, right() is 599, so x is 399, and y would be -16
        // and becomes 0.
        m_toolArea->setGeometry(g.right() - 200, g.top() - 16 < 0 ? 0 : g.top() - 16, 200, 40);
        m_toolArea->raise();
    }
    return IPluginWidget::eventFilter(watched, event);
}

bool QuickSettingsWidget::isBusy()
{
    // The run flags are tested before the connector, so a run still counts as busy after the
    // connector is gone. Without a connector, image requests are not considered.
    if (m_playing || m_monitoring || !m_run->testIdle || !m_run->testExIdle || !m_run->learningIdle || !m_focus->isJobIdle())
        return true;
    if (!m_connector)
        return false;
    QPointer<VXDeviceCommand> cmd = command();
    return cmd && cmd->images().isImageRequestRunning();
}

bool QuickSettingsWidget::stopBusy()
{
    // The flags are set first so that jobs can end, then the monitor stop is queued, and the
    // device's thread is waited for last. Waiting first could mean waiting for a job that has not
    // been told to stop.
    m_run->learningIdle = true;
    m_run->testIdle = true;
    if (m_playing || m_monitoring)
        stopPlayMonitor(nullptr);
    if (QPointer<VXDeviceCommand> cmd = command())
        cmd->waitImageAndStopThread();
    return true;
}

bool QuickSettingsWidget::close(const QVariant &)
{
    ++m_closes;
    // The USB manager is one shared instance that does not belong to the page, so its link is cut
    // by hand; device arrivals then no longer reach a closed page.
    disconnect(USBDeviceManager::instance(), nullptr, this, nullptr);
    m_run->learningIdle = true;
    m_run->testIdle = true;
    if (m_playing || m_monitoring)
        stopPlayMonitor(nullptr);
    disconnect(this, nullptr, this, nullptr);
    // The runs take the page's own signals as well.
    disconnect(this, nullptr, m_learning, nullptr);
    disconnect(this, nullptr, m_readTests, nullptr);
    // Only the links are dropped. m_connector stays set, so command() and isBusy can still be used
    // after close.
    for (const QMetaObject::Connection &c : qAsConst(m_connectorLinks))
        disconnect(c);
    m_connectorLinks.clear();
    return true;
}
