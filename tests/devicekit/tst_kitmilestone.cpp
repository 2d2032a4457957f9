// The kit's main road: a network reader found by UDP discovery and a serial reader found
// on a pty, both connected and configured through VXDeviceKit, with an offline device.
#include "../common/discoveryfixture.h"
#include "../common/identityfixture.h"
#include "kitfixture.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicekit.h"

#include "vxtestregistry.h"

#include "../common/ptypair.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kMac = fakeDeviceMac(2);

QJsonObject settingsTable()
{
    return { { "IMGGMA", QJsonObject { { "value", "2.5" }, { "min", "0" }, { "max", "10" } } },
        { "IMGEXP", QJsonObject { { "value", "400" }, { "min", "1" }, { "max", "9000" } } } };
}
} // namespace

class TestKitMilestone : public QObject
{
    Q_OBJECT
private slots:
    void mainRoad();
};

void TestKitMilestone::mainRoad()
{
    VX_REQUIRE_LOOPBACK();
    if (!PtyPair::available())
        QSKIP("socat is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // The network reader's command port, and its discovery answers from 127.0.0.2.
    IdentityAnswers netAnswers;
    netAnswers.settings = settingsTable();
    FakeReader netReader;
    QVERIFY(netReader.start(
        { "--tcp", "127.0.0.2:0" }, writeIdentityTable(dir.path() + "/net.json", netAnswers)));
    FakeUdpDevices udp;
    QVERIFY(udp.start({ fakeDevice(2,
        { { "Tcp Port Number", QString::number(netReader.tcpPort) }, { "MAC Address", kMac } }) }));

    // The serial reader on a pty the kit finds as an extra port.
    PtyPair pty;
    QVERIFY(pty.start());
    IdentityAnswers serialAnswers;
    serialAnswers.serial = "SNS";
    serialAnswers.settings = settingsTable();
    FakeReader serialReader;
    QVERIFY(serialReader.start({ "--pty", pty.peer(), "--answer-ping" },
        writeIdentityTable(dir.path() + "/serial.json", serialAnswers)));
    qputenv("VX_EXTRA_SERIAL_PORTS", (pty.dut()).toLocal8Bit());

    VXDeviceKit *kit = VXDeviceKit::Instance();
    QSignalSpy updated(kit, &VXDeviceKit::deviceUpdated);
    QSignalSpy enumEnd(kit, &VXDeviceKit::serialPortDeviceEnumEnd);
    QSignalSpy connected(kit, &VXDeviceKit::deviceConnectChanged);
    QVERIFY(kit->startDeviceScan(EScanType(3), 1000));

    QTRY_VERIFY_WITH_TIMEOUT(!firstId(updated, kMac).isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(enumEnd.count() >= 1, 20000);
    const QString serialId = firstId(updated, "SNS:COM");
    QVERIFY2(!serialId.isEmpty(), "the serial reader was not identified");

    QMap<QString, VXDeviceInfoMap> net;
    QVERIFY(kit->getAllNetDevices(net) >= 1);
    QCOMPARE(net.value(kMac).value("Ip Address"), QStringLiteral("127.0.0.2"));
    QList<QString> channels;
    kit->enumDevicesUsbAndNet(channels);
    QVERIFY(channels.contains("127.0.0.2_FX2(SN2)"));

    QVERIFY(kit->connectToDevice(kMac, ConnectStream, false, CommandPort));
    QVERIFY(kit->connectToDevice(serialId, ConnectStream, false, CommandPort));
    QVERIFY(kit->connectToOffLineDevice(
        "offline", kSamples + "offline/VXSample.xml", kSamples + "offLineCfg.xml"));
    for (const QString &id : { kMac, serialId, QStringLiteral("offline") }) {
        // A link that opens on its own thread reports itself open a little later.
        QTRY_VERIFY(connected.contains(QList<QVariant> { id, true }));
        QByteArray reply;
        QCOMPARE(kit->sendBinaryMessage(
                     id, VXMakeDataStreamCmd("@*", DataProtocolShort), reply, 5000, CommandPort),
            0);
        VXDataStreamParser all(reply, DataTypeAnswer, nullptr);
        QVERIFY2(all.isValid(), qPrintable(id));
        QVERIFY(all.exists("IMGGMA"));
        QCOMPARE(kit->sendBinaryMessage(id, VXMakeDataStreamCmd("#IMGGMA3.5", DataProtocolShort),
                     reply, 5000, CommandPort),
            0);
        QCOMPARE(kit->sendBinaryMessage(id, VXMakeDataStreamCmd("#IMGGMA*", DataProtocolShort),
                     reply, 5000, CommandPort),
            0);
        QByteArray value;
        QCOMPARE(VXGetDataStreamResult(reply, "IMGGMA", value, QString(), DataProtocolShort, nullptr), DataResultAck);
        QCOMPARE(value, QByteArray("3.5"));
    }
    // The udev monitor's removal notice names the node the serial reader was opened on.
    kit->dbtDeviceArrival(false, true, QStringLiteral("/dev/ttyUSB9"));
    QVERIFY(!kit->isDeviceRemove(serialId));
    kit->dbtDeviceArrival(false, true, pty.dut());
    QVERIFY(kit->isDeviceRemove(serialId));
    QVERIFY(!kit->isDeviceRemove(kMac));
    for (const QString &id : { kMac, serialId, QStringLiteral("offline") }) {
        QVERIFY(kit->disconnectFromDevice(id, CommandPort));
        QTRY_VERIFY(connected.contains(QList<QVariant> { id, false }));
    }
    kit->stopDeviceScan(EScanType(3));
    flushDeletes();
    qunsetenv("VX_EXTRA_SERIAL_PORTS");
    serialReader.stop();
}

VX_TEST_GUILESS_MAIN(TestKitMilestone)
#include "tst_kitmilestone.moc"
