// Modbus master streams (type 13) against a libmodbus peer on the far end of a socat pair.
#include <QtTest>

#include "vxtestregistry.h"

#include <atomic>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "../common/transporttest.h"

using namespace vxtest;

namespace {

bool waitClosed(vxds_handle h, int ms)
{
    QElapsedTimer t;
    t.start();
    while (vxds_is_open(h) && t.elapsed() < ms)
        QThread::msleep(1);
    return !vxds_is_open(h);
}

// A request as the peer saw it.
struct Request
{
    int slave = -1;
    QByteArray data;
};

// The socat pair with modbus_peer on its far end; the stream opens the near end.
struct ModbusPeer
{
    SocatPair pair;
    QProcess peer;
    QByteArray lines;

    bool start()
    {
        if (!pair.start())
            return false;
        peer.start(QCoreApplication::applicationDirPath() + "/modbus_peer", { pair.peer() });
        return peer.waitForStarted(5000) && nextLine(5000) == "ready";
    }
    ~ModbusPeer()
    {
        peer.closeWriteChannel();
        if (!peer.waitForFinished(1000))
            peer.kill();
        peer.waitForFinished(1000);
    }
    QByteArray nextLine(int ms = 2000)
    {
        QElapsedTimer t;
        t.start();
        while (!peer.canReadLine() && t.elapsed() < ms)
            peer.waitForReadyRead(int(qMax<qint64>(1, ms - t.elapsed())));
        return peer.canReadLine() ? peer.readLine().trimmed() : QByteArray();
    }
    // Runs one peer command and waits until it is done; requests reported meanwhile are kept.
    bool command(const QByteArray &text)
    {
        peer.write(text + "\n");
        for (;;) {
            const QByteArray line = nextLine();
            if (line.isEmpty())
                return false;
            if (line == "ok")
                return true;
            lines += line + "\n";
        }
    }
    // The next `count` requests (a "bad N" cut counts as one, with slave -1).
    DeviceEntry entry() const { return entryFor(pair.dut(), VXDS_TYPE_MODBUS_MASTER); }
    // Opens the stream with the status callback registered, and lets one answer through so
    // the reader has gone round once (status 2 reported) before the case goes on.
    bool openRunning(vxds_handle h)
    {
        const DeviceEntry e = entry();
        int err = -1;
        char answer[8];
        return vxds_open_usb(h, &e, 3, &err)
            && vxds_register_notify(h, onStatus, nullptr, nullptr, &err) && command("send 014201")
            && vxds_read_ex(h, answer, 5, 2000, 200, &err) == 5
            && QByteArray(answer, 3) == QByteArray("\x01\x42\x01");
    }
    QList<Request> requests(int count)
    {
        QList<QByteArray> kept = lines.split('\n');
        kept.removeAll(QByteArray());
        lines.clear();
        QList<Request> out;
        while (out.size() < count) {
            const QByteArray line = kept.isEmpty() ? nextLine() : kept.takeFirst();
            if (line.isEmpty())
                break;
            const QList<QByteArray> f = line.split(' ');
            if (f.size() >= 3 && f[0] == "req")
                out.append({ f[1].toInt(), QByteArray::fromHex(f.value(3)) });
            else
                out.append({ -1, line });
        }
        return out;
    }
};

QByteArray pattern(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 37 + 11) & 0xFF);
    return b;
}

uint16_t rtuCrc(const QByteArray &b)
{
    uint16_t crc = 0xFFFF;
    for (char c : b) {
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

} // namespace

class TestModbus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_ipc = useOwnRegistry("mb"); }
    void cleanupTestCase() { dropRegistry(m_ipc); }
    void init();
    void cleanup() { qunsetenv("VX_DATASTREAM_INI"); }
    void writesGoOutInPieces_data();
    void writesGoOutInPieces();
    void fullOutputQueueLosesNothing();
    void slaveComesFromTheSettings_data();
    void slaveComesFromTheSettings();
    void answersForAnotherSlaveAreSkipped();
    void rejectedFrameEndsTheCycle_data();
    void rejectedFrameEndsTheCycle();
    void closeWithASilentPeerIsPrompt();
    void vanishedPeerEndsTheCycle();
    void openErrors();

private:
    QByteArray m_ipc;
    QTemporaryDir m_dir;
};

void TestModbus::init()
{
    clearStatuses();
}

void TestModbus::writesGoOutInPieces_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("one byte") << 1 << QList<int> { 1 };
    QTest::newRow("one full piece") << 251 << QList<int> { 251 };
    QTest::newRow("one byte more") << 252 << QList<int> { 251, 1 };
    QTest::newRow("600 bytes") << 600 << QList<int> { 251, 251, 98 };
}

