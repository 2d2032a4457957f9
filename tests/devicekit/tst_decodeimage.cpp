// Decoding an image on the device: the byte dialogue against the fake reader, the image in
// 8192-byte chunks, and the connection serving requests again whatever the outcome.
#include <QRandomGenerator>
#include <QtTest>

#include "vxtestregistry.h"

#include <zlib.h>

#include "../common/fakereaderfixture.h"
#include "frames.h"
#include "scriptedadaptor.h"
#include "vxdeviceconnectorprivate.h"

namespace {

const QByteArray kScanModeQuery = frames::shortFrame("#SCNMOD*");

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
QByteArray randomImage(int size)
{
    QByteArray image(size, '\0');
    QRandomGenerator rng(7);
    for (char &c : image)
        c = char(rng.bounded(256));
    return image;
}

// Answers write n with plan[n] and keeps every write and its time.
class RecordingAdaptor : public ScriptedAdaptor
{
public:
    // Taken from the front, one entry per write. An empty entry means that the write gets no
    // answer.
    QList<QList<ScriptPiece>> plan;
    QList<int> sizes;
    // Holds just the first 16 bytes of each write, enough for the header. The full lengths are in
    // sizes.
    QByteArrayList writes;
    QList<qint64> at;
    QElapsedTimer clock;

    bool write(const QByteArray &bytes) override
    {
        // Started by the first write, so times count from there. The test uses only their
        // differences.
        if (!clock.isValid())
            clock.start();
        sizes << bytes.size();
        writes << bytes.left(16);
        at << clock.elapsed();
        // The reply is put in place before the bytes are passed on, so the base class already has
        // it when it handles this write.
        if (!plan.isEmpty())
            setReply(plan.takeFirst());
        return ScriptedAdaptor::write(bytes);
    }
};

} // namespace

class TestDecodeImage : public QObject
{
    Q_OBJECT

private slots:
    void wholeImage()
    {
        FakeReader fake;
        // Port 0 lets the system choose a free port, which is then read from tcpPort.
        QVERIFY(fake.start({ "--tcp", "127.0.0.1:0" }));
        VXDeviceConnectorPrivate connector;
        QVERIFY(connector.connectToDevice("127.0.0.1", fake.tcpPort, false));
        // Drops what connecting put in the log, so the steps below belong to the decoding alone.
        fake.clearRx();
        const QByteArray image = randomImage(20000);
        QByteArray result;
        int count = 0;
        QVERIFY(connector.firmware().decodeImage(image, 200, 100, result, count));
        // Here the fake's result is the checksum of the image it received, so a lost, repeated or
        // swapped byte shows up. The number is padded to eight digits because the conversion drops
        // leading zeros: 0xABC has to read 00000ABC.
        const uLong crc
            = crc32(0, reinterpret_cast<const Bytef *>(image.constData()), uInt(image.size()));
        QCOMPARE(result,
            QByteArray("CRC")
                + QByteArray::number(quint32(crc), 16).toUpper().rightJustified(8, '0'));
        QCOMPARE(count, 1);

        // The image is recorded by its length and kept out of the steps, which list just the
        // dialogue around it.
        QStringList steps;
        int received = 0;
        for (const FakeRx &rx : fake.rxSoFar()) {
            if (rx.commands.value(0) == "IMG")
                received = rx.length;
            else if (rx.kind == 0)
                steps << rx.commands.value(0);
        }
        QCOMPARE(received, image.size());
        QCOMPARE(steps,
            QStringList({ "DECODE.start", "DECODE.header", "DECODE.decode", "DECODE.ack",
                "DECODE.count" }));
        QByteArray reply;
        QCOMPARE(connector.sendBinaryMessage(kScanModeQuery, reply, 3000), 0);
        QVERIFY(reply.contains("SCNMOD"));
    }

