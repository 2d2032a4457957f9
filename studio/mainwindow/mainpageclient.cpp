/*
 * Builds the main page, with toolbar, device list and info panel, and opens the selected device
 * for editing. One connector, m_connector, stands for the selected device, and the action buttons
 * work on it. An opening runs from connectToEdit through OnDeviceConnectChanged, which logs in, to
 * OnDeviceStateChanged, which registers the connector and shows the edit panel; m_pendingMode is
 * nonzero meanwhile. Dialogs with connections of their own run between detachFromConnector and
 * attachToConnector. USBDeviceManager is disabled during such work and enabled again afterwards,
 * except that a successful opening leaves it disabled when the edit panel takes over.
 */
#include "mainpageclient.h"

#include "batchfirmwareupgradewidget.h"
#include "changenetworksettingdlg.h"
#include "deviceinfowidget.h"
#include "devicelistwidget.h"
#include "devicepaneldialogs.h"
#include "firmwareupgradewidget.h"
#include "groupeditwidget.h"
#include "vxeditcommit.h"
#include "mainframe.h"
#include "mainwindowlogging.h"
#include "os/secretprotector.h"
#include "overlayscrollarea.h"
#include "popuphoverguard.h"
#include "sendcmddlg.h"
#include "setcodedialog.h"
#include "statisticssettingwidget.h"
#include "toolbuttonex.h"
#include "vxquickselectiontooldialog.h"
#include "usbdevicemanager.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxi18nutil.h"
#include "vxlogineddevicesmanage.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
const QString kLoginGroup = QStringLiteral("login");
// Given to both protect() and unprotect(), so the two calls have to keep using the same text.
const QString kPasswordContext = QStringLiteral("login/password");

// Read anew at each device click, so a changed setting needs no restart to affect the buttons.
bool isDebugBarcode()
{
    return VXSettings::instance()->value(QStringLiteral("barcode"), QStringLiteral("DEBUG"), QStringLiteral("0")).toString()
        == QLatin1String("1");
}
} // namespace

// Lays out empty containers first and lets initDeviceArea fill them. The object names
// "widgetToolbar", "widgetLeft" and "widgetDeviceTools" are looked up there with findChild and
// used without a null check, so renaming one here breaks the start of the page.
MainPageClient::MainPageClient(QWidget *parent)
    : IMainFramePanel(parent)
{
    setObjectName(QStringLiteral("MainPageClient"));
    resize(1673, 672);
    // The leading dot limits the rule to plain QWidget objects; buttons, labels and other
    // subclasses keep their own background.
    setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(217, 217, 217);}"));
    auto *v3 = new QVBoxLayout(this);
    v3->setContentsMargins(0, 0, 0, 0);
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("widget"));
    v3->addWidget(widget);
    auto *v4 = new QVBoxLayout(widget);
    v4->setContentsMargins(0, 0, 0, 0);
    v4->setSpacing(0);
    auto *toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("widgetToolbar"));
    toolbar->setFixedHeight(52);
    auto *h6 = new QHBoxLayout(toolbar);
    h6->setContentsMargins(0, 0, 0, 0);
    m_toolbarStack = new QStackedWidget;
    m_toolbarStack->setObjectName(QStringLiteral("stackToolbar"));
    h6->addWidget(m_toolbarStack);
    v4->addWidget(toolbar);

    auto *stacked = new QStackedWidget;
    stacked->setObjectName(QStringLiteral("stackedWidget"));
    v4->addWidget(stacked, 1);
    auto *pageDefault = new QWidget;
    pageDefault->setObjectName(QStringLiteral("pageDefault"));
    stacked->addWidget(pageDefault);
    auto *pd = new QVBoxLayout(pageDefault);
    pd->setContentsMargins(0, 0, 0, 0);
    auto *w3 = new QWidget;
    w3->setObjectName(QStringLiteral("widget_3"));
    pd->addWidget(w3);
    auto *h2 = new QHBoxLayout(w3);
    h2->setContentsMargins(0, 0, 0, 0);
    h2->setSpacing(0);
    auto *w2 = new QWidget;
    w2->setObjectName(QStringLiteral("widget_2"));
    w2->setFixedWidth(400);
    auto *w2lay = new QVBoxLayout(w2);
    w2lay->setContentsMargins(0, 0, 0, 0);
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("widgetLeft"));
    left->setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);border-radius:3px;}"));
    w2lay->addWidget(left);
    h2->addWidget(w2);
    auto *w4 = new QWidget;
    w4->setObjectName(QStringLiteral("widget_4"));
    auto *w4lay = new QVBoxLayout(w4);
    w4lay->setContentsMargins(24, 24, 24, 24);
    m_infoStack = new QStackedWidget;
    m_infoStack->setObjectName(QStringLiteral("stackedWidgetInfo"));
    w4lay->addWidget(m_infoStack);
    h2->addWidget(w4, 1);

    // The page shown in m_infoStack also serves as state: while pageNetGroupEdit is current, group
    // editing is under way, and OnDeviceListChanged and openBatchUpgrade hold back.
    m_pageTips = new QWidget;
    m_pageTips->setObjectName(QStringLiteral("pageTips"));
    auto *tipsLay = new QVBoxLayout(m_pageTips);
    tipsLay->setContentsMargins(0, 0, 0, 0);
    m_widgetTips = new QWidget;
    m_widgetTips->setObjectName(QStringLiteral("widgetTips"));
    tipsLay->addWidget(m_widgetTips);
    // Lies in no layout, because it has to sit below the background picture; eventFilter places it
    // on each resize.
    m_labSelectDevice = new QLabel(m_widgetTips);
    m_labSelectDevice->setObjectName(QStringLiteral("labSelectDevice"));
    // Dark enough to be read on the page's light grey.
    m_labSelectDevice->setStyleSheet(QStringLiteral("font-size:16px; color:#666666;"));
    m_labSelectDevice->setAlignment(Qt::AlignCenter);
    m_pageNetGroupEdit = new QWidget;
    m_pageNetGroupEdit->setObjectName(QStringLiteral("pageNetGroupEdit"));
    auto *v8 = new QVBoxLayout(m_pageNetGroupEdit);
    v8->setObjectName(QStringLiteral("verticalLayout_8"));
    m_pageDeviceInfo = new QWidget;
    m_pageDeviceInfo->setObjectName(QStringLiteral("pageDeviceInfo"));
    auto *infoLay = new QVBoxLayout(m_pageDeviceInfo);
    infoLay->setContentsMargins(0, 0, 0, 0);
    auto *w6 = new QWidget;
    w6->setObjectName(QStringLiteral("widget_6"));
    infoLay->addWidget(w6);
    auto *w6lay = new QVBoxLayout(w6);
    w6lay->setContentsMargins(0, 0, 0, 0);
    auto *tools = new QWidget;
    tools->setObjectName(QStringLiteral("widgetDeviceTools"));
    tools->setFixedHeight(64);
    w6lay->addWidget(tools);
    m_deviceInfo = new DeviceInfoWidget(w6);
    w6lay->addWidget(m_deviceInfo, 1);
    m_infoStack->addWidget(m_pageTips);
    m_infoStack->addWidget(m_pageNetGroupEdit);
    m_infoStack->addWidget(m_pageDeviceInfo);
    m_infoStack->setCurrentWidget(m_pageTips);

    // Ends an opening that gets no answer. setCurrentDevice clears m_pendingMode without stopping
    // the timer, so a timeout may find nothing left to abandon and must then do nothing.
    m_openTimer = new QTimer(this);
    m_openTimer->setSingleShot(true);
    connect(m_openTimer, &QTimer::timeout, this, [this] {
        if (m_pendingMode == 0)
            return;
        qCWarning(lcMainWindow)
            << "MainPageClient... the device did not answer the opening in time";
        abandonOpening();
    });
    // Last, since it searches for widgets that have to be in the page's tree by now.
    initDeviceArea();
}

