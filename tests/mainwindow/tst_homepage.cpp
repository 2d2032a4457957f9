// The home page and the main window around it: the offline device opened end to end, panel
// switching, the action buttons a device shows, screen helpers, the login account and the
// opening's failure paths, network-group editing, the title bar's menu.
#include "../common/mainwindowtest.h"
#include "windowchecks.h"
#include "deviceeditclient.h"
#include "devicelistwidget.h"
#include "groupeditwidget.h"
#include "mainframe.h"
#include "mainframetitle.h"
#include "mainpageclient.h"
#include "os/secretprotector.h"
#include "studiorestart.h"
#include "usbdevicemanager.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicekit.h"
#include "vxlogineddevicesmanage.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

namespace {
using mwtest::itemIds;
using mwtest::toasted;

// Answers the next modal dialog with the given result once it is up.
void answerNextDialog(int result)
{
    // The zero timer fires when an event loop next runs, which is the loop of the dialog itself
    // when the caller blocks in it. So this has to be called before the action that opens the
    // dialog; afterwards would be too late.
    QTimer::singleShot(0, [result] {
        // On a timeout the macro records a failure and leaves the lambda, so the cast below is not
        // reached without a dialog.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), 3000);
        if (auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dlg->done(result);
    });
}

// A page that records what the main window asks of it.
class RecordingPanel : public IMainFramePanel
{
public:
    // The log belongs to the caller and has to outlive the panel, which writes to it even while it
    // is being left.
    RecordingPanel(MainFramePanel id, QStringList *log)
        : m_id(id)
        , m_log(log)
    {
    }
    // Writes the panel's number, the device id and the mode on one line: panel 1 opened for dev-1
    // in mode 2 gives "1 init dev-1 2". An invalid param reads as 0.
    bool init(const QString &device_id, const QVariant &param) override
    {
        *m_log << QStringLiteral("%1 init %2 %3").arg(m_id).arg(device_id).arg(param.toInt());
        return true;
    }
    bool enter(const QVariant &) override
    {
        *m_log << QStringLiteral("%1 enter").arg(m_id);
        return true;
    }
    bool leave(const QVariant &) override
    {
        *m_log << QStringLiteral("%1 leave").arg(m_id);
        return true;
    }
    MainFramePanel panelId() override { return m_id; }

private:
    MainFramePanel m_id;
    QStringList *m_log;
};

// Overrides canLeave() alone, to show that the default canClose() follows it.
class OnlyCanLeave : public IPluginWidget
{
public:
    bool canLeave() override { return false; }
};

// Stands in for the desktop's URL handling. QDesktopServices calls the receiver by the slot's
// name, so open() has to stay a slot with this name and a single QUrl argument.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};
} // namespace

class TstHomePage : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. Toast calls are kept outside
    // any one window, so without clearing, a toast of an earlier test could satisfy toasted().
    void init() { MainFrame::clearToastCalls(); }
    void pageInterfaceDefaults();
    void virtualDevicesListed();
    void deviceListPanel();
    void panelFollowsTheList();
    void offlineDeviceEndToEnd();
    void showPanelOrder();
    void buttonVisibility_data();
    void buttonVisibility();
    void screenHelpers();
    void loginAccount();
    void openingFailures();
    void statisticsCancelled();
    void groupEditing();
    void titleBarMenu();
    void languageSwitch();
    void restartTellsTheLauncherTheNewStudio();
    void demoPeerLogsKeptInTheDataFolder();
    void closeAsksThePage();

private:
    WBaseDeviceListItem *virtualRow(MainFrame &frame, const QString &id);
};

// Asks the groups in their order and returns the first match, or null when no group has the id.
// The tests use the null to show that a device is not listed.
WBaseDeviceListItem *TstHomePage::virtualRow(MainFrame &frame, const QString &id)
{
    WDeviceList *list = frame.homePage()->deviceList()->allDevicesList();
    for (WDeviceGroupItem *g : list->groups())
        if (WBaseDeviceListItem *item = g->findItem(id, true))
            return item;
    return nullptr;
}

void TstHomePage::pageInterfaceDefaults()
{
    IPluginWidget plain;
    // A page that overrides nothing refuses both forms of init() but lets itself be entered, left
    // and closed, and is never busy.
    QVERIFY(!plain.init(QString("dev"), QVariant()));
    QVERIFY(!plain.init(QPointer<VXDeviceConnector>(), QVariant()));
    QVERIFY(plain.canLeave() && plain.canClose() && !plain.isBusy() && plain.stopBusy());
    QVERIFY(plain.enter(QVariant()) && plain.leave(QVariant()) && plain.close(QVariant()));
    OnlyCanLeave refusing;
    // The class refuses leaving and says nothing on closing, so this passes only if closing asks
    // canLeave().
    QVERIFY(!refusing.canClose());
    DeviceEditClient panel;
    QCOMPARE(panel.panelId(), MainFramePanel_DeviceEdit);
    QVERIFY(panel.canLeave() && panel.canClose() && !panel.isBusy());
    // An invalid variant carries no mode and the panel falls back to 1, the quick settings. An
    // explicit 0 below ends the same way, so 0 is never kept as a mode.
    panel.init("d", QVariant());
    QCOMPARE(panel.mode(), 1);
    panel.init("d", QVariant(0));
    QCOMPARE(panel.mode(), 1);
}

