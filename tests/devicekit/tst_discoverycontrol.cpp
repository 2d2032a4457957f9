// Discovery control of the kit: the device tables as passes and answers replace them, and
// the two lists the studio reads.
#include "../common/discoveryfixture.h"
#include "kitfixture.h"
#include "vxbroadcastdeviceenum.h"
#include "vxserialportdeviceenum.h"

#include "vxtestregistry.h"

#include <vxds.h>

#include "../common/ptypair.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstring>

namespace {

// Types the stub reports, in order. They live outside it because stubUsb is handed over as a plain
// function and has no other way to get them.
std::vector<quint8> g_usbTypes;

// Fills at most capacity entries and returns how many it wrote.
int stubUsb(DeviceEntry *entries, int capacity)
{
    int n = 0;
    for (quint8 type : g_usbTypes) {
        if (n == capacity)
            break;
        std::memset(&entries[n], 0, sizeof entries[n]);
        entries[n].type = type;
        // Each entry gets its own path, /a, /b and so on. The memset above has already terminated
        // it with zeros.
        entries[n].path[0] = u'/';
        entries[n].path[1] = char16_t(u'a' + n);
        ++n;
    }
    return n;
}

// Allocates a record that the tests put into a device table or a pass result and do not delete
// themselves. Local devices use it with an empty address.
DSDeviceSetting *netRecord(const QString &ip, const QString &name, const QString &serial)
{
    auto *r = new DSDeviceSetting;
    r->info = { { "Ip Address", ip }, { "Product Name", name }, { "Serial Number", serial },
        { "Tcp Port Number", "36520" } };
    return r;
}

// Calls the kit's slot by name, as if the discovery engine had reported a device. The kit lives in
// the test's thread, so the slot has finished when this returns. A failed check here leaves only
// the helper, not the calling test.
void announce(VXDeviceKitPrivate &kit, const QString &id, const VXDeviceInfoMap &info)
{
    QVERIFY(QMetaObject::invokeMethod(
        &kit, "OnBroadcastDeviceUpdated", Q_ARG(QString, id), Q_ARG(VXDeviceInfoMap, info)));
}

// Delivers the result of a serial pass in the same way, so no real port is touched. The result may
// be null.
void handOver(VXDeviceKitPrivate &kit, DSEnumDeviceSetting *result)
{
    QVERIFY(QMetaObject::invokeMethod(
        &kit, "onSerialPortDeviceEnumEnd", Q_ARG(DSEnumDeviceSetting *, result)));
}

} // namespace

class TestDiscoveryControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void channelNames();
    void allNetDevices();
    void baseStationHandheld();
    void passReplacesLocalTable();
    void openDeviceSurvivesPass();
    void pruneKeepsOpenNetworkDevices();
    void controlWithoutEngines();
};

void TestDiscoveryControl::initTestCase()
{
    VX_REQUIRE_LOOPBACK();
    // Registered under the names used with Q_ARG, so that calls by name and signal spies can
    // handle these types.
    qRegisterMetaType<DSEnumDeviceSetting *>("DSEnumDeviceSetting*");
    qRegisterMetaType<VXDeviceInfoMap>("VXDeviceInfoMap");
}

