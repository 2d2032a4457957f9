// The UDP discovery engine against fake network readers on loopback addresses.
#include "../common/discoveryfixture.h"
#include "os/broadcast_targets.h"
#include "vxbroadcastdeviceenum.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {
// The number passed in is also the last part of the device's loopback address: device 2 answers
// from 127.0.0.2.
const QString kMac2 = fakeDeviceMac(2);
const QString kMac3 = fakeDeviceMac(3);
const QString kMac4 = fakeDeviceMac(4);
const QString kBaseMac = fakeDeviceMac(5);

// Counts the recorded signals whose first argument is the given device id.
int countFor(const QSignalSpy &spy, const QString &id)
{
    int n = 0;
    for (const QList<QVariant> &args : spy)
        n += args.value(0).toString() == id;
    return n;
}

// Returns the map of the newest signal for the device, or an empty map if there was none.
VXDeviceInfoMap lastFor(const QSignalSpy &spy, const QString &id)
{
    VXDeviceInfoMap map;
    for (const QList<QVariant> &args : spy) {
        if (args.value(0).toString() == id)
            map = args.value(1).value<VXDeviceInfoMap>();
    }
    return map;
}
} // namespace

// All tests share one fake with four devices, while each builds its own engine. Every engine hears
// all four devices, so checks go by device id and not by the total number of signals. The answer
// port is kept per class, not per engine, so it carries over from test to test.
class TestDiscoveryEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void answersBecomeDevices();
    void refreshAndPause();
    void setters();
    void spoofedAndStrayAnswers();
    void requestResults();
    void offLineAfterAliveTime();
    void offLineOnSteppedClock();
    void answerPortSearch();
    void noFreeAnswerPort();

private:
    // Scan requests the fake has logged so far.
    int scanRequests()
    {
        int n = 0;
        for (const QJsonObject &r : m_fake->requests())
            n += r.value("cmd").toString() == QLatin1String("1030");
        return n;
    }
    // The pointer destroys the engine when a test returns, also after a failed check, so that it
    // does not listen on into the next test.
    std::unique_ptr<VXBroadcastDeviceEnum> newEngine()
    {
        return std::make_unique<VXBroadcastDeviceEnum>();
    }
    FakeUdpDevices *m_fake = nullptr;
};

void TestDiscoveryEngine::initTestCase()
{
    VX_REQUIRE_LOOPBACK();
    m_fake = new FakeUdpDevices;
    QJsonArray devices;
    // Device 2 is the one the tests silence, spoof and send requests to. Its _result entries make
    // it answer requests with 0 unless a test changes that.
    devices.append(fakeDevice(2,
        { { "Use DHCP", "0" },
            { "_result",
                QJsonObject { { "network", "0" }, { "alias", "0" }, { "group", "0" } } } }));
    // Supports groups but never says whether its group is on, so it is stored and never announced.
    devices.append(fakeDevice(3, { { "Supp Gr", "1" } }));
    // Like device 3, but a second answer with the missing key follows, which makes it complete.
    devices.append(fakeDevice(4,
        { { "Supp Gr", "1" },
            { "_merge", QJsonObject { { "MAC Address", kMac4 }, { "Gr En", "1" } } } }));
    // The base station answers with a command of its own and with Base and Gun keys in place of
    // the plain ones.
    devices.append(QJsonObject { { "_command", "0x32" }, { "Base Product Name", "BS1" },
        { "Base Serial Number", "BSN5" }, { "Base MAC Address", kBaseMac },
        { "Base Ip Address", "127.0.0.5" }, { "Base Som", "1" }, { "Gun Product Name", "HH1" },
        { "Gun Serial Number", "GSN5" } });
    QVERIFY(m_fake->start(devices));
}

void TestDiscoveryEngine::cleanupTestCase()
{
    delete m_fake;
}