MainPageClient::~MainPageClient() = default;

void MainPageClient::initDeviceArea()
{
    const QString tip = MainFrame::isScreenLargerThan(1024, -1) ? QStringLiteral(":/res/icon/select_device.png")
                                                                : QStringLiteral(":/res/icon/select_device_small.png");
    m_widgetTips->setStyleSheet(
        QStringLiteral(".QWidget{background-color:rgb(240,240,240); border-radius:3px; background-image:url(%1); "
                       "background-repeat:no-repeat; background-position:center;}")
            .arg(tip));
    // Installed before the page is shown, so the first resize already places the label.
    m_widgetTips->installEventFilter(this);
    m_labSelectDevice->setText(tr_("#IDS_SelectDeviceTips"));
    initToolbar();

    auto *left = findChild<QWidget *>(QStringLiteral("widgetLeft"));
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    // Made where it is shown, so it is styled once rather than again when it moves there.
    m_deviceList = new DeviceListWidget(left);
    connect(m_deviceList, &DeviceListWidget::deviceListChanged, this, &MainPageClient::OnDeviceListChanged);
    connect(m_deviceList, &DeviceListWidget::deviceLeft, this, &MainPageClient::onDeviceLeft);
    connect(m_deviceList, &DeviceListWidget::deviceClicked, this, &MainPageClient::OnDeviceClicked);
    connect(m_deviceList, &DeviceListWidget::deviceDClicked, this, &MainPageClient::OnDeviceDClicked);
    connect(m_deviceList, &DeviceListWidget::readyToEditNetGroup, this, &MainPageClient::readyToEditNetGroupSlot);
    connect(m_deviceList, &DeviceListWidget::finishEditNetGroup, this, &MainPageClient::finishEditNetGroupSlot);
    connect(m_deviceList, &DeviceListWidget::deviceBlink, this, &MainPageClient::deviceBlink);
    // The page asks the list for things through its own signals. signal_deviceRefresh is the one
    // sent after work that may have changed a device, such as an upgrade or new network settings.
    connect(this, &MainPageClient::signal_deviceRefresh, m_deviceList, &DeviceListWidget::OnBtnRefreshClicked);
    connect(this, &MainPageClient::signal_editNetGroup, m_deviceList, &DeviceListWidget::OnGroupEditBtnClicked);
    connect(this, &MainPageClient::signal_netGroupListRefresh, m_deviceList,
            &DeviceListWidget::editNetGroupListRefresh);
    connect(this, &MainPageClient::signal_rebackDeviceListWidget, m_deviceList,
            &DeviceListWidget::RebackDeviceListWidget);
    connect(USBDeviceManager::instance(), &USBDeviceManager::signal_DeviceChange, m_deviceList,
            &DeviceListWidget::OnDeviceChange);
    leftLay->addWidget(m_deviceList);

    initActionRow(findChild<QWidget *>(QStringLiteral("widgetDeviceTools")));

    m_groupEdit = new groupEditWidget(m_pageNetGroupEdit);
    m_pageNetGroupEdit->layout()->addWidget(m_groupEdit);
    // List and group editor work in both directions: the editor reports which readers are left for
    // the list to offer, and the list hands chosen readers to the editor.
    connect(m_groupEdit, &groupEditWidget::refreshUngroupDevList, this, &MainPageClient::signal_netGroupListRefresh);
    connect(m_deviceList, &DeviceListWidget::addDevToNetGroup, m_groupEdit, &groupEditWidget::addDevToNetGroupSlot);
    connect(VXDeviceKit::Instance(), &VXDeviceKit::deviceUpdated, this, &MainPageClient::OnDeviceUpdated);
}

bool MainPageClient::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widgetTips && event->type() == QEvent::Resize) {
        // With the centre at (300, 200) the label goes to (110, 340), 400 wide and 30 high, which
        // is 140 px below the middle of the picture.
        const QPoint c = m_widgetTips->rect().center();
        m_labSelectDevice->setGeometry(c.x() - 190, c.y() + 140, 400, 30);
    }
    // The resize is only watched, not consumed, so the widget still handles it itself.
    return IMainFramePanel::eventFilter(watched, event);
}

