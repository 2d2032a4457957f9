#include "../common/fakereaderfixture.h"
#include "frames.h"
#include "vxnetworkadaptor.h"
#include "vxnetworkworker.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <QDir>
#include <QFile>

#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using frames::kInterfaceProbe;
using frames::kInterfaceProbeReply;

int sockOpt(qintptr fd, int level, int name)
{
    int value = -1;
    socklen_t len = sizeof value;
    if (getsockopt(int(fd), level, name, &value, &len) != 0)
        return -1;
    return value;
}

// The largest buffer this kernel lets a TCP socket grow to ("min default max" in the file).
qint64 kernelBufferMax(const char *file)
{
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return 6 << 20;
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    return fields.size() == 3 ? fields[2].toLongLong() : qint64(6) << 20;
}

// A worker in a thread of its own, connected to a peer on loopback by connect(); its socket
// is given back and its thread ended also when a check fails half-way.
struct WorkerOnLoopback
{
    QTcpServer server;
    QThread thread;
    VXNetworkWorker *worker = new VXNetworkWorker;
    QTcpSocket *peer = nullptr;

    WorkerOnLoopback()
    {
        worker->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
        thread.start();
    }
    ~WorkerOnLoopback()
    {
        worker->endLending();
        thread.quit();
        thread.wait(5000);
    }
    bool connect()
    {
        bool connected = false;
        if (!server.listen(QHostAddress::LocalHost))
            return false;
        const quint16 port = server.serverPort();
        QMetaObject::invokeMethod(
            worker, [&] { connected = worker->connect_to_tcp("127.0.0.1", port, false); },
            Qt::BlockingQueuedConnection);
        if (!connected || !server.waitForNewConnection(2000))
            return false;
        peer = server.nextPendingConnection();
        return peer != nullptr;
    }
};

int openDescriptors()
{
    return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace

class TestNetworkAdaptor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void connectsAndAnswers();
    void readUntilStopsAtPattern();
    void readExLastsItsTimeUnlessWoken();
    void readData();
    void refusedAndInvalidPeers_data();
    void refusedAndInvalidPeers();
    void reconnectsWithKeepAlive();
    void closeEndsReconnecting();
    void writersAreServedWhole();
    void writeToStalledPeerTimesOut();
    void floodingPeerIsHeldBackAndItsReplyComes();
    void lentReadingKeepsOrderAndHandsBack();
    void lentReadingHoldsAFloodBack();

private:
    FakeReader *m_fake = nullptr;
};

// One fake for the whole run: starting the interpreter is the slow part.
void TestNetworkAdaptor::initTestCase()
{
    m_fake = new FakeReader;
    QVERIFY(m_fake->start());
}

void TestNetworkAdaptor::cleanupTestCase()
{
    delete m_fake;
    m_fake = nullptr;
}

void TestNetworkAdaptor::connectsAndAnswers()
{
    VXNetworkAdaptor adaptor;
    QCOMPARE(adaptor.kind(), int(IDataStreamReadWrite::KindNetwork));
    QCOMPARE(adaptor.frameSize(), 512);
    QSignalSpy changed(&adaptor, &IDataStreamReadWrite::connectChanged);
    QVERIFY(!adaptor.isOpen());
    QVERIFY(!adaptor.write(kInterfaceProbe));
    QVERIFY(adaptor.connect_to_tcp("127.0.0.1", m_fake->tcpPort, true));
    QVERIFY(adaptor.isOpen());
    // Already connected: a second connect is refused and changes nothing.
    QVERIFY(!adaptor.connect_to_tcp("127.0.0.1", m_fake->tcpPort, false));
    QVERIFY(adaptor.write(kInterfaceProbe));
    QByteArray out("<");
    QCOMPARE(adaptor.read_until(out, 2000, kNextTimeoutDefault, ";\x03", 2, nullptr),
             kInterfaceProbeReply.size());
    QCOMPARE(out, "<" + kInterfaceProbeReply);
    FakeRx rx;
    QVERIFY(m_fake->nextRx(rx));
    QCOMPARE(rx.commands, QStringList{"INTERF"});
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QCOMPARE(adaptor.clean(10), 0);
    QVERIFY(!adaptor.updateFirmware("x.bin", nullptr, 0, nullptr));
}

