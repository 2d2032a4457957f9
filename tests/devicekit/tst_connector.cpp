#include "kitfixture.h"

#include "vxtestregistry.h"

#include "idatastreamreadwrite.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {
using frames::kExposureQuery;
using frames::kExposureReply;

// Reads that, like the transport library's, a wake reaches only once they wait, and that
// take a few milliseconds to get there: a wake sent in that gap is lost. Every write is
// answered with the query's reply.
class LateWaitAdaptor : public IDataStreamReadWrite
{
public:
    LateWaitAdaptor() { m_kind = KindSerial; }

    bool write(const QByteArray &) override
    {
        QMutexLocker lock(&m_lock);
        m_pending += kExposureReply;
        m_changed.wakeAll();
        return true;
    }
    unsigned read_data(char *, int, unsigned) override { return 0; }
    int read_ex(QByteArray &, int, unsigned firstTimeoutMs, unsigned, unsigned *) override
    {
        QThread::usleep(3000);
        QMutexLocker lock(&m_lock);
        const quint64 generation = m_wakes;
        const QDeadlineTimer deadline{qint64(firstTimeoutMs)};
        while (generation == m_wakes && !deadline.hasExpired())
            m_changed.wait(&m_lock, deadline);
        return 0;
    }
    int read_until(QByteArray &output, unsigned firstTimeoutMs, unsigned, const char *, int,
                   unsigned *) override
    {
        QMutexLocker lock(&m_lock);
        const QDeadlineTimer deadline{qint64(firstTimeoutMs)};
        while (m_pending.isEmpty() && !deadline.hasExpired())
            m_changed.wait(&m_lock, deadline);
        output += m_pending;
        const int n = m_pending.size();
        m_pending.clear();
        return n;
    }
    bool close() override { return true; }
    bool isOpen() override { return true; }
    bool updateFirmware(const QString &, UpdateStatus *, int, int *) override { return false; }
    int clean(int) override { return 0; }
    bool wakeRead() override
    {
        QMutexLocker lock(&m_lock);
        ++m_wakes;
        m_changed.wakeAll();
        return true;
    }

private:
    QMutex m_lock;
    QWaitCondition m_changed;
    QByteArray m_pending;
    quint64 m_wakes = 0;
};

// Reads as the network adaptor's do: an idle read gathers what comes until it is woken or
// its time is up, then hands all of it over. Each write is answered at once with `before`
// and then the reply, so the reply is in before the connection thread leaves its idle read.
class GatheringAdaptor : public IDataStreamReadWrite
{
public:
    GatheringAdaptor(const QByteArray &before, const QByteArray &reply)
        : m_before(before), m_reply(reply)
    {
        m_kind = KindNetwork;
    }

    bool write(const QByteArray &frame) override
    {
        QMutexLocker lock(&m_lock);
        m_writes << frame;
        m_writers << QThread::currentThread();
        m_pending += m_before + m_reply;
        m_changed.wakeAll();
        return true;
    }
    unsigned read_data(char *, int, unsigned) override { return 0; }
    int read_ex(QByteArray &output, int, unsigned firstTimeoutMs, unsigned, unsigned *) override
    {
        QMutexLocker lock(&m_lock);
        const quint64 generation = m_wakes;
        const QDeadlineTimer deadline{qint64(firstTimeoutMs)};
        while (generation == m_wakes && !deadline.hasExpired())
            m_changed.wait(&m_lock, deadline);
        return take(output);
    }
    int read_until(QByteArray &output, unsigned firstTimeoutMs, unsigned, const char *, int,
                   unsigned *) override
    {
        QMutexLocker lock(&m_lock);
        const QDeadlineTimer deadline{qint64(firstTimeoutMs)};
        while (m_pending.isEmpty() && !deadline.hasExpired())
            m_changed.wait(&m_lock, deadline);
        return take(output);
    }
    bool close() override { return true; }
    bool isOpen() override { return true; }
    bool updateFirmware(const QString &, UpdateStatus *, int, int *) override { return false; }
    int clean(int) override { return 0; }
    bool wakeRead() override
    {
        QMutexLocker lock(&m_lock);
        ++m_wakes;
        m_changed.wakeAll();
        return true;
    }
    QList<QByteArray> writes()
    {
        QMutexLocker lock(&m_lock);
        return m_writes;
    }
    QList<QThread *> writers()
    {
        QMutexLocker lock(&m_lock);
        return m_writers;
    }

private:
    int take(QByteArray &output)
    {
        output += m_pending;
        const int n = m_pending.size();
        m_pending.clear();
        return n;
    }

