// Stream handle life cycle and reads, on real ptys (type 10 entries: serial device by path).
#include <QtTest>

#include "vxtestregistry.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "../common/transporttest.h"
#include "vxds.h"
#include "vxdsregistry.h"

using namespace vxtest;

namespace {

// Running total of the bytes reported to onData since init() last zeroed it. Reading or cleaning
// the stream does not lower it, so it tells what has arrived, not what is still buffered. It is
// atomic because the callback adds to it while the test thread polls it.
std::atomic<int> g_dataBytes { 0 };
void onData(const uint8_t *, int count, void *) { g_dataBytes += count; }

// Waits until the read thread has taken `count` bytes from the device.
bool waitDelivered(int count)
{
    // Gives up after 2 s so that lost data fails the test instead of hanging it. `count` is the
    // total since init(): a test that has already seen 7 bytes would have to wait for 10 to cover
    // 3 more.
    QElapsedTimer t;
    t.start();
    while (g_dataBytes.load() < count && t.elapsed() < 2000)
        QThread::msleep(1);
    return g_dataBytes.load() >= count;
}

} // namespace

class TestStream : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void readOfANewHandleReportsClosed();
    void readTimeouts_data();
    void readTimeouts();
    void terminator_data();
    void terminator();
    void cleanDropsWhatIsBuffered();
    void zeroLengthWriteSendsNothing();
    void writeReachesTheDevice();
    void notifyNeedsAnOpenStream();
    void secondOpenKeepsTheFirstKey();
    void missingPathLeavesTablesUnchanged();
    void badArguments();
    void statusOnCloseDuringPendingRead();
    void reopenStartsWithAnEmptyRing();
    void vanishedDeviceWakesReaders();
    void wakeReleasesAPendingRead();

private:
    QByteArray m_ipc;
    PtyPair m_pty;
    // Borrowed pointer to the Stream local of the running test. It dangles once that test returns,
    // so each test that calls openStream() sets it first.
    Stream *m_stream = nullptr;
    bool openStream();
};

void TestStream::initTestCase()
{
    m_ipc = useOwnRegistry("stream");
}

void TestStream::cleanupTestCase()
{
    dropRegistry(m_ipc);
}

void TestStream::init()
{
    clearStatuses();
    g_dataBytes = 0;
}

// Opens a fresh pty, opens *m_stream on its slave path and then hooks up the callbacks. The order
// matters: registering on a stream that is not open is refused with error 8, and tests must send
// after this returns or g_dataBytes could miss bytes.
bool TestStream::openStream()
{
    if (!m_pty.open())
        return false;
    const DeviceEntry e = entryFor(QString::fromLatin1(m_pty.slavePath), VXDS_TYPE_SERIAL_PATH);
    int err = -1;
    const int ok = vxds_open_usb(m_stream->h, &e, 3, &err);
    if (!ok)
        qWarning("open %s failed: %d", m_pty.slavePath.constData(), err);
    return ok && err == 0 && vxds_register_notify(m_stream->h, onStatus, onData, nullptr, &err);
}

void TestStream::readOfANewHandleReportsClosed()
{
    Stream s;
    QVERIFY(s.h);
    char buf[16];
    int err = -1;
    // err starts at -1 so that the 3 compared below can have come from this call alone.
    QCOMPARE(vxds_read(s.h, buf, 16, 1000, &err), 0);
    QCOMPARE(err, 3);
    QCOMPARE(vxds_is_open(s.h), 0);
}

void TestStream::readTimeouts_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("firstTimeout");
    QTest::addColumn<int>("expected");
    // minMs and maxMs bracket the measured time of the read. Where a wait is expected, the lower
    // bound sits 10 ms under the time-out (50 for 60, 110 for 120), so a slightly early wake still
    // passes. The exact-length row allows 1000 ms against a time-out of 5000, so a read that
    // returned by timing out would fail.
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    QTest::newRow("first time-out 0 returns what is there") << QByteArray("hello") << 100 << 0 << 5 << 0 << 40;
    QTest::newRow("nothing before the first time-out") << QByteArray() << 100 << 60 << 0 << 50 << 1000;
    QTest::newRow("exact length returns at once") << QByteArray("12345678") << 8 << 5000 << 8 << 0 << 1000;
    // bytes taken before the loop do not count as the first arrival: T1 still bounds the wait
    QTest::newRow("short data waits the first time-out") << QByteArray("abc") << 100 << 120 << 3 << 110 << 1000;
}