void TestNetworkAdaptor::readUntilStopsAtPattern()
{
    VXNetworkAdaptor adaptor;
    QVERIFY(adaptor.connect_to_tcp("127.0.0.1", m_fake->tcpPort, false));
    // The reply arrives in pieces; the read returns once the terminator is in, with the
    // bytes that followed it in the same write.
    QVERIFY(m_fake->control("split 4"));
    QVERIFY(m_fake->control("push-after-reply 414243"));
    QVERIFY(adaptor.write(kInterfaceProbe));
    QElapsedTimer t;
    t.start();
    QByteArray out;
    int n = 0;
    while (!out.endsWith("ABC") && t.elapsed() < 3000)
        n += adaptor.read_until(out, 3000, kNextTimeoutDefault, ";\x03", 2, nullptr);
    QCOMPARE(out, kInterfaceProbeReply + "ABC");
    QCOMPARE(n, out.size());
    QVERIFY(t.elapsed() < 2500);
    QVERIFY(m_fake->control("split 0"));
}

void TestNetworkAdaptor::readExLastsItsTimeUnlessWoken()
{
    VXNetworkAdaptor adaptor;
    QVERIFY(adaptor.connect_to_tcp("127.0.0.1", m_fake->tcpPort, false));
    QVERIFY(adaptor.write(kInterfaceProbe));
    QElapsedTimer t;
    t.start();
    QByteArray out;
    QCOMPARE(adaptor.read_ex(out, 0, 150, kNextTimeoutDefault, nullptr), kInterfaceProbeReply.size());
    QVERIFY2(t.elapsed() >= 140, QByteArray::number(t.elapsed()));

    // A wake ends a waiting read at once; a read begun later waits again.
    t.restart();
    QTimer::singleShot(20, &adaptor, [&] { adaptor.wakeRead(); });
    QThread *reader = QThread::create([&] {
        QByteArray sink;
        adaptor.read_ex(sink, 0, 3000, kNextTimeoutDefault, nullptr);
    });
    reader->start();
    QTRY_VERIFY_WITH_TIMEOUT(reader->isFinished(), 2900);
    // The read is 3 s: a wake that worked ends it well before.
    QVERIFY2(t.elapsed() < 2500, QByteArray::number(t.elapsed()));
    delete reader;
    t.restart();
    QCOMPARE(adaptor.read_ex(out, 0, 60, kNextTimeoutDefault, nullptr), 0);
    QVERIFY(t.elapsed() >= 55);

    // Held, a wake sent before the read begins ends it at once, and only that read; after
    // the release an early wake is lost again.
    QVERIFY(adaptor.holdWake());
    adaptor.wakeRead();
    t.restart();
    QCOMPARE(adaptor.read_ex(out, 0, 3000, kNextTimeoutDefault, nullptr), 0);
    QVERIFY2(t.elapsed() < 2500, QByteArray::number(t.elapsed()));
    t.restart();
    QCOMPARE(adaptor.read_ex(out, 0, 60, kNextTimeoutDefault, nullptr), 0);
    QVERIFY(t.elapsed() >= 55);
    adaptor.wakeRead();
    adaptor.releaseWake();
    t.restart();
    QCOMPARE(adaptor.read_ex(out, 0, 60, kNextTimeoutDefault, nullptr), 0);
    QVERIFY(t.elapsed() >= 55);
}

void TestNetworkAdaptor::readData()
{
    VXNetworkAdaptor adaptor;
    char buffer[64];
    QElapsedTimer t;
    t.start();
    QCOMPARE(adaptor.read_data(buffer, 0, 5000), 0u);
    QVERIFY2(t.elapsed() < 2500, QByteArray::number(t.elapsed()));
    QVERIFY(adaptor.connect_to_tcp("127.0.0.1", m_fake->tcpPort, false));
    QVERIFY(adaptor.write(kInterfaceProbe));
    QCOMPARE(adaptor.read_data(buffer, 7, 2000), 7u);
    QCOMPARE(QByteArray(buffer, 7), kInterfaceProbeReply.left(7));
    QCOMPARE(adaptor.read_data(buffer, 64, 100), unsigned(kInterfaceProbeReply.size() - 7));
    QCOMPARE(QByteArray(buffer, kInterfaceProbeReply.size() - 7), kInterfaceProbeReply.mid(7));
}

void TestNetworkAdaptor::refusedAndInvalidPeers_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("empty host") << QString() << 36520;
    QTest::newRow("port 0") << QStringLiteral("127.0.0.1") << 0;
    QTest::newRow("refused") << QStringLiteral("127.0.0.1") << -1;
}

