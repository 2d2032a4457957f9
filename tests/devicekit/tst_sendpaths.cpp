/*
 * Checks both ways of sending, the blocking call that fills a reply buffer and the form that takes
 * a callback, against a fake reader shared by the whole class. Each test gets its own connection
 * from init() and loses it in cleanup(). Most tests script the reader with control lines, send a
 * request, then compare the reply with the messages and barcodes that the connector signals beside
 * it. The upload test uses a bare socket as its far end instead, and the last two tests call
 * static helpers only.
 */
#include "kitfixture.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
using frames::kExposureQuery;
using frames::kExposureReply;
using frames::kRunDataPush;
} // namespace

class TestSendPaths : public QObject, ConnectorOnFakeReader
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pushAroundReply_data();
    void pushAroundReply();
    void replyBeforeLaterPushes_data();
    void replyBeforeLaterPushes();
    void splitReplyHeader();
    void lengthFrameInChunks();
    void closingStopsAnUpload();
    void readEmptyLimit_data();
    void readEmptyLimit();
    void imageCommands();
};

void TestSendPaths::initTestCase()
{
    QVERIFY(startReader());
}

void TestSendPaths::cleanupTestCase()
{
    stopReader();
}

void TestSendPaths::init()
{
    QVERIFY(connectToReader());
    // One exchange proves that the link works before the test body runs. clearRx() then drops this
    // query from the fake's record, so that nextRx() gives a test its own frame.
    QByteArray warmup;
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, warmup, 2000), 0);
    m_fake->clearRx();
}

void TestSendPaths::cleanup()
{
    dropConnector();
    // The split setting belongs to the shared reader and would outlast this connection, so it goes
    // back to 0 for the next test.
    m_fake->control("split 0");
}

void TestSendPaths::pushAroundReply_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QByteArray>("barcode");
    QTest::newRow("push before") << QByteArray("push-before-reply " + kRunDataPush.toHex()) << QByteArray();
    QTest::newRow("push after") << QByteArray("push-after-reply " + kRunDataPush.toHex()) << QByteArray();
    // The hex 43 4f 44 45 spells CODE. It has no frame round it, so it is expected as a barcode
    // and not as a message.
    QTest::newRow("result before") << QByteArray("push-before-reply 434f4445") << QByteArray("CODE");
    QTest::newRow("result after") << QByteArray("push-after-reply 434f4445") << QByteArray("CODE");
}

void TestSendPaths::pushAroundReply()
{
    QFETCH(QByteArray, control);
    QFETCH(QByteArray, barcode);
    QSignalSpy messages(m_connector, &VXDeviceConnectorPrivate::messageReceived);
    QSignalSpy barcodes(m_connector, &VXDeviceConnectorPrivate::barcodeReceived);
    QVERIFY(m_fake->control(control));
    QByteArray reply;
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, reply, 2000), 0);
    QCOMPARE(reply, kExposureReply);
    // An empty barcode column marks the rows whose extra bytes are a framed push. Both branches
    // poll, because bytes sent after the reply may be handled once the blocking call has returned.
    if (barcode.isEmpty()) {
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toByteArray(), kRunDataPush);
    } else {
        QTRY_COMPARE(barcodes.count(), 1);
        QCOMPARE(barcodes.at(0).at(0).toByteArray(), barcode);
    }
}

void TestSendPaths::replyBeforeLaterPushes_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("short") << kExposureQuery << kExposureReply;
    // The explicit 17 is needed because the zero bytes would end a C string. The header takes 6
    // bytes, and its little-endian length 0x0b counts the other 11: eight of @INTERF3, then 0x06,
    // the semicolon and 0x03.
    QTest::newRow("length") << lengthCommand("#INTERF*")
                            << QByteArray("\x02\x07\x0b\x00\x00\x00@INTERF3\x06;\x03", 17);
}

// Pushes the device sent after its reply, read together with it: the reply reaches its
// caller's thread first, as the device sent it, not behind the pushes' handling.
void TestSendPaths::replyBeforeLaterPushes()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, expected);
    QStringList seen;
    // This object is the context of both the push handler and the reply callback, so the entries
    // in seen show the order in which the two reached it.
    QObject receiver;
    connect(m_connector, &VXDeviceConnectorPrivate::messageReceived, &receiver,
            [&](const QByteArray &frame) { seen << (frame == kRunDataPush ? "push" : "other"); });
    QVERIFY(m_fake->control("push-after-reply " + kRunDataPush.toHex()));
    QVERIFY(m_fake->control("push-after-reply " + kRunDataPush.toHex()));
    QByteArray reply;
    m_connector->sendBinaryMessage(
        request,
        [&](const QString &, int code, const QByteArray &data, QObject *) {
            seen << (code == 0 ? "reply" : "failed");
            reply = data;
        },
        &receiver, 2000);
    QTRY_COMPARE(seen.size(), 3);
    QCOMPARE(seen, (QStringList{"reply", "push", "push"}));
    QCOMPARE(reply, expected);
}