void TestStream::readTimeouts()
{
    QFETCH(QByteArray, sent);
    QFETCH(int, length);
    QFETCH(int, firstTimeout);
    QFETCH(int, expected);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    Stream s;
    m_stream = &s;
    QVERIFY(openStream());
    if (!sent.isEmpty()) {
        QVERIFY(m_pty.send(sent));
        // Without this wait the row with time-out 0 could read before "hello" has reached the
        // stream and get fewer than 5 bytes.
        QVERIFY(waitDelivered(sent.size()));
    }
    std::vector<char> buf(size_t(length) + 1);
    int err = -1;
    QElapsedTimer t;
    t.start();
    const int n = vxds_read_ex(s.h, buf.data(), length, firstTimeout, -2, &err);
    const qint64 ms = t.elapsed();
    QCOMPARE(n, expected);
    QCOMPARE(err, 0);
    QCOMPARE(QByteArray(buf.data(), n), sent.left(n));
    QVERIFY2(ms >= minMs && ms <= maxMs, qPrintable(QString::number(ms)));
    vxds_close(s.h);
}

void TestStream::terminator_data()
{
    QTest::addColumn<QByteArray>("terminator");
    QTest::addColumn<bool>("waits");
    // The terminator is matched against the end of the received "abcde". "de" ends it, so the read
    // returns early; "bc" occurs but is followed by more data, so the read goes on waiting. The
    // 7-byte terminator cannot match 5 bytes, even though its tail equals them.
    QTest::newRow("at the end") << QByteArray("de") << false;
    QTest::newRow("in the middle") << QByteArray("bc") << true;
    QTest::newRow("longer than the data") << QByteArray("xxabcde") << true;
}

void TestStream::terminator()
{
    QFETCH(QByteArray, terminator);
    QFETCH(bool, waits);
    Stream s;
    m_stream = &s;
    QVERIFY(openStream());
    QVERIFY(m_pty.send("abcde"));
    QVERIFY(waitDelivered(5));
    char buf[64];
    int err = -1;
    QElapsedTimer t;
    t.start();
    const int n = vxds_read_until(s.h, buf, sizeof buf, 150, 150, terminator.constData(),
                                  terminator.size(), &err);
    const qint64 ms = t.elapsed();
    // Each row gets all 5 bytes with error 0: the terminator decides when the read ends, not what
    // it returns, and a matched terminator stays in the data.
    QCOMPARE(n, 5);
    QCOMPARE(err, 0);
    if (waits)
        QVERIFY2(ms >= 140, qPrintable(QString::number(ms)));
    else
        QVERIFY2(ms < 100, qPrintable(QString::number(ms)));
}

void TestStream::cleanDropsWhatIsBuffered()
{
    Stream s;
    m_stream = &s;
    QVERIFY(openStream());
    QVERIFY(m_pty.send("1234567"));
    QVERIFY(waitDelivered(7));
    // clean returns the number of bytes it dropped. The wait above makes that number exact;
    // without it, some of the seven could still be on their way.
    QCOMPARE(vxds_clean(s.h, 0), 7);
    char buf[16];
    int err = -1;
    QCOMPARE(vxds_read_ex(s.h, buf, 16, 0, -2, &err), 0);
    // with a time-out it drains what keeps arriving until a quiet gap
    QVERIFY(m_pty.send("abc"));
    // There is no waitDelivered() before this call, so the three bytes may arrive after clean has
    // begun. Its time-out has to cover them.
    QCOMPARE(vxds_clean(s.h, 300), 3);
}

void TestStream::zeroLengthWriteSendsNothing()
{
    Stream s;
    m_stream = &s;
    QVERIFY(openStream());
    // An empty write counts as success and a negative length as failure. Neither may put a byte on
    // the line or close the stream.
    QCOMPARE(vxds_write(s.h, "", 0), 1);
    QCOMPARE(m_pty.receive(1, 50), QByteArray());
    QCOMPARE(vxds_write(s.h, "x", -1), 0);
    QCOMPARE(vxds_is_open(s.h), 1);
}

