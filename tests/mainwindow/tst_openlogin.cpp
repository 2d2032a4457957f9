// Opening a network reader from the home page against the fake reader over TCP: a refused
// login is reported with its code, unless a reboot was just sent; the page is free again.
#include "../common/mainwindowtest.h"
#include "devicefixture.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "usbdevicemanager.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"

#include <QApplication>

class TstOpenLogin : public QObject
{
    Q_OBJECT
private slots:
    void loginRefused_data();
    void loginRefused();
};

void TstOpenLogin::loginRefused_data()
{
    QTest::addColumn<bool>("rebootSent");
    QTest::newRow("reported") << false;
    QTest::newRow("after a reboot command") << true;
}

void TstOpenLogin::loginRefused()
{
    QFETCH(bool, rebootSent);
    DeviceFixture device;
    // This first login must succeed: it supplies the device info that the home page is given
    // below. The fake is told to refuse logins only after this connection is closed.
    QVERIFY(device.connect(DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), {{"ZQI SUPPORT", "1"}}));
    const VXDeviceInfoMap info = device.connector()->deviceInfoMap();
    device.connector()->disconnectDevice(true);
    QTRY_VERIFY(!device.connector()->isConnected());
    QVERIFY(device.fake().control("login nak"));

    MainFrame frame;
    // The toast record is static and outlives a frame, so entries from an earlier row are cleared
    // first.
    MainFrame::clearToastCalls();
    if (rebootSent)
        qApp->setProperty("SendRebootCmd", 1);
    MainPageClient *home = frame.homePage();
    home->OnDeviceClicked(device.deviceId(), info);
    home->connectToEdit(DeviceEditMode_Vision);
    // The mode returns to 0 when the attempt is over; the checks below hold only from then on.
    QTRY_COMPARE_WITH_TIMEOUT(home->pendingMode(), 0, 10000);
    QCOMPARE(frame.getCurPanelId(), MainFramePanel_Home);
    QVERIFY(USBDeviceManager::instance()->isEnabled());
    QVERIFY(!home->isBusy() && home->canLeave());
    const QString expected = VXI18nUtil::translate("#IDS_DeviceConnectFail_Errcode").replace("%1", "-2");
    bool shown = false;
    for (const MainFrame::ToastCall &c : MainFrame::toastCalls())
        shown = shown || c.text == expected;
    // The text must match whole, code -2 included; with the reboot property set, it must not
    // appear.
    QCOMPARE(shown, !rebootSent);
    // The failed attempt uses up the property, so a later refusal is reported again.
    QVERIFY(!qApp->property("SendRebootCmd").isValid());
}

MW_TEST_MAIN(TstOpenLogin)
#include "tst_openlogin.moc"
