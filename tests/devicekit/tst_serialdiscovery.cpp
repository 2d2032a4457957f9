// Serial and USB discovery passes: identification of a device, framing retries, the start
// delay and what a pass hands to the kit.
#include "../common/identityfixture.h"
#include "kitfixture.h"
#include "vxserialportdeviceenum.h"

#include <vxds.h>

#include "../common/ptypair.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Owns what a pass delivered. The table holds plain pointers, so the destructor deletes the
// records before unique_ptr frees the table. The emitted flag tells a pass that signalled an empty
// table from one that signalled nothing, where devices stays null.
struct PassResult
{
    std::unique_ptr<DSEnumDeviceSetting> devices;
    bool emitted = false;
    ~PassResult()
    {
        if (devices)
            qDeleteAll(*devices);
    }
};

// Runs one pass to its end and takes over its result. A failed QVERIFY returns from this function
// only, not from the calling test, so callers check out.emitted before they touch out.devices.
void runPass(VXSerialPortDeviceEnum &pass, PassResult &out, int waitMs = 10000)
{
    QSignalSpy end(&pass, &VXSerialPortDeviceEnum::deviceEnumEnd);
    pass.start();
    // QSignalSpy records in the thread that emits, so its list is read only after the pass has
    // ended.
    QVERIFY(pass.wait(waitMs));
    QCoreApplication::processEvents();
    out.emitted = end.count() == 1;
    if (out.emitted) {
        out.devices.reset(new DSEnumDeviceSetting);
        // The swap leaves an empty table in the shared result that the spy still holds. The
        // records then have one owner, and dropping the spy does not free them a second time.
        out.devices->swap(*end.at(0).at(0).value<VXSerialPortDeviceEnum::Result>());
    }
}

// A backend that finds no devices: both enumerations return 0, detect keeps the count it is given
// and no port has a path. The two identify functions are not set here, so a test that enumerates a
// device supplies the matching one.
VXSerialPortDeviceEnum::Backend silentBackend()
{
    VXSerialPortDeviceEnum::Backend b;
    b.enumUsb = [](DeviceEntry *, int) { return 0; };
    b.enumSerial = [](SerialSettings *, int) { return 0; };
    b.detect = [](SerialSettings *, int count, int) { return count; };
    b.usbSerialPath = [](int) { return QString(); };
    return b;
}

// The empty braces zero the fields not set here, parity among them, so a port starts with 8 data
// bits and parity 0. The framing tests count their attempts from there.
SerialSettings port(quint16 number, quint8 kind, int baud = 9600)
{
    SerialSettings s {};
    s.port = number;
    s.kind = kind;
    s.baud = baud;
    s.data_bits = 8;
    return s;
}

} // namespace

// Most tests swap backend functions for lambdas, to check one rule of a pass without hardware.
// identification() queries a fake reader over TCP without a pass, and the last two tests run a
// pass against a fake reader on a pty pair.
class TestSerialDiscovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void identification_data();
    void identification();
    void framingRetries_data();
    void framingRetries();
    void startDelay_data();
    void startDelay();
    void stopInDelayEmitsNothing();
    void duplicateIdKeepsLater();
    void undeliveredResultIsFreed();
    void realSerialDevice();
    void realFramingRetry();

private:
    QTemporaryDir m_dir;
};

void TestSerialDiscovery::initTestCase()
{
    qRegisterMetaType<DSEnumDeviceSetting *>("DSEnumDeviceSetting*");
    QVERIFY(m_dir.isValid());
}

void TestSerialDiscovery::identification_data()
{
    QTest::addColumn<bool>("system");
    QTest::addColumn<bool>("base");
    QTest::addColumn<bool>("oneNak");
    QTest::addColumn<bool>("flags");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("baseState");
    QTest::addColumn<QString>("allInfos");
    QTest::addColumn<QString>("product");
    // BaseState tells who answered: 0 for the system alone, 1 for the base alone and 2 for both.
    QTest::newRow("system only") << true << false << false << true << true << "0"
                                 << "SYS-TEXT"
                                 << "FX9";
    QTest::newRow("base only") << false << true << false << false << true << "1"
                               << "BASE-TEXT"
                               << "BASEFX9";
    // With both answering, AllInfos joins the two texts, system first, while the product name is
    // the system's alone.
    QTest::newRow("both") << true << true << true << false << true << "2"
                          << "SYS-TEXT\r\nBASE-TEXT"
                          << "FX9";
    // With no answer the query fails and the test returns early, so the empty strings in this row
    // are not compared.
    QTest::newRow("neither") << false << false << false << true << false << ""
                             << ""
                             << "";
}

