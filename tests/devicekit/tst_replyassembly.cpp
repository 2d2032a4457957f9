#include "frames.h"
#include "scriptedadaptor.h"
#include "vxdeviceconnectorprivate.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using frames::kExposureQuery;
using frames::kExposureReply;
using frames::kRunDataPush;

QList<ScriptPiece> pieces(const QList<QByteArray> &parts, int dueMs = 0)
{
    QList<ScriptPiece> out;
    for (const QByteArray &p : parts)
        out.append(ScriptPiece{dueMs, p});
    return out;
}

} // namespace

// How the 7E01 path assembles a reply from reads cut anywhere, and how long it waits for
// an image reply.
class TestReplyAssembly : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void awkwardReads_data();
    void awkwardReads();
    void imageIdleLimit_data();
    void imageIdleLimit();
    void lateReplies_data();
    void lateReplies();

private:
    VXDeviceConnectorPrivate *m_connector = nullptr;
    ScriptedAdaptor *m_adaptor = nullptr;
};

void TestReplyAssembly::init()
{
    m_connector = new VXDeviceConnectorPrivate;
    m_adaptor = new ScriptedAdaptor;
    QVERIFY(m_connector->openAdaptor(m_adaptor));
    ScriptedAdaptor second;
    QVERIFY(!m_connector->openAdaptor(&second));
}

void TestReplyAssembly::cleanup()
{
    delete m_connector;
    m_connector = nullptr;
}

void TestReplyAssembly::awkwardReads_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QByteArray>("barcode");
    QTest::addColumn<int>("pushes");

    const int n = kExposureReply.size();
    QTest::newRow("whole") << QList<QByteArray>{kExposureReply} << QByteArray() << 0;
    QTest::newRow("lead-in split after 0x02")
        << QList<QByteArray>{kExposureReply.left(1), kExposureReply.mid(1)} << QByteArray() << 0;
    QTest::newRow("lead-in split in 0000")
        << QList<QByteArray>{kExposureReply.left(4), kExposureReply.mid(4)} << QByteArray() << 0;
    QTest::newRow("byte by byte") << [&] {
        QList<QByteArray> out;
        for (char c : kExposureReply)
            out.append(QByteArray(1, c));
        return out;
    }() << QByteArray() << 0;
    QTest::newRow("end split between ; and 0x03")
        << QList<QByteArray>{kExposureReply.left(n - 1), kExposureReply.right(1)} << QByteArray() << 0;
    QTest::newRow("end split before ;")
        << QList<QByteArray>{kExposureReply.left(n - 2), kExposureReply.right(2)} << QByteArray() << 0;
    QTest::newRow("reply and push in one read")
        << QList<QByteArray>{kExposureReply + kRunDataPush} << QByteArray() << 1;
    QTest::newRow("reply, then push split across reads")
        << QList<QByteArray>{kExposureReply + kRunDataPush.left(5), kRunDataPush.mid(5)} << QByteArray() << 1;
    QTest::newRow("garbage before the frame")
        << QList<QByteArray>{"CODE" + kExposureReply} << QByteArray("CODE") << 0;
    QTest::newRow("long garbage, then split lead-in")
        << QList<QByteArray>{"0123456789AB\x02", kExposureReply.mid(1)} << QByteArray("0123456789AB") << 0;
    QTest::newRow("garbage ending in a false lead-in")
        << QList<QByteArray>{"XY\x02\x01", "00", kExposureReply} << QByteArray("XY\x02\x01" "00") << 0;
    QTest::newRow("push before the reply")
        << QList<QByteArray>{kRunDataPush.left(3), kRunDataPush.mid(3) + kExposureReply.left(2), kExposureReply.mid(2)}
        << QByteArray() << 1;
}

void TestReplyAssembly::awkwardReads()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QByteArray, barcode);
    QFETCH(int, pushes);
    QSignalSpy barcodes(m_connector, &VXDeviceConnectorPrivate::barcodeReceived);
    QSignalSpy messages(m_connector, &VXDeviceConnectorPrivate::messageReceived);

    m_adaptor->setReply(pieces(reads));
    QByteArray reply;
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, reply, 2000), 0);
    QCOMPARE(reply, kExposureReply);

    // Every byte outside the reply comes out once, as a decode result or a push.
    QTRY_COMPARE(messages.count(), pushes);
    if (pushes)
        QCOMPARE(messages.at(0).at(0).toByteArray(), kRunDataPush);
    auto decoded = [&] {
        QByteArray all;
        for (const QList<QVariant> &signal : barcodes)
            all += signal.at(0).toByteArray();
        return all;
    };
    if (barcode.isEmpty()) {
        QTest::qWait(150);
        QCOMPARE(decoded(), QByteArray());
    } else {
        QTRY_COMPARE(decoded(), barcode);
    }

    // The connection is ready for the next request.
    m_adaptor->setReply(pieces({kExposureReply}));
    QCOMPARE(m_connector->sendBinaryMessage(kExposureQuery, reply, 2000), 0);
    QCOMPARE(reply, kExposureReply);
}

void TestReplyAssembly::imageIdleLimit_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");

    // The reply comes well after the idle limit: only strict image requests give up first.
    QTest::newRow("IMGGET 3T waits on") << QByteArray("IMGGET3T") << 0;
    QTest::newRow("IMGGET 3T among others") << QByteArray("IMGGET1T3T") << 0;
    QTest::newRow("IMGGET without 3T gives up") << QByteArray("IMGGET2T") << -1;
    QTest::newRow("IMGTGT 3T gives up") << QByteArray("IMGTGT3T") << -1;
    QTest::newRow("IMGJGT gives up") << QByteArray("IMGJGT") << -1;
    QTest::newRow("no image command waits on") << QByteArray("IMGEXP*") << 0;
}

