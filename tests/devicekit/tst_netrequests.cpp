// Requests to network devices without a connection, and devices added by address.
#include "../common/discoveryfixture.h"
#include "../common/identityfixture.h"
#include "kitfixture.h"
#include "vxbroadcastdeviceenum.h"
#include "vxudpprotocol.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTextCodec>
#include <QtTest>

namespace {
// The same fake number as the device set up in initTestCase(), so that the kit's table and the
// requests name one device.
const QString kDeviceMac = fakeDeviceMac(2);

VXDeviceInfoMap device2()
{
    return { { "Serial Number", "SN2" }, { "MAC Address", kDeviceMac }, { "Ip Address", "127.0.0.2" } };
}
} // namespace

// One fake and one scanning kit serve the whole run. The scan goes on in the background and its
// requests land in the same log as those under test, so tests clear that log and then look for
// particular "cmd" values.
class TestNetRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedBeforeFirstScan();
    void requestBytes();
    void resultsReachTheKit();
    void injectionRefused_data();
    void injectionRefused();
    void addDeviceByAddress();

private:
    // Leaves out cmd "1030", which the background scan may send at any moment; a result of 0 shows
    // that a refused call sent nothing.
    int nonScanRequests()
    {
        int n = 0;
        for (const QJsonObject &r : m_fake->requests())
            n += r.value("cmd").toString() != QLatin1String("1030");
        return n;
    }
    QJsonObject waitRequest(const QString &cmd);
    FakeUdpDevices *m_fake = nullptr;
    VXDeviceKitPrivate *m_kit = nullptr;
    QTemporaryDir m_dir;
};

void TestNetRequests::initTestCase()
{
    VX_REQUIRE_LOOPBACK();
    m_fake = new FakeUdpDevices;
    QJsonArray devices;
    // The fake answers with these codes. The alias's 3 lets resultsReachTheKit() see that the code
    // itself is passed on, which a 0 would not show.
    devices.append(fakeDevice(2,
        { { "_result", QJsonObject { { "network", "0" }, { "alias", "3" }, { "group", "0" } } } }));
    QVERIFY(m_fake->start(devices));
    m_kit = new VXDeviceKitPrivate;
    QVERIFY(m_kit->startDeviceScan(ScanNetwork, 60000));
}

void TestNetRequests::cleanupTestCase()
{
    // The kit goes first, so its scan does not outlive the fake it talks to.
    delete m_kit;
    delete m_fake;
}

// Gives a request with this cmd, or an empty object after 5 s. Callers check its content, so a
// time-out shows up as a failed check.
QJsonObject TestNetRequests::waitRequest(const QString &cmd)
{
    QJsonObject found;
    m_fake->waitRequest(
        [&](const QJsonObject &r) {
            if (r.value("cmd").toString() != cmd)
                return false;
            found = r;
            return true;
        },
        5000);
    return found;
}

void TestNetRequests::refusedBeforeFirstScan()
{
    // This kit has not scanned, though m_kit's scan is still running; the -3 must depend on the
    // kit that is asked.
    VXDeviceKitPrivate fresh;
    m_fake->clearRequests();
    QCOMPARE(fresh.blinkNotify(device2()), -3);
    QCOMPARE(fresh.changeDeviceAlias(device2()), -3);
    QCOMPARE(fresh.changeDeviceNetwork(device2()), -3);
    QCOMPARE(fresh.setDeviceNetworkGroup("Gr En=1;"), -3);
    // A local-only scan creates no engine either.
    QVERIFY(fresh.startDeviceScan(ScanLocal, 1000));
    QCOMPARE(fresh.blinkNotify(device2()), -3);
    // A datagram may reach the log after the call has returned, so the count waits.
    QTest::qWait(200);
    QCOMPARE(nonScanRequests(), 0);
}