void TestDiscoveryControl::channelNames()
{
    VXDeviceKitPrivate kit;
    VXDeviceKitPrivate::setUsbEnumerator(stubUsb);
    // Type 5 at position 2 gets no channel but still uses up its number, which is why the names
    // jump from HidPos 1 to Usb 3.
    g_usbTypes = { 1, 2, 5, 7, 3 };
    kit.m_netDevices.insert("d1", netRecord("127.0.0.10", "FX", "S10"));
    kit.m_netDevices.insert("d2", netRecord("127.0.0.9", "FX", "S9a"));
    kit.m_netDevices.insert("d3", netRecord("127.0.0.9", "FX", "S9b"));
    kit.m_netDevices.insert("d4", netRecord("fe80::1", "FX", "S6"));
    // The stale entry shows that the list is replaced, not extended.
    QList<QString> names { "stale" };
    // Four USB channels and the three network devices that have an IPv4 address.
    QCOMPARE(kit.enumDevicesUsbAndNet(names), 7);
    QCOMPARE(names,
        (QList<QString> { "DataPipe 0", "HidPos 1", "Usb 3", "HidPosMi 4", "127.0.0.9_FX(S9b)",
            "127.0.0.9_FX(S9a)", "127.0.0.10_FX(S10)" }));
    QCOMPARE(kit.m_usbChannels.size(), 4);
    QCOMPARE(kit.m_usbChannels.value("Usb 3")->type, quint8(7));
    // A device without an IPv4 address has a channel but is not listed.
    QVERIFY(kit.m_netChannels.contains("fe80::1_FX(S6)"));
    QCOMPARE(
        kit.m_netChannels.value("127.0.0.10_FX(S10)"), qMakePair(QString("127.0.0.10"), 36520));

    // With nothing on USB, the old channels have to go and just the three network names remain.
    g_usbTypes.clear();
    QCOMPARE(kit.enumDevicesUsbAndNet(names), 3);
    QVERIFY(kit.m_usbChannels.isEmpty());
    // The enumerator is static and outlives this kit. Left in place, the stub would also serve the
    // kits of later tests.
    VXDeviceKitPrivate::setUsbEnumerator(nullptr);
}

void TestDiscoveryControl::allNetDevices()
{
    VXDeviceKitPrivate kit;
    kit.m_netDevices.insert("d1", netRecord("127.0.0.10", "FX", "S10"));
    kit.m_netDevices.insert("d2", netRecord("127.0.0.9", "FX", "S9"));
    // The caller's map is filled up, not replaced: other stays, d1 gets the stored values and d2
    // is added, which makes 3.
    QMap<QString, VXDeviceInfoMap> devices { { "other", {} }, { "d1", { { "x", "y" } } } };
    QCOMPARE(kit.getAllNetDevices(devices), 3);
    QVERIFY(devices.contains("other"));
    QCOMPARE(devices.value("d1").value("Serial Number"), QStringLiteral("S10"));
    // Here the channels are keyed by device id, while enumDevicesUsbAndNet keys them by the listed
    // name.
    QCOMPARE(kit.m_netChannels.keys(), (QList<QString> { "d1", "d2" }));
}

// One answer of a base station gives two records, the base under its own id and the handheld under
// the id in sub_DEVICEID, but just one signal, which names the base.
void TestDiscoveryControl::baseStationHandheld()
{
    VXDeviceKitPrivate kit;
    QSignalSpy updated(&kit, &VXDeviceKitPrivate::deviceUpdated);
    const VXDeviceInfoMap base { { "Base Som", "1" }, { "Gun Product Name", "HH" },
        { "Gun Serial Number", "G1" }, { "Base Ip Address", "127.0.0.5" },
        { "Gun Tcp Port Number", "36530" }, { "sub_DEVICEID", "B_G1" }, { "Product Name", "BS" } };
    announce(kit, "B", base);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(0).toString(), QStringLiteral("B"));
    QCOMPARE(kit.m_netDevices.size(), 2);
    const VXDeviceInfoMap gun = kit.m_netDevices.value("B_G1")->info;
    // The handheld's plain keys are filled from the Gun keys of the base. Its address is that of
    // the base, while the port is its own.
    QCOMPARE(gun.value("Product Name"), QStringLiteral("HH"));
    QCOMPARE(gun.value("Ip Address"), QStringLiteral("127.0.0.5"));
    QCOMPARE(gun.value("Tcp Port Number"), QStringLiteral("36530"));
    QCOMPARE(gun.value("sub_DEVICEID"), QStringLiteral("B_G1"));
    QCOMPARE(gun.value("Kernel Version"), QString());
    // Without "Gun Product Name" no handheld is split off.
    VXDeviceInfoMap plain = base;
    plain.insert("Gun Product Name", "");
    announce(kit, "C", plain);
    // B, B_G1 and now C. The repeated sub_DEVICEID adds nothing when the handheld's name is empty.
    QCOMPARE(kit.m_netDevices.size(), 3);
}

