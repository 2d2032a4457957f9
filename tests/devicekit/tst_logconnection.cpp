/*
 * Runs the kit's log port against one fake reader: queries, a blocking stream ended from another
 * thread or by the peer, and what the debug lines contain. A new kit is connected as "dev" for
 * each test, while the fake lives for the whole run, so a setting made through control() can
 * outlast its test. The last two tests add a command connection as "cmd" and swap the process-wide
 * category filter and message handler, which gather text in g_log until both are put back.
 */
#include "kitfixture.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QStringList g_log;
QMutex g_logLock;

QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

// The kit's debug lines on (its frame lines too), whatever the environment's rules say.
void enableKitDebug(QLoggingCategory *category)
{
    // installFilter() already runs the new filter over the known categories before it returns the
    // old one, so at the first installation this pointer is still null.
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "vx.devicekit") == 0
        || qstrcmp(category->categoryName(), "vx.devicekit.frames") == 0)
        category->setEnabled(QtDebugMsg, true);
}

// The kit's connection lines or its frame lines on, the other off.
bool g_framesOnly = false;
// Reads g_framesOnly while it is being installed, so the flag has to be set before
// installFilter(); a later change alone switches nothing.
void enableOneKitCategory(QLoggingCategory *category)
{
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "vx.devicekit") == 0)
        category->setEnabled(QtDebugMsg, !g_framesOnly);
    else if (qstrcmp(category->categoryName(), "vx.devicekit.frames") == 0)
        category->setEnabled(QtDebugMsg, g_framesOnly);
}

// Replaces the default handler, so captured messages are not printed. It runs in whichever thread
// logs and must not log itself, as the lock is not recursive.
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&g_logLock);
    g_log << message;
}

} // namespace

class TestLogConnection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void queryThenCommand();
    void badHeads_data();
    void badHeads();
    void streamAndStopFromThirdThread();
    void disconnectEndsStream();
    void logsHoldNoPassword();
    void frameLinesApart_data();
    void frameLinesApart();

private:
    FakeReader *m_fake = nullptr;
    VXDeviceKitPrivate *m_kit = nullptr;
};

void TestLogConnection::initTestCase()
{
    m_fake = new FakeReader;
    QVERIFY(m_fake->start());
}

void TestLogConnection::cleanupTestCase()
{
    delete m_fake;
}

void TestLogConnection::init()
{
    m_kit = new VXDeviceKitPrivate;
    m_kit->m_netDevices.insert("dev", networkRecord(m_fake->tcpPort, m_fake->logPort));
    QVERIFY(m_kit->connectToDevice("dev", ConnectTcp, false, LogPort));
    QByteArray reply;
    // A full round trip shows that the fake has taken the log client in before a test drops it or
    // pushes to it.
    QCOMPARE(m_kit->sendBinaryMessage("dev", shortFrame("#IMGEXP*"), reply, 2000, LogPort), 0);
}

void TestLogConnection::cleanup()
{
    delete m_kit;
    flushDeletes();
}

void TestLogConnection::queryThenCommand()
{
    QSignalSpy data(m_kit, &VXDeviceKitPrivate::logDataReceived);
    QVERIFY(m_kit->logQuery("dev"));
    QTRY_VERIFY(!data.isEmpty());
    // The text may be split over several signals; argument 1 holds the bytes, and the closing
    // ";\x03" is delivered with them.
    QByteArray all;
    for (const QList<QVariant> &d : data)
        all += d.at(1).toByteArray();
    QCOMPARE(all, QByteArray("2024-01-01 00:00:00 [INFO] boot\r\n;\x03"));
    // The query gave the connection back: requests are served again.
    QByteArray reply;
    QCOMPARE(m_kit->sendBinaryMessage("dev", shortFrame("#IMGEXP*"), reply, 2000, LogPort), 0);
}

void TestLogConnection::badHeads_data()
{
    QTest::addColumn<QByteArray>("reply");
    // The literal is split after \x01 because a hex escape would swallow the digits that follow.
    // The 11 bytes stop inside the word LOGQRY.
    QTest::newRow("short head") << QByteArray("\x02\x01" "0000@LOGQ", 11);
    QTest::newRow("not hex") << QByteArray("\x02\x01" "0000@LOGQRY0000002Xtext;\x03", 25);
    QTest::newRow("seven digits") << QByteArray("\x02\x01" "0000@LOGQRY 0000019text;\x03", 25);
}

void TestLogConnection::badHeads()
{
    QFETCH(QByteArray, reply);
    QSignalSpy data(m_kit, &VXDeviceKitPrivate::logDataReceived);
    QVERIFY(m_fake->control("logqry-reply " + reply.toHex()));
    QVERIFY(!m_kit->logQuery("dev"));
    // A wrongly relayed chunk could arrive after the call has returned, so a count taken at once
    // would prove nothing.
    QTest::qWait(50);
    QCOMPARE(data.count(), 0);
    // A head announcing 0 bytes ends after its first chunk.
    QVERIFY(m_fake->control("logqry-total 0"));
    QElapsedTimer t;
    t.start();
    QVERIFY(m_kit->logQuery("dev"));
    QVERIFY(t.elapsed() < 2000);
    QTRY_COMPARE(data.count(), 1);
    m_fake->control("logqry-total -1");
}