void TestNetRequests::requestBytes()
{
    const QString port = QString::number(VXBroadcastDeviceEnum::answerPort());
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    QVERIFY(gbk);
    m_fake->clearRequests();

    // An empty map is not refused: serial and MAC go out as empty values.
    QCOMPARE(m_kit->blinkNotify(VXDeviceInfoMap {}), 0);
    QJsonObject r = waitRequest("1050");
    QCOMPARE(QByteArray::fromHex(r.value("hex").toString().toLatin1()).mid(12),
        ("Serial Number=;MAC Address=;Blink Status=1;Answer Port=" + port).toLatin1());

    // The new alias comes from "L Alias" but travels under the key "P Alias"; the "old" given
    // under that key must not be sent.
    VXDeviceInfoMap alias = device2();
    alias.insert("L Alias", QString::fromUtf8("线体一"));
    alias.insert("P Alias", "old");
    QCOMPARE(m_kit->changeDeviceAlias(alias), 0);
    r = waitRequest("1060");
    QCOMPARE(QByteArray::fromHex(r.value("hex").toString().toLatin1()).mid(12),
        gbk->fromUnicode("Serial Number=SN2;MAC Address=" + kDeviceMac
            + ";P Alias=" + QString::fromUtf8("线体一") + ";Answer Port=" + port));

    // The keys are renamed on the way, for example "Use DHCP" to "Device Use DHCP" and "Ip
    // Address" to "Device IP Address".
    VXDeviceInfoMap net = device2();
    net.insert("Use DHCP", "0");
    net.insert("SubNetmask", "255.0.0.0");
    net.insert("Gateway Address", "127.0.0.1");
    QCOMPARE(m_kit->changeDeviceNetwork(net), 0);
    r = waitRequest("1010");
    QCOMPARE(QByteArray::fromHex(r.value("hex").toString().toLatin1()).mid(12),
        ("Serial Number=SN2;MAC Address=" + kDeviceMac
            + ";Device Use DHCP=0;Device IP Address=127.0.0.2;Device SubNetmask=255.0.0.0;"
              "Device Gateway Address=127.0.0.1;Answer Port="
            + port)
            .toLatin1());

    // The group text is sent as given, with the port pair appended and closed by ";", whereas the
    // other requests end without one.
    const QString group = "Serial Number=SN2;MAC Address=" + kDeviceMac
        + ";Gr Name=" + QString::fromUtf8("组") + ";Gr En=1;";
    QCOMPARE(m_kit->setDeviceNetworkGroup(group), 0);
    r = waitRequest("1040");
    const QByteArray bytes = QByteArray::fromHex(r.value("hex").toString().toLatin1());
    QCOMPARE(bytes.mid(12), gbk->fromUnicode(group + "Answer Port=" + port + ";"));
    // The length field counts the body.
    QCOMPARE(int(quint8(bytes[11])) + 256 * int(quint8(bytes[10])), bytes.size() - 12);
}

void TestNetRequests::resultsReachTheKit()
{
    // On a loaded machine a repeated answer can be relayed as well; the first one counts.
    QSignalSpy network(m_kit, &VXDeviceKitPrivate::deviceNetworkChanged);
    QSignalSpy alias(m_kit, &VXDeviceKitPrivate::deviceAliasChanged);
    QSignalSpy group(m_kit, &VXDeviceKitPrivate::deviceNetworkGroup);
    VXDeviceInfoMap info = device2();
    info.insert("L Alias", "A");
    QCOMPARE(m_kit->changeDeviceAlias(info), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!alias.isEmpty(), 5000);
    // Serial, MAC and the code the fake was given for the alias, 3.
    QCOMPARE(alias.at(0), (QList<QVariant> { "SN2", kDeviceMac, 3 }));
    QCOMPARE(m_kit->changeDeviceNetwork(device2()), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!network.isEmpty(), 5000);
    QCOMPARE(network.at(0), (QList<QVariant> { "SN2", kDeviceMac, 0 }));
    // The pairs may stand in another order than in requestBytes(), here with "Gr ID" in front.
    QCOMPARE(m_kit->setDeviceNetworkGroup("Gr ID=2;Serial Number=SN2;MAC Address=" + kDeviceMac + ";Gr En=1;"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!group.isEmpty(), 5000);
    QCOMPARE(group.at(0), (QList<QVariant> { "SN2", kDeviceMac, 0 }));
}

// For the group rows value is the whole text and key is unused; for the others value replaces one
// entry of device2() or adds one.
void TestNetRequests::injectionRefused_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Unchecked, this would travel as "P Alias=x;Answer Port=1;" and bring a second answer port
    // into the request.
    QTest::newRow("alias adds a key") << "alias"
                                      << "L Alias"
                                      << "x;Answer Port=1";
    QTest::newRow("alias with =") << "alias"
                                  << "L Alias"
                                  << "a=b";
    QTest::newRow("alias with newline") << "alias"
                                        << "L Alias"
                                        << "a\nb";
    QTest::newRow("blink serial with ;") << "blink"
                                         << "Serial Number"
                                         << "S;Blink Status=0";
    QTest::newRow("network ip with =") << "network"
                                       << "Ip Address"
                                       << "1.2.3.4;Device Use DHCP=1";
    QTest::newRow("network mask control") << "network"
                                          << "SubNetmask" << QString(QChar(1));
    QTest::newRow("group answer port") << "group"
                                       << ""
                                       << "Gr En=1;Answer Port=9;";
    QTest::newRow("group duplicate") << "group"
                                     << ""
                                     << "Gr En=1;Gr En=0;";
    QTest::newRow("group foreign key") << "group"
                                       << ""
                                       << "Gr En=1;Use DHCP=1;";
    // The port pair is appended directly, so without the final ";" the body would read "Gr
    // En=1Answer Port=" and so on.
    QTest::newRow("group unended") << "group"
                                   << ""
                                   << "Gr En=1";
    QTest::newRow("group empty pair") << "group"
                                      << ""
                                      << "Gr En=1;;";
    // Well formed, but with neither serial number nor MAC address to say which device is meant.
    QTest::newRow("group naming no reader") << "group"
                                            << ""
                                            << "Gr En=1;";
    QTest::newRow("group value control") << "group"
                                         << "" << QString("Gr Name=a\x7f;");
}