void TestNetworkAdaptor::refusedAndInvalidPeers()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    if (port < 0) {
        // A port that was just free: nobody listens there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    VXNetworkAdaptor adaptor;
    QElapsedTimer t;
    t.start();
    QVERIFY(!adaptor.connect_to_tcp(host, quint16(port), true));
    QVERIFY(t.elapsed() < 1500);
    QVERIFY(!adaptor.isOpen());
    QVERIFY(!adaptor.write(kInterfaceProbe));
}

void TestNetworkAdaptor::reconnectsWithKeepAlive()
{
    VXNetworkAdaptor adaptor;
    adaptor.setReconnectInterval(50);
    QSignalSpy changed(&adaptor, &IDataStreamReadWrite::connectChanged);
    QVERIFY(adaptor.connect_to_tcp("127.0.0.1", m_fake->tcpPort, true));
    const qintptr first = adaptor.socketDescriptor();
    QCOMPARE(sockOpt(first, SOL_SOCKET, SO_KEEPALIVE), 1);
    QCOMPARE(sockOpt(first, IPPROTO_TCP, TCP_KEEPIDLE), 5);
    // A round trip first, so the fake has taken the client in before it drops it.
    QByteArray out;
    QVERIFY(adaptor.write(kInterfaceProbe));
    QVERIFY(adaptor.read_until(out, 3000, kNextTimeoutDefault, ";\x03", 2, nullptr) > 0);
    out.clear();
    QVERIFY(m_fake->control("drop"));
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(adaptor.isOpen(), 5000);
    // The new connection has its keep-alive values too.
    const qintptr second = adaptor.socketDescriptor();
    QCOMPARE(sockOpt(second, SOL_SOCKET, SO_KEEPALIVE), 1);
    QCOMPARE(sockOpt(second, IPPROTO_TCP, TCP_KEEPIDLE), 5);
    QCOMPARE(sockOpt(second, IPPROTO_TCP, TCP_KEEPINTVL), 3);
    QCOMPARE(sockOpt(second, IPPROTO_TCP, TCP_KEEPCNT), 10);
    QTRY_COMPARE(changed.count(), 3);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
    QCOMPARE(changed.at(2).at(0).toBool(), true);
    QVERIFY(adaptor.write(kInterfaceProbe));
    QVERIFY(adaptor.read_until(out, 2000, kNextTimeoutDefault, ";\x03", 2, nullptr) > 0);
    QCOMPARE(out, kInterfaceProbeReply);
}

void TestNetworkAdaptor::closeEndsReconnecting()
{
    VXNetworkAdaptor adaptor;
    adaptor.setReconnectInterval(50);
    QVERIFY(adaptor.connect_to_tcp("127.0.0.1", m_fake->tcpPort, true));
    QVERIFY(adaptor.close());
    QTRY_VERIFY(!adaptor.isOpen());
    QTest::qWait(200);
    QVERIFY(!adaptor.isOpen());
    // The socket stays usable for an explicit connect.
    QVERIFY(adaptor.connect_to_tcp("127.0.0.1", m_fake->tcpPort, true));
    QVERIFY(adaptor.isOpen());
}

// Writes come straight from the callers' threads: frames from two threads must arrive
// whole, more than the socket buffers hold must get through, and the descriptor the
// writes use must not outlive the connection.
void TestNetworkAdaptor::writersAreServedWhole()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const int before = openDescriptors();
    auto *adaptor = new VXNetworkAdaptor;
    QVERIFY(adaptor->connect_to_tcp("127.0.0.1", server.serverPort(), false));
    QVERIFY(server.waitForNewConnection(2000));
    QTcpSocket *peer = server.nextPendingConnection();
    constexpr int kFrame = 20000;
    constexpr int kFrames = 200;
    std::atomic<int> failed{0};
    auto writeFrames = [&](char fill) {
        const QByteArray frame(kFrame, fill);
        for (int i = 0; i < kFrames; ++i)
            failed += adaptor->write(frame) ? 0 : 1;
    };
    std::thread first(writeFrames, 'A');
    std::thread second(writeFrames, 'B');
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.size() < 2 * kFrame * kFrames && t.elapsed() < 10000) {
        if (peer->waitForReadyRead(100))
            got += peer->readAll();
    }
    first.join();
    second.join();
    QCOMPARE(failed.load(), 0);
    QCOMPARE(got.size(), 2 * kFrame * kFrames);
    for (int at = 0; at < got.size(); at += kFrame) {
        const QByteArray frame = got.mid(at, kFrame);
        if (frame != QByteArray(kFrame, frame.at(0)))
            QFAIL(qPrintable(QString("frame at %1 is mixed").arg(at)));
    }
    // The peer goes away: writes fail and no descriptor is left behind.
    peer->abort();
    QTRY_VERIFY(!adaptor->isOpen());
    QVERIFY(!adaptor->write("x"));
    delete adaptor;
    delete peer;
    QTRY_COMPARE(openDescriptors(), before);
}