void TestSerialDiscovery::identification()
{
    QFETCH(bool, system);
    QFETCH(bool, base);
    QFETCH(bool, oneNak);
    QFETCH(bool, flags);
    QFETCH(bool, ok);
    QFETCH(QString, baseState);
    QFETCH(QString, allInfos);
    QFETCH(QString, product);
    IdentityAnswers answers;
    answers.system = system;
    answers.base = base;
    answers.networkOneNak = oneNak;
    answers.zqi = flags;
    answers.rfid = flags;
    // The data tag goes into the file name, so each row has a table of its own in the shared
    // directory.
    const QString table
        = writeIdentityTable(m_dir.path() + "/" + QTest::currentDataTag() + ".json", answers);
    FakeReader fake;
    QVERIFY(fake.start({ "--tcp", "127.0.0.1:0" }, table));
    VXDeviceConnectorPrivate connector;
    QVERIFY(connector.connectToDevice("127.0.0.1", fake.tcpPort, false));
    VXDeviceInfoMap info;
    QCOMPARE(VXQueryDeviceInfo(&connector, info), ok);
    connector.closeDevice();
    if (!ok)
        return;
    QCOMPARE(info.value("BaseState"), baseState);
    QCOMPARE(info.value("AllInfos"), allInfos);
    QCOMPARE(info.value("Product Name"), product);
    // The row in which both answer takes this branch too, so the system's serial number has to win
    // over the base's BSN9.
    if (system) {
        QCOMPARE(info.value("Serial Number"), QStringLiteral("SN9"));
        QCOMPARE(info.value("Firmware Version"), QStringLiteral("1.2.4")); // later line wins
        QCOMPARE(info.value("PRNQRY"), QStringLiteral("P1P2"));
        QVERIFY(!info.contains("Model"));
    } else {
        QCOMPARE(info.value("Serial Number"), QStringLiteral("BSN9"));
        QCOMPARE(info.value("Firmware Version"), QStringLiteral("9.9"));
    }
    // The four network values come all together or not at all.
    QCOMPARE(info.contains("NETDEN"), !oneNak);
    QCOMPARE(info.contains("NETSMK"), !oneNak);
    if (!oneNak)
        QCOMPARE(info.value("NETLPA"), QStringLiteral("127.0.0.1"));
    // value() gives an empty string for a missing key, so an absent flag and one with another
    // value both count as unset.
    QCOMPARE(info.value("ZQI SUPPORT") == "1", flags);
    QCOMPARE(info.value("rfid") == "1", flags);
}

void TestSerialDiscovery::framingRetries_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answerBits");
    QTest::addColumn<int>("answerParity");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<bool>("found");
    // Five attempts are the first try with the detected 8 data bits and parity 0, then four
    // retries. The last retry uses 7 bits and parity 2.
    QTest::newRow("kind 8, 7 bits even: fourth retry") << 8 << 7 << 2 << 5 << true;
    // Parity 1 comes up on the first retry. The count of 2 also shows that a pass stops trying
    // once the device has answered.
    QTest::newRow("kind 0, odd: first retry") << 0 << 8 << 1 << 2 << true;
    QTest::newRow("kind 8, as detected") << 8 << 8 << 0 << 1 << true;
    // The device answers at the same framing as in the first row, but kind 7 gets no retries, so
    // it is not found.
    QTest::newRow("kind 7 tried once") << 7 << 7 << 2 << 1 << false;
    // No attempt uses 5 bits with parity 4, so this row shows that the retries end after the fifth
    // attempt.
    QTest::newRow("kind 8, never") << 8 << 5 << 4 << 5 << false;
}