void TestStream::writeReachesTheDevice()
{
    Stream s;
    m_stream = &s;
    QVERIFY(openStream());
    // This is far more than a pty buffers, so the write blocks until the other end is drained.
    // That is why it runs on its own thread while this one receives. The pattern i * 7 runs
    // through all 256 byte values (i = 37 gives 259, stored as 3), including the control
    // characters that a terminal not in raw mode would alter.
    QByteArray big(200000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    std::thread writer([&] { QCOMPARE(vxds_write(s.h, big.constData(), big.size()), 1); });
    const QByteArray got = m_pty.receive(big.size(), 5000);
    // Join before the checks: a failing QCOMPARE returns from the function, and destroying a
    // thread that is still joinable ends the whole program.
    writer.join();
    QCOMPARE(got.size(), big.size());
    QVERIFY(got == big);
}

void TestStream::notifyNeedsAnOpenStream()
{
    Stream s;
    int err = -1;
    QCOMPARE(vxds_register_notify(s.h, onStatus, onData, nullptr, &err), 0);
    QCOMPARE(err, 8);
    err = -1;
    QCOMPARE(vxds_register_notify(nullptr, onStatus, onData, nullptr, &err), 0);
    QCOMPARE(err, 8);
    int a = -1, b = -1;
    QCOMPARE(vxds_notify_status(s.h, &a, &b, &err), 0);
    QCOMPARE(err, 8);
}

void TestStream::secondOpenKeepsTheFirstKey()
{
    Stream s;
    m_stream = &s;
    QVERIFY(openStream());
    PtyPair other;
    QVERIFY(other.open());
    const DeviceEntry e = entryFor(QString::fromLatin1(other.slavePath), VXDS_TYPE_SERIAL_PATH);
    int err = -1;
    // The handle is already open, so the open fails with error 4. The registry must then still
    // hold the first path and must not have gained the second, or that unused device would look
    // taken.
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 0);
    QCOMPARE(err, 4);
    CShareMemoryCtrl ctrl;
    QCOMPARE(ctrl.cmpShareMemory(u16(QString::fromLatin1(m_pty.slavePath)).c_str()), 1);
    QCOMPARE(ctrl.cmpShareMemory(u16(QString::fromLatin1(other.slavePath)).c_str()), 0);
    // the device that is open still works, and its key goes with its close
    QVERIFY(m_pty.send("ok"));
    char buf[4];
    QCOMPARE(vxds_read_ex(s.h, buf, 2, 1000, -2, &err), 2);
    vxds_close(s.h);
    QCOMPARE(ctrl.cmpShareMemory(u16(QString::fromLatin1(m_pty.slavePath)).c_str()), 0);
}

void TestStream::missingPathLeavesTablesUnchanged()
{
    Stream s;
    // The table size is compared before and after instead of with a fixed number, so the check
    // holds whatever the table already contains.
    const int before = vxds_debug(0, nullptr, nullptr);
    const DeviceEntry e = entryFor("/dev/does-not-exist-vx", 1);
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 0);
    QCOMPARE(err, 2);
    QCOMPARE(vxds_debug(0, nullptr, nullptr), before);
    CShareMemoryCtrl ctrl;
    QCOMPARE(ctrl.cmpShareMemory(u"/dev/does-not-exist-vx"), 0);
    strucCorvathCmd q {};
    // The path has 22 UTF-16 units of 2 bytes each, 44 bytes without a terminator. The zeroed
    // struct leaves zeros after it.
    std::memcpy(q.path, u"/dev/does-not-exist-vx", 22 * 2);
    q.mask = VXDS_CMD_PATH;
    CShareMemoryCmd cmd;
    QCOMPARE(cmd.findShareMemoryCmd(&q), 0);
}

void TestStream::badArguments()
{
    Stream s;
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, nullptr, 3, &err), 0);
    QCOMPARE(err, 8);
    err = -1;
    QCOMPARE(vxds_open_com(s.h, nullptr, &err), 0);
    QCOMPARE(err, 8);
    char buf[4];
    err = -1;
    // The handle was never opened, yet the error is 8 and not the 3 that a valid read gets on a
    // closed handle. The length is therefore judged before the open state.
    QCOMPARE(vxds_read_ex(s.h, buf, -1, 10, -2, &err), 0);
    QCOMPARE(err, 8);
    QCOMPARE(vxds_write(nullptr, "x", 1), 0);
    QCOMPARE(vxds_is_open(nullptr), 0);
    vxds_close(nullptr);
    vxds_destory(nullptr);
    QCOMPARE(vxds_wake_read(nullptr), 0);
    QCOMPARE(vxds_hold_wake(nullptr, 1), 0);
}

void TestStream::statusOnCloseDuringPendingRead()
{
    Stream s;
    m_stream = &s;
    QVERIFY(openStream());
    // status 2 comes before the reader's next read once a callback is registered
    QVERIFY(m_pty.send("x"));
    QVERIFY(waitDelivered(1));
    // Empties the ring so that the read below has to wait. A byte left in it would be returned and
    // n would be 1, not 0.
    QCOMPARE(vxds_clean(s.h, 0), 1);
    int n = -1, err = -1;
    std::thread reader([&] {
        char buf[16];
        n = vxds_read_ex(s.h, buf, 16, 10000, -2, &err);
    });
    // Gives the reader time to get into its wait, so that the close meets a pending read and not
    // one that starts later.
    QTest::qWait(30);
    QElapsedTimer t;
    t.start();
    vxds_close(s.h);
    reader.join();
    // The read would wait its 10 s: half of that tells the two apart on a loaded machine.
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(n, 0);
    QCOMPARE(err, 3);
    QCOMPARE(statuses(), (std::vector<int> { 2, 1 }));
}