void TstHomePage::virtualDevicesListed()
{
    MainFrame frame;
    QVERIFY(virtualRow(frame, "offLine_VXS-FR100"));
    QVERIFY(virtualRow(frame, "offLine_VXS-HR20"));
    QVERIFY(virtualRow(frame, "offLine_VXS-EM10"));
    QVERIFY(!virtualRow(frame, "offLine_VXS-FR900")); // hidden in the catalogue
    WDeviceList *list = frame.homePage()->deviceList()->allDevicesList();
    QCOMPARE(list->findGroup("ID_DEVICEGROUP_VIRTUAL_HAND_HELD")->items().first()->objectName(),
             QString("offLine_VXS-HR20"));
    QCOMPARE(list->findGroup("ID_DEVICEGROUP_VIRTUAL_ENGINE")->items().first()->objectName(),
             QString("offLine_VXS-EM10"));
}

void TstHomePage::deviceListPanel()
{
    MainFrame frame;
    DeviceListWidget *panel = frame.homePage()->deviceList();
    WDeviceList *list = panel->allDevicesList();
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QSignalSpy clicked(panel, &DeviceListWidget::deviceClicked);
    QSignalSpy changed(panel, &DeviceListWidget::deviceListChanged);
    // Emitting the kit's signal plays a discovery answer without a device. The type sends usb1 to
    // the local group, the two with an address and no type count as network devices, and x1 is
    // left out for its product name.
    emit kit->deviceUpdated("usb1", {{"Device Type", "1"}, {"Serial Number", "L1"}, {"Product Name", "VXS-FR100"},
                                     {"Supp Gr", "1"}, {"Gr En", "1"}, {"Log Port", "9"}});
    emit kit->deviceUpdated("n1", {{"Serial Number", "N1"}, {"Ip Address", "10.0.0.9"}, {"Product Name", "VXS-FR100"}});
    emit kit->deviceUpdated("x1", {{"Serial Number", "X1"}, {"Ip Address", "10.0.0.8"}, {"Product Name", "NOT-LISTED"}});
    QCOMPARE(itemIds(list->findGroup("ID_DEVGROUP_LOCAL")), QStringList{"usb1"});
    // Discovery runs on loopback too, so fakes of other tests may be listed beside.
    QVERIFY(itemIds(list->findGroup("ID_DEVGROUP_NETWORK")).contains("n1"));
    QVERIFY(!itemIds(list->findGroup("ID_DEVGROUP_NETWORK")).contains("x1"));

    // The end of an enumeration selects the first device outside the virtual groups, once.
    emit kit->serialPortDeviceEnumEnd();
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.last().at(0).toString(), QString("usb1"));
    emit kit->serialPortDeviceEnumEnd();
    QCOMPARE(clicked.size(), 1);

    // The selected device goes silent: the next one is selected.
    emit kit->deviceOffLine("usb1");
    // The newly selected device is compared with the list's own idea of it and not with n1, since
    // a fake of another test may stand before n1.
    QCOMPARE(clicked.last().at(0).toString(), list->currentDevice().second);
    QVERIFY(!clicked.last().at(0).toString().isEmpty());
    // Silence also removes the row, not just the selection.
    QVERIFY(list->findGroup("ID_DEVGROUP_LOCAL")->items().isEmpty());

    // A rescan keeps every row while the readers answer (none does here), then keeps the
    // virtual devices only; a USB change rescans as well.
    const int before = changed.size();
    const int rows = list->findGroup("ID_DEVGROUP_NETWORK")->items().size();
    panel->OnBtnRefreshClicked();
    // deleteLater() acts only when its event is delivered. Delivering it here makes sure a row
    // that was merely waiting to be deleted is not counted as kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(list->findGroup("ID_DEVGROUP_NETWORK")->items().size(), rows);
    // The sample reader and the demo camera.
    QCOMPARE(list->findGroup("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT")->items().size(), 2);
    QCOMPARE(changed.size(), before + 1);
    // Plays the plugging in of a device by calling the handler directly. The change count rises by
    // one more, which shows that the same rescan ran.
    USBDeviceManager::instance()->deviceNotified(true, false, "/dev/hidraw7");
    QCOMPARE(changed.size(), before + 2);

    // A remembered device that comes back is selected again by itself.
    clicked.clear();
    emit kit->deviceUpdated("n1", {{"Serial Number", "N1"}, {"Ip Address", "10.0.0.9"}, {"Product Name", "VXS-FR100"}});
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.last().at(0).toString(), QString("n1"));
    // The readers that did not answer leave the list once they had their time; n1 stays.
    QTRY_COMPARE_WITH_TIMEOUT(list->findGroup("ID_DEVGROUP_NETWORK")->items().size(), 1, 10000);
    QCOMPARE(list->currentDevice().second, QString("n1"));
}