// Runs after every test, failed or not, and lifts silence and spoofing so the next test hears all
// devices again.
void TestDiscoveryEngine::cleanup()
{
    m_fake->control("speak");
    m_fake->control("spoof 127.0.0.2 off");
}

void TestDiscoveryEngine::answersBecomeDevices()
{
    auto engine = newEngine();
    QSignalSpy updated(engine.get(), &VXBroadcastDeviceEnum::deviceUpdated);
    // Emptied before the scan starts, so that waitRequest cannot match a request of an earlier
    // test.
    m_fake->clearRequests();
    QVERIFY(engine->startScan(300));
    // Read after startScan, because starting is what settles the port.
    const QString port = QString::number(VXBroadcastDeviceEnum::answerPort());
    // The request itself has to name the port the engine listens on, as this is where the devices
    // send their answers.
    QVERIFY(m_fake->waitRequest(
        [&](const QJsonObject &r) {
            return r.value("cmd").toString() == "1030"
                && r.value("pairs").toObject().value("Answer Port").toString() == port
                && r.value("pairs").toObject().contains("SyncTime");
        },
        5000));
    // A repeated, unchanged answer is announced again.
    QTRY_VERIFY_WITH_TIMEOUT(countFor(updated, kMac2) >= 2, 10000);
    const VXDeviceInfoMap two = lastFor(updated, kMac2);
    QCOMPARE(two.value("Serial Number"), QStringLiteral("SN2"));
    QCOMPARE(two.value("Ip Address"), QStringLiteral("127.0.0.2"));
    // What is announced and what is stored have to be the same map.
    QCOMPARE(engine->device(kMac2), two);

    // "Supp Gr" without "Gr En": stored, not announced. The merge answer adds "Gr En" to the
    // stored map of the same device and is announced with everything.
    QTRY_VERIFY_WITH_TIMEOUT(countFor(updated, kMac4) >= 1, 5000);
    const VXDeviceInfoMap four = lastFor(updated, kMac4);
    QCOMPARE(four.value("Gr En"), QStringLiteral("1"));
    QCOMPARE(four.value("Product Name"), QStringLiteral("FX4"));
    // A zero count means something just because device 4, which answers the same scans, has been
    // announced by now.
    QCOMPARE(countFor(updated, kMac3), 0);
    QCOMPARE(engine->device(kMac3).value("Serial Number"), QStringLiteral("SN3"));

    // A base station is filed under its own MAC with plain keys and the handheld's id.
    QTRY_VERIFY_WITH_TIMEOUT(countFor(updated, kBaseMac) >= 1, 5000);
    const VXDeviceInfoMap base = lastFor(updated, kBaseMac);
    QCOMPARE(base.value("Product Name"), QStringLiteral("BS1"));
    QCOMPARE(base.value("Ip Address"), QStringLiteral("127.0.0.5"));
    // The handheld's id is the MAC of the base, an underscore and the handheld's serial number.
    QCOMPARE(base.value("sub_DEVICEID"), kBaseMac + "_GSN5");
    engine->stopScan();
    QVERIFY(!engine->isScanning());
    // Stopping also forgets the devices, so the next scan begins with an empty table.
    QCOMPARE(engine->deviceCount(), 0);
}