void TestDiscoveryControl::passReplacesLocalTable()
{
    VXDeviceKitPrivate kit;
    QSignalSpy updated(&kit, &VXDeviceKitPrivate::deviceUpdated);
    QSignalSpy end(&kit, &VXDeviceKitPrivate::serialPortDeviceEnumEnd);
    auto *first = new DSEnumDeviceSetting;
    first->insert("b:COM2", netRecord("", "B", "b"));
    first->insert("a:COM1", netRecord("", "A", "a"));
    handOver(kit, first);
    // Inserted as b then a, but the table is sorted by key and the signals follow that order.
    QCOMPARE(kit.m_localDevices.keys(), (QList<QString> { "a:COM1", "b:COM2" }));
    QCOMPARE(updated.count(), 2);
    QCOMPARE(updated.at(0).at(0).toString(), QStringLiteral("a:COM1"));
    QCOMPARE(end.count(), 1);
    // An empty pass is a valid result: it clears the table and still reports its end.
    handOver(kit, new DSEnumDeviceSetting);
    QVERIFY(kit.m_localDevices.isEmpty());
    QCOMPARE(end.count(), 2);
    // A null result is ignored, and no end is signalled for it.
    handOver(kit, nullptr);
    QCOMPARE(end.count(), 2);
}

void TestDiscoveryControl::openDeviceSurvivesPass()
{
    // A serial fake on a pty, opened by the kit, cannot be opened by the next pass.
    if (!PtyPair::available())
        QSKIP("socat is not installed");
    PtyPair pty;
    QVERIFY(pty.start());
    FakeReader fake;
    QVERIFY(fake.start({ "--pty", pty.peer() }));
    // Makes port number 77 stand for the pseudo terminal. It has to be set before the kit opens
    // the port.
    qputenv("VX_SERIAL_PORTS", ("77=" + pty.dut()).toLocal8Bit());

    VXDeviceKitPrivate kit;
    auto *record = new DSDeviceSetting;
    // The braces zero all settings, so fields not set below have a defined value.
    record->serial = new SerialSettings {};
    record->serial->port = 77;
    record->serial->baud = 115200;
    record->serial->data_bits = 8;
    record->info
        = { { "Serial Number", "S77" }, { "Device Type", "SerialPort Device" }, { "COM", "77" } };
    auto *first = new DSEnumDeviceSetting;
    first->insert("S77:COM77", record);
    handOver(kit, first);
    QVERIFY(kit.connectToDevice("S77:COM77", ConnectStream, false, CommandPort));
    // This pass found nothing, yet the record has to stay because its port is open. Dropping it
    // would take the connection with it.
    handOver(kit, new DSEnumDeviceSetting);
    QVERIFY(kit.m_localDevices.contains("S77:COM77"));
    QByteArray reply;
    // Checks that the kept record still has a working connection and is not just an entry in the
    // table.
    QCOMPARE(
        kit.sendBinaryMessage("S77:COM77", shortFrame("#IMGGMA*"), reply, 3000, CommandPort), 0);
    QVERIFY(kit.disconnectFromDeviceEx("S77:COM77", CommandPort));
    // Once closed, the device has no more protection and the next empty pass removes it.
    handOver(kit, new DSEnumDeviceSetting);
    QVERIFY(kit.m_localDevices.isEmpty());
    flushDeletes();
    // The environment belongs to the whole process, and a later test runs a real serial pass.
    qunsetenv("VX_SERIAL_PORTS");
    fake.stop();
}