// The information panel shows only what the list holds: a device shown from the groups tab
// that goes silent leaves the panel (and its firmware upgrade) too, while a device that is not
// shown leaves the panel as it is.
void TstHomePage::panelFollowsTheList()
{
    MainFrame frame;
    MainPageClient *home = frame.homePage();
    DeviceListWidget *panel = home->deviceList();
    VXDeviceKit *kit = VXDeviceKit::Instance();
    // Supports groups but is in none, which puts it under the ungrouped devices in the groups tab
    // as well as in the list of all devices.
    const VXDeviceInfoMap grouped{{"Serial Number", "G1"}, {"Ip Address", "10.0.0.23"}, {"Product Name", "VXS-FR100"},
                                  {"Supp Gr", "1"}, {"Gr En", "0"}};
    emit kit->deviceUpdated("g1", grouped);
    emit kit->deviceUpdated("g2", {{"Serial Number", "G2"}, {"Ip Address", "10.0.0.22"}, {"Product Name", "VXS-FR100"}});
    emit kit->serialPortDeviceEnumEnd();
    // The slot is called by its name, so the compiler does not check it. The call returns false
    // when the name or the argument types no longer match, and the test fails here.
    QVERIFY(QMetaObject::invokeMethod(panel->groupDevicesList(), "OnDeviceClicked",
                                      Q_ARG(QString, "ID_DEVICEGROUP_UNGROUP"), Q_ARG(QString, "g1")));
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageDeviceInfo"));
    QVERIFY(home->currentConnector() && home->currentConnector()->deviceId() == "g1");
    // The list of all devices has another row selected, so g1 is shown through the groups tab
    // alone. Its going silent can't reach the panel as a loss of that list's selection.
    QVERIFY(panel->allDevicesList()->currentDevice().second != "g1");

    // An id nobody lists has to leave the shown device alone.
    emit kit->deviceOffLine("nobody");
    QCOMPARE(home->currentConnector()->deviceId(), QString("g1"));
    emit kit->deviceOffLine("g1");
    // The panel lets go of its connector as well as its page; a connector left behind would keep
    // offering a device that is gone.
    QVERIFY(!home->currentConnector());
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageTips"));
    emit kit->deviceOffLine("g2");
}

void TstHomePage::offlineDeviceEndToEnd()
{
    MainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    MainPageClient *home = frame.homePage();
    auto *list = home->deviceList()->allDevicesList();
    // Both groups are opened so that the row is laid out for the mouse press below.
    list->findGroup("ID_DEVGROUP_VIRTUAL")->setExpanded(true);
    list->findGroup("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT")->setExpanded(true);
    WBaseDeviceListItem *row = virtualRow(frame, "offLine_VXS-FR100");
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageDeviceInfo"));
    QVERIFY(!home->actionButton("Id_Btn_QuickSettings")->isHidden());
    QVERIFY(!home->actionButton("Id_Btn_AdvancedSettings")->isHidden());
    // A virtual device has nothing to upgrade. This is the "offline reader" row of
    // buttonVisibility_data() seen on the real buttons.
    QVERIFY(home->actionButton("Id_Btn_FirmwareUpgrade")->isHidden());
    // A guarded pointer, because the connector is replaced on the way back to the home page and
    // may be deleted while the test still refers to it.
    QPointer<VXDeviceConnector> first = home->currentConnector();
    QVERIFY(first);
    // The same device clicked again keeps its connector.
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(home->currentConnector(), first);

    QTest::mouseClick(home->actionButton("Id_Btn_QuickSettings"), Qt::LeftButton);
    // Opening has to wait for the login, so the panel changes some time after the click and is
    // polled for.
    QTRY_COMPARE(frame.getCurPanelId(), MainFramePanel_DeviceEdit);
    auto *edit = qobject_cast<DeviceEditClient *>(frame.pages()->currentWidget());
    QVERIFY(edit);
    QCOMPARE(edit->deviceId(), QString("offLine_VXS-FR100"));
    QCOMPARE(edit->mode(), 1);
    QVERIFY(VXLoginedDevicesManage::instance()->containsConnector(first));
    // The page works on the connector that the home page logged in and does not open a connection
    // of its own.
    QCOMPARE(VXDeviceContext::of(edit->currentFrame())->connector(), first);
    // Back to 0 once the panel is open. A pending mode left here would mean the opening was still
    // waiting.
    QCOMPARE(home->pendingMode(), 0);
    QVERIFY(!frame.waitingWidget() || !frame.waitingWidget()->isVisible());
    // USB signals are off while a device is edited and come back with the home page, as checked
    // after the return below.
    QVERIFY(!USBDeviceManager::instance()->isEnabled());

    QTest::mouseClick(edit->findChild<QAbstractButton *>("Id_Btn_MainPage"), Qt::LeftButton);
    QCOMPARE(frame.getCurPanelId(), MainFramePanel_Home);
    QVERIFY(USBDeviceManager::instance()->isEnabled());
    QPointer<VXDeviceConnector> fresh = home->currentConnector();
    // Coming back gives the same device a new connector, so the one that was logged in is not used
    // a second time.
    QVERIFY(fresh && fresh != first);
    QCOMPARE(fresh->deviceId(), QString("offLine_VXS-FR100"));
    // Two outcomes are accepted: the device has left the logged-in list, or its entry is no longer
    // connected.
    QVERIFY(!VXLoginedDevicesManage::instance()->getConnector("offLine_VXS-FR100")
            || !VXLoginedDevicesManage::instance()->getConnector("offLine_VXS-FR100")->isConnected());
    // The old connector may be deleted or just disconnected, and either may take a moment. The
    // guarded pointer covers the first case.
    QTRY_VERIFY(!first || !first->isConnected());

    // A second opening logs in again.
    QTest::mouseClick(home->actionButton("Id_Btn_AdvancedSettings"), Qt::LeftButton);
    QTRY_COMPARE(frame.getCurPanelId(), MainFramePanel_DeviceEdit);
    QCOMPARE(qobject_cast<DeviceEditClient *>(frame.pages()->currentWidget())->mode(), 2);
    // The manager of USB signals is shared by the tests and is off while the edit panel is open,
    // so the test ends on the home page.
    frame.showPanel(MainFramePanel_Home);
}

