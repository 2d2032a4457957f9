/*
 * Runs the serial adaptor, alone and under a connector, over a pty pair made by socat. The pair
 * appears as two links in a temporary directory: the code under test opens one and the fake reader
 * the other. initTestCase() builds the pair and starts the reader once for all tests. The last two
 * tests stop the pair to imitate an unplugged device and build it again, while the reader keeps
 * running.
 */
#include "../common/fakereaderfixture.h"
#include "frames.h"
#include "vxdeviceconnectorprivate.h"
#include "vxserialportadaptor.h"

#include "vxtestregistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

using frames::kInterfaceProbe;
using frames::kInterfaceProbeReply;

// Copies at most 253 UTF-16 units, and a longer path is cut without notice. The memset comes first
// so that zeros follow a shorter path and end it.
DeviceEntry pathEntry(const QString &path)
{
    DeviceEntry entry;
    std::memset(&entry, 0, sizeof entry);
    const int n = qMin(path.size(), 253);
    for (int i = 0; i < n; ++i)
        entry.path[i] = char16_t(path.at(i).unicode());
    entry.type = 10;
    return entry;
}

// Reads /proc, so it works on Linux only. The listing may hold a descriptor of its own, so a count
// means something only beside another one taken the same way.
int openFds()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size();
}

} // namespace

// A pty pair stands in for the serial line; the fake reader sits on its far end.
class TestSerialAdaptor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void closedAdaptor();
    void pathEntryRoundTrip();
    void comNumberRoundTrip();
    void closeAfterPeerDrops();
    void connectorReconnectsWhenPortReturns();

private:
    bool startPair();
    void stopPair();
    QString dut() const { return m_dir.path() + "/dut"; }

    QTemporaryDir m_dir;
    QProcess m_socat;
    FakeReader *m_fake = nullptr;
};

bool TestSerialAdaptor::startPair()
{
    // Links left over from a stopped pair would end the wait below at once, before the new ptys
    // exist.
    QFile::remove(dut());
    QFile::remove(m_dir.path() + "/peer");
    m_socat.start("socat", {"-d", "-d", "pty,raw,echo=0,link=" + dut(),
                            "pty,raw,echo=0,link=" + m_dir.path() + "/peer"});
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        if (QFile::exists(dut()) && QFile::exists(m_dir.path() + "/peer"))
            return true;
        QTest::qWait(10);
    }
    return false;
}

void TestSerialAdaptor::stopPair()
{
    m_socat.terminate();
    // QProcess refuses to start while its process still runs, so a startPair() that follows needs
    // this wait.
    m_socat.waitForFinished(3000);
}

void TestSerialAdaptor::initTestCase()
{
    // A skip here skips every test of the class.
    if (QStandardPaths::findExecutable("socat").isEmpty())
        QSKIP("socat is not installed");
    QVERIFY(m_dir.isValid());
    QVERIFY(startPair());
    m_fake = new FakeReader;
    QVERIFY(m_fake->start({"--pty", m_dir.path() + "/peer"}));
}

void TestSerialAdaptor::cleanupTestCase()
{
    // m_fake is still null if initTestCase() skipped, and deleting null does nothing.
    delete m_fake;
    stopPair();
}

void TestSerialAdaptor::closedAdaptor()
{
    VXSerialPortAdaptor adaptor;
    QCOMPARE(adaptor.kind(), int(IDataStreamReadWrite::KindSerial));
    // The buffer starts with text so that the check below shows that reads on a closed adaptor
    // neither clear it nor add to it.
    QByteArray out("keep");
    char buffer[8];
    QCOMPARE(adaptor.read_data(buffer, 8, 10), 0u);
    QCOMPARE(adaptor.read_ex(out, 0, 10, kNextTimeoutDefault, nullptr), 0);
    QCOMPARE(adaptor.read_until(out, 10, kNextTimeoutDefault, ";\x03", 2, nullptr), 0);
    QCOMPARE(out, QByteArray("keep"));
    QCOMPARE(adaptor.clean(10), 0);
    QVERIFY(!adaptor.isOpen());
    QVERIFY(!adaptor.write(kInterfaceProbe));
    int error = 0;
    QVERIFY(!adaptor.updateFirmware("x.bin", nullptr, 0, &error));
    QCOMPARE(error, 200);
    // Never opened: the reopen tries an all-zero COM record, which the library refuses.
    QVERIFY(!adaptor.open());
    QVERIFY(!adaptor.stream());
    QVERIFY(!adaptor.openUsb(pathEntry(m_dir.path() + "/missing"), 3, &error));
    QCOMPARE(error, 2);
    QVERIFY(!adaptor.stream());
}