void TestSerialDiscovery::framingRetries()
{
    QFETCH(int, kind);
    QFETCH(int, answerBits);
    QFETCH(int, answerParity);
    QFETCH(int, attempts);
    QFETCH(bool, found);
    VXSerialPortDeviceEnum pass;
    auto backend = silentBackend();
    backend.enumSerial = [kind](SerialSettings *ports, int) {
        ports[0] = port(5, quint8(kind));
        ports[1] = port(6, 8, 0); // did not answer detection: never opened
        return 2;
    };
    backend.usbSerialPath
        = [](int n) { return n == 5 ? QStringLiteral("/dev/ttyACM5") : QString(); };
    // Atomic because the pass raises it from its own thread while the counter belongs to the test.
    std::atomic<int> tried { 0 };
    backend.identifySerial = [&](const SerialSettings &s, VXDeviceInfoMap &info) {
        // Counted before the port is checked, so an attempt on port 6 would push the total past
        // the expected one.
        ++tried;
        if (s.port != 5)
            return false;
        if (s.data_bits != answerBits || s.parity != answerParity)
            return false;
        info.insert("Serial Number", "S5");
        return true;
    };
    pass.setBackend(backend);
    PassResult result;
    runPass(pass, result);
    QVERIFY(result.emitted);
    QCOMPARE(tried.load(), attempts);
    // The id is made of the serial number and the port: S5 on port 5 gives S5:COM5.
    QCOMPARE(result.devices->contains("S5:COM5"), found);
    if (!found)
        return;
    const DSDeviceSetting *record = result.devices->value("S5:COM5");
    QVERIFY(record->serial && !record->entry);
    // The record keeps the framing that got the answer, not the detected one. In the first row
    // that is 7 bits and parity 2, although port() set 8 and 0.
    QCOMPARE(int(record->serial->data_bits), answerBits);
    QCOMPARE(int(record->serial->parity), answerParity);
    QCOMPARE(record->info.value("Device Type"), QStringLiteral("SerialPort Device"));
    QCOMPARE(record->info.value("COM"), QStringLiteral("5"));
    // The rows that get here have kind 0 or 8 and expect 0. realSerialDevice() uses kind 6 and
    // expects 1.
    QCOMPARE(record->info.value("COM Type"), QStringLiteral("0"));
    QCOMPARE(record->path, QStringLiteral("/dev/ttyACM5"));
}

void TestSerialDiscovery::startDelay_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("slept");
    // What is left over is not slept: 250 waits only 200, and 99 does not wait at all.
    QTest::newRow("250 waits 200") << 250 << 200;
    QTest::newRow("99 waits nothing") << 99 << 0;
    QTest::newRow("0") << 0 << 0;
    // A delay this long counts as none, whereas the 5000 in stopInDelayEmitsNothing() is still
    // slept.
    QTest::newRow("20000") << 20000 << 0;
    QTest::newRow("negative") << -5 << 0;
}

void TestSerialDiscovery::startDelay()
{
    QFETCH(int, delay);
    QFETCH(int, slept);
    VXSerialPortDeviceEnum pass;
    pass.setBackend(silentBackend());
    pass.setDelayEnumTime(delay);
    QElapsedTimer t;
    t.start();
    PassResult result;
    runPass(pass, result);
    QVERIFY(result.emitted);
    QVERIFY(result.devices->isEmpty());
    QCOMPARE(pass.lastDelaySlept(), slept);
    // Only a lower bound is checked, since a busy machine can make the pass take longer.
    QVERIFY(t.elapsed() >= slept);
}

void TestSerialDiscovery::stopInDelayEmitsNothing()
{
    VXSerialPortDeviceEnum pass;
    auto backend = silentBackend();
    std::atomic<int> enumerated { 0 };
    // The comma operator counts the call and then returns 0 devices.
    backend.enumUsb = [&](DeviceEntry *, int) { return ++enumerated, 0; };
    pass.setBackend(backend);
    pass.setDelayEnumTime(5000);
    QSignalSpy end(&pass, &VXSerialPortDeviceEnum::deviceEnumEnd);
    pass.start();
    // Puts the stop well inside the 5000 ms delay.
    QTest::qWait(150);
    pass.requestStop();
    // The stop has to cut the sleep short: the full delay would outlast these 2000 ms.
    QVERIFY(pass.wait(2000));
    QCoreApplication::processEvents();
    // A stopped pass sends no signal at all, not even one with an empty table, so a receiver
    // cannot take it for a pass that found nothing.
    QCOMPARE(end.count(), 0);
    QCOMPARE(enumerated.load(), 0);
}

