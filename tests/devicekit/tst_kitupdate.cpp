// Firmware updates end to end through VXDeviceKit: a reader on a pty (the transport
// library's update, codes 200 + n), a reader found by UDP discovery and updated over its
// network connection, and an ".ifp" package checked and sent over the network.
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include "vxtestregistry.h"

#include "../common/firmwaretest.h"
#include "../common/discoveryfixture.h"
#include "vxdevicekit.h"

namespace {

const QByteArray kBin
    = R"({"kind":"bin","images":[{"code":"kern","size":3000},{"code":"appl","size":700}]})";

} // namespace

class TestKitUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_serial = 0;

    QString package(
        const QByteArray &description, const char *suffix, QJsonObject *expect = nullptr)
    {
        const QString path = m_dir.filePath(QString("pkg%1.%2").arg(++m_serial).arg(suffix));
        const QJsonObject e = vxtest::makePackage(description, path);
        if (expect)
            *expect = e;
        return path;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        vxtest::useFastSettings(m_dir);
    }

    void serial_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QByteArray>("suffix");
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<int>("mode"); // 1: the reader is checked first
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("switched"); // a switch command reached the reader
        QTest::newRow("bin updated")
            << kBin << QByteArray("bin") << QByteArray(R"({"queries":{"PRNQRY":"X1"}})") << 0
            << true << 0 << true;
        QTest::newRow("corrupt package")
            << QByteArray(
                   R"({"kind":"bin","images":[{"code":"kern","size":3000}],"corrupt":"crc"})")
            << QByteArray("bin") << QByteArray("{}") << 0 << false << 209 << false;
        QTest::newRow(".pak cannot be pre-checked")
            << QByteArray(R"({"kind":"pak","images":[{"code":"kern","size":3000}]})")
            << QByteArray("pak") << QByteArray(R"({"queries":{"PRNQRY":"HW-BIN","INTERF*":"1"}})")
            << 1 << false << 218 << false;
    }

    // Over a pty: the transport library updates the reader; a failure is 200 + its code.
    void serial()
    {
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, suffix);
        QFETCH(QByteArray, scenario);
        QFETCH(int, mode);
        QFETCH(bool, ok);
        QFETCH(int, code);
        QFETCH(bool, switched);
        QJsonObject expect;
        const QString path = package(description, suffix.constData(), &expect);
        vxtest::BootSim sim;
        QVERIFY(sim.start(false, scenario)); // COM 7 is the simulator's pty
        VXDeviceKit *kit = VXDeviceKit::Instance();
        const QString id = QStringLiteral("sim:COM7");
        QVERIFY(kit->connectToDevice(id, 7, 115200, 8, 0, 0));
        unsigned error = 0;
        QCOMPARE(kit->updateFirmwareFile(id, path, mode, &error), ok);
        QCOMPARE(int(error), code);
        QCOMPARE(!sim.lines().filter("RX switch").isEmpty(), switched);
        if (ok) {
            for (int i = 0; i < 2; ++i)
                QCOMPARE(sim.image(i).toHex(), expect["images"].toArray()[i].toString().toLatin1());
        }
        kit->disconnectFromDevice(id, CommandPort);
    }

    // A reader found on the network: a plain package, then an ".ifp" checked before it goes.
    void network()
    {
        VX_REQUIRE_LOOPBACK();
        vxtest::BootSim sim;
        QVERIFY(sim.start(
            true, R"({"queries":{"PRNQRY":"X1","QRYSYS":"S1","BASQSY":"","IFPCHK":""}})"));
        FakeUdpDevices udp;
        QVERIFY(udp.start({ fakeDevice(1, { { "Tcp Port Number", QString::number(sim.port) } }) }));
        VXDeviceKit *kit = VXDeviceKit::Instance();
        QSignalSpy updated(kit, &VXDeviceKit::deviceUpdated);
        QVERIFY(kit->startDeviceScan(ScanNetwork, 1000));
        const QString mac = QStringLiteral("00:11:22:33:44:01");
        QTRY_VERIFY_WITH_TIMEOUT(!firstId(updated, mac).isEmpty(), 10000);
        QVERIFY(kit->connectToDevice(mac, ConnectTcp, false, CommandPort));
        QTRY_VERIFY_WITH_TIMEOUT(kit->isConnected(mac), 5000);

        QJsonObject expect;
        const QString bin = package(kBin, "bin", &expect);
        unsigned error = 0;
        QVERIFY(kit->updateFirmwareFile(mac, bin, 0, &error));
        QCOMPARE(sim.image(0).toHex(), expect["images"].toArray()[0].toString().toLatin1());
        QCOMPARE(sim.image(1).toHex(), expect["images"].toArray()[1].toString().toLatin1());
        kit->disconnectFromDevice(mac, CommandPort);

        // the .ifp: checked against the reader, then its firmware file sent
        QProcess mk;
        const QString ifp = m_dir.filePath("net.ifp");
        mk.start("python3", { VX_SOURCE_DIR "/tests/peers/mkpackage.py", "--ifp", "good", ifp });
        QVERIFY(mk.waitForFinished(60000) && mk.exitCode() == 0);
        QVERIFY(kit->extractIfpFile(ifp));
        vxtest::BootSim second;
        QVERIFY(second.start(
            true, R"({"queries":{"PRNQRY":"X1","QRYSYS":"S1","BASQSY":"","IFPCHK":""}})"));
        QVERIFY(udp.control("set 127.0.0.1 Tcp Port Number=" + QByteArray::number(second.port)));
        kit->refreshDeviceScan(ScanNetwork);
        QTRY_VERIFY_WITH_TIMEOUT(
            kit->connectToDevice(mac, ConnectTcp, false, CommandPort) && kit->isConnected(mac),
            10000);
        QCOMPARE(kit->checkUpdateFirmwareInfo(mac, ifp), 0);
        QVERIFY(kit->updateFirmwareFile(mac, ifp, 0, &error));
        QVERIFY(!second.lines().filter("RX switch upGrade").isEmpty());
        QVERIFY(!second.image(0).isEmpty());
        kit->disconnectFromDevice(mac, CommandPort);
        kit->stopDeviceScan(ScanNetwork);
    }
};

VX_TEST_GUILESS_MAIN(TestKitUpdate)
#include "tst_kitupdate.moc"