// Makes the button bar from a table. All buttons report to OnToolBarBtnClicked, which goes by
// object name. The main page, settings and tools buttons have no branch there: the first only
// marks the page, and the other two open menus.
void MainPageClient::initToolbar()
{
    findChild<QWidget *>(QStringLiteral("widgetToolbar"))
        ->setStyleSheet(QStringLiteral(".QWidget{border-radius:0px; border-bottom-width:1px; "
                                       "border-bottom-style:solid; border-color:#d9d9d9;}"));
    auto *page = new QWidget(m_toolbarStack);
    auto *lay = new QHBoxLayout(page);
    lay->setContentsMargins(24, 0, 24, 0);
    lay->setSpacing(16);
    struct Entry {
        const char *name, *key, *icon, *checked;
    };
    // The order of the rows is the order on screen. The names are compared again below and in
    // OnToolBarBtnClicked, so a renamed button needs changes in both places.
    static const Entry kButtons[] = {
        {"Id_Btn_MainPage", "#IDS_MainPage", ":/res/images/home.png", ":/res/images/home_checked.png"},
        {"Id_Btn_Settings", "#IDS_Settings", ":/res/images/settings.png", ":/res/images/settings_checked.png"},
        {"Id_Btn_Tools", "#IDS_Tools", ":/res/images/tools.svg", ":/res/images/tools_checked.svg"},
        {"Id_Btn_Statistics", "#ID_STATISTICS", ":/res/images/statistics.png", ":/res/images/statistics_checked.png"},
        {"Id_Btn_BatchSetting", "#IDS_BatchSetting", ":/res/images/batchsetting.png",
         ":/res/images/batchsetting_checked.svg"},
        {"Id_Btn_SETUP", "#IDS_SETUPSetting", ":/res/images/tools.svg", ":/res/images/tools_checked.svg"},
    };
    for (const Entry &e : kButtons) {
        ToolButtonEx *b = VXUIHelper::createIconToolButton(QLatin1String(e.name), tr_(e.key),
                                                           QLatin1String(e.icon), QLatin1String(e.checked));
        // One 52 px bar: the icon beside its text reads better than under it.
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(b, &QAbstractButton::clicked, this, &MainPageClient::OnToolBarBtnClicked);
        // The stretch in front of this button pushes it to the right end, while the others stay on
        // the left.
        if (qstrcmp(e.name, "Id_Btn_SETUP") == 0)
            lay->addStretch(1);
        lay->addWidget(b);
        if (qstrcmp(e.name, "Id_Btn_MainPage") == 0) {
            b->setCheckable(true);
            b->setChecked(true);
            // It marks the page shown: clicked again on this page it stays marked.
            connect(b, &QAbstractButton::toggled, b, [b](bool on) {
                // A click on a checkable button switches it off first. Switching it on again emits
                // toggled once more, now with true, so the handler does not go round in circles.
                if (!on)
                    b->setChecked(true);
            });
        }
        // Pairs actions and handlers by position, so both lists need the same length: a missing
        // handler would move the iterator past the end. In the settings menu the second action,
        // "menu_ftp", gets the second handler, OnMenuActionTriggered_Ftp.
        const auto makeMenu = [&](std::initializer_list<std::array<const char *, 2>> actions,
                                  std::initializer_list<void (MainPageClient::*)()> handlers) {
            auto *tb = qobject_cast<QToolButton *>(b);
            if (!tb)
                return;
            if (tb->menu())
                tb->menu()->deleteLater();
            auto *menu = new QMenu(tb);
            menu->setStyleSheet(QStringLiteral("font-size:14px;"));
            auto handler = handlers.begin();
            for (const auto &a : actions) {
                auto *act = new QAction(tr_(a[0]), menu);
                act->setObjectName(QLatin1String(a[1]));
                connect(act, &QAction::triggered, this, *handler++);
                menu->addAction(act);
            }
            tb->setPopupMode(QToolButton::InstantPopup);
            tb->setMenu(menu);
            PopupHoverGuard::watch(tb, menu);
        };
        if (qstrcmp(e.name, "Id_Btn_Settings") == 0)
            makeMenu({{"#IDS_Local_Settings", "menu_local_setting"}, {"#IDS_FTP_Settings", "menu_ftp"}},
                     {&MainPageClient::OnMenuActionTriggered_LocalSetting, &MainPageClient::OnMenuActionTriggered_Ftp});
        else if (qstrcmp(e.name, "Id_Btn_Tools") == 0)
            makeMenu({{"#ID_TOOL_QUICK1", "menu_pActQuickSelectiontool"},
                      {"#IDS_Log_Update", "menu_log_update"},
                      {"#IDS_CmdInteraction", "menu_cmd"}},
                     {&MainPageClient::OnMenuActionTriggered_QuickSelectiontool,
                      &MainPageClient::OnMenuActionTriggered_LogUpdate, &MainPageClient::OnMenuActionTriggered_Cmd});
    }
    m_toolbarStack->addWidget(page);
}