void TestSerialDiscovery::duplicateIdKeepsLater()
{
    VXSerialPortDeviceEnum pass;
    auto backend = silentBackend();
    backend.enumUsb = [](DeviceEntry *entries, int) {
        for (int i = 0; i < 3; ++i) {
            std::memset(&entries[i], 0, sizeof entries[i]);
            entries[i].type = 2;
            const char16_t path[] = u"/dev/hidraw9";
            std::memcpy(entries[i].path, path, sizeof path);
        }
        // The text /dev/hidraw fills indexes 0 to 10, so index 11 is the digit. The third entry
        // becomes /dev/hidraw8, while the first two share /dev/hidraw9.
        entries[2].path[11] = u'8';
        return 3;
    };
    int n = 0;
    backend.identifyUsb = [&](const DeviceEntry &, VXDeviceInfoMap &info) {
        info.insert("Serial Number", "U");
        // Numbers the answers in call order. All three give the same serial number, so this value
        // is what tells which of the two on hidraw9 was kept.
        info.insert("order", QString::number(++n));
        return true;
    };
    pass.setBackend(backend);
    PassResult result;
    runPass(pass, result);
    QVERIFY(result.emitted);
    // Three answers leave two records, since the serial number alone does not make the id: the
    // path counts as well.
    QCOMPARE(result.devices->size(), 2);
    // One interface path keeps one number, so the second answer replaced the first.
    const QString id9 = VXDeviceKitPrivate::makeDeviceId(
        { { "Serial Number", "U" }, { "Device Type", "USB Device" } }, "/dev/hidraw9");
    QVERIFY(result.devices->contains(id9));
    const DSDeviceSetting *record = result.devices->value(id9);
    QCOMPARE(record->info.value("order"), QStringLiteral("2"));
    QCOMPARE(record->info.value("Device Type"), QStringLiteral("USB Device"));
    QVERIFY(record->entry && !record->serial);
    QCOMPARE(record->path, QStringLiteral("/dev/hidraw9"));

    // A second pass gives the same interface the same id.
    PassResult again;
    // The pass changes n through the lambda's reference, so the test resets it only between runs.
    n = 0;
    runPass(pass, again);
    QVERIFY(again.devices->contains(id9));
}

// The studio quit with a pass's table still queued for the kit: the table and its records
// go with the dropped event instead of leaking.
void TestSerialDiscovery::undeliveredResultIsFreed()
{
    VXSerialPortDeviceEnum pass;
    auto backend = silentBackend();
    backend.enumUsb = [](DeviceEntry *entries, int) {
        std::memset(&entries[0], 0, sizeof entries[0]);
        entries[0].type = 2;
        const char16_t path[] = u"/dev/hidraw9";
        std::memcpy(entries[0].path, path, sizeof path);
        return 1;
    };
    backend.identifyUsb = [](const DeviceEntry &, VXDeviceInfoMap &info) {
        info.insert("Serial Number", "U");
        return true;
    };
    pass.setBackend(backend);
    // A weak pointer, so that watching the table does not keep it alive.
    QWeakPointer<DSEnumDeviceSetting> seen;
    // A direct connection runs at the moment of the signal, in the pass's thread, so seen is set
    // by the time wait() returns.
    connect(&pass, &VXSerialPortDeviceEnum::deviceEnumEnd, &pass,
        [&](const VXSerialPortDeviceEnum::Result &result) { seen = result; },
        Qt::DirectConnection);
    auto *kit = new QObject;
    // The kit object lives in the test's thread and the signal comes from another one, so this
    // call is queued until events are processed.
    connect(&pass, &VXSerialPortDeviceEnum::deviceEnumEnd, kit,
        [](const VXSerialPortDeviceEnum::Result &) { QFAIL("the queued table was delivered"); });
    // runPass() is not used here, because it processes events and would deliver the queued call.
    pass.start();
    QVERIFY(pass.wait(10000));
    {
        // The strong reference has to end with this block. Held longer, it would keep the table
        // alive and the last check would fail.
        const QSharedPointer<DSEnumDeviceSetting> queued = seen.toStrongRef();
        QVERIFY(queued);
        QCOMPARE(queued->size(), 1);
    }
    delete kit; // drops the queued call and the table with it
    QVERIFY(seen.isNull());
}