    const QByteArray m_before;
    const QByteArray m_reply;
    QMutex m_lock;
    QWaitCondition m_changed;
    QByteArray m_pending;
    QList<QByteArray> m_writes;
    QList<QThread *> m_writers;
    quint64 m_wakes = 0;
};
} // namespace

class TestConnector : public QObject, ConnectorOnFakeReader
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void syncResults_data();
    void syncResults();
    void notRunning();
    void twoThreadsInQueueOrder();
    void closeReleasesQueuedCallers();
    void asyncReplyTimeoutCancel();
    void settings();
    void keepAlive();
    void probeOnlyOnIdleNetwork();
    void requestEndsIdleRead_data();
    void requestEndsIdleRead();
    void replyReadDuringIdleRead_data();
    void replyReadDuringIdleRead();
};

void TestConnector::initTestCase()
{
    QVERIFY(startReader());
}

void TestConnector::cleanupTestCase()
{
    stopReader();
}

void TestConnector::init()
{
    QVERIFY(connectToReader());
    m_fake->clearRx();
}

void TestConnector::cleanup()
{
    dropConnector();
    m_fake->control("unmute IMGEXP");
    m_fake->control("delay 0");
}

void TestConnector::syncResults_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("short frame") << kExposureQuery << 0 << kExposureReply;
    QTest::newRow("length frame") << lengthCommand("#IMGEXP*") << 0
                                  << QByteArray("\x02\x07\x0d\x00\x00\x00@IMGEXP400\x06;\x03", 19);
    QTest::newRow("raw bytes are written") << QByteArray("hello") << 0 << QByteArray();
    QTest::newRow("no prefix") << shortFrame("IMGEXP*") << -22 << QByteArray();
    QTest::newRow("length frame without end")
        << QByteArray("\x7e\x07\x09\x00\x00\x00#IMGEXP*", 14) << 0 << QByteArray();
}

void TestConnector::syncResults()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, expected);
    QFETCH(QByteArray, reply);
    QByteArray out("stale");
    QCOMPARE(m_connector->sendBinaryMessage(frame, out, 2000), expected);
    QCOMPARE(out, reply);
}

void TestConnector::notRunning()
{
    VXDeviceConnectorPrivate idle;
    QByteArray out;
    QCOMPARE(idle.sendBinaryMessage(kExposureQuery, out, 100), -3);
    int code = 0;
    QString id = idle.sendBinaryMessage(
        kExposureQuery, [&](const QString &, int err, const QByteArray &, QObject *) { code = err; },
        this, 100);
    QVERIFY(id.isEmpty());
    QCOMPARE(code, -3);
    // No answer before the wait ends: -1, and the connection stays usable.
    QVERIFY(m_fake->control("mute IMGEXP"));
    QCOMPARE(m_connector->setTimeOut_7E01(150), VXDeviceConnectorPrivate::kDefaultTimeOut7E01);
    QElapsedTimer t;
    t.start();
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, out, 100), -1);
    QVERIFY(t.elapsed() >= 140);
    QVERIFY(m_fake->control("unmute IMGEXP"));
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, out, 100), 0);
    // A dropped peer without reconnect: writes fail.
    QVERIFY(m_fake->control("drop"));
    QTRY_VERIFY(!m_connector->adaptor()->isOpen());
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, out, 100), -20);
}