void TestDiscoveryEngine::refreshAndPause()
{
    auto engine = newEngine();
    QSignalSpy updated(engine.get(), &VXBroadcastDeviceEnum::deviceUpdated);
    QVERIFY(engine->startScan(200));
    QTRY_VERIFY_WITH_TIMEOUT(countFor(updated, kMac2) >= 1, 5000);
    // A refresh empties the table at once. The devices return with their next answers, without a
    // new startScan.
    engine->refreshScan();
    QCOMPARE(engine->deviceCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(engine->deviceCount() > 0, 5000);

    // Paused, answers are dropped, also those already read and queued; the fake answers
    // two more scans meanwhile (it logs a request after answering the one before).
    QVERIFY(engine->pauseEnum(true));
    // Cleared after pausing, so announcements made before it do not count.
    updated.clear();
    const int scans = scanRequests();
    QTRY_VERIFY_WITH_TIMEOUT(scanRequests() >= scans + 2, 5000);
    // Gives answers still on their way time to arrive and be dropped.
    QTest::qWait(100);
    QCOMPARE(updated.count(), 0);
    QVERIFY(!engine->pauseEnum(false));
    QTRY_VERIFY_WITH_TIMEOUT(updated.count() > 0, 5000);
}

void TestDiscoveryEngine::setters()
{
    auto engine = newEngine();
    QCOMPARE(engine->aliveTime(), 180);
    // 5 seconds is refused and the old value stays, while 6 is accepted. The tests below use 6 for
    // that reason.
    engine->setCheckAliveTime(5);
    QCOMPARE(engine->aliveTime(), 180);
    engine->setCheckAliveTime(6);
    QCOMPARE(engine->aliveTime(), 6);

    // -1 means that no interval has been set yet.
    QCOMPARE(engine->echoInterval(), -1);
    // Zero is ignored, both here and while a scan runs further down. It does not switch the repeat
    // off.
    engine->setRefreshTime(0);
    QCOMPARE(engine->echoInterval(), -1);
    engine->setRefreshTime(10);
    QCOMPARE(engine->echoInterval(), 10000);
    QVERIFY(engine->startScan(500));
    // startScan takes milliseconds and replaces the 10000 set before.
    QCOMPARE(engine->echoInterval(), 500);
    engine->setRefreshTime(0);
    QCOMPARE(engine->echoInterval(), 500);
    engine->stopScan();
    engine->setRefreshTime(10);
    QCOMPARE(engine->echoInterval(), 10000);
}

void TestDiscoveryEngine::spoofedAndStrayAnswers()
{
    auto engine = newEngine();
    QSignalSpy updated(engine.get(), &VXBroadcastDeviceEnum::deviceUpdated);
    QSignalSpy network(engine.get(), &VXBroadcastDeviceEnum::deviceNetworkChanged);
    QSignalSpy alias(engine.get(), &VXBroadcastDeviceEnum::deviceAliasChanged);
    QSignalSpy group(engine.get(), &VXBroadcastDeviceEnum::deviceNetworkGroup);
    QVERIFY(m_fake->control("spoof 127.0.0.2 127.0.0.9"));
    QVERIFY(engine->startScan(200));
    // Two announcements of device 4 mean that device 2 has had its chances too, so its zero count
    // is not merely early.
    QTRY_VERIFY_WITH_TIMEOUT(countFor(updated, kMac4) >= 2, 5000);
    QCOMPARE(countFor(updated, kMac2), 0);
    // The answer must not even be stored, as device would otherwise hand out the false address.
    QVERIFY(engine->device(kMac2).isEmpty());

    // Results nobody asked for.
    for (const QByteArray cmd : { "11", "61", "41" }) {
        // These are the answers to network, alias and group requests. They name a real device and
        // report success, but no request is open, so no signal may follow.
        QVERIFY(m_fake->control("send 127.0.0.2 last " + cmd
            + " Serial Number=SN2;MAC Address=00:11:22:33:44:02;Setting "
              "Result=0;Ret=0;"));
    }
    QTest::qWait(300);
    QCOMPARE(network.count() + alias.count() + group.count(), 0);
}

void TestDiscoveryEngine::requestResults()
{
    auto engine = newEngine();
    QSignalSpy network(engine.get(), &VXBroadcastDeviceEnum::deviceNetworkChanged);
    QSignalSpy alias(engine.get(), &VXBroadcastDeviceEnum::deviceAliasChanged);
    QSignalSpy group(engine.get(), &VXBroadcastDeviceEnum::deviceNetworkGroup);
    // A long interval keeps further scans out of the way while the requests are answered.
    QVERIFY(engine->startScan(5000));
    const QByteArray port = QByteArray::number(VXBroadcastDeviceEnum::answerPort());
    // Serial number and MAC tell the devices whom a request is for, and come back in the signal
    // that reports the result.
    const QByteArray who = "Serial Number=SN2;MAC Address=" + kMac2.toLatin1() + ";";
    QVERIFY(engine->sendAliasRequest(who + "P Alias=Line 1;Answer Port=" + port));
    QTRY_COMPARE_WITH_TIMEOUT(alias.count(), 1, 5000);
    // Serial number, MAC and result, where 0 is what the device reported.
    QCOMPARE(alias.at(0), (QList<QVariant> { "SN2", kMac2, 0 }));

    // A result without a readable value is no success; a second answer to one request is
    // not counted.
    QVERIFY(m_fake->control("result 127.0.0.2 network bad"));
    QVERIFY(engine->sendNetworkRequest(who
        + "Device Use DHCP=0;Device IP Address=127.0.0.2;"
          "Device SubNetmask=255.0.0.0;Device Gateway Address="
          "127.0.0.1;Answer Port="
        + port));
    QTRY_COMPARE_WITH_TIMEOUT(network.count(), 1, 5000);
    // An unreadable result becomes -1. Read as a plain number it would turn into 0 and look like
    // success.
    QCOMPARE(network.at(0).value(2).toInt(), -1);
    // The first answer has used up the request, so this one, although it reports success, finds
    // nothing to match.
    QVERIFY(m_fake->control("send 127.0.0.2 last 11 " + who + "Setting Result=0;"));
    QTest::qWait(300);
    QCOMPARE(network.count(), 1);

    QVERIFY(m_fake->control("result 127.0.0.2 group none"));
    QVERIFY(engine->sendGroupRequest(who + "Gr En=1;Answer Port=" + port + ";"));
    QTRY_COMPARE_WITH_TIMEOUT(group.count(), 1, 5000);
    // An answer with no result at all is handled like an unreadable one.
    QCOMPARE(group.at(0).value(2).toInt(), -1);

    // A request left unanswered past the pending time matches no later answer.
    qint64 clock = 1000;
    // The engine now reads its time from this variable, so the test can pass the limit without
    // waiting.
    engine->setClock([&clock] { return clock; });
    // Silenced first, so the request stays open until the answer is sent by hand below.
    QVERIFY(m_fake->control("silent 127.0.0.2"));
    QVERIFY(engine->sendGroupRequest(who + "Gr En=1;Answer Port=" + port + ";"));
    // One millisecond past the limit is enough for the request to expire.
    clock += VXBroadcastDeviceEnum::kPendingMs + 1;
    QVERIFY(m_fake->control("send 127.0.0.2 last 41 " + who + "Ret=1;"));
    QTest::qWait(300);
    QCOMPARE(group.count(), 1);
    QVERIFY(m_fake->control("speak"));

    // A request that does not fit one packet is refused, never cut.
    QVERIFY(!engine->sendBlinkRequest(QByteArray(2037, 'a')));
}

void TestDiscoveryEngine::offLineAfterAliveTime()
{
    auto engine = newEngine();
    // The shortest time the setter accepts in these tests, to keep the real waiting short.
    engine->setCheckAliveTime(6);
    QSignalSpy updated(engine.get(), &VXBroadcastDeviceEnum::deviceUpdated);
    QSignalSpy offLine(engine.get(), &VXBroadcastDeviceEnum::deviceOffLine);
    // Measured from the device's last answer, whenever the fake's silence took effect.
    QElapsedTimer clock;
    clock.start();
    // -1 stands for not yet. Both times are taken from the same clock, so they can be subtracted.
    qint64 lastAnswer = -1;
    qint64 wentOffLine = -1;
    int answersAfterOffLine = 0;
    connect(engine.get(), &VXBroadcastDeviceEnum::deviceUpdated, this, [&](const QString &id) {
        if (id != kMac2)
            return;
        lastAnswer = clock.elapsed();
        // Adds one for each announcement that comes after the device was reported off line.
        answersAfterOffLine += wentOffLine >= 0;
    });
    connect(engine.get(), &VXBroadcastDeviceEnum::deviceOffLine, this, [&](const QString &id) {
        if (id == kMac2)
            wentOffLine = clock.elapsed();
    });
    QVERIFY(engine->startScan(500));
    QTRY_VERIFY_WITH_TIMEOUT(countFor(updated, kMac2) >= 1, 5000);
    QVERIFY(m_fake->control("silent 127.0.0.2"));
    QTRY_VERIFY_WITH_TIMEOUT(countFor(offLine, kMac2) == 1, 16000);
    // Off line once the alive time has passed, found by the next answer of another device
    // or at the latest by the idle check.
    const qint64 quiet = wentOffLine - lastAnswer;
    // 10 ms below the 6 seconds, as the test notes the answer a little later than the engine does.
    QVERIFY2(quiet >= 5990, qPrintable(QString::number(quiet)));
    // The upper bound is the alive time, one full idle check and a second for a slow machine.
    QVERIFY2(quiet <= 6000 + BroadcastPparseRecvDataThread::kIdleCheckMs + 1000, qPrintable(QString::number(quiet)));
    QTest::qWait(600); // a scan
    // The silenced device must not be announced again by the scans of the others.
    QCOMPARE(answersAfterOffLine, 0);
    // Device 4 kept answering, so its time was renewed with each scan.
    QCOMPARE(countFor(offLine, kMac4), 0);
    // The map stays; answering again is a fresh announcement.
    QVERIFY(!engine->device(kMac2).isEmpty());
    updated.clear();
    QVERIFY(m_fake->control("speak 127.0.0.2"));
    QTRY_VERIFY_WITH_TIMEOUT(countFor(updated, kMac2) >= 1, 5000);
}

void TestDiscoveryEngine::offLineOnSteppedClock()
{
    auto engine = newEngine();
    qint64 clock = 1000;
    engine->setClock([&clock] { return clock; });
    engine->setCheckAliveTime(6);
    QSignalSpy updated(engine.get(), &VXBroadcastDeviceEnum::deviceUpdated);
    QSignalSpy offLine(engine.get(), &VXBroadcastDeviceEnum::deviceOffLine);
    // With a minute between scans no second scan renews the times while the test moves the clock.
    QVERIFY(engine->startScan(60000));
    QTRY_VERIFY_WITH_TIMEOUT(countFor(updated, kMac2) >= 1 && countFor(updated, kMac4) >= 1, 5000);
    QVERIFY(m_fake->control("silent"));
    // Lets answers already under way be handled while the clock still stands at 1000.
    QTest::qWait(200);

    // Every answer was stamped 1000 and the alive time is 6000 ms. At 7000 the age is exactly 6000
    // and still counts as alive; at 7001 it is over.
    const struct
    {
        qint64 at;
        bool paused;
        int expected;
    } steps[] = {
        { 7000, false, 0 }, // exactly the alive time: still alive
        { 7001, true, 0 }, // expired, but the check is paused
        { 7001, false, 3 }, // three announced devices and the silent one
    };
    for (const auto &step : steps) {
        clock = step.at;
        engine->pauseCheckOffLine(step.paused);
        // Runs the alive check directly instead of waiting for its turn.
        QVERIFY(QMetaObject::invokeMethod(engine.get(), "slot_deviceAlive"));
        // At least, not exactly: device 3 is reported too, though it was never announced, which
        // makes four. Zero is checked exactly in the next step.
        QCOMPARE(offLine.count() >= step.expected, true);
        if (step.expected == 0)
            QCOMPARE(offLine.count(), 0);
    }
    // Device 3 shows that being stored is enough to be reported off line, and each device is
    // reported once.
    QVERIFY(countFor(offLine, kMac2) == 1 && countFor(offLine, kMac3) == 1);
    // A clock stepped backwards (a wall clock would) reports nobody.
    offLine.clear();
    // The age is now negative and must not be taken for a very long one.
    clock = 0;
    QVERIFY(QMetaObject::invokeMethod(engine.get(), "slot_deviceAlive"));
    QCOMPARE(offLine.count(), 0);
}

void TestDiscoveryEngine::answerPortSearch()
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        QSKIP("socat is not installed");
    QProcess holders[2];
    const int first = VXBroadcastDeviceEnum::answerPort();
    // The port is kept between engines, so this makes sure that the search really starts at the
    // first one.
    QCOMPARE(first, int(discoveryPorts().firstAnswer));
    // The search goes in steps of two, so blocking first and first + 2 leaves first + 4 as the
    // next candidate.
    for (int i = 0; i < 2; ++i) {
        holders[i].start(
            "socat", { "-u", QStringLiteral("UDP4-RECV:%1").arg(first + 2 * i), "/dev/null" });
        QVERIFY(holders[i].waitForStarted(5000));
    }
    // Wait until both ports are really taken.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (int i = 0; i < 2; ++i) {
                QUdpSocket probe;
                // Binding without sharing fails as soon as another process holds the port. The
                // probe is destroyed in each round, so it does not hold the port itself.
                if (probe.bind(
                        QHostAddress::Any, quint16(first + 2 * i), QUdpSocket::DontShareAddress))
                    return false;
            }
            return true;
        }(),
        5000);
    auto engine = newEngine();
    m_fake->clearRequests();
    QVERIFY(engine->startScan(60000));
    // For a first port of 1000, with 1000 and 1002 taken, this would be 1004.
    const int third = first + 4;
    QCOMPARE(VXBroadcastDeviceEnum::answerPort(), third);
    // The devices have to be told the port that was found, not the one tried first.
    QVERIFY(m_fake->waitRequest(
        [third](const QJsonObject &r) {
            return r.value("pairs").toObject().value("Answer Port").toString() == QString::number(third);
        },
        5000));
    // A second engine starts its search at the port that served.
    engine.reset();
    auto second = newEngine();
    // The first engine is gone by now, so its port is free. Without the kept port the search would
    // begin at the first one again.
    QVERIFY(second->startScan(60000));
    QCOMPARE(VXBroadcastDeviceEnum::answerPort(), third);
    for (QProcess &p : holders) {
        p.terminate();
        p.waitForFinished(3000);
    }
}