void TestModbus::writesGoOutInPieces()
{
    QFETCH(int, length);
    QFETCH(QList<int>, pieces);
    ModbusPeer peer;
    QVERIFY(peer.start());
    Stream s;
    const DeviceEntry e = peer.entry();
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    QCOMPARE(err, 0);
    QCOMPARE(vxds_debug(0, nullptr, nullptr), 1); // the path is registered while open

    const QByteArray data = pattern(length);
    QCOMPARE(vxds_write(s.h, data.constData(), data.size()), 1);
    const QList<Request> got = peer.requests(pieces.size());
    QCOMPARE(got.size(), pieces.size());
    QByteArray joined;
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].slave, 1);
        QCOMPARE(got[i].data.size(), pieces[i]);
        joined += got[i].data;
    }
    QCOMPARE(joined, data);

    // each answer lands in the ring as one whole message: slave, function, count, CRC
    QByteArray answers(5 * pieces.size(), '\0');
    QCOMPARE(vxds_read_ex(s.h, answers.data(), answers.size(), 2000, 500, &err), answers.size());
    QCOMPARE(err, 0);
    for (int i = 0; i < pieces.size(); ++i)
        QCOMPARE(answers.mid(5 * i, 3), QByteArray("\x01\x42", 2) + char(pieces[i]));
    vxds_close(s.h);
    QCOMPARE(vxds_is_open(s.h), 0);
    QCOMPARE(vxds_debug(0, nullptr, nullptr), 0);
}

// A line whose far end does not read fills the kernel's queue; a non-blocking write then
// takes part of a frame. The frame's rest must follow once there is room again.
void TestModbus::fullOutputQueueLosesNothing()
{
    PtyPair pty;
    QVERIFY(pty.open());
    Stream s;
    const DeviceEntry e = entryFor(QString::fromLocal8Bit(pty.slavePath), VXDS_TYPE_MODBUS_MASTER);
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    const QByteArray data = pattern(200 * 1024); // well past what a pty holds
    std::atomic<int> written { -1 };
    std::thread writer([&] { written = vxds_write(s.h, data.constData(), data.size()); });
    QThread::msleep(200);
    const bool waitedForRoom = written.load() == -1;
    const int frames = (data.size() + 250) / 251;
    const QByteArray wire = pty.receive(data.size() + 4 * frames, 10000);
    writer.join();
    QCOMPARE(written.load(), 1);
    QVERIFY(waitedForRoom); // else the queue never filled and nothing was shown
    QCOMPARE(wire.size(), data.size() + 4 * frames);
    QByteArray joined;
    for (int at = 0; at < wire.size();) {
        const int n = qMin(255, wire.size() - at);
        const QByteArray frame = wire.mid(at, n);
        QCOMPARE(frame.left(2), QByteArray("\x01\x42"));
        const uint16_t crc = rtuCrc(frame.left(n - 2));
        QCOMPARE(uint8_t(frame[n - 2]), uint8_t(crc & 0xFF));
        QCOMPARE(uint8_t(frame[n - 1]), uint8_t(crc >> 8));
        joined += frame.mid(2, n - 4);
        at += n;
    }
    QCOMPARE(joined, data);
}

void TestModbus::slaveComesFromTheSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("slave");
    QTest::newRow("no key") << QByteArray("[main]\n") << 1;
    QTest::newRow("slave 7") << QByteArray("[main]\nModbusSlave=7\n") << 7;
    QTest::newRow("out of range") << QByteArray("[main]\nModbusSlave=300\n") << 1;
    QTest::newRow("negative") << QByteArray("[main]\nModbusSlave=-4\n") << 1;
}

void TestModbus::slaveComesFromTheSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, slave);
    const QString path = m_dir.path() + "/modbus.ini";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ini);
    f.close();
    qputenv("VX_DATASTREAM_INI", path.toLocal8Bit());

    ModbusPeer peer;
    QVERIFY(peer.start());
    Stream s;
    const DeviceEntry e = peer.entry();
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    QCOMPARE(vxds_write(s.h, "abc", 3), 1);
    const QList<Request> got = peer.requests(1);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].slave, slave);
    QCOMPARE(got[0].data, QByteArray("abc"));
    char answer[8];
    QCOMPARE(vxds_read_ex(s.h, answer, 5, 2000, 500, &err), 5);
    QCOMPARE(QByteArray(answer, 3), QByteArray(1, char(slave)) + "\x42\x03");
}

void TestModbus::answersForAnotherSlaveAreSkipped()
{
    ModbusPeer peer;
    QVERIFY(peer.start());
    Stream s;
    const DeviceEntry e = peer.entry();
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    QVERIFY(peer.command("send 0542fb"));
    QVERIFY(peer.command("send 014209"));
    char answer[16];
    QCOMPARE(vxds_read_ex(s.h, answer, 10, 1000, 200, &err), 5);
    QCOMPARE(QByteArray(answer, 3), QByteArray("\x01\x42\x09"));
    QCOMPARE(vxds_is_open(s.h), 1);
}