void TestConnector::twoThreadsInQueueOrder()
{
    QVERIFY(m_fake->control("delay 30"));
    QByteArray a, b;
    int ra = 1, rb = 1;
    QThread *first = QThread::create([&] {
        ra = m_connector->sendBinaryMessage(shortFrame("#IMGEXP*"), a, 2000);
    });
    first->start();
    FakeRx rx;
    QVERIFY(m_fake->nextRx(rx));
    QThread *second = QThread::create([&] {
        rb = m_connector->sendBinaryMessage(frames::kInterfaceProbe, b, 2000);
    });
    second->start();
    QVERIFY(first->wait(5000));
    QVERIFY(second->wait(5000));
    delete first;
    delete second;
    QCOMPARE(ra, 0);
    QCOMPARE(rb, 0);
    QCOMPARE(a, kExposureReply);
    QCOMPARE(b, frames::kInterfaceProbeReply);
}

void TestConnector::closeReleasesQueuedCallers()
{
    // The first request waits for a muted command; the second sits in the queue.
    QVERIFY(m_fake->control("mute IMGEXP"));
    m_connector->setTimeOut_7E01(400);
    int first = 1, second = 1;
    QByteArray out1, out2;
    QThread *t1 = QThread::create([&] { first = m_connector->sendBinaryMessage(kExposureQuery, out1, 100); });
    t1->start();
    FakeRx rx;
    QVERIFY(m_fake->nextRx(rx));
    // A request written by its caller reaches the device before the connection thread takes
    // it: only an empty queue says the first is being served and the next one will wait.
    QTRY_COMPARE(m_connector->queueLength(), 0);
    QThread *t2 = QThread::create([&] { second = m_connector->sendBinaryMessage(kExposureQuery, out2, 100); });
    t2->start();
    QTRY_COMPARE(m_connector->queueLength(), 1);
    int asyncCode = 0;
    m_connector->sendBinaryMessage(
        kExposureQuery, [&](const QString &, int err, const QByteArray &, QObject *) { asyncCode = err; },
        this, 200);
    QVERIFY(m_connector->closeDevice());
    QVERIFY(t2->wait(2000));
    QCOMPARE(second, -999);
    QVERIFY(t1->wait(2000));
    QVERIFY(first == -1 || first == -999);
    delete t1;
    delete t2;
    // The dropped asynchronous request reports its time-out.
    QTRY_COMPARE(asyncCode, -2);
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, out1, 100), -3);
}

void TestConnector::asyncReplyTimeoutCancel()
{
    QList<QPair<QString, int>> calls;
    QThread *callbackThread = nullptr;
    QByteArray reply;
    auto callback = [&](const QString &id, int err, const QByteArray &data, QObject *ctx) {
        calls.append({id, err});
        callbackThread = QThread::currentThread();
        reply = data;
        QCOMPARE(ctx, this);
    };
    const QString id = m_connector->sendBinaryMessage(kExposureQuery, callback, this, 2000);
    QCOMPARE(id.size(), 32);
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch());
    QTRY_COMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0), qMakePair(id, 0));
    QCOMPARE(reply, kExposureReply);
    QCOMPARE(callbackThread, QThread::currentThread());

    // A reply later than the time-out: -2, and the late reply is dropped.
    QVERIFY(m_fake->control("delay 200"));
    const QString slow = m_connector->sendBinaryMessage(kExposureQuery, callback, this, 50);
    QTRY_COMPARE(calls.size(), 2);
    QCOMPARE(calls.at(1), qMakePair(slow, -2));
    QTest::qWait(300);
    QCOMPARE(calls.size(), 2);

    // Cancelled while queued behind the slow one: -5 once, never again.
    m_connector->sendBinaryMessage(kExposureQuery, callback, this, 2000);
    const QString cancelled = m_connector->sendBinaryMessage(kExposureQuery, callback, this, 100);
    QVERIFY(m_connector->cancelRequest(cancelled));
    QVERIFY(!m_connector->cancelRequest(cancelled));
    QTRY_COMPARE(calls.size(), 4);
    QCOMPARE(calls.at(2), qMakePair(cancelled, -5));
    QCOMPARE(calls.at(3).second, 0);
    QTest::qWait(150);
    QCOMPARE(calls.size(), 4);

    // A context in another thread gets its callback there.
    QThread other;
    other.start();
    QObject context;
    context.moveToThread(&other);
    QThread *seen = nullptr;
    m_connector->sendBinaryMessage(
        kExposureQuery, [&](const QString &, int, const QByteArray &, QObject *) {
            seen = QThread::currentThread();
        },
        &context, 2000);
    QTRY_COMPARE(seen, &other);
    other.quit();
    other.wait();
}