void TestLogConnection::streamAndStopFromThirdThread()
{
    QSignalSpy data(m_kit, &VXDeviceKitPrivate::logDataReceived);
    // logRecv() keeps its caller until the stream ends, so it needs a thread of its own.
    QThread *reader = QThread::create([this] { m_kit->logRecv("dev"); });
    reader->start();
    QTest::qWait(50);
    QVERIFY(m_fake->control("push-log 6c696e6531"));
    QTRY_COMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(1).toByteArray(), QByteArray("line1"));
    QThread *stopper = QThread::create([this] { m_kit->stopLogRecv("dev"); });
    stopper->start();
    // wait() blocks the main thread without running its event loop, so neither the stop nor the
    // end of the stream may depend on events handled there.
    QVERIFY(stopper->wait(5000));
    QVERIFY(reader->wait(5000));
    delete stopper;
    delete reader;
}

void TestLogConnection::disconnectEndsStream()
{
    QSignalSpy gone(m_kit, &VXDeviceKitPrivate::logDisconnect);
    QThread *reader = QThread::create([this] { m_kit->logRecv("dev"); });
    reader->start();
    // The drop may come before or after logRecv() has begun to wait; the call must return in both
    // cases.
    QVERIFY(m_fake->control("drop"));
    QVERIFY(reader->wait(5000));
    delete reader;
    QTRY_COMPARE(gone.count(), 1);
    QCOMPARE(gone.at(0).at(0).toString(), QStringLiteral("dev"));
    m_kit->stopLogRecv("dev");
}

void TestLogConnection::logsHoldNoPassword()
{
    g_previousFilter = QLoggingCategory::installFilter(enableKitDebug);
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    const QByteArray login = shortFrame("#USRLGIusrPwdS3cr3t,PWDhunter2");
    QVERIFY(m_fake->control("mute USRLGI"));
    m_kit->m_netDevices.insert("cmd", networkRecord(m_fake->tcpPort, m_fake->logPort));
    QVERIFY(m_kit->connectToDevice("cmd", ConnectTcp, false, CommandPort));
    m_kit->setTimeOut_7E01("cmd", 100);
    QByteArray reply;
    // Timed out, then one asynchronous time-out, then one discarded by the close.
    QCOMPARE(m_kit->sendBinaryMessage("cmd", login, reply, 100, CommandPort), -1);
    int asyncCode = 0;
    m_kit->sendBinaryMessage("cmd", login,
                             [&](const QString &, int e, const QByteArray &, QObject *) {
                                 asyncCode = e;
                             },
                             this, 20, CommandPort);
    // The asynchronous send times out before the close, however late its timer fires.
    QTRY_COMPARE(asyncCode, -2);
    int discarded = 0;
    // Long enough that the close, not the time-out, ends it.
    QThread *sender = QThread::create([&] {
        QByteArray r;
        discarded = m_kit->sendBinaryMessage("cmd", login, r, 3000, CommandPort);
    });
    sender->start();
    QTest::qWait(30);
    m_kit->disconnectFromDeviceEx("cmd", CommandPort);
    QVERIFY(sender->wait(5000));
    delete sender;
    // Handler and filter go back before the log is judged, since a failing check leaves the
    // function at once.
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(g_previousFilter);
    m_fake->control("unmute USRLGI");
    QMutexLocker lock(&g_logLock);
    const QString all = g_log.join('\n');
    // These two show that the capture worked and that frame lines were on; with an empty log the
    // check for passwords would pass for nothing.
    QVERIFY(all.contains("USRLGI"));
    QVERIFY(all.contains("[PUSH]"));
    QVERIFY2(!all.contains("S3cr3t") && !all.contains("hunter2") && !all.contains("usrPwd"),
             qPrintable(all.left(2000)));
}

void TestLogConnection::frameLinesApart_data()
{
    QTest::addColumn<bool>("frames");
    QTest::newRow("connection lines only") << false;
    QTest::newRow("frame lines only") << true;
}

void TestLogConnection::frameLinesApart()
{
    // A rule for the connection's lines leaves the per-frame lines out, and the other way round.
    QFETCH(bool, frames);
    g_framesOnly = frames;
    g_previousFilter = QLoggingCategory::installFilter(enableOneKitCategory);
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    {
        // The inner block frees the lock before the kit is used: the kit's messages enter
        // captureMessages(), which takes the same lock and would hang.
        QMutexLocker lock(&g_logLock);
        g_log.clear();
    }
    m_kit->m_netDevices.insert("cmd", networkRecord(m_fake->tcpPort, m_fake->logPort));
    // Outcomes are only stored here and checked after the restore below, so a failure cannot leave
    // the filter and handler installed.
    const bool connected = m_kit->connectToDevice("cmd", ConnectTcp, false, CommandPort);
    QByteArray reply;
    const int sent = connected ? m_kit->sendBinaryMessage("cmd", shortFrame("#IMGEXP*"), reply, 2000, CommandPort) : -1;
    m_kit->disconnectFromDeviceEx("cmd", CommandPort);
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(g_previousFilter);
    QVERIFY(connected);
    QCOMPARE(sent, 0);
    QMutexLocker lock(&g_logLock);
    const QString all = g_log.join('\n');
    // With frames true, "[PUSH]" must be there and "connectToDevice" must not; with false it is
    // the reverse.
    QCOMPARE(all.contains("[PUSH]"), frames);
    QCOMPARE(all.contains("connectToDevice"), !frames);
}

VX_TEST_GUILESS_MAIN(TestLogConnection)
#include "tst_logconnection.moc"