void TestNetworkAdaptor::writeToStalledPeerTimesOut()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    VXNetworkAdaptor adaptor;
    adaptor.setWriteTimeout(100);
    QVERIFY(adaptor.connect_to_tcp("127.0.0.1", server.serverPort(), false));
    QVERIFY(server.waitForNewConnection(2000));
    // Nobody reads: once the socket buffers are full the write gives up. Without the time-out
    // it would wait for ever; the bound only tells that apart, however loaded the machine.
    const QByteArray data(64 << 20, 'x');
    QElapsedTimer t;
    t.start();
    QVERIFY(!adaptor.write(data));
    QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(adaptor.isOpen());
}

// A camera streams results faster than the studio takes them, then answers a request. The
// gathered bytes are bounded (the peer is held back by TCP), none is lost or reordered,
// and the reply, behind the backlog, reaches the reader that keeps draining.
void TestNetworkAdaptor::floodingPeerIsHeldBackAndItsReplyComes()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    QVERIFY(::listen(listener, 1) == 0);
    QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);

    // The stream counts modulo 251; the reply's bytes never occur in it.
    constexpr int kCycle = 251;
    constexpr qint64 kSafetyLimit = qint64(384) << 20;
    const QByteArray reply(8, char(0xff));
    std::atomic<qint64> sent{0};
    std::thread peer([&] {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        QByteArray pattern(kCycle * 512, Qt::Uninitialized);
        for (int i = 0; i < pattern.size(); ++i)
            pattern[i] = char(i % kCycle);
        qint64 at = 0;
        bool asked = false;
        while (!asked && at < kSafetyLimit) {
            pollfd p{fd, POLLIN | POLLOUT, 0};
            if (::poll(&p, 1, 10000) <= 0)
                break;
            char request = 0;
            if ((p.revents & POLLIN) && ::recv(fd, &request, 1, 0) == 1)
                asked = true;
            else if (p.revents & POLLOUT) {
                const ssize_t n = ::send(fd, pattern.constData() + at % kCycle, 64 * 1024,
                                         MSG_NOSIGNAL);
                if (n > 0)
                    sent.store(at += n);
            } else
                break;
        }
        for (int done = 0; done < reply.size();) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 10000) <= 0)
                break;
            const ssize_t n = ::send(fd, reply.constData() + done, size_t(reply.size() - done),
                                     MSG_NOSIGNAL);
            if (n <= 0 && errno != EAGAIN)
                break;
            done += int(qMax<ssize_t>(n, 0));
        }
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 10000);
        ::close(fd);
    });

    auto *adaptor = new VXNetworkAdaptor;
    QVERIFY(adaptor->connect_to_tcp("127.0.0.1", ntohs(address.sin_port), false));
    qint64 got = 0;
    qint64 mostInFlight = 0;
    int firstWrong = -1;
    QByteArray tail;
    auto take = [&] {
        mostInFlight = qMax(mostInFlight, sent.load() - got);
        QByteArray data;
        adaptor->read_some(data, 100);
        for (const char c : qAsConst(data)) {
            if (!tail.isEmpty() || c == char(0xff))
                tail += c;
            else if (c != char(got++ % kCycle) && firstWrong < 0)
                firstWrong = int(got - 1);
        }
    };
    // Slower than the peer: at most one read every 100 ms.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 800) {
        take();
        QThread::msleep(100);
    }
    QVERIFY(adaptor->write("?"));
    t.restart();
    while (tail.size() < reply.size() && t.elapsed() < 10000) {
        take();
        QThread::msleep(20);
    }
    const qint64 replyMs = t.elapsed();
    delete adaptor;
    peer.join();
    ::close(listener);

    QCOMPARE(tail, reply);
    QCOMPARE(firstWrong, -1);
    QCOMPARE(got, sent.load());
    QVERIFY2(got > VXNetworkWorker::kHoldReadingAbove, qPrintable(QString::number(got)));
    // The limit, what one read took out of the receiving kernel, what that kernel took in again
    // and what the sending one holds. The receive buffer grows up to tcp_rmem's maximum, which
    // machines set apart (6 MiB by default, 32 MiB on some): a fixed figure failed on those.
    const qint64 rmem = kernelBufferMax("/proc/sys/net/ipv4/tcp_rmem");
    const qint64 wmem = kernelBufferMax("/proc/sys/net/ipv4/tcp_wmem");
    const qint64 bound = qint64(VXNetworkWorker::kHoldReadingAbove) + 2 * rmem + wmem;
    QVERIFY2(mostInFlight < bound && bound < kSafetyLimit,
             qPrintable(QStringLiteral("%1 of at most %2").arg(mostInFlight).arg(bound)));
    QVERIFY2(replyMs < 5000, qPrintable(QString::number(replyMs)));
}