void TestSerialDiscovery::realSerialDevice()
{
    if (!PtyPair::available())
        QSKIP("socat is not installed");
    PtyPair pty;
    QVERIFY(pty.start());
    QTemporaryDir dir;
    IdentityAnswers answers;
    answers.rfid = true;
    FakeReader fake;
    QVERIFY(
        fake.start({ "--pty", pty.peer() }, writeIdentityTable(dir.path() + "/id.json", answers)));
    qputenv("VX_SERIAL_PORTS", ("88=" + pty.dut()).toLocal8Bit());
    VXSerialPortDeviceEnum pass;
    // The default backend still does the identification, so the pass opens the pty and queries the
    // reader itself. Only enumeration and detection are replaced, which keeps the machine's real
    // ports out of the test.
    auto backend = VXSerialPortDeviceEnum::defaultBackend();
    backend.enumUsb = [](DeviceEntry *, int) { return 0; };
    backend.enumSerial = [](SerialSettings *ports, int) {
        ports[0] = port(88, 6, 115200);
        return 1;
    };
    backend.detect = [](SerialSettings *, int count, int) { return count; };
    pass.setBackend(backend);
    PassResult result;
    runPass(pass, result, 20000);
    QVERIFY(result.emitted);
    QVERIFY(result.devices->contains("SN9:COM88"));
    // value() would give a null pointer for a missing id, so the check above has to come first.
    const VXDeviceInfoMap info = result.devices->value("SN9:COM88")->info;
    QCOMPARE(info.value("COM Type"), QStringLiteral("1"));
    QCOMPARE(info.value("rfid"), QStringLiteral("1"));
    QCOMPARE(info.value("BaseState"), QStringLiteral("0"));
    // The variable belongs to the whole process, so it is removed before the next test runs.
    qunsetenv("VX_SERIAL_PORTS");
    fake.stop();
}

void TestSerialDiscovery::realFramingRetry()
{
    // The reader answers only while the line runs 7 data bits, even parity: the pass
    // finds it on its fourth retry, through the real line settings.
    if (!PtyPair::available())
        QSKIP("socat is not installed");
    PtyPair pty;
    QVERIFY(pty.start());
    FakeReader fake;
    // A pty keeps neither data bits nor parity; the test's ioctl shim tells the fake.
    qputenv("VX_TTY_SHADOW_DIR", pty.path().toLocal8Bit());
    // The reader starts after the shadow variable is set, since a child process takes its
    // environment when it starts. The 7 and the 2 in the pattern are the data bits and parity that
    // the record has to show at the end.
    QVERIFY(fake.start({ "--pty", pty.peer(), "--dut", pty.dut(), "--answer-only-at", "*:7:*:2" },
                       writeIdentityTable(pty.path() + "/id.json", IdentityAnswers())));
    qputenv("VX_SERIAL_PORTS", ("89=" + pty.dut()).toLocal8Bit());
    VXSerialPortDeviceEnum pass;
    auto backend = VXSerialPortDeviceEnum::defaultBackend();
    // The pass's own identification, with short waits for the attempts nobody answers.
    backend.identifySerial = [](const SerialSettings &settings, VXDeviceInfoMap &info) {
        // Each attempt gets a new connector, so the port is opened again with the framing under
        // trial.
        VXDeviceConnectorPrivate connector;
        connector.setTimeOut_7E01(300);
        // The query runs only if the port opened. The result is kept so that the port can be
        // closed before returning, which leaves it free for the next attempt.
        const bool ok =
            connector.openDevice(settings, nullptr) && VXQueryDeviceInfo(&connector, info);
        connector.closeDevice();
        return ok;
    };
    backend.enumUsb = [](DeviceEntry *, int) { return 0; };
    backend.enumSerial = [](SerialSettings *ports, int) {
        // Kind 8 is one that gets retries, and port() starts it at 8 bits and parity 0, which this
        // reader does not answer.
        ports[0] = port(89, 8, 9600);
        return 1;
    };
    backend.detect = [](SerialSettings *, int count, int) { return count; };
    pass.setBackend(backend);
    PassResult result;
    runPass(pass, result, 40000);
    // Both variables are removed before the checks, because a failed check returns at once and
    // would leave them set for later tests.
    qunsetenv("VX_SERIAL_PORTS");
    qunsetenv("VX_TTY_SHADOW_DIR");
    QVERIFY(result.emitted);
    QVERIFY(result.devices->contains("SN9:COM89"));
    const SerialSettings *s = result.devices->value("SN9:COM89")->serial;
    QCOMPARE(int(s->data_bits), 7);
    QCOMPARE(int(s->parity), 2);
    // The retries change data bits and parity only, so the speed is still the 9600 that was
    // enumerated.
    QCOMPARE(int(s->baud), 9600);
}

QTEST_GUILESS_MAIN(TestSerialDiscovery)
#include "tst_serialdiscovery.moc"