// Puts a heading and the six action buttons into the device page. The buttons sit in a scroll
// area, so a narrow window does not force them to shrink or the page to widen.
void MainPageClient::initActionRow(QWidget *host)
{
    auto *lay = new QHBoxLayout(host);
    lay->setContentsMargins(24, 0, 24, 0);
    lay->setSpacing(16);
    auto *label = new QLabel(tr_("#IDS_DeviceInfos"));
    label->setStyleSheet(QStringLiteral("color:#000000; font-size:16px; font-weight:bold;"));
    lay->addWidget(label);
    // The row goes in place before its buttons: styled buttons moved in later would be
    // styled again with every move.
    auto *scroll = new OverlayScrollArea(host);
    auto *content = new QWidget;
    scroll->setWidget(content);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->setAlignment(Qt::Alignment(6));
    m_btnVision = createActionButton(QStringLiteral("Id_Btn_VisionSettings"), tr_("#IDS_VisionSettings"), content);
    m_btnQuick = createActionButton(QStringLiteral("Id_Btn_QuickSettings"), tr_("#IDS_QuickSettings"), content);
    m_btnAdvanced = createActionButton(QStringLiteral("Id_Btn_AdvancedSettings"), tr_("#IDS_AdvancedSettings"), content);
    m_btnNetwork = createActionButton(QStringLiteral("Id_Btn_NetworkSettings"), tr_("#IDS_NetworkSettings"), content);
    m_btnNetGroup = createActionButton(QStringLiteral("Id_Btn_NetworkGroupEdit"), tr_("#IDS_NetworkGroupEdit"), content);
    m_btnFirmware = createActionButton(QStringLiteral("Id_Btn_FirmwareUpgrade"), tr_("#IDS_FirmwareUpgrade"), content);
    // Until a device is clicked only the firmware button is marked visible; OnDeviceClicked then
    // sets all six.
    for (QPushButton *b : {m_btnVision, m_btnQuick, m_btnAdvanced, m_btnNetwork, m_btnNetGroup, m_btnFirmware}) {
        row->addWidget(b);
        b->setVisible(b == m_btnFirmware);
    }
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lay->addWidget(scroll, 1);
}

// The object name decides what a click does, so it has to match a branch of OnToolBarBtnClicked.
QPushButton *MainPageClient::createActionButton(const QString &objectName, const QString &text, QWidget *parent)
{
    // Made in the row that shows it: a styled button moved there would be styled again.
    auto *b = new QPushButton(parent);
    b->setMinimumWidth(88);
    b->setFixedHeight(32);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(VXStyle::qssCheckableButton);
    b->setObjectName(objectName);
    VXUIHelper::setButtonTextMinSize(b, text, -1, -1, QSize(2, 2));
    b->setText(text);
    connect(b, &QPushButton::clicked, this, &MainPageClient::OnToolBarBtnClicked);
    return b;
}

