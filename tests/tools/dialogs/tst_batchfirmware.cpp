// The batch firmware dialog: its rows as the kit reports devices, and a batch through the real
// kit to boot-loader simulators announced over loopback UDP, one failing to connect.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "batchfirmwareupgradewidget.h"
#include "deviceupgradeitem.h"
#include "deviceupgradelist.h"
#include "discoveryfixture.h"
#include "firmwarechooser.h"
#include "firmwaretest.h"
#include "toolstest.h"
#include "usbdevicemanager.h"
#include "vxdevicekit.h"
#include "vxscreenaudit.h"
#include "vxtestregistry.h"

using toolstest::text;

namespace {
VXDeviceInfoMap device(const QString &ip, const QString &serial, const QString &configtool = "0")
{
    VXDeviceInfoMap m { { "Product Name", "FX" }, { "Serial Number", serial }, { "Is Connected To Configtool", configtool } };
    if (!ip.isEmpty())
        m.insert("Ip Address", ip);
    return m;
}

QStringList rowIds(const DeviceUpgradeList *list)
{
    QStringList ids;
    for (DeviceUpgradeItem *row : list->rows())
        ids << row->objectName();
    return ids;
}
} // namespace

class TstBatchFirmware : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { vxtest::useFastSettings(m_dir); }

    // Rows by ascending IPv4 address (numerically, none first, equal ones in arrival order);
    // a device another tool holds gets no row; ticking all ticks later rows too.
    void rows()
    {
        USBDeviceManager::instance()->setEnable(true);
        {
            BatchFirmwareUpgradeWidget dlg;
            QVERIFY(!USBDeviceManager::instance()->isEnabled());
            dlg.OnDeviceUpdated("a", device("127.0.0.10", "S1"));
            dlg.OnDeviceUpdated("b", device("127.0.0.9", "S2"));
            dlg.OnDeviceUpdated("c", device("127.0.0.10", "S3"));
            dlg.OnDeviceUpdated("usb", device(QString(), "S4"));
            dlg.OnDeviceUpdated("held", device("127.0.0.1", "S5", "1"));
            QCOMPARE(rowIds(dlg.deviceList()), (QStringList { "usb", "b", "a", "c" }));
            // A later report of a held device leaves its row; a new report updates in place.
            dlg.OnDeviceUpdated("a", device("127.0.0.10", "S1", "1"));
            dlg.OnDeviceUpdated("b", device("127.0.0.9", "S2-new"));
            QCOMPARE(rowIds(dlg.deviceList()), (QStringList { "usb", "b", "a", "c" }));
            QCOMPARE(dlg.deviceList()->deviceItem("b")->serialNumber(), QString("S2-new"));

            QVERIFY(dlg.deviceList()->checkedDeviceIds().isEmpty());
            dlg.selectAllBox()->click();
            dlg.OnDeviceUpdated("late", device("127.0.0.200", "S6"));
            QCOMPARE(dlg.deviceList()->checkedDeviceIds(), (QStringList { "a", "b", "c", "late", "usb" }));

            // Device text is escaped before it joins the row's markup.
            dlg.OnDeviceUpdated("x", device("127.0.0.3", "<b>bold</b>"));
            QVERIFY(dlg.deviceList()->deviceItem("x")->infoLabel()->text().contains("&lt;b&gt;bold"));

            QSignalSpy refresh(&dlg, &BatchFirmwareUpgradeWidget::signal_deviceRefresh);
            dlg.findChild<QPushButton *>("btn_Refresh")->click();
            QCOMPARE(refresh.count(), 1);
            QVERIFY(dlg.deviceList()->rows().isEmpty());
            QVERIFY(dlg.needsDeviceRefresh());
        }
        QVERIFY(USBDeviceManager::instance()->isEnabled());
    }

    // A click anywhere on a row ticks or unticks it, as the box does; its own button upgrades
    // and leaves the tick alone. Unticked boxes are seen: the picture passes the audit.
    void wholeRowTicks()
    {
        BatchFirmwareUpgradeWidget dlg;
        dlg.OnDeviceUpdated("a", device("127.0.0.10", "S1"));
        dlg.OnDeviceUpdated("b", device("127.0.0.11", "S2"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        DeviceUpgradeItem *row = dlg.deviceList()->deviceItem("a");
        QVERIFY(vxtest::shootScreen(&dlg, "batchfirmware_unticked"));
        // Clicks go to the window where the user points, so whatever is there takes them.
        auto click = [&dlg](QWidget *w) {
            QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, w->mapTo(&dlg, w->rect().center()));
        };
        click(row->nameLabel());
        QCOMPARE(dlg.deviceList()->checkedDeviceIds(), QStringList { "a" });
        click(row->infoLabel());
        QVERIFY(dlg.deviceList()->checkedDeviceIds().isEmpty());
        click(row->checkBox());
        QCOMPARE(dlg.deviceList()->checkedDeviceIds(), QStringList { "a" });
        QSignalSpy upgrade(dlg.deviceList(), &DeviceUpgradeList::signal_deviceUpgrade);
        click(row->findChild<QPushButton *>("btnUpgrade"));
        QCOMPARE(upgrade.count(), 1);
        QCOMPARE(dlg.deviceList()->checkedDeviceIds(), QStringList { "a" });
        dlg.close();
    }

    // Nothing starts without a package, a readable one, or a ticked row.
    void startRefused()
    {
        BatchFirmwareUpgradeWidget dlg;
        dlg.OnDeviceUpdated("a", device("127.0.0.10", "S1"));
        auto *start = dlg.findChild<QPushButton *>("btn_upgrade");
        VXNotifier::clearToastCalls();
        start->click();
        const QString pkg = m_dir.filePath("ok.bin");
        vxtest::makePackage(R"({"kind":"bin","images":[{"code":"kern","size":300}]})", pkg);
        const QString junk = m_dir.filePath("junk.bin");
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'j'));
        f.close();
        dlg.filePathEdit()->setText(junk);
        start->click();
        // A row's own button with a bad package starts nothing either.
        dlg.deviceList()->deviceItem("a")->upgradeButton()->click();
        dlg.filePathEdit()->setText(pkg);
        start->click();
        QCOMPARE(toolstest::toastTexts(),
                 (QStringList { text("#IDS_FileIsEmpty_Tips"), text("#IDS_InvalidFirmwareFile"),
                                text("#IDS_InvalidFirmwareFile"), text("#IDS_SelectUpgradeDevice_Tips") }));
        QVERIFY(!dlg.isBusy());
        QVERIFY(start->isEnabled());
    }

    // Two announced simulators upgraded at once, a third row of the first one's serial
    // number that cannot connect: it fails first and names the second interface; closing is
    // refused until every row ended. Then a product check that fails without a question.
    void batch()
    {
        VX_REQUIRE_LOOPBACK();
        vxtest::BootSim sim1, sim2;
        QVERIFY(sim1.start(true, R"({"queries":{"PRNQRY":"X1"},"delay_ms":10})"));
        QVERIFY(sim2.start(true, R"({"queries":{"PRNQRY":"X1"},"delay_ms":10})"));
        FakeUdpDevices udp;
        const QJsonObject here { { "Ip Address", "127.0.0.1" } };
        auto with = [&](int n, const QString &port, const QString &serial) {
            QJsonObject d = fakeDevice(n, here);
            d.insert("Tcp Port Number", port);
            d.insert("Serial Number", serial);
            return d;
        };
        QVERIFY(udp.start({ with(1, QString::number(sim1.port), "SN1"), with(2, QString::number(sim2.port), "SN2"),
                            with(3, "1", "SN1") }));
        VXDeviceKit *kit = VXDeviceKit::Instance();
        QVERIFY(kit->startDeviceScan(ScanNetwork, 1000));

        QJsonObject expect;
        const QString pkg = m_dir.filePath("batch.bin");
        expect = vxtest::makePackage(R"({"kind":"bin","images":[{"code":"kern","size":20000}]})", pkg);
        BatchFirmwareUpgradeWidget dlg;
        connect(&dlg, &BatchFirmwareUpgradeWidget::signal_deviceRefresh, kit, [kit] { kit->refreshDeviceScan(ScanNetwork); });
        dlg.show();
        QTRY_COMPARE_WITH_TIMEOUT(dlg.deviceList()->rows().size(), 3, 10000);
        const QString id1 = fakeDeviceMac(1), id2 = fakeDeviceMac(2), id3 = fakeDeviceMac(3);
        dlg.filePathEdit()->setText(pkg);
        dlg.matchDeviceBox()->setChecked(false);
        dlg.selectAllBox()->click();
        dlg.findChild<QPushButton *>("btn_upgrade")->click();
        QVERIFY(dlg.isBusy());
        QVERIFY(!dlg.findChild<QPushButton *>("btn_Refresh")->isEnabled());
        QVERIFY(!dlg.close());
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isBusy(), 30000);
        DeviceUpgradeList *list = dlg.deviceList();
        QCOMPARE(list->deviceItem(id1)->statusText(), text("#IDS_DeviceUpgrade_Success"));
        QCOMPARE(list->deviceItem(id2)->statusText(), text("#IDS_DeviceUpgrade_Success"));
        QCOMPARE(list->deviceItem(id3)->statusText(),
                 text("#IDS_DeviceUpgrade_Fail") + text("#IDS_DeviceHasDiffUpgradeInterfaces"));
        QVERIFY(list->deviceItem(id1)->upgradeButton()->isVisible());
        QVERIFY(list->deviceItem(id1)->progressBar()->isHidden());
        const QByteArray image = expect["images"].toArray()[0].toString().toLatin1();
        QCOMPARE(sim1.image(0).toHex(), image);
        QCOMPARE(sim2.image(0).toHex(), image);
        QVERIFY(dlg.needsDeviceRefresh());

        // The product check fails for a package made for another product: no question,
        // code 5's text in the row; a row's button starts that device alone.
        const QString other = m_dir.filePath("other.bin");
        vxtest::makePackage(R"({"kind":"bin","images":[{"code":"kern","size":300}],"texts":{"productInfo":"ZZ9"}})", other);
        dlg.filePathEdit()->setText(other);
        dlg.matchDeviceBox()->setChecked(true);
        list->deviceItem(id2)->upgradeButton()->click();
        QVERIFY(dlg.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isBusy(), 30000);
        const QString product = list->deviceItem(id2)->deviceInfoMap().value("Product Name");
        QVERIFY(!product.isEmpty());
        QCOMPARE(list->deviceItem(id2)->statusText(),
                 text("#IDS_DeviceUpgrade_Fail") + FirmwareChooser::mismatchText("ZZ9", false, product));
        QCOMPARE(list->deviceItem(id1)->statusText(), text("#IDS_DeviceUpgrade_Success"));
        // A ".pak" names only its hardware: the refusal says the hardware differs.
        const QString pak = m_dir.filePath("other.pak");
        vxtest::makePackage(R"({"kind":"pak","images":[{"code":"kern","size":300}],"texts":{"productMod":"FX","hardwareVersion":"HW-PAK"}})", pak);
        dlg.filePathEdit()->setText(pak);
        list->deviceItem(id2)->upgradeButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isBusy(), 30000);
        QCOMPARE(list->deviceItem(id2)->statusText(),
                 text("#IDS_DeviceUpgrade_Fail") + FirmwareChooser::mismatchText("HW-PAK", true, product));
        // The long reason does not push the row's button out of the list: it is cut, whole
        // in the row's tool tip.
        DeviceUpgradeItem *row2 = list->deviceItem(id2);
        QCoreApplication::processEvents();
        QVERIFY2(row2->upgradeButton()->geometry().right() < row2->width()
                     && row2->width() <= row2->parentWidget()->width(),
                 qPrintable(QString("row %1 wide").arg(row2->width())));
        QVERIFY(row2->statusLabel()->isVisible() && row2->statusLabel()->text().size() > 20);
        if (row2->statusLabel()->text() != row2->statusText())
            QCOMPARE(row2->toolTip(), row2->statusText());
        QVERIFY(vxtest::shootScreen(&dlg, "batchfirmware_hardware_mismatch"));
        QVERIFY(text("#IDS_UpgradeMismatch_Hardware").contains("%1"));
        QVERIFY(dlg.close());
        kit->stopDeviceScan(ScanNetwork);
    }
};

TOOLS_TEST_MAIN(TstBatchFirmware)
#include "tst_batchfirmware.moc"