void TestSerialAdaptor::pathEntryRoundTrip()
{
    VXSerialPortAdaptor adaptor;
    int error = -1;
    QVERIFY(adaptor.openUsb(pathEntry(dut()), 3, &error));
    QVERIFY(adaptor.isOpen());
    QVERIFY(adaptor.write(kInterfaceProbe));
    // The marker shows that read_until() appends to the buffer, and it is the extra 1 in the
    // loop's length check.
    QByteArray out("<");
    QElapsedTimer t;
    t.start();
    // One call may return only part of the reply, so reading goes on until the full length or 3 s.
    while (out.size() < kInterfaceProbeReply.size() + 1 && t.elapsed() < 3000)
        adaptor.read_until(out, 500, kNextTimeoutDefault, ";\x03", 2, nullptr);
    QCOMPARE(out, "<" + kInterfaceProbeReply);
    QVERIFY(adaptor.write(kInterfaceProbe));
    out.clear();
    t.restart();
    while (out.size() < kInterfaceProbeReply.size() && t.elapsed() < 3000)
        adaptor.read_ex(out, 0, 500, kNextTimeoutDefault, nullptr);
    QCOMPARE(out, kInterfaceProbeReply);
    QVERIFY(adaptor.close());
    QVERIFY(!adaptor.isOpen());
}

void TestSerialAdaptor::comNumberRoundTrip()
{
    // Maps COM number 9 to the pty link, so the settings below need only the number.
    qputenv("VX_SERIAL_PORTS", QByteArray("9=") + dut().toLocal8Bit());
    VXDeviceConnectorPrivate connector;
    SerialSettings settings;
    std::memset(&settings, 0, sizeof settings);
    settings.port = 9;
    settings.baud = 115200;
    settings.data_bits = 8;
    QVERIFY(connector.openDevice(settings, nullptr));
    QByteArray reply;
    QCOMPARE(connector.sendBinaryMessage(kInterfaceProbe, reply, 2000), 0);
    QCOMPARE(reply, kInterfaceProbeReply);
    // Port 10 has no entry in the map, so opening it has to fail and set an error.
    settings.port = 10;
    int error = 0;
    QVERIFY(!connector.openDevice(settings, &error));
    QVERIFY(error != 0);
}

void TestSerialAdaptor::closeAfterPeerDrops()
{
    VXSerialPortAdaptor adaptor;
    QVERIFY(adaptor.openUsb(pathEntry(dut()), 3, nullptr));
    stopPair();
    QTRY_VERIFY_WITH_TIMEOUT(!adaptor.isOpen(), 3000);
    // Counted while the adaptor still holds the dead stream, so that close() has something to
    // bring down.
    const int withStream = openFds();
    // The device is gone, yet close still releases the stream and what it held.
    QVERIFY(adaptor.close());
    QVERIFY(!adaptor.stream());
    QVERIFY(openFds() < withStream);
    // The next test opens the same link, so the pair has to be back.
    QVERIFY(startPair());
}

void TestSerialAdaptor::connectorReconnectsWhenPortReturns()
{
    VXDeviceConnectorPrivate connector;
    // A short interval lets several attempts fit into the 5 s allowed below.
    connector.setReconnectIntervalMs(100);
    int error = 0;
    QVERIFY2(connector.openDevice(pathEntry(dut()), 3, &error), QByteArray::number(error));
    QByteArray reply;
    QCOMPARE(connector.sendBinaryMessage(kInterfaceProbe, reply, 2000), 0);
    stopPair();
    QTRY_VERIFY_WITH_TIMEOUT(!connector.adaptor()->isOpen(), 3000);
    QVERIFY(startPair());
    connector.setDeviceArrival(true, true);
    QTRY_VERIFY_WITH_TIMEOUT(connector.adaptor()->isOpen(), 5000);
    QElapsedTimer t;
    t.start();
    int r = -1;
    // The reader was not restarted with the pair, so the first probes may go unanswered. They are
    // repeated for up to 5 s.
    while (t.elapsed() < 5000 && (r = connector.sendBinaryMessage(kInterfaceProbe, reply, 2000)) != 0)
        QTest::qWait(100);
    QCOMPARE(r, 0);
    QCOMPARE(reply, kInterfaceProbeReply);
}

VX_TEST_GUILESS_MAIN(TestSerialAdaptor)
#include "tst_serialadaptor.moc"