void TstHomePage::showPanelOrder()
{
    MainFrame frame;
    QStringList log;
    // Put into the stack by hand, so that showPanel() finds a page whose calls can be read back.
    // The guarded pointer tells later whether the frame deleted it.
    QPointer<RecordingPanel> panel = new RecordingPanel(MainFramePanel_DeviceEdit, &log);
    frame.pages()->addWidget(panel);
    frame.pages()->setCurrentWidget(panel);
    // The shown panel asked again: nothing but the gates.
    frame.showPanel(MainFramePanel_DeviceEdit, "other", DeviceEditMode_AdvancedSettings);
    // The other id and mode are ignored: a panel already in front gets neither init() nor enter().
    QVERIFY(log.isEmpty());
    // The USB gate is set even though the page did not change.
    QVERIFY(!USBDeviceManager::instance()->isEnabled());
    frame.showPanel(MainFramePanel_Home);
    // 1 is the number of the device edit panel. Leaving is the only call it ever got, since it was
    // placed in the stack without showPanel().
    QCOMPARE(log, QStringList{"1 leave"});
    // The panel is out of the stack at once, while its deletion waits for the event loop. So the
    // next line delivers that event before the pointer is checked.
    QCOMPARE(frame.pages()->count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(panel.isNull());
    QVERIFY(USBDeviceManager::instance()->isEnabled());

    // On the home page: leave it, a new edit panel, init with the id and mode, enter.
    frame.showPanel(MainFramePanel_DeviceEdit, "dev-1", DeviceEditMode_AdvancedSettings);
    auto *edit = qobject_cast<DeviceEditClient *>(frame.pages()->currentWidget());
    QVERIFY(edit);
    // showPanel() passes on the id as given and looks up no device: dev-1 is in no list here.
    QCOMPARE(edit->deviceId(), QString("dev-1"));
    QCOMPARE(edit->mode(), 2);
    frame.showPanel(MainFramePanel_Home);
    QCOMPARE(frame.getCurPanelId(), MainFramePanel_Home);
}

void TstHomePage::buttonVisibility_data()
{
    QTest::addColumn<VXDeviceInfoMap>("info");
    QTest::addColumn<bool>("debug");
    // One digit per button in the order named, 1 for shown. "011000" means quick and advanced
    // settings and nothing else. The loop in buttonVisibility() builds its string in the same
    // order, so the two have to change together.
    QTest::addColumn<QString>("shown"); // vision quick advanced network group firmware
    // Offline devices carry "Online" 0 as well. The offline mark has to count first, or they would
    // end up like the "not online" row, with no button.
    QTest::newRow("offline reader") << VXDeviceInfoMap{{"offLine", "1"}, {"Online", "0"}} << false << "011000";
    // The demo camera opens the vision page, as a network camera does.
    QTest::newRow("offline camera") << VXDeviceInfoMap{{"offLine", "1"}, {"Online", "0"}, {"ZQI SUPPORT", "1"}} << false << "100000";
    // Without an "Online" key the device counts as online; only an explicit 0 hides the buttons.
    QTest::newRow("network reader") << VXDeviceInfoMap{} << false << "011101";
    QTest::newRow("vision") << VXDeviceInfoMap{{"ZQI SUPPORT", "1"}} << false << "100101";
    // Debug adds the quick and advanced settings to a vision device. The two RFID rows show that
    // it adds nothing there.
    QTest::newRow("vision, debug") << VXDeviceInfoMap{{"ZQI SUPPORT", "1"}} << true << "111101";
    QTest::newRow("rfid") << VXDeviceInfoMap{{"rfid", "1"}} << false << "001101";
    QTest::newRow("rfid, debug") << VXDeviceInfoMap{{"rfid", "1"}} << true << "001101";
    // Over a local connection the network button depends on the NET keys. In the next row three of
    // the four are empty and the button shows, so an empty value counts as present.
    QTest::newRow("local without NET keys") << VXDeviceInfoMap{{"Device Type", "1"}} << false << "011001";
    QTest::newRow("local with NET keys")
        << VXDeviceInfoMap{{"Device Type", "1"}, {"NETDEN", "0"}, {"NETLPA", ""}, {"NETSMK", ""}, {"NETGIP", ""}}
        << false << "011101";
    QTest::newRow("groups") << VXDeviceInfoMap{{"Supp Gr", "1"}} << false << "011111";
    // Only the value 1 brings the group button. A 2 gives the same buttons as a reader without
    // groups.
    QTest::newRow("groups 2") << VXDeviceInfoMap{{"Supp Gr", "2"}} << false << "011101";
    QTest::newRow("not online") << VXDeviceInfoMap{{"Online", "0"}, {"Supp Gr", "1"}} << false << "000000";
}

void TstHomePage::buttonVisibility()
{
    QFETCH(VXDeviceInfoMap, info);
    QFETCH(bool, debug);
    QFETCH(QString, shown);
    // The rule needs the device's data and the debug flag alone, so it is tested without a window.
    const MainPageClient::ButtonVisibility v = MainPageClient::buttonVisibility(info, debug);
    QString got;
    for (bool b : {v.vision, v.quick, v.advanced, v.network, v.netGroup, v.firmware})
        got += b ? '1' : '0';
    QCOMPARE(got, shown);
}

void TstHomePage::screenHelpers()
{
    const QRect area = VXUIHelper::availableGeometry(true);
    const int w = area.width(), h = area.height();
    // The margins apply only to a side that is larger than the screen, and each side is judged
    // alone. With a width of 1920, a wanted 2120 becomes 1880, while the height that fits is kept.
    QCOMPARE(MainFrame::fitToScreen(QSize(w + 200, h - 100), 40, 60), QSize(w - 40, h - 100));
    // A width of w - 1 lies within the 40 pixel margin and still stays, because it fits the
    // screen. The height is one pixel too large and drops to h - 60.
    QCOMPARE(MainFrame::fitToScreen(QSize(w - 1, h + 1), 40, 60), QSize(w - 1, h - 60));
    QCOMPARE(MainFrame::fitToScreen(QSize(10, 10), 40, 60), QSize(10, 10));
    QVERIFY(MainFrame::isScreenLargerThan(0, 0));
    // The comparison is strict: a screen exactly as wide as asked is not larger. Both sides have
    // to pass, so the 0 for the height does not help.
    QVERIFY(!MainFrame::isScreenLargerThan(w, 0));
    QVERIFY(MainFrame::isScreenLargerThan(w - 1, -1));
    QVERIFY(!MainFrame::isScreenLargerThan(QSize(0, h)));
    QVERIFY(MainFrame::isScreenLargerThan(QSize(0, h - 1)));
}

void TstHomePage::loginAccount()
{
    // Before anything is stored the default account applies. This part relies on no earlier test
    // having changed the password.
    QCOMPARE(MainPageClient::loginUser(), QString("admin"));
    QCOMPARE(MainPageClient::loginPassword(), QString("580947"));
    MainPageClient::setLoginPassword("s3cret");
    // Reads the setting directly, past loginPassword(), to see what really lies in the settings:
    // the protected form, in which the password can't be read.
    const QString stored = VXSettings::instance()->value("password", "login").toString();
    QVERIFY(SecretProtector::isProtected(stored));
    QVERIFY(!stored.contains("s3cret"));
    // The getter undoes the protection, so callers go on working with the plain password.
    QCOMPARE(MainPageClient::loginPassword(), QString("s3cret"));
    // The settings are shared with the tests that follow, so the default is put back here.
    VXSettings::instance()->setValue("password", "580947", "login");
}

void TstHomePage::openingFailures()
{
    MainFrame frame;
    MainPageClient *home = frame.homePage();
    // A connection that cannot start: the toast, and the page is free again.
    home->OnDeviceClicked("offLine_broken", {{"offLine", "1"}, {"offLine_xml", "/no/such/model.xml"}, {"Product Name", "X"}});
    // The device data points to a model file that does not exist, so the connection fails at its
    // start.
    home->connectToEdit(DeviceEditMode_QuickSettings);
    QVERIFY(toasted("#IDS_DeviceUnconnect"));
    QCOMPARE(home->pendingMode(), 0);
    QVERIFY(USBDeviceManager::instance()->isEnabled());

    // Disconnection while the opening waits: given up, USB signals back on.
    MainFrame::clearToastCalls();
    WBaseDeviceListItem *row = virtualRow(frame, "offLine_VXS-HR20");
    home->OnDeviceClicked(row->objectName(), row->deviceInfos());
    QPointer<VXDeviceConnector> c = home->currentConnector();
    // Cuts the connector's own report off from the page. Otherwise the virtual device would
    // connect and finish the opening before the test can play a disconnection.
    disconnect(c, &VXDeviceConnector::deviceConnectChanged, home, nullptr);
    home->connectToEdit(DeviceEditMode_QuickSettings);
    // The opening is now waiting. The pending mode tells which page is wanted, 1 for the quick
    // settings, and USB signals stay off until it is settled.
    QCOMPARE(home->pendingMode(), 1);
    QVERIFY(!USBDeviceManager::instance()->isEnabled());
    // Plays the report the page would have got from the connector.
    home->OnDeviceConnectChanged(false);
    QCOMPARE(home->pendingMode(), 0);
    QVERIFY(USBDeviceManager::instance()->isEnabled());
    QVERIFY(toasted("#IDS_DeviceUnconnect"));

    // A connection nobody reports: the opening times out.
    MainFrame::clearToastCalls();
    // Short enough for a test, and set before the opening starts. The report is still cut off from
    // above, so nothing but the timeout can end this opening.
    VXSettings::instance()->setValue("openTimeoutMs", 100, "login");
    home->connectToEdit(DeviceEditMode_AdvancedSettings);
    QCOMPARE(home->pendingMode(), 2);
    QTRY_COMPARE(home->pendingMode(), 0);
    QVERIFY(USBDeviceManager::instance()->isEnabled());
    QVERIFY(toasted("#IDS_DeviceUnconnect"));
    // Put back, since the next opening below and the later tests read the same setting.
    VXSettings::instance()->setValue("openTimeoutMs", 15000, "login");

    // A connection change nobody asked for leaves the reboot mark alone; an expected one
    // consumes it silently.
    MainFrame::clearToastCalls();
    // The mark on the application says that a disconnection is expected because a reboot was sent.
    qApp->setProperty("SendRebootCmd", 1);
    // No opening is pending here, so this report must not use up the mark.
    home->OnDeviceConnectChanged(true);
    QCOMPARE(qApp->property("SendRebootCmd").toInt(), 1);
    // Now an opening is waiting. The same loss of connection that raised a toast further up
    // removes the mark and stays silent.
    home->connectToEdit(DeviceEditMode_QuickSettings);
    home->OnDeviceConnectChanged(false);
    QVERIFY(!qApp->property("SendRebootCmd").isValid());
    QVERIFY(MainFrame::toastCalls().isEmpty());
}

void TstHomePage::statisticsCancelled()
{
    MainFrame frame;
    MainPageClient *home = frame.homePage();
    home->connectToEdit(DeviceEditMode_Statistics); // nothing selected: nothing happens
    WBaseDeviceListItem *row = virtualRow(frame, "offLine_VXS-HR20");
    home->OnDeviceClicked(row->objectName(), row->deviceInfos());
    // Arranged before the call, which does not return until its dialog is answered.
    answerNextDialog(QDialog::Rejected);
    home->connectToEdit(DeviceEditMode_Statistics);
    // Cancelling takes the opening back as a whole: nothing is pending, the home page stays in
    // front and USB signals are on.
    QCOMPARE(home->pendingMode(), 0);
    QCOMPARE(frame.getCurPanelId(), MainFramePanel_Home);
    QVERIFY(USBDeviceManager::instance()->isEnabled());
}

void TstHomePage::groupEditing()
{
    MainFrame frame;
    MainPageClient *home = frame.homePage();
    QSignalSpy back(home, &MainPageClient::signal_rebackDeviceListWidget);
    QSignalSpy rescan(home, &MainPageClient::signal_deviceRefresh);
    QSignalSpy ungrouped(home, &MainPageClient::signal_netGroupListRefresh);
    // One reader that belongs to group A and one that is in no group. The second is the one added
    // later to make a change.
    const QList<QMap<QString, QString>> readers{
        {{"Serial Number", "S1"}, {"MAC Address", "M1"}, {"Ip Address", "127.0.0.1"}, {"Gr En", "1"},
         {"Gr Role", "1"}, {"Gr Name", "A"}, {"Gr ID", "1"}},
        {{"Serial Number", "S2"}, {"MAC Address", "M2"}, {"Ip Address", "127.0.0.2"}, {"Gr En", "0"}}};
    groupEditWidget *editor = home->groupEditor();
    // Enters the editor again and makes one change: the first group is selected and the second
    // reader added to it. A QVERIFY that fails in here leaves just the lambda; the test is marked
    // as failed but goes on.
    const auto enterAndChange = [&] {
        home->readyToEditNetGroupSlot(readers);
        emit editor->treeView()->selectItem(editor->treeModel()->index(0, 0));
        editor->addDevToNetGroupSlot(readers.at(1));
        QVERIFY(editor->isChanged());
    };
    home->readyToEditNetGroupSlot(readers);
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageNetGroupEdit"));
    // A rescan's answers arriving meanwhile leave the editor in place.
    home->OnDeviceListChanged();
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageNetGroupEdit"));
    // The list beside the tree is told the readers on entry.
    QCOMPARE(ungrouped.size(), 1);
    // Nothing was changed, so leaving asks no question and no dialog has to be answered.
    home->finishEditNetGroupSlot();
    QCOMPARE(back.size(), 1);
    QCOMPARE(rescan.size(), 1);
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageTips"));

    // Leaving with a change asks; Exit drops it, goes back and rescans.
    enterAndChange();
    answerNextDialog(QDialog::Rejected);
    home->finishEditNetGroupSlot();
    // One step back and one rescan more than before, the same as after leaving without a change.
    QCOMPARE(back.size(), 2);
    QCOMPARE(rescan.size(), 2);
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageTips"));

    // Save starts the save and stays in group editing until the user leaves again.
    enterAndChange();
    // Polls quickly and gives up early, so that the save ends within the wait at the end of this
    // test.
    editor->setSavePolling(5, 2);
    answerNextDialog(QDialog::Accepted);
    home->finishEditNetGroupSlot();
    // The save runs on after the call has returned. The count of steps back stays at 2, as leaving
    // now is up to the user.
    QVERIFY(editor->isSaving());
    QCOMPARE(back.size(), 2);
    QCOMPARE(home->infoStack()->currentWidget()->objectName(), QString("pageNetGroupEdit"));
    // Waits for the end of the save, so that the window is not destroyed in the middle of it.
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isSaving(), 3000);
}