void TestStream::reopenStartsWithAnEmptyRing()
{
    Stream s;
    m_stream = &s;
    QVERIFY(openStream());
    QVERIFY(m_pty.send("left over"));
    QVERIFY(waitDelivered(9));
    vxds_close(s.h);
    char buf[16];
    int err = -1;
    // a closed stream still hands out what it had
    QCOMPARE(vxds_read_ex(s.h, buf, 4, 0, -2, &err), 4);
    QCOMPARE(err, 3);
    const DeviceEntry e = entryFor(QString::fromLatin1(m_pty.slavePath), VXDS_TYPE_SERIAL_PATH);
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    QCOMPARE(vxds_read_ex(s.h, buf, 16, 0, -2, &err), 0);
    QCOMPARE(err, 0);
}

void TestStream::vanishedDeviceWakesReaders()
{
    // The test needs a device that disappears while it is open, so it uses socat's pair instead of
    // openStream() and registers the callbacks itself. The stream has one end; the test writes to
    // the other.
    SocatPair pair;
    QVERIFY2(pair.start(), "socat did not come up");
    Stream s;
    const DeviceEntry e = entryFor(pair.dut(), VXDS_TYPE_SERIAL_PATH);
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    QVERIFY(vxds_register_notify(s.h, onStatus, onData, nullptr, &err));
    QFile peer(pair.peer());
    // Unbuffered, so that the byte goes out with write() and does not sit in QFile's own buffer.
    QVERIFY(peer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QCOMPARE(peer.write("x"), 1);
    QVERIFY(waitDelivered(1));
    QCOMPARE(vxds_clean(s.h, 0), 1);
    int n = -1, readErr = -1;
    std::thread reader([&] {
        char buf[16];
        n = vxds_read_ex(s.h, buf, 16, 10000, -2, &readErr);
    });
    QTest::qWait(30);
    QElapsedTimer t;
    t.start();
    pair.kill();
    reader.join();
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(n, 0);
    QCOMPARE(readErr, 3);
    // Nobody has called vxds_close: the stream closed itself when the device went. The status list
    // at the end must still read 2, 1, as after an ordinary close.
    QCOMPARE(vxds_is_open(s.h), 0);
    // a read begun now finds the stream closed at once
    char buf[4];
    t.restart();
    QCOMPARE(vxds_read_ex(s.h, buf, 4, 5000, -2, &err), 0);
    QCOMPARE(err, 3);
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(statuses(), (std::vector<int> { 2, 1 }));
}

void TestStream::wakeReleasesAPendingRead()
{
    Stream s;
    m_stream = &s;
    QVERIFY(openStream());
    QVERIFY(m_pty.send("ab"));
    QVERIFY(waitDelivered(2));
    // Time on `clock` at which the read came back; 0 means it is still running, which is what the
    // wake loop tests.
    std::atomic<qint64> returnedAt { 0 };
    QElapsedTimer clock;
    clock.start();
    int n = -1, err = -1;
    std::thread reader([&] {
        char buf[16];
        n = vxds_read_ex(s.h, buf, 16, 10000, 10000, &err);
        returnedAt = clock.nsecsElapsed();
    });
    QTest::qWait(5);
    // the reader thread may not be waiting yet on a loaded machine: a wake only reaches
    // reads already under way, so repeat it until one lands
    qint64 wokeAt = 0;
    while (!returnedAt && clock.elapsed() < 5000) {
        wokeAt = clock.nsecsElapsed();
        // The result is 1 even if no read was waiting, so it does not tell that one was released.
        // returnedAt does.
        QCOMPARE(vxds_wake_read(s.h), 1);
        QThread::msleep(20);
    }
    reader.join();
    // the latency goal itself is measured by bench_transport; here: it is not the time-out
    QVERIFY2(returnedAt - wokeAt < 200 * 1000000LL,
             qPrintable(QString::number((returnedAt - wokeAt) / 1000) + " us"));
    // A woken read hands over the two bytes it had and reports no error, although 16 were asked
    // for and neither 10 s time-out had run out.
    QCOMPARE(n, 2);
    QCOMPARE(err, 0);
    // a read that starts after the wake waits its own time-out
    char buf[4];
    QElapsedTimer t;
    t.start();
    // Wakes must not be stored. If one sent while no read was waiting were kept, this read would
    // return at once instead of after its 80 ms.
    QCOMPARE(vxds_read_ex(s.h, buf, 4, 80, -2, &err), 0);
    QVERIFY(t.elapsed() >= 70);
}

VX_TEST_GUILESS_MAIN(TestStream)
#include "tst_stream.moc"
