// The add-device and network-settings dialogs against the fake reader on loopback TCP: the
// kit's real add-device query behind the dialog's results, NETDEN sent over the device's
// own connection with the device's answer judged, and the statistics mode opened on a device
// the kit added.
#include "../common/mainwindowtest.h"
#include "../common/identityfixture.h"
#include "adddevicedlg.h"
#include "changenetworksettingdlg.h"
#include "deviceeditclient.h"
#include "devicefixture.h"
#include "devicelistwidget.h"
#include "fakeudpreader.h"
#include "ipeditwidget.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "statisticsdeviceitem.h"
#include "statisticsdevicelist.h"
#include "statisticssettingwidget.h"
#include "togglebutton.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxdevicekitprivate.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QCheckBox>
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {
// The kit's network table forgets every device on this address, so each case starts unlisted.
void forgetAddress(const QString &address)
{
    VXDeviceKitPrivate *d = VXDeviceKit::Instance()->findChild<VXDeviceKitPrivate *>();
    QVERIFY(d);
    for (const QString &id : d->m_netDevices.keys()) {
        if (d->m_netDevices.value(id)->info.value(QStringLiteral("Ip Address")) == address)
            delete d->m_netDevices.take(id);
    }
}

// The commands of each request naming NETDEN.
QList<QStringList> netdenRequests(DeviceFixture &device)
{
    QList<QStringList> out;
    for (const DeviceFrame &f : device.frames())
        if (f.commands.contains(QLatin1String("NETDEN")))
            out << f.commands;
    return out;
}

// The picker's check box of the reader with this serial number.
QCheckBox *pickerItem(StatisticsSettingWidget *picker, const QString &serial)
{
    for (const QString &id : picker->deviceList()->deviceIds())
        if (picker->deviceList()->item(id)->serialNumber() == serial)
            return picker->deviceList()->item(id)->checkBox();
    return nullptr;
}
} // namespace

class TstDialogsOverTcp : public QObject
{
    Q_OBJECT
private slots:
    // A closed statistics frame logs out on a later turn of the loop, as it does in the
    // running studio: the loop turns before the program ends.
    void cleanupTestCase() { QTest::qWait(300); }
    void initTestCase();
    void addDeviceThroughKit_data();
    void addDeviceThroughKit();
    void netdenOverDeviceConnection_data();
    void netdenOverDeviceConnection();
    void statisticsModeOnAddedDevice();

private:
    QTemporaryDir m_dir;
    QString m_table;
};

void TstDialogsOverTcp::initTestCase()
{
    m_table = writeIdentityTable(m_dir.path() + QStringLiteral("/reader.json"), IdentityAnswers());
    QVERIFY(!m_table.isEmpty());
}

void TstDialogsOverTcp::addDeviceThroughKit_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("listedBefore");
    QTest::addColumn<QByteArray>("refusal"); // empty: added and accepted
    QTest::newRow("added") << true << false << QByteArray();
    QTest::newRow("already listed") << true << true << QByteArray("#IDS_DeviceExist_Tips");
    QTest::newRow("closed port") << false << false << QByteArray("#IDS_DeviceUnconnect");
}

void TstDialogsOverTcp::addDeviceThroughKit()
{
    QFETCH(bool, listening);
    QFETCH(bool, listedBefore);
    QFETCH(QByteArray, refusal);
    forgetAddress(QStringLiteral("127.0.0.1"));
    VXDeviceKit *kit = VXDeviceKit::Instance();
    FakeReaderProcess fake;
    QString port = QString::number(mwtest::freeTcpPort());
    if (listening) {
        QVERIFY(fake.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")}, m_table));
        port = QString::number(fake.tcpPort);
    }
    if (listedBefore)
        QCOMPARE(kit->addDevice(QStringLiteral("127.0.0.1"), port), 0);
    fake.clearFrames();
    QSignalSpy updated(kit, &VXDeviceKit::deviceUpdated);

    AddDeviceDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.addressEdit()->setText(QStringLiteral("127.0.0.1"));
    dlg.portEdit()->setText(port);
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    if (refusal.isEmpty()) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        // The device shows up as a discovered one, under its serial number, with the port used.
        QTRY_COMPARE(updated.count(), 1);
        QCOMPARE(updated.at(0).at(0).toString(), QStringLiteral("SN9"));
        const VXDeviceInfoMap info = updated.at(0).at(1).value<VXDeviceInfoMap>();
        QCOMPARE(info.value(QStringLiteral("Tcp Port Number")), port);
        QCOMPARE(info.value(QStringLiteral("Product Name")), QStringLiteral("FX9"));
        // The second press finds it listed.
        AddDeviceDlg again;
        again.show();
        again.addressEdit()->setText(QStringLiteral("127.0.0.1"));
        again.portEdit()->setText(port);
        QVERIFY(!again.onOk());
        QVERIFY(mwtest::toastShown(&again, "#IDS_DeviceExist_Tips"));
    } else {
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(mwtest::toastShown(&dlg, refusal.constData()));
        QTest::qWait(50);
        QCOMPARE(updated.count(), 0);
        // A listed address is refused before anything reaches the device.
        if (listedBefore)
            QVERIFY(fake.frames().isEmpty());
        dlg.reject();
    }
    forgetAddress(QStringLiteral("127.0.0.1"));
}