void TestReplyAssembly::imageIdleLimit()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    m_connector->setImageIdleMs(80);

    const QByteArray answer = frames::shortReply("@" + text + "\x06");
    m_adaptor->setReply({ScriptPiece{400, answer}});
    QByteArray reply;
    QCOMPARE(m_connector->sendBinaryMessage(frames::shortFrame("#" + text), reply, 2000), result);
    if (result == 0) {
        QCOMPARE(reply, answer);
    } else {
        QVERIFY(reply.isEmpty());
    }
}

void TestReplyAssembly::lateReplies_data()
{
    QTest::addColumn<bool>("watched");
    QTest::addColumn<int>("owedMs"); // the first request's time-out: how long its answer is owed
    QTest::addColumn<QByteArray>("first"); // the request that gives up
    QTest::addColumn<QByteArray>("answer"); // the first reply that comes
    QTest::addColumn<QByteArray>("retry"); // a request sent before it came, or none
    QTest::addColumn<QByteArray>("next"); // the reply that comes after it
    QTest::addColumn<bool>("split");
    QTest::addColumn<QByteArray>("retryGets");
    QTest::addColumn<QByteArray>("late"); // handed over as late; none: device data

    const QByteArray read = "@URFTRD1R";
    const QByteArray answer = frames::shortReply("@URFTRD0R5155\x06");
    const QByteArray refused = frames::shortReply("@URFTRD3R\x06");
    const QByteArray none;
    QTest::newRow("idle") << true << 2000 << read << answer << none << none << false << none << answer;
    QTest::newRow("idle, in two reads") << true << 2000 << read << answer << none << none << true << none << answer;
    QTest::newRow("during another command")
        << true << 2000 << read << answer << QByteArray("#IMGEXP*") << kExposureReply << false << kExposureReply << answer;
    // A request that waits keeps the reply of its command: the one that gave up may have been
    // dropped, and then this is the retry's own answer.
    QTest::newRow("during a retry, in two reads")
        << true << 2000 << read << answer << QByteArray("@URFTRD2R") << refused << true << answer << refused;
    // Unless the reply's fields say whose it is.
    const QByteArray oldTag = frames::shortReply("@URFTRD0RAAAAV\x06");
    const QByteArray newTag = frames::shortReply("@URFTRD0RBBBBV\x06");
    QTest::newRow("during a retry, reply names the old tag")
        << true << 2000 << QByteArray("@URFTRDAAAAV1N") << oldTag << QByteArray("@URFTRDBBBBV1N") << newTag << false
        << newTag << oldTag;
    QTest::newRow("after its time-out") << true << 300 << read << answer << none << none << false << none << none;
    QTest::newRow("not watched") << false << 2000 << read << answer << none << none << false << none << none;
}

// A watched request that gives up still takes its answer when it comes: it is handed over as
// late, never passed on as device data; a request of the same command that waits meanwhile
// keeps the reply it gets, unless the reply's fields name the earlier request.
void TestReplyAssembly::lateReplies()
{
    QFETCH(bool, watched);
    QFETCH(int, owedMs);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, retry);
    QFETCH(QByteArray, next);
    QFETCH(bool, split);
    QFETCH(QByteArray, retryGets);
    QFETCH(QByteArray, late);
    m_connector->setTimeOut_7E01(150);
    if (watched)
        m_connector->watchLateReplies("URFTRD");
    QSignalSpy lates(m_connector, &VXDeviceConnectorPrivate::lateReplyReceived);
    QSignalSpy barcodes(m_connector, &VXDeviceConnectorPrivate::barcodeReceived);

    const int due = retry.isEmpty() ? 500 : 30;
    QList<ScriptPiece> answerPieces = split ? QList<ScriptPiece>{{due, answer.left(9)}, {due + 150, answer.mid(9)}}
                                            : QList<ScriptPiece>{{due, answer}};
    QByteArray reply;
    m_adaptor->setReply(retry.isEmpty() ? answerPieces : QList<ScriptPiece>{});
    QCOMPARE(m_connector->sendBinaryMessage(frames::shortFrame(first), reply, owedMs), -1);
    if (!retry.isEmpty()) {
        // The device answers in order: the first reply comes, then the next one.
        m_connector->setTimeOut_7E01(2000);
        m_adaptor->setReply(answerPieces << ScriptPiece{due + 250, next});
        QCOMPARE(m_connector->sendBinaryMessage(frames::shortFrame(retry), reply, 2000), 0);
        QCOMPARE(reply, retryGets);
    }
    if (!late.isEmpty()) {
        QTRY_COMPARE(lates.count(), 1);
        QCOMPARE(lates.at(0).at(0).toString(), QString("URFTRD"));
        QCOMPARE(lates.at(0).at(1).toByteArray(), late);
        QTest::qWait(150);
        QCOMPARE(barcodes.count(), 0);
    } else {
        // As before: bytes that belong to no request are device data.
        QTRY_COMPARE(barcodes.count(), 1);
        QCOMPARE(barcodes.at(0).at(0).toByteArray(), answer);
        QCOMPARE(lates.count(), 0);
    }
    QCOMPARE(lates.count(), int(!late.isEmpty()));
}

VX_TEST_GUILESS_MAIN(TestReplyAssembly)
#include "tst_replyassembly.moc"