void TestModbus::rejectedFrameEndsTheCycle_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("bad CRC") << QByteArray("raw 0142fb0000");
    QTest::newRow("cut short") << QByteArray("raw 0142");
}

void TestModbus::rejectedFrameEndsTheCycle()
{
    QFETCH(QByteArray, bytes);
    ModbusPeer peer;
    QVERIFY(peer.start());
    Stream s;
    QVERIFY(peer.openRunning(s.h));
    QVERIFY(peer.command(bytes));
    QVERIFY(waitClosed(s.h, 3000));
    char buf[8];
    int err = -1;
    QCOMPARE(vxds_read_ex(s.h, buf, 8, 1000, -2, &err), 0);
    QCOMPARE(err, 3);
    QCOMPARE(statuses(), (std::vector<int> { 2, 1 }));
    const qint64 cpu = cpuMicros();
    QThread::msleep(200);
    QVERIFY2(cpuMicros() - cpu < 50000, qPrintable(QString::number(cpuMicros() - cpu)));
    QCOMPARE(vxds_write(s.h, "x", 1), 0);
    // the port was let go with the cycle: it opens again
    const DeviceEntry e = peer.entry();
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    QCOMPARE(vxds_write(s.h, "ok", 2), 1);
    QCOMPARE(peer.requests(1).value(0).data, QByteArray("ok"));
}

void TestModbus::closeWithASilentPeerIsPrompt()
{
    ModbusPeer peer;
    QVERIFY(peer.start());
    QVERIFY(peer.command("quiet"));
    Stream s;
    const DeviceEntry e = peer.entry();
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    QCOMPARE(vxds_write(s.h, "unanswered", 10), 1);
    QCOMPARE(peer.requests(1).value(0).data, QByteArray("unanswered"));
    std::atomic<int> readErr { -1 };
    std::atomic<int> readCount { -1 };
    std::thread reader([&] {
        char buf[8];
        int e2 = -1;
        readCount = vxds_read_ex(s.h, buf, 8, 10000, -2, &e2);
        readErr = e2;
    });
    QThread::msleep(50);
    QElapsedTimer t;
    t.start();
    vxds_close(s.h);
    const qint64 took = t.elapsed();
    reader.join();
    QVERIFY2(took < 250, qPrintable(QString::number(took))); // half of libmodbus' own 0.5 s answer wait
    QCOMPARE(readCount.load(), 0);
    QCOMPARE(readErr.load(), 3);
    QCOMPARE(vxds_is_open(s.h), 0);
}

void TestModbus::vanishedPeerEndsTheCycle()
{
    ModbusPeer peer;
    QVERIFY(peer.start());
    Stream s;
    QVERIFY(peer.openRunning(s.h));
    std::atomic<int> readErr { -1 };
    std::thread reader([&] {
        char buf[8];
        int e2 = -1;
        vxds_read_ex(s.h, buf, 8, 10000, -2, &e2);
        readErr = e2;
    });
    QThread::msleep(20);
    peer.pair.kill();
    QVERIFY(waitClosed(s.h, 2000));
    reader.join();
    QCOMPARE(readErr.load(), 3);
    QCOMPARE(statuses(), (std::vector<int> { 2, 1 }));
}

void TestModbus::openErrors()
{
    ModbusPeer peer;
    QVERIFY(peer.start());
    const DeviceEntry e = peer.entry();
    Stream first;
    Stream second;
    int err = -1;

    const DeviceEntry missing = entryFor(m_dir.path() + "/no-such-tty", VXDS_TYPE_MODBUS_MASTER);
    QCOMPARE(vxds_open_usb(first.h, &missing, 3, &err), 0);
    QCOMPARE(err, 2);
    QCOMPARE(vxds_debug(0, nullptr, nullptr), 0);

    const QString plain = m_dir.path() + "/plain-file";
    QFile f(plain);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const int fds = openFds();
    const DeviceEntry notTty = entryFor(plain, VXDS_TYPE_MODBUS_MASTER);
    err = -1;
    QCOMPARE(vxds_open_usb(first.h, &notTty, 3, &err), 0);
    QVERIFY(err != 0);
    QCOMPARE(openFds(), fds);
    QCOMPARE(vxds_debug(0, nullptr, nullptr), 0);

    QCOMPARE(vxds_open_usb(first.h, &e, 3, &err), 1);
    QCOMPARE(vxds_open_usb(first.h, &e, 3, &err), 0);
    QCOMPARE(err, 4);
    QCOMPARE(vxds_open_usb(second.h, &e, 3, &err), 0);
    QCOMPARE(err, 5);
    QCOMPARE(vxds_is_open(first.h), 1);
    vxds_close(first.h);
    QCOMPARE(vxds_open_usb(second.h, &e, 3, &err), 1);
}

VX_TEST_GUILESS_MAIN(TestModbus)
#include "tst_modbus.moc"