void TstDialogsOverTcp::netdenOverDeviceConnection_data()
{
    QTest::addColumn<bool>("dhcp");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("request");
    QTest::addColumn<bool>("accepted");
    const QStringList fixed{"NETDEN", "NETLPA", "NETSMK", "NETGIP"};
    QTest::newRow("fixed address acknowledged") << false << QByteArray() << fixed << true;
    QTest::newRow("DHCP acknowledged") << true << QByteArray() << QStringList{"NETDEN"} << true;
    QTest::newRow("NETDEN refused") << false << QByteArray("script NETDEN nak") << fixed << false;
    QTest::newRow("gateway refused") << false << QByteArray("script NETGIP nak") << fixed << false;
    // An answer that reads as no tags acknowledges nothing.
    QTest::newRow("answer without tags") << false << QByteArray("script NETDEN malformed") << fixed << false;
}

void TstDialogsOverTcp::netdenOverDeviceConnection()
{
    QFETCH(bool, dhcp);
    QFETCH(QByteArray, script);
    QFETCH(QStringList, request);
    QFETCH(bool, accepted);
    forgetAddress(QStringLiteral("127.0.0.1"));
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp, m_table));
    const VXDeviceInfoMap info = device.connector()->deviceInfoMap();
    device.connector()->disconnectDevice(true);
    QTRY_VERIFY(!device.connector()->isConnected());
    device.clearFrames();
    QVERIFY(device.fake().control("set NETDEN * 9"));
    if (!script.isEmpty())
        QVERIFY(device.fake().control(script));

    // The address stays as filled, so it is not probed.
    const QMap<QString, QString> network{{"Serial Number", "SN9"}, {"MAC Address", "00:11:22:33:44:55"},
                                         {"Ip Address", "192.0.2.10"}, {"SubNetmask", "255.255.255.0"},
                                         {"Gateway Address", "192.0.2.1"}, {"Use DHCP", dhcp ? "1" : "0"},
                                         {"usb", "1"}};
    ChangeNetworkSettingDlg dlg;
    dlg.setDeviceInfo(network, device.deviceId(), info);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.dhcpSwitch()->isChecked(), dhcp);
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);

    // One request, sent and answered before the press returns.
    QCOMPARE(netdenRequests(device), QList<QStringList>{request});
    if (accepted) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        const QJsonObject stored = device.storedState();
        QCOMPARE(stored.value("NETDEN").toString(), dhcp ? QString("1") : QString("0"));
        if (!dhcp) {
            QCOMPARE(stored.value("NETLPA").toString(), QString("192.0.2.10"));
            QCOMPARE(stored.value("NETSMK").toString(), QString("255.255.255.0"));
            QCOMPARE(stored.value("NETGIP").toString(), QString("192.0.2.1"));
        }
    } else {
        QVERIFY(dlg.isVisible());
        QVERIFY(mwtest::toastShown(&dlg, "#IDS_SetNetworkFail_Tips"));
        QVERIFY(dlg.okButton()->isEnabled());
        QVERIFY(dlg.addressEdit()->isEnabled());
        QVERIFY(!dlg.isWaiting());
        dlg.reject();
    }
}

void TstDialogsOverTcp::statisticsModeOnAddedDevice()
{
    forgetAddress(QStringLiteral("127.0.0.1"));
    FakeReaderProcess fake;
    QVERIFY(fake.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")}, m_table));
    QCOMPARE(VXDeviceKit::Instance()->addDevice(QStringLiteral("127.0.0.1"), QString::number(fake.tcpPort)), 0);
    {
        // Offered unticked; what is ticked is picked, with the kit's information.
        StatisticsSettingWidget picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCheckBox *item = pickerItem(&picker, QStringLiteral("SN9"));
        QVERIFY(item);
        QVERIFY(picker.getCheckedDevices().isEmpty());
        item->setChecked(true);
        const QList<QPair<QString, VXDeviceInfoMap>> picked = picker.getCheckedDevices();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0).second.value(QStringLiteral("Serial Number")), QStringLiteral("SN9"));
        QCOMPARE(picked.at(0).second.value(QStringLiteral("Tcp Port Number")), QString::number(fake.tcpPort));
        picker.close();
    }

    MainFrame frame;
    MainPageClient *home = frame.homePage();
    WBaseDeviceListItem *row = nullptr;
    for (WDeviceGroupItem *g : home->deviceList()->allDevicesList()->groups())
        if (!row)
            row = g->findItem(QStringLiteral("offLine_VXS-HR20"), true);
    QVERIFY(row);
    home->OnDeviceClicked(row->objectName(), row->deviceInfos());
    bool ticked = false;
    QTimer::singleShot(0, [&ticked] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), 3000);
        auto *picker = qobject_cast<StatisticsSettingWidget *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        QCheckBox *item = pickerItem(picker, QStringLiteral("SN9"));
        QVERIFY(item);
        item->setChecked(true);
        ticked = true;
        QTest::mouseClick(picker->findChild<QAbstractButton *>("btnOk"), Qt::LeftButton);
    });
    home->connectToEdit(DeviceEditMode_Statistics);
    QVERIFY(ticked);
    QCOMPARE(frame.getCurPanelId(), MainFramePanel_DeviceEdit);
    auto *edit = qobject_cast<DeviceEditClient *>(frame.pages()->currentWidget());
    QVERIFY(edit);
    QCOMPARE(edit->mode(), int(DeviceEditMode_Statistics));
    QCOMPARE(home->pendingMode(), 0);
    QTest::mouseClick(edit->findChild<QAbstractButton *>("Id_Btn_MainPage"), Qt::LeftButton);
    QTRY_COMPARE(frame.getCurPanelId(), MainFramePanel_Home);
    // The statistics job connects on the command thread and the frame logs out on a later turn
    // of the loop; the kit's table is touched only once both are through.
    QTest::qWait(500);
    forgetAddress(QStringLiteral("127.0.0.1"));
}

MW_TEST_MAIN(TstDialogsOverTcp)
#include "tst_dialogsovertcp.moc"