void TestNetRequests::injectionRefused()
{
    QFETCH(QString, call);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // A request of its own is logged after every earlier one: past it, the log holds only what follows.
    m_fake->clearRequests();
    QCOMPARE(m_kit->blinkNotify(device2()), 0);
    QVERIFY(!waitRequest("1050").isEmpty());
    m_fake->clearRequests();
    VXDeviceInfoMap info = device2();
    int result = 0;
    // Qt Test fails a test whose announced message does not come, so each refusal must also write
    // a warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    if (call == "alias" || call == "blink" || call == "network")
        info.insert(key, value);
    if (call == "alias")
        result = m_kit->changeDeviceAlias(info);
    else if (call == "blink")
        result = m_kit->blinkNotify(info);
    else if (call == "network")
        result = m_kit->changeDeviceNetwork(info);
    else
        result = m_kit->setDeviceNetworkGroup(value);
    QCOMPARE(result, -1);
    QTest::qWait(150);
    QCOMPARE(nonScanRequests(), 0);
}

void TestNetRequests::addDeviceByAddress()
{
    // A known address is refused without traffic.
    VXDeviceKitPrivate kit;
    QVERIFY(kit.startDeviceScan(ScanNetwork, 60000));
    // Scanned devices are keyed by MAC address, unlike those added by hand below.
    QTRY_VERIFY_WITH_TIMEOUT(kit.m_netDevices.contains(kDeviceMac), 5000);
    QCOMPARE(kit.addDevice("127.0.0.2", "36520"), -2);

    // Nobody listens.
    QTcpServer closed;
    // Listening and closing again yields a port number that was just free.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString closedPort = QString::number(closed.serverPort());
    closed.close();
    QElapsedTimer t;
    t.start();
    QCOMPARE(kit.addDevice("127.0.0.1", closedPort), -1);
    QVERIFY(t.elapsed() < 5000);

    // A reader that reports a serial number is filed under it, one without under its address.
    struct Case
    {
        bool withSerial;
        QString id;
    } cases[] = { { true, "SN9" }, { false, "127.0.0.1" } };
    for (const Case &c : cases) {
        IdentityAnswers answers;
        answers.withSerial = c.withSerial;
        // The bool becomes 1 or 0, giving id1.json and id0.json.
        const QString table = writeIdentityTable(
            m_dir.path() + QStringLiteral("/id%1.json").arg(c.withSerial), answers);
        FakeReader reader;
        QVERIFY(reader.start({ "--tcp", "127.0.0.1:0" }, table));
        QSignalSpy updated(&kit, &VXDeviceKitPrivate::deviceUpdated);
        const QString port = QString::number(reader.tcpPort);
        QCOMPARE(kit.addDevice("127.0.0.1", port), 0);
        // Counted without running the event loop, so addDevice() must have sent the signal by the
        // time it returns.
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.at(0).at(0).toString(), c.id);
        const VXDeviceInfoMap info = kit.m_netDevices.value(c.id)->info;
        QCOMPARE(info.value("ManuallyAddIPDevice"), QStringLiteral("1"));
        QCOMPARE(info.value("Ip Address"), QStringLiteral("127.0.0.1"));
        QCOMPARE(info.value("Tcp Port Number"), port);
        QCOMPARE(info.value("Product Name"), QStringLiteral("FX9"));
        QCOMPARE(kit.addDevice("127.0.0.1", port), -2);
        // The query's connector is not kept as a connection.
        QVERIFY(!kit.findConnector(c.id, CommandPort));
        delete kit.m_netDevices.take(c.id);
        flushDeletes();
    }
}

VX_TEST_GUILESS_MAIN(TestNetRequests)
#include "tst_netrequests.moc"