// Gives null for a name that no button on the page has.
QPushButton *MainPageClient::actionButton(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

// Works out the buttons from the device's reported values alone and touches no member. The results
// for "offLine" devices are filled in by position, so they depend on the order of the fields in
// ButtonVisibility.
MainPageClient::ButtonVisibility MainPageClient::buttonVisibility(const VXDeviceInfoMap &info, bool debug)
{
    const bool vision = info.value(QStringLiteral("ZQI SUPPORT")) == QLatin1String("1");
    // The demo camera opens the vision page, as a network camera does.
    if (info.contains(QStringLiteral("offLine")))
        return vision ? ButtonVisibility{true, false, false, false, false, false}
                      : ButtonVisibility{false, true, true, false, false, false};
    const bool rfid = info.value(QStringLiteral("rfid")) == QLatin1String("1");
    ButtonVisibility v{};
    v.firmware = true;
    // Without debug, a device with "rfid" 1 and no vision support gets the advanced button but not
    // the quick one, and a vision device gets neither. With debug on, a vision device that is not
    // rfid gets both beside its vision button.
    v.quick = debug ? !rfid : (!vision && !rfid);
    v.advanced = debug || !vision;
    v.vision = vision;
    // Offered when no "Device Type" is reported, or when all four NET values are there. These are
    // the values changeNetworkSettings falls back on for a device without an "Ip Address".
    v.network = !info.contains(QStringLiteral("Device Type"))
        || (info.contains(QStringLiteral("NETDEN")) && info.contains(QStringLiteral("NETLPA"))
            && info.contains(QStringLiteral("NETSMK")) && info.contains(QStringLiteral("NETGIP")));
    v.netGroup = info.contains(QStringLiteral("Supp Gr")) && info.value(QStringLiteral("Supp Gr")).toInt() == 1;
    // Comes last because it overrules everything above: "Online" with 0, or with text that is no
    // number, hides all six buttons. A device that does not report "Online" at all is left as
    // worked out.
    if (info.contains(QStringLiteral("Online")) && info.value(QStringLiteral("Online")).toInt() == 0)
        v = ButtonVisibility{};
    return v;
}

// Shows the device page, sets the buttons from the values that came with the click and makes the
// device the current one.
void MainPageClient::OnDeviceClicked(QString device_id, VXDeviceInfoMap device_info)
{
    if (m_infoStack->currentWidget() != m_pageDeviceInfo)
        m_infoStack->setCurrentWidget(m_pageDeviceInfo);
    const ButtonVisibility v = buttonVisibility(device_info, isDebugBarcode());
    m_btnVision->setVisible(v.vision);
    m_btnQuick->setVisible(v.quick);
    m_btnAdvanced->setVisible(v.advanced);
    m_btnNetwork->setVisible(v.network);
    m_btnNetGroup->setVisible(v.netGroup);
    m_btnFirmware->setVisible(v.firmware);
    setCurrentDevice(device_id, device_info);
    // Has to follow setCurrentDevice, which may have replaced the connector the panel was showing
    // and marked the old one for deletion.
    m_deviceInfo->setConnector(m_connector);
}

// Goes back to the tips page but keeps m_connector, so the device stays selected although its
// panel is hidden.
void MainPageClient::OnDeviceListChanged()
{
    // Readers answering a rescan do not end group editing: it is left through its own back button.
    if (m_infoStack->currentWidget() == m_pageNetGroupEdit)
        return;
    if (m_infoStack->currentWidget() != m_pageTips)
        m_infoStack->setCurrentWidget(m_pageTips);
}

void MainPageClient::onDeviceLeft(const QString &deviceId)
{
    // The panel shows what the list holds: a device that left it is no longer shown, and its
    // buttons (firmware upgrade, settings) go with it. A device being opened or edited keeps
    // its connector; the opening reports its own outcome.
    if (!m_connector || m_connector->deviceId() != deviceId || m_pendingMode != 0 || m_loggingIn
        || VXLoginedDevicesManage::instance()->containsConnector(m_connector))
        return;
    // Cut off before the deferred deletion, so nothing the connector still emits reaches the page.
    disconnect(m_connector, nullptr, this, nullptr);
    m_connector->deleteLater();
    m_connector = nullptr;
    if (m_infoStack->currentWidget() == m_pageDeviceInfo)
        m_infoStack->setCurrentWidget(m_pageTips);
}

// Sends each button to its action by object name; a name without a branch is ignored.
void MainPageClient::OnToolBarBtnClicked()
{
    auto *b = qobject_cast<QAbstractButton *>(sender());
    if (!b)
        return;
    const QString name = b->objectName();
    // False when nothing is selected, which does no harm, as connectToEdit then returns at once.
    // For an rfid device the quick and the advanced button both lead to the rfid mode.
    const bool rfid = m_connector && m_connector->isRfidDevice();
    if (name == QLatin1String("Id_Btn_BatchSetting"))
        openBatchUpgrade();
    else if (name == QLatin1String("Id_Btn_QuickSettings"))
        connectToEdit(rfid ? DeviceEditMode_Rfid : DeviceEditMode_QuickSettings);
    else if (name == QLatin1String("Id_Btn_AdvancedSettings"))
        connectToEdit(rfid ? DeviceEditMode_Rfid : DeviceEditMode_AdvancedSettings);
    else if (name == QLatin1String("Id_Btn_VisionSettings"))
        connectToEdit(DeviceEditMode_Vision);
    else if (name == QLatin1String("Id_Btn_NetworkSettings"))
        changeNetworkSettings();
    else if (name == QLatin1String("Id_Btn_NetworkGroupEdit"))
        emit signal_editNetGroup();
    else if (name == QLatin1String("Id_Btn_FirmwareUpgrade"))
        openFirmwareUpgrade();
    else if (name == QLatin1String("Id_Btn_SETUP")) {
        SetCodeDialog dlg;
        dlg.exec();
    } else if (name == QLatin1String("Id_Btn_Statistics"))
        connectToEdit(DeviceEditMode_Statistics);
}

// The frame is looked up at each call rather than kept; with no main frame open the menu entry
// does nothing. The two slots below work the same way.
void MainPageClient::OnMenuActionTriggered_Ftp()
{
    if (MainFrame *w = VXOpenFrames::frame<MainFrame>())
        w->settingFtp();
}

void MainPageClient::OnMenuActionTriggered_LocalSetting()
{
    if (MainFrame *w = VXOpenFrames::frame<MainFrame>())
        w->localSetting();
}

void MainPageClient::OnMenuActionTriggered_LogUpdate()
{
    if (MainFrame *w = VXOpenFrames::frame<MainFrame>())
        w->logUpdate();
}

// The console talks to devices itself, so USB handling, the offline check and the page's reaction
// to connection changes are all suspended first and restored in reverse order once the call
// returns.
void MainPageClient::OnMenuActionTriggered_Cmd()
{
    USBDeviceManager::instance()->setEnable(false);
    VXDeviceKit::Instance()->pauseBroadcastDeviceCheckOffLine(true);
    detachFromConnector();
    // Over the main window: the page's own style sheet would restyle the console's controls
    // and take the glyph off its close button.
    openCommandConsole(QString(), window());
    attachToConnector();
    VXDeviceKit::Instance()->pauseBroadcastDeviceCheckOffLine(false);
    USBDeviceManager::instance()->setEnable(true);
    // A reboot mark the console left behind belongs to no later disconnection.
    qApp->setProperty("SendRebootCmd", QVariant());
}

void MainPageClient::OnMenuActionTriggered_QuickSelectiontool()
{
    VXQuickSelectionToolDialog dlg;
    dlg.exec();
}

// Upgrades the selected device in a modal dialog, with the offline check paused so that a device
// busy with its upgrade is not taken for a lost one.
void MainPageClient::openFirmwareUpgrade()
{
    if (!m_connector)
        return;
    USBDeviceManager::instance()->setEnable(false);
    VXDeviceKit::Instance()->pauseBroadcastDeviceCheckOffLine(true);
    detachFromConnector();
    bool upgraded = false;
    {
        // The inner block destroys the dialog before USB handling and the page's connection are
        // restored, so its clean-up cannot be mistaken for news about the device. The outcome is
        // copied out for that reason.
        FirmwareUpgradeWidget dlg(m_connector, false);
        dlg.exec();
        upgraded = dlg.needsDeviceRefresh();
    }
    USBDeviceManager::instance()->setEnable(true);
    attachToConnector();
    VXDeviceKit::Instance()->pauseBroadcastDeviceCheckOffLine(false);
    // Asked for last, when the checks paused above are running again.
    if (upgraded)
        emit signal_deviceRefresh();
}

// Runs the dialog for several devices at once; it needs no selected device. Group editing has to
// be finished first, because a refresh of the list would disturb it.
void MainPageClient::openBatchUpgrade()
{
    if (m_infoStack->currentWidget() == m_pageNetGroupEdit) {
        MainFrame::toast(tr_("#IDS_Disable_BatchSetting_Tips"), 3000, 12, -1, -1);
        return;
    }
    // Off means a batch dialog is already open, so the flag also guards against opening a second
    // one.
    if (!m_connectionToasts)
        return;
    // While this is off, OnDeviceConnectChanged shows no messages, so devices coming and going
    // during the batch stay quiet.
    m_connectionToasts = false;
    detachFromConnector();
    bool changed = false;
    {
        BatchFirmwareUpgradeWidget dlg;
        // The dialog may ask for a rescan while it is still open; the one after closing depends on
        // needsDeviceRefresh.
        connect(&dlg, &BatchFirmwareUpgradeWidget::signal_deviceRefresh, this, &MainPageClient::signal_deviceRefresh);
        dlg.exec();
        changed = dlg.needsDeviceRefresh();
    }
    attachToConnector();
    m_connectionToasts = true;
    if (changed)
        emit signal_deviceRefresh();
}

// Brings the device's values into the one form the dialog takes, runs it and rescans after a
// success, since the device may now have a different address.
void MainPageClient::changeNetworkSettings()
{
    if (!m_connector)
        return;
    const VXDeviceInfoMap info = m_connector->deviceInfoMap();
    QMap<QString, QString> network;
    // A device that reports "Ip Address" has its values passed on under the same names. Otherwise
    // the NET values are renamed: NETDEN "1", for example, becomes "Use DHCP" "1", and the entry
    // "usb" marks this second form for the dialog.
    if (!info.value(QStringLiteral("Ip Address")).isEmpty()) {
        for (const char *key : {"Serial Number", "MAC Address", "Ip Address", "SubNetmask", "Gateway Address", "Use DHCP"})
            network.insert(QLatin1String(key), info.value(QLatin1String(key)));
    } else {
        network.insert(QStringLiteral("Ip Address"), info.value(QStringLiteral("NETLPA")));
        network.insert(QStringLiteral("SubNetmask"), info.value(QStringLiteral("NETSMK")));
        network.insert(QStringLiteral("Gateway Address"), info.value(QStringLiteral("NETGIP")));
        network.insert(QStringLiteral("Use DHCP"), info.value(QStringLiteral("NETDEN")));
        network.insert(QStringLiteral("usb"), QStringLiteral("1"));
    }
    // The dialog's own connection changes are none of the page's business.
    detachFromConnector();
    int result = 0;
    {
        ChangeNetworkSettingDlg dlg;
        dlg.setDeviceInfo(network, m_connector->deviceId(), info);
        result = dlg.exec();
    }
    attachToConnector();
    if (result == 1) {
        MainFrame::toast(tr_("#IDS_SetNetwork_Success"), 3000, 12, -1, -1);
        emit signal_deviceRefresh();
    }
}

// Makes the device show itself. If it reports "Supp Blink Notify", a notification is sent for "1"
// and nothing happens for any other value. Without that entry the page connects to the device and
// works its illumination and trigger with commands.
void MainPageClient::deviceBlink(QString device_id, QMap<QString, QString> device_infos)
{
    if (device_infos.contains(QStringLiteral("Supp Blink Notify"))) {
        if (device_infos.value(QStringLiteral("Supp Blink Notify")) == QLatin1String("1"))
            VXDeviceKit::Instance()->blinkNotify(device_infos);
        return;
    }
    USBDeviceManager::instance()->setEnable(false);
    setCurrentDevice(device_id, device_infos);
    // Goes null if the connector is deleted while a command waits for its answer; the later steps
    // then count as failed instead of using a dead pointer.
    QPointer<VXDeviceConnector> c = m_connector;
    if (!c) {
        USBDeviceManager::instance()->setEnable(true);
        return;
    }
    // This short connection must not look like an opening or a loss to OnDeviceConnectChanged.
    detachFromConnector();
    c->connectDevice(true, true);
    bool failed = false;
    // Sends one command and passes back the answer if wanted. Any result but an acknowledgement
    // sets failed, which is not cleared again, so a single bad step is enough for the message at
    // the end while the other steps still run.
    const auto send = [&](const char *command, const QByteArray &param, QByteArray *value = nullptr) {
        QByteArray answer;
        const EDataResult r = c ? c->sendCommand(DataProtocolShort, QLatin1String(command), answer, param, nullptr, 60000)
                                : DataResultNak;
        if (value)
            *value = answer;
        if (r != DataResultAck)
            failed = true;
        return r == DataResultAck;
    };
    // Gives the device time between commands. It blocks the calling thread: a full run pauses four
    // times, 100 ms in all.
    const auto pause = [] { QThread::msleep(25); };
    QByteArray previous;
    // Asks for the present value first. If that fails, the illumination steps are left out, as
    // there would be nothing to put back, and only the trigger is worked.
    const bool queried = send("@ILLSCN", QByteArrayLiteral("*"), &previous);
    qCDebug(lcMainWindow) << "MainPageClient::deviceBlink...result=" << queried;
    if (queried) {
        // Once the illumination was changed it is put back, whatever the steps between did.
        send("ILLSCN", QByteArrayLiteral("0"));
        pause();
        send("ILLSCN", QByteArrayLiteral("2"));
        pause();
        send("ILLSCN", previous);
    }
    pause();
    send("SCNTRG", QByteArrayLiteral("1"));
    pause();
    // Sent even if the command before it failed, so the trigger is not left on.
    send("SCNTRG", QByteArrayLiteral("0"));
    // Disconnected while the page is still detached, so this end of the connection is not reported
    // to the user.
    if (c)
        c->disconnectDevice(true);
    attachToConnector();
    USBDeviceManager::instance()->setEnable(true);
    if (failed)
        MainFrame::toast(tr_("#IDS_Blink_Failed"), 3000, 12, -1, -1);
}

// Drops just the connection reports. State changes still arrive, but OnDeviceStateChanged ignores
// them as long as no opening is pending.
void MainPageClient::detachFromConnector()
{
    if (m_connector)
        disconnect(m_connector, &VXDeviceConnector::deviceConnectChanged, this, &MainPageClient::OnDeviceConnectChanged);
}

// The pointer is tested again because the list may have dropped the device while a dialog was
// open. The unique connection matters when setCurrentDevice has already connected a new connector
// meanwhile: connected twice, one report would start two logins.
void MainPageClient::attachToConnector()
{
    if (m_connector)
        connect(m_connector, &VXDeviceConnector::deviceConnectChanged, this, &MainPageClient::OnDeviceConnectChanged,
                Qt::UniqueConnection);
}

// Starts group editing with the devices the list hands over. The editor gets its records before
// its tree is refreshed, as the tree is built from them.
void MainPageClient::readyToEditNetGroupSlot(QList<QMap<QString, QString>> device_info_list)
{
    if (m_infoStack->currentWidget() != m_pageNetGroupEdit)
        m_infoStack->setCurrentWidget(m_pageNetGroupEdit);
    QVector<NetGroupAttr> records;
    records.reserve(device_info_list.size());
    for (const auto &info : device_info_list)
        records.append(NetGroupAttr(info));
    m_groupEdit->setDeviceList(records);
    m_groupEdit->refreshGroupTree();
    // The list beside the tree offers the ungrouped readers from the start.
    emit signal_netGroupListRefresh(m_groupEdit->deviceInfoList());
    m_groupEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Leaves group editing. With no changes there is no question; the answer 1 saves and stays on the
// page, any other answer leaves without saving and rescans the devices.
void MainPageClient::finishEditNetGroupSlot()
{
    // A value still being typed is finished before the question counts the changes.
    VXEditCommit::finishAll();
    if (m_groupEdit->isChanged()
        && WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_NetGroupChangedTips"), tr_("#IDS_Save|Exit"), 350)
            == 1) {
        // The save runs under its overlay; the user leaves once it has told the result.
        m_groupEdit->saveNewGroup();
        return;
    }
    // The list is told to return to its normal form before the page changes and the rescan starts.
    emit signal_rebackDeviceListWidget();
    if (m_infoStack->currentWidget() == m_pageNetGroupEdit)
        m_infoStack->setCurrentWidget(m_pageTips);
    emit signal_deviceRefresh();
}

QString MainPageClient::loginUser()
{
    return VXSettings::instance()->value(QStringLiteral("user"), kLoginGroup, QStringLiteral("admin")).toString();
}

QString MainPageClient::loginPassword()
{
    const QString stored =
        VXSettings::instance()->value(QStringLiteral("password"), kLoginGroup, QStringLiteral("580947")).toString();
    if (!SecretProtector::isProtected(stored))
        return stored;
    QString clear;
    if (!SecretProtector::unprotect(stored, kPasswordContext, &clear)) {
        qCWarning(lcMainWindow)
            << "MainPageClient... the stored login password cannot be read; the default is used";
        return QStringLiteral("580947");
    }
    return clear;
}

void MainPageClient::setLoginPassword(const QString &password)
{
    VXSettings::instance()->setValue(QStringLiteral("password"), SecretProtector::protect(password, kPasswordContext),
                                     kLoginGroup);
}

// Makes a device the current one. The same device keeps its connector; another one gets a new
// connector, and the old one is cut off and deleted later.
void MainPageClient::setCurrentDevice(const QString &device_id, const VXDeviceInfoMap &device_info)
{
    // connectToEdit goes on using m_connector after its dialog or connection attempt, both of
    // which may let clicks through. Until it is done the selection stays as it is.
    if (!m_openAllowed)
        return;
    // Choosing a device gives up an opening still waiting; a late answer then finds no mode and
    // opens nothing.
    m_pendingMode = 0;
    if (m_connector) {
        if (m_connector->isSameDevice(device_id, device_info))
            return;
        disconnect(m_connector, nullptr, this, nullptr);
        m_connector->deleteLater();
        m_connector = nullptr;
    }
    m_connector = new VXDeviceConnector;
    // Filled before the signals are connected, so the page hears nothing of this first update.
    m_connector->updateDeviceInfo(device_id, device_info);
    connect(m_connector, &VXDeviceConnector::deviceConnectChanged, this, &MainPageClient::OnDeviceConnectChanged);
    connect(m_connector, &VXDeviceConnector::deviceStateChanged, this, &MainPageClient::OnDeviceStateChanged);
}

// Uses the current connector rather than the arguments, so the device has to be selected already.
// Vision is tested first: a device that is both vision and rfid opens in vision mode.
void MainPageClient::OnDeviceDClicked(QString, VXDeviceInfoMap)
{
    if (!m_connector)
        return;
    if (m_connector->isVisionDevice())
        connectToEdit(DeviceEditMode_Vision);
    else if (m_connector->isRfidDevice())
        connectToEdit(DeviceEditMode_Rfid);
    else
        connectToEdit(DeviceEditMode_QuickSettings);
}

// Gives the page back after a timeout. The connector is kept, so the user can try again at once;
// with the mode cleared, a connection reported later is ignored.
void MainPageClient::abandonOpening()
{
    m_openTimer->stop();
    m_pendingMode = 0;
    MainFrame::closeWaitting();
    USBDeviceManager::instance()->setEnable(true);
    MainFrame::toast(tr_("#IDS_DeviceUnconnect"), 3000, 12, -1, -1);
}

// Starts the opening of the selected device and returns before it is complete: login and edit
// panel follow from the connector's signals. Statistics is the exception, as it takes its devices
// from a dialog and goes straight to the panel, though it too needs a selected device to start.
void MainPageClient::connectToEdit(DeviceEditMode mode)
{
    if (!m_connector || mode == DeviceEditMode_None || !m_openAllowed)
        return;
    // Off until the end of this function, so clicks handled meanwhile can neither start a second
    // opening nor change the device.
    m_openAllowed = false;
    // Set before connecting, because the connection may be reported during connectDevice itself.
    // If that report already settles the opening, the mode is 0 afterwards and the timer is not
    // started.
    m_pendingMode = mode;
    USBDeviceManager::instance()->setEnable(false);
    if (mode == DeviceEditMode_Statistics) {
        StatisticsSettingWidget dlg;
        const QList<QPair<QString, VXDeviceInfoMap>> devices = dlg.exec() == 1 ? dlg.getCheckedDevices()
                                                                              : QList<QPair<QString, VXDeviceInfoMap>>();
        // With devices chosen, USB handling stays off for the edit panel; a cancelled dialog or an
        // empty choice turns it on again.
        if (!devices.isEmpty()) {
            if (MainFrame *w = VXOpenFrames::frame<MainFrame>())
                w->showPanel(MainFramePanel_DeviceEdit, QString(), DeviceEditMode_Statistics, QVariant::fromValue(devices));
        } else {
            USBDeviceManager::instance()->setEnable(true);
        }
        // No connection is awaited in this mode, so nothing may be left pending.
        m_pendingMode = 0;
    } else if (!m_connector->connectDevice(true, true)) {
        m_pendingMode = 0;
        USBDeviceManager::instance()->setEnable(true);
        MainFrame::toast(tr_("#IDS_DeviceUnconnect"), 3000, 12, -1, -1);
    } else if (m_pendingMode != 0) {
        // A device that never reports its connection must not leave the page waiting.
        m_openTimer->start(VXSettings::instance()->value(QStringLiteral("openTimeoutMs"), kLoginGroup, 15000).toInt());
    }
    m_openAllowed = true;
}

// Takes an opening from connection to login, or ends it if the connection fails. Reports that
// belong to no opening pass without a message.
void MainPageClient::OnDeviceConnectChanged(bool connected)
{
    // A login reports its own outcome; the disconnection a refused login causes is part of it.
    if (!m_connector || m_loggingIn)
        return;
    qCDebug(lcMainWindow) << "MainPageClient::OnDeviceConnectChanged..." << m_connector->deviceId()
                          << connected;
    QString message;
    if (connected) {
        // A connector already registered is logged in, so it needs no second login and causes no
        // message.
        if (!VXLoginedDevicesManage::instance()->containsConnector(m_connector)) {
            if (m_pendingMode == 0)
                return;
            // The device has answered; from here the login decides how the opening ends.
            m_openTimer->stop();
            MainFrame::showWaitting(tr_("#IDS_DeviceConnecting"), QString());
            // The login may let other events through. While this is set, connection reports are
            // ignored, onDeviceLeft keeps the connector, and canLeave and isBusy hold the user on
            // the page.
            m_loggingIn = true;
            QPointer<VXDeviceConnector> connector = m_connector;
            const int result = connector->login(loginUser(), loginPassword(), false);
            m_loggingIn = false;
            MainFrame::closeWaitting();
            // The mode stays set on success, because OnDeviceStateChanged needs it to choose the
            // editor. USB handling stays off as well.
            if (result == 0)
                return;
            // The number replaces the mark in the translated text: a result of 7 puts "7" where
            // "%1" stands.
            message = tr_("#IDS_DeviceConnectFail_Errcode").replace(QStringLiteral("%1"), QString::number(result));
            m_pendingMode = 0;
            USBDeviceManager::instance()->setEnable(true);
        }
    } else if (m_pendingMode != 0) {
        // The connection the opening waits for failed: give the page back to the user.
        m_openTimer->stop();
        m_pendingMode = 0;
        USBDeviceManager::instance()->setEnable(true);
        message = tr_("#IDS_DeviceUnconnect");
    }
    // A disconnection after a reboot command is expected and gets no message. The mark is used up
    // here, so the next one is reported again. The state above has been put in order by then,
    // whether or not a message follows.
    if (qApp->property("SendRebootCmd").toInt() == 1) {
        qApp->setProperty("SendRebootCmd", QVariant());
        return;
    }
    if (m_connectionToasts && !message.isEmpty())
        MainFrame::toast(message, 3000, 12, -1, -1);
}

// Last step of an opening: only a login that belongs to a pending one shows the editor.
void MainPageClient::OnDeviceStateChanged(DeviceState state)
{
    if (!m_connector || state != DeviceStateLoggedIn || m_pendingMode == 0)
        return;
    // Registered before the panel is shown, as the panel is given nothing but the device's id.
    // From now on onDeviceLeft leaves this connector alone, and enter() exchanges it when the user
    // comes back.
    VXLoginedDevicesManage::instance()->add(m_connector->deviceId(), m_connector);
    if (MainFrame *w = VXOpenFrames::frame<MainFrame>())
        w->showPanel(MainFramePanel_DeviceEdit, m_connector->deviceId(), DeviceEditMode(m_pendingMode), QVariant());
    // Cleared after showPanel, which still needs the mode as its argument.
    m_pendingMode = 0;
    MainFrame::closeWaitting();
}

// Updates for other devices are ignored. The panel is given the same connector once more so that
// it takes up the new values.
void MainPageClient::OnDeviceUpdated(QString device_id, VXDeviceInfoMap device_info)
{
    if (m_connector && m_connector->isSameDevice(device_id, device_info)) {
        m_connector->updateDeviceInfoIfSame(device_id, device_info);
        m_deviceInfo->setConnector(m_connector);
    }
}

bool MainPageClient::init(const QString &, const QVariant &) { return true; }

// A running login still works on the members of this page when it returns, so the page may not be
// left before that.
bool MainPageClient::canLeave() { return !m_loggingIn; }

bool MainPageClient::isBusy() { return m_loggingIn; }

// Runs when the page is shown again. A connector that was used for editing belongs to the
// logged-in devices, which are all disconnected here, so the page lets go of it and makes a fresh
// one for the same device. The selection survives this way.
bool MainPageClient::enter(const QVariant &)
{
    qCDebug(lcMainWindow) << "MainPageClient::enter...1...";
    if (m_connector && VXLoginedDevicesManage::instance()->containsConnector(m_connector)) {
        disconnect(m_connector, nullptr, this, nullptr);
        // Copied while the old connector is still at hand.
        const QString id = m_connector->deviceId();
        const VXDeviceInfoMap info = m_connector->deviceInfoMap();
        // Set to null without deleting, as the old connector is not the page's any more. Left in
        // place, it would make setCurrentDevice recognise the same device and keep it.
        m_connector = nullptr;
        setCurrentDevice(id, info);
    }
    // Comes after the exchange, so the page does not hear the old connector being disconnected.
    VXLoginedDevicesManage::instance()->disconnectAllDevices();
    qCDebug(lcMainWindow) << "MainPageClient::enter...2...";
    return true;
}