    // What goes on the wire, write by write: the image in 8192-byte chunks, each after a
    // pause of 40 ms.
    void chunks()
    {
        RecordingAdaptor *adaptor = new RecordingAdaptor;
        // One entry per write: start, header, three chunks, decode, acknowledgement, count. The
        // first two chunks get no answer and the third gets the acknowledgement for the whole
        // image. The count needs an explicit length, as its zero bytes would otherwise end the
        // string.
        adaptor->plan = { { { 0, "OK" } }, { { 0, "\x06" } }, {}, {}, { { 0, "\x06" } },
            { { 0, "\x06" } }, { { 0, "R" } }, { { 0, QByteArray("\x02\0\0\0", 4) } } };
        VXDeviceConnectorPrivate connector;
        QVERIFY(connector.openAdaptor(adaptor));
        QByteArray result;
        int count = 0;
        QVERIFY(connector.firmware().decodeImage(randomImage(20000), 200, 100, result, count));
        QCOMPARE(result, QByteArray("R"));
        QCOMPARE(count, 2);
        // 20000 bytes make two full chunks and a rest of 3616. The 3 and 11 before them are start
        // and header; the 3, 1 and 3 after them are decode, acknowledgement and count.
        QCOMPARE(adaptor->sizes, QList<int>({ 3, 11, 8192, 8192, 3616, 3, 1, 3 }));
        // Behind three leading bytes the header carries the image size in four bytes and width and
        // height in two each, low byte first: 20000 is 0x4E20, 200 is 0xC8 and 100 is 0x64.
        QCOMPARE(adaptor->writes.value(1).mid(3), QByteArray("\x20\x4e\0\0\xc8\0\x64\0", 8));
        // Writes 2 to 4 are the chunks. Each is measured against the write before it, so the first
        // one also has to wait after the header.
        for (int i = 2; i <= 4; ++i)
            QVERIFY2(adaptor->at[i] - adaptor->at[i - 1] >= 40, qPrintable(QString::number(i)));
    }

    void outcomes_data()
    {
        QTest::addColumn<QByteArrayList>("controls");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lastStep");
        QTest::addColumn<int>("imageAckMs"); // 0: the connector's own limit
        QTest::newRow("start answered with four zero bytes")
            << QByteArrayList { "decode-start 00000000" } << false << QByteArray() << 0
            << "DECODE.start" << 0;
        QTest::newRow("header not acknowledged") << QByteArrayList { "decode-mute header" } << false
                                                 << QByteArray() << 0 << "DECODE.header" << 0;
        // The last step is still the header because the image is left out of the steps. The limit
        // of 200 ms keeps this wait short.
        QTest::newRow("image not acknowledged") << QByteArrayList { "decode-mute image" } << false
                                                << QByteArray() << 0 << "DECODE.header" << 200;
        QTest::newRow("decode unanswered") << QByteArrayList { "decode-mute decode" } << false
                                           << QByteArray() << 0 << "DECODE.decode" << 0;
        // The count has to be four bytes. With two the call fails, yet the result read before it,
        // hex 414243 or ABC, is still handed out.
        QTest::newRow("count of two bytes")
            << QByteArrayList { "decode-result 414243", "decode-count-raw 0700" } << false
            << QByteArray("ABC") << 0 << "DECODE.count" << 0;
        // a reader still taking in buffered chunks acknowledges the image long after the
        // last write
        QTest::newRow("image acknowledged late")
            << QByteArrayList { "decode-late image 400", "decode-result 414243" } << true
            << QByteArray("ABC") << 1 << "DECODE.count" << 0;
        QTest::newRow("several codes")
            << QByteArrayList { "decode-result 414243", "decode-count 7" } << true
            << QByteArray("ABC") << 7 << "DECODE.count" << 0;
    }

    void outcomes()
    {
        QFETCH(QByteArrayList, controls);
        QFETCH(bool, ok);
        QFETCH(QByteArray, result);
        QFETCH(int, count);
        QFETCH(QString, lastStep);
        QFETCH(int, imageAckMs);
        FakeReader fake;
        QVERIFY(fake.start({ "--tcp", "127.0.0.1:0" }));
        // The faults are set before connecting, so they are in force for the first decoding step.
        for (const QByteArray &c : controls)
            QVERIFY(fake.control(c));
        VXDeviceConnectorPrivate connector;
        if (imageAckMs)
            connector.setImageAckMs(imageAckMs);
        QVERIFY(connector.connectToDevice("127.0.0.1", fake.tcpPort, false));
        fake.clearRx();
        QByteArray got;
        int n = 0;
        // 100 bytes fit into one chunk, so the rows differ in the dialogue and not in the
        // splitting.
        QCOMPARE(connector.firmware().decodeImage(randomImage(100), 10, 10, got, n), ok);
        QCOMPARE(got, result);
        QCOMPARE(n, count);
        QStringList steps;
        for (const FakeRx &rx : fake.rxSoFar())
            if (rx.kind == 0 && rx.commands.value(0) != "IMG")
                steps << rx.commands.value(0);
        // With no steps at all value(-1) gives an empty string, so the comparison fails instead of
        // reading outside the list.
        QCOMPARE(steps.value(steps.size() - 1), lastStep);
        // the connection is the reader's again
        QByteArray reply;
        QCOMPARE(connector.sendBinaryMessage(kScanModeQuery, reply, 3000), 0);
        QVERIFY(reply.contains("SCNMOD"));
    }
};

VX_TEST_GUILESS_MAIN(TestDecodeImage)
#include "tst_decodeimage.moc"
