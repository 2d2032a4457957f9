/*
 * Feeds byte chunks to the connector and watches through two signal spies what leaves it as a
 * barcode and what as a message. Loose bytes gather in a buffer until they age, repeat, grow too
 * large or are followed by a push frame; a complete push frame leaves as one message. An empty
 * chunk works as a poll: it adds nothing but lets the buffer be looked at again, so tests of
 * ageing sleep first and then poll. Each test and data row gets a fresh connector, so no bytes
 * carry over.
 */
#include "frames.h"
#include "vxdeviceconnectorprivate.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A pushed result as the reader sends it unasked.
QByteArray runDataPush(const QByteArray &data)
{
    return frames::push("@RUNDAT" + data);
}

} // namespace

// Device data outside replies: decode results become barcodes, push frames messages.
class TestUpstream : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void resultAgesOut();
    void duplicateFlushesAtOnce();
    void splitPushIsHeld();
    void bytesBeforePush();
    void nonStreamAndSizeFlush_data();
    void nonStreamAndSizeFlush();
    void sixtyFiveFrames();
    void invalidPushFrameDropped();
    void tenMebibyteGuard();
    void largeBacklogKeepsItsFrames();

private:
    // These three have no parent: init() creates them and cleanup() must delete them.
    VXDeviceConnectorPrivate *c = nullptr;
    QSignalSpy *barcodes = nullptr;
    QSignalSpy *messages = nullptr;
};

void TestUpstream::init()
{
    c = new VXDeviceConnectorPrivate;
    barcodes = new QSignalSpy(c, &VXDeviceConnectorPrivate::barcodeReceived);
    messages = new QSignalSpy(c, &VXDeviceConnectorPrivate::messageReceived);
}

void TestUpstream::cleanup()
{
    delete barcodes;
    delete messages;
    delete c;
}

void TestUpstream::resultAgesOut()
{
    // The return value tells whether there was anything to handle: false on an empty buffer, true
    // while bytes are held or flushed.
    QVERIFY(!c->dispatchUpStreamData(QByteArray(), true));
    QVERIFY(c->dispatchUpStreamData("abc", true));
    QVERIFY(c->dispatchUpStreamData("de", true));
    QCOMPARE(barcodes->count(), 0);
    // 40 ms is too young for a flush, and the 70 ms further down take the bytes past the limit.
    // Both pieces then leave as one barcode.
    QTest::qSleep(40);
    QVERIFY(c->dispatchUpStreamData(QByteArray(), true));
    QCOMPARE(barcodes->count(), 0);
    QTest::qSleep(70);
    QVERIFY(c->dispatchUpStreamData(QByteArray(), true));
    QCOMPARE(barcodes->count(), 1);
    QCOMPARE(barcodes->at(0).at(0).toByteArray(), QByteArray("abcde"));
    QVERIFY(!c->dispatchUpStreamData(QByteArray(), true));
}

void TestUpstream::duplicateFlushesAtOnce()
{
    c->dispatchUpStreamData("0123456789", true);
    QCOMPARE(barcodes->count(), 0);
    // The same chunk again ends the wait without any ageing, and both copies leave joined as one
    // barcode of 20 bytes.
    c->dispatchUpStreamData("0123456789", true);
    QCOMPARE(barcodes->count(), 1);
    QCOMPARE(barcodes->at(0).at(0).toByteArray(), QByteArray("01234567890123456789"));
}

void TestUpstream::splitPushIsHeld()
{
    const QByteArray frame = runDataPush("payload");
    // Six bytes of frame header, the seven of "@RUNDAT" and the first payload byte. Loose bytes
    // would be flushed after the 70 ms, but the start of a frame must wait for its rest.
    c->dispatchUpStreamData(frame.left(14), true);
    QTest::qSleep(70);
    c->dispatchUpStreamData(QByteArray(), true);
    QCOMPARE(barcodes->count(), 0);
    QCOMPARE(messages->count(), 0);
    c->dispatchUpStreamData(frame.mid(14), true);
    QCOMPARE(messages->count(), 1);
    QCOMPARE(messages->at(0).at(0).toByteArray(), frame);
    QCOMPARE(barcodes->count(), 0);
}