void TstHomePage::titleBarMenu()
{
    UrlRecorder recorder;
    // Sends file and https addresses to the recorder, so that the menu opens no browser or file
    // manager during the test. The recorder is a local, so the handlers are taken off again at the
    // end.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    // Lists the entries in menu order without the separators, so that an added, lost or moved
    // entry shows up in the comparison.
    const auto actionNames = [](QMenu *menu) {
        QStringList names;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                names << a->objectName();
        return names;
    };
    {
        MainFrame frame;
        QCOMPARE(actionNames(frame.title()->moreMenu()),
                 (QStringList{QString(), "Updater", "Download", "Manual", "About"}));
        frame.title()->moreMenu()->findChild<QAction *>("Download")->trigger();
        frame.title()->moreMenu()->findChild<QAction *>("Manual")->trigger();
        QCOMPARE(recorder.urls.size(), 2);
        // The download goes to the web, the manual to a file that comes with the studio in the
        // current language.
        QCOMPARE(recorder.urls[0].scheme(), QString("https"));
        QVERIFY(recorder.urls[1].toLocalFile().endsWith("/doc/manual_en.html"));
        // The current language cannot be chosen again.
        QMenu *lang = frame.title()->moreMenu()->findChild<QMenu *>("Language");
        QAction *en = lang->findChild<QAction *>("en");
        QVERIFY(en && en->isChecked() && !en->isEnabled());
    }
    // Stored before the second window is made. The first window's exact list shows that the entry
    // is absent by default.
    VXSettings::instance()->setValue("openlogdir", "1", "DEBUG");
    {
        MainFrame frame;
        QVERIFY(actionNames(frame.title()->moreMenu()).contains("OpenLogDir"));
        frame.title()->moreMenu()->findChild<QAction *>("OpenLogDir")->trigger();
        QCOMPARE(recorder.urls.size(), 3);
        QCOMPARE(recorder.urls[2].toLocalFile(), VXConfig::instance()->dataSubDir());
    }
    // Switched off again for the tests that follow, which share the settings.
    VXSettings::instance()->setValue("openlogdir", "0", "DEBUG");
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
}

