#include "frames.h"
#include "scriptedadaptor.h"
#include "vxdeviceconnectorprivate.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray request(const QByteArray &text)
{
    return QByteArray("\x7e\x01"
                      "0000",
               6)
        + text + QByteArray(";\x03", 2);
}

const QByteArray kQuery = request("#IMGEXP*");
const QByteArray kReply = frames::shortReply("@IMGEXP400\x06");
const QByteArray kPush = frames::push("@RUNDATz");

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

    const int n = kReply.size();
    QTest::newRow("whole") << QList<QByteArray>{kReply} << QByteArray() << 0;
    QTest::newRow("lead-in split after 0x02")
        << QList<QByteArray>{kReply.left(1), kReply.mid(1)} << QByteArray() << 0;
    QTest::newRow("lead-in split in 0000")
        << QList<QByteArray>{kReply.left(4), kReply.mid(4)} << QByteArray() << 0;
    QTest::newRow("byte by byte") << [&] {
        QList<QByteArray> out;
        for (char c : kReply)
            out.append(QByteArray(1, c));
        return out;
    }() << QByteArray() << 0;
    QTest::newRow("end split between ; and 0x03")
        << QList<QByteArray>{kReply.left(n - 1), kReply.right(1)} << QByteArray() << 0;
    QTest::newRow("end split before ;")
        << QList<QByteArray>{kReply.left(n - 2), kReply.right(2)} << QByteArray() << 0;
    QTest::newRow("reply and push in one read")
        << QList<QByteArray>{kReply + kPush} << QByteArray() << 1;
    QTest::newRow("reply, then push split across reads")
        << QList<QByteArray>{kReply + kPush.left(5), kPush.mid(5)} << QByteArray() << 1;
    QTest::newRow("garbage before the frame")
        << QList<QByteArray>{"CODE" + kReply} << QByteArray("CODE") << 0;
    QTest::newRow("long garbage, then split lead-in")
        << QList<QByteArray>{"0123456789AB\x02", kReply.mid(1)} << QByteArray("0123456789AB") << 0;
    QTest::newRow("garbage ending in a false lead-in")
        << QList<QByteArray>{"XY\x02\x01", "00", kReply} << QByteArray("XY\x02\x01" "00") << 0;
    QTest::newRow("push before the reply")
        << QList<QByteArray>{kPush.left(3), kPush.mid(3) + kReply.left(2), kReply.mid(2)}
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
    QCOMPARE(m_connector->sendBinaryMessage(kQuery, reply, 2000), 0);
    QCOMPARE(reply, kReply);

    // Every byte outside the reply comes out once, as a decode result or a push.
    QTRY_COMPARE(messages.count(), pushes);
    if (pushes)
        QCOMPARE(messages.at(0).at(0).toByteArray(), kPush);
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
    m_adaptor->setReply(pieces({kReply}));
    QCOMPARE(m_connector->sendBinaryMessage(kQuery, reply, 2000), 0);
    QCOMPARE(reply, kReply);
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
    QCOMPARE(m_connector->sendBinaryMessage(request("#" + text), reply, 2000), result);
    if (result == 0) {
        QCOMPARE(reply, answer);
    } else {
        QVERIFY(reply.isEmpty());
    }
}

VX_TEST_GUILESS_MAIN(TestReplyAssembly)
#include "tst_replyassembly.moc"