void TestConnector::settings()
{
    QCOMPARE(m_connector->setTimeOut_7E01(0), 5500);
    QCOMPARE(m_connector->setTimeOut_7E01(-5), 5500);
    QCOMPARE(m_connector->setTimeOut_7E01(700), 5500);
    QCOMPARE(m_connector->setTimeOut_7E01(0), 700);
    m_connector->setFrameSize(0);
    QCOMPARE(m_connector->frameSize(), 512);
    m_connector->setFrameSize(5000000);
    QCOMPARE(m_connector->frameSize(), 4194304);
    VXDeviceConnectorPrivate bare;
    bare.setFrameSize(4096);
    QCOMPARE(bare.frameSize(), 512);
    m_connector->setDeviceArrival(false, false);
    QVERIFY(!m_connector->isDeviceRemove());
    m_connector->setDeviceArrival(false, true);
    QVERIFY(m_connector->isDeviceRemove());
    m_connector->setDeviceArrival(true, false);
    QVERIFY(!m_connector->isDeviceRemove());
}

void TestConnector::keepAlive()
{
    m_connector->setProbeIdleMs(1000000);
    m_connector->startKeepAlive(1000);
    QVERIFY(!m_connector->isKeepAliveOn());
    QVERIFY(m_fake->rxFor(300).isEmpty());
    m_connector->startKeepAlive(1001);
    QVERIFY(m_connector->isKeepAliveOn());
    // The first one comes after an interval; the ceiling only ends a broken run, as a loaded
    // machine can hold the connection thread well past the interval.
    FakeRx first;
    QVERIFY(m_fake->nextRx(first, 10000));
    QCOMPARE(first.kind, 7);
    QCOMPARE(first.commands, QStringList{"KEPALV"});
    QCOMPARE(first.length, 15);
    m_connector->stopKeepAlive();
    // The connection thread writes keep-alives between requests: one it chose before the stop
    // goes out before this request's answer comes back.
    QByteArray reply;
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, reply, 3000), 0);
    m_fake->clearRx();
    QVERIFY(m_fake->rxFor(1200).isEmpty());
}

void TestConnector::probeOnlyOnIdleNetwork()
{
    m_connector->setProbeIdleMs(100);
    QList<FakeRx> seen = m_fake->rxFor(400);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first().commands, QStringList{"INTERF"});
    QCOMPARE(seen.first().kind, 1);

    // Neither RFID readers nor log connections are probed; nor is an offline device.
    m_connector->setRfidDevice(true);
    // A probe the thread chose before the flag ends before this request is sent.
    QByteArray reply;
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, reply, 3000), 0);
    m_fake->clearRx();
    QVERIFY(m_fake->rxFor(300).isEmpty());
    VXDeviceConnectorPrivate log;
    log.setProbeIdleMs(50);
    QVERIFY(log.connectToDevice("127.0.0.1", m_fake->logPort, false));
    log.setLogConnection(true);
    QVERIFY(m_fake->rxFor(300).isEmpty());
}