void TstHomePage::languageSwitch()
{
    MainFrame frame;
    QMenu *lang = frame.title()->moreMenu()->findChild<QMenu *>("Language");
    QAction *zh = lang->findChild<QAction *>("zh_cn");
    QVERIFY(zh && zh->isEnabled());
    // Declined: nothing changes.
    answerNextDialog(QDialog::Rejected);
    // Returns only after the question has been answered, so the result can be checked on the next
    // line.
    zh->trigger();
    QVERIFY(!MainFrame::restartRequested());
    QCOMPARE(VXSettings::instance()->language(), QString("en"));
    // Accepted: the request is recorded for main, which starts the new studio only after
    // this one's window is gone.
    answerNextDialog(QDialog::Accepted);
    zh->trigger();
    // The switch stores the language and a request, and starts nothing itself, so the test process
    // is not replaced.
    QVERIFY(MainFrame::restartRequested());
    QCOMPARE(VXSettings::instance()->language(), QString("zh_cn"));
    // The later tests expect English, and the settings outlive this window.
    VXSettings::instance()->applyLanguage("en");
}

void TstHomePage::restartTellsTheLauncherTheNewStudio()
{
    // The demo's launcher waits for the studio a language change starts: it must learn the
    // process that runs on, not one that only forked it.
    QTemporaryDir dir;
    // Two files to compare: "ran" is written by the started program, "told" by the studio for the
    // launcher.
    const QString program = dir.filePath("studio.sh"), ran = dir.filePath("ran"), told = dir.filePath("pid");
    QFile script(program);
    // The script writes to a temporary name and renames it at the end. Once "ran" exists it is
    // therefore complete, and the wait below can go by its existence alone.
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script records its pid, then each argument on a line of its own.
    script.write("#!/bin/sh\n{ echo $$; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.tmp\" && mv \"$0.tmp\" "
                 + QFile::encodeName(ran) + "\n");
    // Closed before it is run: Linux refuses to execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Names the file in which the launcher expects the process id. It is set for this one call and
    // taken away right after, so that the second start runs without it.
    qputenv("VX_RESTART_PID_FILE", QFile::encodeName(told));
    // A demo's studio is started with the peers' settings: the new one must get them too.
    const QStringList arguments {"--setting", "update/server=127.0.0.47:40123", "--setting",
                                 "training/url=http://127.0.0.1:40124", "--exit-after-start"};
    startStudioAgain(program, arguments);
    qunsetenv("VX_RESTART_PID_FILE");
    // No waiting here: the id has to be written by the time the call returns, while the script may
    // take a while.
    QVERIFY(QFile::exists(told));
    QTRY_VERIFY(QFile::exists(ran));
    const QStringList lines = QString::fromUtf8(coretest::readFile(ran)).split('\n', Qt::SkipEmptyParts);
    // The script's own id comes first in its output. Had the studio reported a process that merely
    // forked the program, the two numbers would differ.
    QCOMPARE(coretest::readFile(told).trimmed(), lines.value(0).toUtf8());
    // The lines after the id are the arguments, one to a line, so one that was lost, split or
    // moved would show.
    QCOMPARE(lines.mid(1), arguments);
    // Without a launcher nothing is written.
    QFile::remove(ran);
    QFile::remove(told);
    startStudioAgain(program, {});
    // Waits until the program has run. Checked earlier, the absence of the other file would prove
    // little.
    QTRY_VERIFY(QFile::exists(ran));
    QVERIFY(!QFile::exists(told));
}