void TestDiscoveryControl::pruneKeepsOpenNetworkDevices()
{
    FakeReader fake;
    QVERIFY(fake.start({ "--tcp", "127.0.0.1:0" }));
    VXDeviceKitPrivate kit;
    QSignalSpy updated(&kit, &VXDeviceKitPrivate::deviceUpdated);
    kit.m_netDevices.insert("stream", networkRecord(fake.tcpPort, 0));
    kit.m_netDevices.insert("tcp", networkRecord(fake.tcpPort, 0));
    // All three records point to the same fake. They differ just in whether and how they are
    // opened, and idle never is.
    kit.m_netDevices.insert("idle", networkRecord(fake.tcpPort, 0));
    QVERIFY(kit.connectToDevice("stream", ConnectStream, false, CommandPort));
    QVERIFY(kit.connectToDevice("tcp", ConnectTcp, false, CommandPort));
    QVERIFY(kit.refreshDeviceScan(EScanType(ScanLocal | ScanNetwork)));
    QCOMPARE(kit.m_netDevices.keys(), (QList<QString> { "stream", "tcp" }));
    QCOMPARE(updated.count(), 2);
    // Without the network bit every network device goes, connected or not.
    QVERIFY(kit.startDeviceScan(ScanLocal, 1000));
    QVERIFY(kit.m_netDevices.isEmpty());
    // Neither a refresh nor a scan without the network bit creates the broadcast engine.
    QVERIFY(!kit.broadcastEnum());
    kit.disconnectFromDeviceEx("stream", CommandPort);
    kit.disconnectFromDeviceEx("tcp", CommandPort);
    // The serial pass runs in a thread of its own, so it is given time to end before the kit is
    // destroyed.
    if (kit.serialEnum())
        kit.serialEnum()->wait(10000);
    flushDeletes();
}

void TestDiscoveryControl::controlWithoutEngines()
{
    VXDeviceKitPrivate kit;
    // Nothing is stored for an engine that does not exist yet, except the alive time.
    kit.setDelayEnumTime(500);
    kit.setRefreshTime(10);
    kit.pauseBroadcastDeviceEnum(true);
    kit.pauseBroadcastDeviceCheckOffLine(true);
    kit.setCheckDeviceAliveTime(42);
    QVERIFY(kit.stopDeviceScan(EScanType(3)));
    // A refresh asked for the network alone still creates the serial engine, but no broadcast
    // engine.
    QVERIFY(kit.refreshDeviceScan(ScanNetwork));
    QVERIFY(!kit.broadcastEnum());
    QVERIFY(kit.serialEnum());
    // The 500 set above found no engine and was not kept.
    QCOMPARE(kit.serialEnum()->delayEnumTime(), 0);
    QSignalSpy end(&kit, &VXDeviceKitPrivate::serialPortDeviceEnumEnd);
    // The pass may end before the wait begins. wait then returns false, and the count shows that
    // the signal came.
    QVERIFY(end.wait(10000) || end.count() == 1);
    QVERIFY(kit.startDeviceScan(EScanType(3), 60000));
    QVERIFY(kit.broadcastEnum());
    // The alive time is the one value the kit remembers, so the new engine starts with 42.
    QCOMPARE(kit.broadcastEnum()->aliveTime(), 42);
    VXBroadcastDeviceEnum *engine = kit.broadcastEnum();
    // A second start keeps the engine and just changes its interval, so pointers to it stay valid.
    QVERIFY(kit.startDeviceScan(EScanType(3), 30000));
    QCOMPARE(kit.broadcastEnum(), engine);
    QCOMPARE(engine->echoInterval(), 30000);
    // The refresh time is given in seconds and the interval is kept in milliseconds: 7 becomes
    // 7000.
    kit.setRefreshTime(7);
    QCOMPARE(engine->echoInterval(), 7000);
    kit.setDelayEnumTime(300);
    QCOMPARE(kit.serialEnum()->delayEnumTime(), 300);
    kit.serialEnum()->wait(10000);
}

VX_TEST_GUILESS_MAIN(TestDiscoveryControl)
#include "tst_discoverycontrol.moc"