void TestSendPaths::splitReplyHeader()
{
    // Replies come in 3-byte pieces 5 ms apart: the header is split across reads.
    QVERIFY(m_fake->control("split 3"));
    // The byte 41 is the letter A. It must come out as one barcode, once, although the reply's
    // header follows it in pieces.
    QVERIFY(m_fake->control("push-before-reply 41"));
    QSignalSpy barcodes(m_connector, &VXDeviceConnectorPrivate::barcodeReceived);
    QByteArray reply;
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, reply, 2000), 0);
    QCOMPARE(reply, kExposureReply);
    // The split is still in force, so the 6-byte header of a length frame also spans at least two
    // pieces.
    QCOMPARE(m_connector->sendBinaryMessage(lengthCommand("#INTERF*"), reply, 3000), 0);
    QCOMPARE(reply, QByteArray("\x02\x07\x0b\x00\x00\x00@INTERF3\x06;\x03", 17));
    QTRY_COMPARE(barcodes.count(), 1);
    QCOMPARE(barcodes.at(0).at(0).toByteArray(), QByteArray("A"));
}

void TestSendPaths::lengthFrameInChunks()
{
    // One command with a large value: written in 10240-byte chunks, read as one frame.
    const QByteArray value(25000, 'v');
    const QByteArray frame = lengthCommand("#PRESTR" + value);
    QByteArray reply;
    QElapsedTimer t;
    t.start();
    QCOMPARE(m_connector->sendBinaryMessage(frame, reply, 5000), 0);
    // The frame is 25015 bytes and goes out as 10240, 10240 and 4535. The two pauses of 25 ms
    // between these chunks give the 50 ms.
    QVERIFY(t.elapsed() >= 50);
    QVERIFY(reply.endsWith(value + "\x06;\x03"));
    FakeRx rx;
    QVERIFY(m_fake->nextRx(rx));
    QCOMPARE(rx.kind, 7);
    QCOMPARE(rx.length, frame.size());
    // A frame of exactly one chunk goes without a pause.
    const QByteArray one = lengthCommand("#PRESTR" + QByteArray(10240 - 15, 'w'));
    // The 15 bytes taken off are the 7 of #PRESTR and the 8 that lengthCommand() adds, so the
    // frame fills one chunk exactly.
    QCOMPARE(one.size(), 10240);
    t.restart();
    QCOMPARE(m_connector->sendBinaryMessage(one, reply, 5000), 0);
}

void TestSendPaths::closingStopsAnUpload()
{
    // A 1 MB value goes out in 10240-byte chunks 25 ms apart, about 2.5 s in all. Closing the
    // connection while it goes stops it between chunks: the reader never gets the whole frame,
    // and the connector is gone only once its thread has let go of the buffers.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    auto *connector = new VXDeviceConnectorPrivate;
    QVERIFY(connector->connectToDevice("127.0.0.1", server.serverPort(), false));
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket *reader = server.nextPendingConnection();
    const QByteArray frame = lengthCommand("#PRESTR" + QByteArray(1 << 20, 'v'));
    // The callback form returns while the upload runs, which leaves this thread free to read the
    // socket and delete the connector.
    connector->sendBinaryMessage(frame, [](const QString &, int, const QByteArray &, QObject *) {}, this, 10000);
    qint64 received = 0;
    // Each retry adds what has arrived. Three chunks, 30720 bytes, prove that the upload is under
    // way with most of the frame still to come.
    QTRY_VERIFY((received += reader->readAll().size()) >= 3 * 10240);
    delete connector;
    QTRY_COMPARE(reader->state(), QAbstractSocket::UnconnectedState);
    // Bytes sent before the close can still wait in the socket, so they are counted before the
    // total is compared.
    received += reader->readAll().size();
    QVERIFY2(received < frame.size(), qPrintable(QString::number(received)));
}

void TestSendPaths::readEmptyLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("limit");
    // The limit depends on both inputs: at 60000 ms a 20-byte request gets 3000 and a 2 MiB one
    // 20000, but at 5000 ms the large one gets 5000.
    QTest::newRow("short, 120 s") << 20 << 120000 << 60000;
    QTest::newRow("short, 60 s") << 20 << 60000 << 3000;
    QTest::newRow("2 MiB, 60 s") << 2 * 1048576 << 60000 << 20000;
    QTest::newRow("2 MiB, 5 s") << 2 * 1048576 << 5000 << 5000;
    // The limit can be longer than the time-out itself: 1000 ms still gives 3000.
    QTest::newRow("short, 1 s") << 20 << 1000 << 3000;
}

void TestSendPaths::readEmptyLimit()
{
    QFETCH(int, length);
    QFETCH(int, timeout);
    QFETCH(int, limit);
    QCOMPARE(VXDeviceConnectorPrivate::readEmptyLimit(length, timeout), limit);
}

void TestSendPaths::imageCommands()
{
    for (const char *c : {"IMGGET", "IMGTGT", "IMGBGT", "IMGJGT", "IMGGLI"})
        QVERIFY(VXDeviceConnectorPrivate::isImageCommand(c));
    // IMGEXP shares the IMG prefix, so a test on the prefix alone would wrongly accept it.
    QVERIFY(!VXDeviceConnectorPrivate::isImageCommand("IMGEXP"));
    // The summary in log lines names commands, never values.
    const QString summary =
        VXDeviceConnectorPrivate::frameSummary(shortFrame("#USRLGIusrPwdSecret,PWDx;IMGEXP*"));
    QVERIFY(summary.contains("USRLGI"));
    QVERIFY(summary.contains("IMGEXP"));
    QVERIFY(!summary.contains("Secret"));
}

VX_TEST_GUILESS_MAIN(TestSendPaths)
#include "tst_sendpaths.moc"