void TestDiscoveryEngine::noFreeAnswerPort()
{
    const DiscoveryPorts ports = discoveryPorts();
    // The engine's requests have to reach the fake, so both must use the same port.
    QCOMPARE(ports.request, m_fake->port());
    std::vector<std::unique_ptr<QUdpSocket>> held;
    // Takes every port of the range, not just every second one. A port that cannot be bound is
    // already in use and just as unavailable to the engine.
    for (int port = ports.firstAnswer; port <= ports.lastAnswer; ++port) {
        auto socket = std::make_unique<QUdpSocket>();
        if (socket->bind(QHostAddress::Any, quint16(port), QUdpSocket::DontShareAddress))
            held.push_back(std::move(socket));
    }
    auto engine = newEngine();
    QVERIFY(!engine->startScan(1000));
    QVERIFY(!engine->isScanning());
    // A failed start leaves no interval behind, so the engine looks as if it had never been
    // started.
    QCOMPARE(engine->echoInterval(), -1);
    // Stopping after a failed start has to be harmless, and the next attempt must fail in the same
    // way.
    engine->stopScan();
    QVERIFY(!engine->startScan(1000));
    // Once ports are free again the search starts over at the first one.
    held.clear();
    QVERIFY(engine->startScan(1000));
    // The failed search has dropped the port kept from the test before.
    QCOMPARE(VXBroadcastDeviceEnum::answerPort(), int(ports.firstAnswer));
}

VX_TEST_GUILESS_MAIN(TestDiscoveryEngine)
#include "tst_discoveryengine.moc"