void TstHomePage::demoPeerLogsKeptInTheDataFolder()
{
    // The real launcher with one peer: what the peer said outlives the demo, in the studio's
    // data folder, and the next run's logs replace the last run's.
    QTemporaryDir dir;
    const QString peers = dir.filePath("peers.json"), data = dir.filePath("data");
    QFile config(peers);
    QVERIFY(config.open(QIODevice::WriteOnly));
    // One peer named r. Port 0 lets the system choose a free port, so the test does not collide
    // with others.
    config.write(R"({"peers": [{"name": "r", "program": "fakereader.py", "args": ["--tcp", "127.0.0.1:0"]}]})");
    config.close();
    QVERIFY(QDir().mkpath(data + "/log/demo-peers"));
    // Plays a log left by the last run; it must be gone at the end.
    QFile stale(data + "/log/demo-peers/old.log");
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    QProcess demo;
    // Runs the launcher without a studio. With --hold it stays up until it reads "quit" from its
    // input.
    demo.start("python3", {VX_SOURCE_DIR "/scripts/demo_peers.py", "--peers", peers, "--hold"});
    QByteArray logs;
    bool ready = false;
    // Output arrives in pieces, so the inner loop takes complete lines only and the outer one
    // waits for more. It ends at READY, or when 20 seconds pass without output or the launcher
    // exits; the check below then fails.
    while (!ready && demo.waitForReadyRead(20000))
        while (!ready && demo.canReadLine()) {
            const QByteArray line = demo.readLine().trimmed();
            if (line.startsWith("ENV VX_DEMO_PEER_LOGS="))
                logs = line.mid(line.indexOf('=') + 1);
            ready = line.startsWith("READY ");
        }
    QVERIFY2(ready && !logs.isEmpty(), logs.constData());
    QCOMPARE(keepDemoPeerLogs(data), QString()); // no launcher in this process's environment
    qputenv("VX_DEMO_PEER_LOGS", logs);
    // Has to happen while the launcher is still up, because it removes its own log folder when it
    // ends.
    const QString kept = keepDemoPeerLogs(data);
    qunsetenv("VX_DEMO_PEER_LOGS");
    QCOMPARE(kept, QDir::cleanPath(data + "/log/demo-peers"));
    demo.write("quit\n");
    QVERIFY(demo.waitForFinished(10000));
    QCOMPARE(demo.exitCode(), 0);
    // With the launcher's folder gone, whatever is found in the data folder below has outlived the
    // demo.
    QVERIFY(!QFileInfo::exists(QString::fromLocal8Bit(logs)));
    // The log carries the peer's name, and old.log is no longer beside it.
    QCOMPARE(QDir(kept).entryList(QDir::Files), QStringList {"r.log"});
    QVERIFY(coretest::readFile(kept + "/r.log").startsWith("READY tcp 127.0.0.1:"));
}

void TstHomePage::closeAsksThePage()
{
    MainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // close() returns false when the window refuses. The home page has nothing open that could
    // object, so the window closes without a question.
    QVERIFY(frame.close());
    QVERIFY(!frame.isVisible());
}

MW_TEST_MAIN(TstHomePage)
#include "tst_homepage.moc"