void TestConnector::requestEndsIdleRead_data()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("reads that start waiting late") << "late";
    QTest::newRow("network adaptor") << "tcp";
    QTest::newRow("transport library TCP stream") << "stream";
}

void TestConnector::requestEndsIdleRead()
{
    // Requests sent at random moments against a connection that sits in long idle reads:
    // each must end the read it meets, wherever the thread is in it.
    QFETCH(QString, transport);
    // Long enough that a send under load (hundreds of ms) stays clear of half of it, the
    // mark of a send that waited the idle read out.
    const int idleReadMs = 4000;
    auto connector = std::make_unique<VXDeviceConnectorPrivate>();
    connector->setProbeIdleMs(1 << 30);
    connector->setIdleReadMs(idleReadMs);
    if (transport == "late")
        QVERIFY(connector->openAdaptor(new LateWaitAdaptor));
    else if (transport == "tcp")
        QVERIFY(connector->connectToDevice("127.0.0.1", m_fake->tcpPort, false));
    else
        QVERIFY(connector->openDevice(tcpStreamEntry(m_fake->tcpPort), 3, nullptr));
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    QByteArray out;
    QElapsedTimer t;
    for (int i = 0; i < 200; ++i) {
        QThread::usleep(random.bounded(6000));
        t.start();
        QCOMPARE(connector->sendBinaryMessage(kExposureQuery, out, 2000), 0);
        const qint64 took = t.elapsed();
        QVERIFY2(took < idleReadMs / 2,
                 qPrintable(QString("send %1 took %2 ms (seed %3)").arg(i).arg(took).arg(seed)));
        QCOMPARE(out, kExposureReply);
    }
}

void TestConnector::replyReadDuringIdleRead_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("short") << kExposureQuery << kExposureReply << QByteArray("CODE-1\r\n");
    QTest::newRow("length") << frames::lengthCommand("#IMGEXP*")
                            << frames::reply7("@IMGEXP400\x06") << QByteArray("CODE-2\r\n");
    QTest::newRow("reply alone") << kExposureQuery << kExposureReply << QByteArray();
}

void TestConnector::replyReadDuringIdleRead()
{
    // A request sent while the connection sits in its idle read goes out from the caller at
    // once; the device's answer, and what it sent before it, reach the idle read. The reply
    // must still be this request's, and only what came before it is device data.
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, before);
    auto *adaptor = new GatheringAdaptor(before, reply);
    auto connector = std::make_unique<VXDeviceConnectorPrivate>();
    connector->setProbeIdleMs(1 << 30);
    connector->setIdleReadMs(4000);
    QSignalSpy barcodes(connector.get(), &VXDeviceConnectorPrivate::barcodeReceived);
    QSignalSpy messages(connector.get(), &VXDeviceConnectorPrivate::messageReceived);
    QVERIFY(connector->openAdaptor(adaptor));
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(20); // the thread is back in its idle read
        QByteArray out;
        QElapsedTimer t;
        t.start();
        QCOMPARE(connector->sendBinaryMessage(request, out, 2000), 0);
        QCOMPARE(out, reply);
        QVERIFY2(t.elapsed() < 2000, "the reply waited out the idle read");
    }
    QCOMPARE(adaptor->writes(), QList<QByteArray>({request, request, request}));
    // Written from the caller's thread: the connection thread was asleep.
    QCOMPARE(adaptor->writers().first(), QThread::currentThread());
    // The idle read hands the device data on after the reply: waited for, then nothing more.
    const auto gathered = [&barcodes] {
        QByteArray data;
        for (const QList<QVariant> &emitted : qAsConst(barcodes))
            data += emitted.at(0).toByteArray();
        return data;
    };
    QTRY_COMPARE(gathered(), before + before + before);
    QTest::qWait(50);
    QCOMPARE(gathered(), before + before + before);
    QCOMPARE(messages.count(), 0);
}

VX_TEST_GUILESS_MAIN(TestConnector)
#include "tst_connector.moc"