void TestUpstream::bytesBeforePush()
{
    QList<QByteArray> order;
    // Two separate spies could not show which signal came first, so both signals write to one
    // list.
    connect(c, &VXDeviceConnectorPrivate::barcodeReceived, this,
            [&](const QByteArray &d) { order << "B:" + d; });
    // Skips the six header bytes and the "@" to leave just the name.
    connect(c, &VXDeviceConnectorPrivate::messageReceived, this,
            [&](const QByteArray &d) { order << "M:" + d.mid(7, 6); });
    c->dispatchUpStreamData("CODE128" + runDataPush("x") + "tail", true);
    QCOMPARE(order, (QList<QByteArray>{"B:CODE128", "M:RUNDAT"}));
    // The bytes after the frame wait for their own age.
    QTest::qSleep(70);
    c->dispatchUpStreamData(QByteArray(), true);
    QCOMPARE(order.last(), QByteArray("B:tail"));
}

void TestUpstream::nonStreamAndSizeFlush_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("stream");
    QTest::addColumn<int>("flushed");
    // With stream false even three bytes leave at once, without waiting for their age.
    QTest::newRow("before a reply") << QByteArray("xyz") << false << 1;
    QTest::newRow("2048 bytes wait") << QByteArray(2048, 'a') << true << 0;
    QTest::newRow("2049 bytes flush") << QByteArray(2049, 'a') << true << 1;
}

void TestUpstream::nonStreamAndSizeFlush()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, stream);
    QFETCH(int, flushed);
    c->dispatchUpStreamData(bytes, stream);
    QCOMPARE(barcodes->count(), flushed);
}

void TestUpstream::sixtyFiveFrames()
{
    QByteArray many;
    for (int i = 0; i < 65; ++i)
        many += runDataPush(QByteArray::number(i));
    // One call delivers at most 64 frames. The last one stays buffered until the next call, even
    // an empty one, and is not lost or turned into a barcode.
    c->dispatchUpStreamData(many, true);
    QCOMPARE(messages->count(), 64);
    c->dispatchUpStreamData(QByteArray(), true);
    QCOMPARE(messages->count(), 65);
    QCOMPARE(messages->at(64).at(0).toByteArray(), runDataPush("64"));
    QCOMPARE(barcodes->count(), 0);
}

void TestUpstream::invalidPushFrameDropped()
{
    // Announced length ends on other bytes than ";" 0x03: dropped, what follows stays.
    QByteArray bad = runDataPush("zz");
    // Overwrites the closing 0x03 while the announced length stays right.
    bad[bad.size() - 1] = 'X';
    c->dispatchUpStreamData(bad + runDataPush("ok"), true);
    QCOMPARE(messages->count(), 1);
    QCOMPARE(messages->at(0).at(0).toByteArray(), runDataPush("ok"));
}

void TestUpstream::tenMebibyteGuard()
{
    // A push frame announcing more than ever arrives holds everything behind it, until
    // the buffer passes 10 MiB and is flushed whole.
    QByteArray head("\x02\x08\x00\x00\xf0\x00@RUNDAT", 13);
    c->dispatchUpStreamData(head, true);
    const QByteArray chunk(1024 * 1024, 'd');
    // The digit makes each chunk differ from the one before, so the flush on a repeated chunk
    // stays out of play. Nine chunks and the head are 9437206 bytes, still under the limit of
    // 10485760; the tenth brings 10485783 and the flush.
    for (int i = 0; i < 10; ++i)
        c->dispatchUpStreamData(chunk + QByteArray::number(i), true);
    QCOMPARE(barcodes->count(), 1);
    QVERIFY(barcodes->at(0).at(0).toByteArray().size() > 10485760);
    QVERIFY(!c->dispatchUpStreamData(QByteArray(), true));
}

void TestUpstream::largeBacklogKeepsItsFrames()
{
    // Three 6 MiB results behind a reply come in one piece larger than the buffer's limit:
    // every frame arrives whole, nothing is flushed as a barcode.
    QByteArray backlog;
    // About 18 MiB in all. Complete frames have to be taken out before the size limit is applied,
    // or the backlog would leave as one barcode. A different letter per frame shows up any mixing.
    for (int i = 0; i < 3; ++i)
        backlog += runDataPush(QByteArray(6 * 1024 * 1024, char('a' + i)));
    QVERIFY(c->dispatchUpStreamData(backlog, true));
    c->dispatchUpStreamData(QByteArray(), true);
    QCOMPARE(messages->count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(messages->at(i).at(0).toByteArray(), runDataPush(QByteArray(6 * 1024 * 1024, char('a' + i))));
    QCOMPARE(barcodes->count(), 0);
}

VX_TEST_GUILESS_MAIN(TestUpstream)
#include "tst_upstream.moc"