// While lent, reads take bytes from the socket themselves: what the worker gathered before
// comes first, a wake still ends a wait, bytes left over stay ahead of what the worker's
// thread reads once it has the socket back, and the socket can be lent again at once.
void TestNetworkAdaptor::lentReadingKeepsOrderAndHandsBack()
{
    WorkerOnLoopback loopback;
    VXNetworkWorker *worker = loopback.worker;
    QVERIFY2(!worker->lendReading(), "a worker without a socket lent it");
    QVERIFY(loopback.connect());
    QTcpSocket *peer = loopback.peer;
    auto send = [peer](const char *bytes) {
        peer->write(bytes);
        QVERIFY(peer->waitForBytesWritten(2000));
    };
    char b[16] = {};
    send("AB");
    QTRY_COMPARE(worker->bufferedSize(), 2);
    send("CD"); // gathered by the worker or still in the socket: either way after "AB"
    QVERIFY(worker->lendReading());
    send("EF");
    QCOMPARE(worker->read_data(b, 6, 2000), 6u);
    QCOMPARE(QByteArray(b, 6), QByteArray("ABCDEF"));

    std::thread waker([worker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        worker->wake();
    });
    QElapsedTimer t;
    t.start();
    QCOMPARE(worker->read_data(b, 1, 3000), 0u);
    waker.join();
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));

    send("GH");
    QCOMPARE(worker->read_data(b, 1, 2000), 1u);
    QCOMPARE(b[0], 'G');
    worker->endLending();
    send("IJ");
    QCOMPARE(worker->read_data(b, 3, 2000), 3u);
    QCOMPARE(QByteArray(b, 3), QByteArray("HIJ"));

    QVERIFY2(worker->lendReading(), "not lent again right after it came back");
    send("KL");
    QCOMPARE(worker->read_data(b, 2, 2000), 2u);
    QCOMPARE(QByteArray(b, 2), QByteArray("KL"));
    // what has come is taken in even by a read that may not wait
    send("MN");
    unsigned got = 0;
    const auto takeIn = [&] { return got += got < 2 ? worker->read_data(b + got, int(2 - got), 0) : 0; };
    QTRY_COMPARE(takeIn(), 2u);
    QCOMPARE(QByteArray(b, 2), QByteArray("MN"));
    // the peer goes while lent: the worker's socket reports it once it has the socket back
    peer->close();
    QCOMPARE(worker->read_data(b, 1, 100), 0u);
    worker->endLending();
    QTRY_VERIFY_WITH_TIMEOUT(!worker->isConnected(), 3000);
}

// A lent socket is not read past the hold limit by a read that takes everything at its end,
// as the worker's own reading is not.
void TestNetworkAdaptor::lentReadingHoldsAFloodBack()
{
    WorkerOnLoopback loopback;
    VXNetworkWorker *worker = loopback.worker;
    QVERIFY(loopback.connect());
    QVERIFY(worker->lendReading());
    const int fd = ::fcntl(int(loopback.peer->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    QVERIFY(fd >= 0);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    constexpr qint64 kFlood = qint64(VXNetworkWorker::kHoldReadingAbove) * 3;
    std::thread flood([fd] {
        const QByteArray chunk(1 << 20, 'x');
        for (qint64 sent = 0; sent < kFlood;) {
            const ssize_t n = ::send(fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += n;
        }
    });
    unsigned error = 0;
    const QByteArray got = worker->read_ex(1500, 10, &error);
    ::shutdown(fd, SHUT_RDWR); // the flood, held back, ends
    flood.join();
    ::close(fd);
    QVERIFY2(got.size() > VXNetworkWorker::kHoldReadingAbove
                 && got.size() <= VXNetworkWorker::kHoldReadingAbove + (64 << 10),
             qPrintable(QString::number(got.size())));
}

VX_TEST_GUILESS_MAIN(TestNetworkAdaptor)
#include "tst_networkadaptor.moc"
