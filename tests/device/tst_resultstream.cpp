// The result stream: frames cut out of a byte ring, tag reports, batches and drops.
#include <algorithm>
#include <atomic>
#include "devicefixture.h"
#include "vxbarcodeconsumerthread.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QHash>
#include <QTest>

namespace {
QByteArray tagFrame(const QByteArray &body, bool goodCheck = true)
{
    QByteArray f("\xaa\x55\xbb\xcc", 4);
    f += char(body.size() >> 8);
    f += char(body.size() & 0xff);
    f += body;
    uchar x = 0;
    for (char c : f)
        x ^= uchar(c);
    return f + char(goodCheck ? x : x ^ 1);
}

quint32 take(RingBuffer &ring, RingBuffer::FrameKind kind, QByteArray *frame = nullptr)
{
    static const QByteArray markers[] = {"VXSCAN", QByteArray("\x02\x02", 2), QByteArray("\xaa\x55\xbb\xcc", 4)};
    std::unique_ptr<char[]> out(new char[VXBarcodeConsumerThread::FrameCapacity]);
    const quint32 n = ring.takeFrame(markers[kind], out.get(), VXBarcodeConsumerThread::FrameCapacity, kind);
    if (frame)
        *frame = QByteArray(out.get(), int(n));
    return n;
}
} // namespace

class TestResultStream : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void garbageShrinks_data();
    void garbageShrinks();
    void framesAcrossChunks();
    void fullRingTakesAgainAcrossTheWrap();
    void impossibleFrames();
    void sameFramesWhateverTheChunks_data();
    void sameFramesWhateverTheChunks();
    void ringFull();
    void tagBodies();
    void tagBurstIsCounted();
    void tagsThroughTheConnector();
    void rawBarcodesBatched();
    void plainTextBesideFrames_data();
    void plainTextBesideFrames();
    void wrappedChunkNamesItsType();
};

void TestResultStream::garbageShrinks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("left");
    QTest::newRow("barcode") << int(RingBuffer::BarcodeFrame) << 11u;
    QTest::newRow("test") << int(RingBuffer::TestFrame) << 9u;
    QTest::newRow("tag") << int(RingBuffer::TagFrame) << 5u;
}

void TestResultStream::garbageShrinks()
{
    QFETCH(int, kind);
    QFETCH(quint32, left);
    RingBuffer ring;
    QVERIFY(ring.push(QByteArray(100, 'g').constData(), 100));
    QCOMPARE(take(ring, RingBuffer::FrameKind(kind)), 0u);
    QCOMPARE(ring.pending(), left);
}

void TestResultStream::framesAcrossChunks()
{
    RingBuffer ring;
    const QByteArray a = resultFrame(0x1020, "first"), b = resultFrame(0x1020, "second");
    QVERIFY(ring.push(a.constData(), 8));
    QCOMPARE(take(ring, RingBuffer::BarcodeFrame), 0u);
    const QByteArray rest = a.mid(8) + "xx" + b;
    QVERIFY(ring.push(rest.constData(), rest.size()));
    QByteArray frame;
    QCOMPARE(take(ring, RingBuffer::BarcodeFrame, &frame), quint32(a.size()));
    QCOMPARE(frame, a);
    QCOMPARE(take(ring, RingBuffer::BarcodeFrame, &frame), quint32(b.size()));
    QCOMPARE(frame, b);
    // A test text frame: its length counts marker and digits.
    const QByteArray text = QByteArray("\x02\x02", 2) + "0000000F" + "abcde";
    QVERIFY(ring.push(text.constData(), text.size()));
    QCOMPARE(take(ring, RingBuffer::TestFrame, &frame), 15u);
    QCOMPARE(frame, text);
}

void TestResultStream::impossibleFrames()
{
    RingBuffer ring;
    const QByteArray huge = resultFrame(0x1020, QByteArray()).left(8) + QByteArray("\x00\x06\x40\x00", 4);
    const QByteArray good = resultFrame(0x1020, "ok");
    const QByteArray both = huge + good;
    QVERIFY(ring.push(both.constData(), both.size()));
    QCOMPARE(take(ring, RingBuffer::BarcodeFrame), 0u); // 409,600 bytes of payload cannot fit
    QCOMPARE(ring.pending(), quint32(both.size() - 1));
    QByteArray frame;
    quint32 n = 0;
    for (int i = 0; i < 5 && n == 0; ++i)
        n = take(ring, RingBuffer::BarcodeFrame, &frame);
    QCOMPARE(frame, good);
    const QByteArray shortText = QByteArray("\x02\x02", 2) + "00000009" + "abc";
    QVERIFY(ring.push(shortText.constData(), shortText.size()));
    QCOMPARE(take(ring, RingBuffer::TestFrame), 0u);
    QCOMPARE(ring.pending(), quint32(shortText.size() - 1));
}

void TestResultStream::sameFramesWhateverTheChunks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QByteArray>>("frames");
    const auto text = [](const QByteArray &digits, const QByteArray &body) {
        return QByteArray("\x02\x02", 2) + digits + body;
    };
    QTest::newRow("barcode") << int(RingBuffer::BarcodeFrame)
                             << QList<QByteArray> { resultFrame(0x1020, ""), resultFrame(0x1021, "a"),
                                    resultFrame(0x1025, QByteArray(20, 'd')), resultFrame(0xFF01, QByteArray(300, 'j')) };
    // Lengths in either case of hex digit; 10 bytes is the shortest frame.
    QTest::newRow("test") << int(RingBuffer::TestFrame)
                          << QList<QByteArray> { text("0000000a", ""), text("0000000F", "abcde"),
                                 text("0000001e", QByteArray(20, 't')), text("00000040", QByteArray(54, 'u')) };
    QTest::newRow("tag") << int(RingBuffer::TagFrame)
                         << QList<QByteArray> { tagFrame(""), tagFrame("\x04\x03\x11"), tagFrame(QByteArray(12, 'x')),
                                tagFrame(QByteArray(40, 'y')) };
}

// Frames taken whole at the read point and frames that arrive in pieces, garbage and a
// storage wrap between them, come out the same and drop the same bytes.
void TestResultStream::sameFramesWhateverTheChunks()
{
    QFETCH(int, kind);
    QFETCH(QList<QByteArray>, frames);
    static const QByteArray markers[] = {"VXSCAN", QByteArray("\x02\x02", 2), QByteArray("\xaa\x55\xbb\xcc", 4)};
    QByteArray stream;
    QList<QByteArray> expected;
    for (int round = 0; round < 40; ++round) {
        const QByteArray &frame = frames.at(round % frames.size());
        stream += frame;
        expected << frame;
        if (round % 3 == 0)
            stream += QByteArray(1 + round % 5, '.');
    }
    std::unique_ptr<char[]> out(new char[VXBarcodeConsumerThread::FrameCapacity]);
    // Every place of the storage's end within a frame, for chunks of several sizes.
    for (int shift = 0; shift < 40; ++shift) {
        for (const int chunk : {1, 7, 64, int(stream.size())}) {
            RingBuffer ring;
            // Moves the read point to a little before the end of the storage.
            const QByteArray filler(int(RingBuffer::Capacity) - stream.size() / 2 + shift, '.');
            QVERIFY(ring.push(filler.constData(), filler.size()));
            quint64 dropped = 0;
            while (ring.takeFrame(markers[kind], out.get(), VXBarcodeConsumerThread::FrameCapacity,
                                  RingBuffer::FrameKind(kind), &dropped) == 0 && ring.pending() >= 16) {
            }
            const quint32 left = ring.pending();
            dropped = 0;
            QList<QByteArray> got;
            for (int at = 0; at < stream.size(); at += chunk) {
                QVERIFY(ring.push(stream.constData() + at, qMin(chunk, stream.size() - at)));
                while (const quint32 n = ring.takeFrame(markers[kind], out.get(), VXBarcodeConsumerThread::FrameCapacity,
                                                        RingBuffer::FrameKind(kind), &dropped))
                    got << QByteArray(out.get(), int(n));
            }
            QCOMPARE(got, expected);
            // The filler's last bytes, kept as a possible frame start, and the garbage are dropped.
            QCOMPARE(dropped + ring.pending(), quint64(left) + quint64(stream.size() - expected.join().size()));
        }
    }
}

void TestResultStream::ringFull()
{
    RingBuffer ring;
    const QByteArray exact(int(RingBuffer::Capacity), 'x');
    QVERIFY(!ring.push(exact.constData(), exact.size()));
    QVERIFY(ring.push(exact.constData(), exact.size() - 1));
    QVERIFY(!ring.push("y", 1));
}

// A ring filled to the brim takes pushes again once frames are taken (the writer's view of
// the free space catches up, a few KiB at a time or when the reader runs out of frames), and
// frames that straddle the end of the storage come out whole.
void TestResultStream::fullRingTakesAgainAcrossTheWrap()
{
    RingBuffer ring;
    QByteArray frame = tagFrame(QByteArray("\x04\x03\x11\x22\x33", 5));
    int pushed = 0;
    while (ring.push(frame.constData(), frame.size()))
        ++pushed;
    QCOMPARE(ring.pending(), quint32(pushed * frame.size()));
    QVERIFY(!ring.push(frame.constData(), frame.size()));
    QByteArray got;
    QCOMPARE(take(ring, RingBuffer::TagFrame, &got), quint32(frame.size()));
    QCOMPARE(got, frame);
    QVERIFY(ring.push(frame.constData(), frame.size()));
    QVERIFY(!ring.push(frame.constData(), frame.size()));
    // Taken straight off the read point now: 64 KiB of them give the writer room again.
    int taken = 1;
    for (; taken * frame.size() < 65536; ++taken) {
        QCOMPARE(take(ring, RingBuffer::TagFrame, &got), quint32(frame.size()));
        QCOMPARE(got, frame);
    }
    QVERIFY(ring.push(frame.constData(), frame.size()));
    // Every frame, the ones written over the wrap included, comes out as it went in.
    while (take(ring, RingBuffer::TagFrame, &got)) {
        QCOMPARE(got, frame);
        ++taken;
    }
    QCOMPARE(taken, pushed + 2);
    QCOMPARE(ring.pending(), 0u);
    // Out of frames, the reader has handed all the room back.
    const QByteArray most(int(RingBuffer::Capacity) - 1 - 2 * frame.size(), '.');
    QVERIFY(ring.push(most.constData(), most.size()));
    QVERIFY(ring.push(frame.constData(), frame.size()));
    QVERIFY(ring.push(frame.constData(), frame.size()));
    QVERIFY(!ring.push("y", 1));
}

void TestResultStream::tagBodies()
{
    STRUCT_TAG_INFO empty;
    const QByteArray f0 = tagFrame(QByteArray());
    QVERIFY(VXBarcodeConsumerThread::parseTag(reinterpret_cast<const uchar *>(f0.constData()), f0.size(), empty));
    QCOMPARE(int(empty.value0E), 1);
    QVERIFY(empty.has0E);
    STRUCT_TAG_INFO status;
    const QByteArray fe = tagFrame(QByteArray("\xee\x02\x00\x01\x04\x99", 6));
    QVERIFY(VXBarcodeConsumerThread::parseTag(reinterpret_cast<const uchar *>(fe.constData()), fe.size(), status));
    QVERIFY(status.hasEE);
    QCOMPARE(int(status.statusEE), 1);
    QVERIFY(!status.has0E);
    STRUCT_TAG_INFO epc;
    const QByteArray body = QByteArray("\x04\x03\x11\x22\x33\x09\x01\xf0\x0d\x02\x01\x02", 12);
    const QByteArray fepc = tagFrame(body);
    QVERIFY(VXBarcodeConsumerThread::parseTag(reinterpret_cast<const uchar *>(fepc.constData()), fepc.size(), epc));
    QCOMPARE(epc.len04, 3);
    QCOMPARE(int(epc.value09), -16);
    QVERIFY(epc.has0D);
    STRUCT_TAG_INFO bad;
    for (const QByteArray &b : {QByteArray("\x04\x41", 2) + QByteArray(65, 'x'), QByteArray("\x09\x02\x01\x01", 4),
                                QByteArray("\x04\x10\x01", 3), QByteArray("\x77\x01\x00", 3)}) {
        const QByteArray f = tagFrame(b);
        QVERIFY(!VXBarcodeConsumerThread::parseTag(reinterpret_cast<const uchar *>(f.constData()), f.size(), bad));
    }
}

void TestResultStream::tagBurstIsCounted()
{
    VXBarcodeConsumerThread thread(nullptr);
    thread.tagMode = true;
    QByteArray burst;
    const QByteArray one = tagFrame(QByteArray("\x0e\x01\x02", 3));
    for (int i = 0; i < 5002; ++i)
        burst += one;
    burst += tagFrame("x", false); // wrong check byte
    QVERIFY(thread.pushData(burst.constData(), burst.size()));
    // Counted on the consumer thread as each batch leaves; a loaded machine spreads the
    // burst over several 40 ms batches, so wait for all of them before stopping.
    std::atomic<quint64> delivered{0};
    QObject::connect(&thread, &VXBarcodeConsumerThread::tagsReceived, &thread,
                     [&](const QList<STRUCT_TAG_INFO> &tags) { delivered += quint64(tags.size()); },
                     Qt::DirectConnection);
    // Not started: the whole burst is framed in one go once it runs.
    thread.start();
    QVERIFY(DeviceFixture::waitFor([&] { return thread.badFrames() == 1; }, 10000));
    QVERIFY(DeviceFixture::waitFor([&] { return delivered + thread.discardedTags() >= 5002; }, 10000));
    thread.requestStop();
    thread.wait();
    QVERIFY(delivered > 0);
    QCOMPARE(delivered + thread.discardedTags(), quint64(5002));
    QCOMPARE(thread.badFrames(), quint64(1));
    const QByteArray exact(int(RingBuffer::Capacity), 'x');
    QVERIFY(!thread.pushData(exact.constData(), exact.size()));
    QCOMPARE(thread.refusedChunks(), quint64(1));
}

void TestResultStream::tagsThroughTheConnector()
{
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), {{"rfid", "1"}}));
    QCOMPARE(device.login(), 0);
    // The fixture connects without a consumer; an RFID reader's stream needs one.
    VXDeviceConnector *c = device.connector();
    QVERIFY(c->connectCommandChannel("Usb 1") == false);
    QVERIFY(c->consumerThread());
    QSignalSpy tags(c, &VXDeviceConnector::tagsReceived);
    const QByteArray frames = tagFrame(QByteArray("\x04\x02\xab\xcd", 4)) + tagFrame(QByteArray());
    // In pieces of any size.
    emit VXDeviceKit::Instance()->barcodeReceived(device.deviceId(), frames.left(3));
    emit VXDeviceKit::Instance()->barcodeReceived(device.deviceId(), frames.mid(3));
    QVERIFY(DeviceFixture::waitFor([&] { return !tags.isEmpty(); }));
    int n = 0;
    for (const auto &args : tags)
        n += args.first().value<QList<STRUCT_TAG_INFO>>().size();
    QCOMPARE(n, 2);
}

void TestResultStream::rawBarcodesBatched()
{
    VXBarcodeConsumerThread thread(nullptr);
    thread.noDeviceType = true;
    thread.parser().setOwner("SN1", "127.0.0.1", "00:11");
    thread.parser().setFilterList({"NGREAD"});
    // The batches come from the consumer's own thread: they are queued over to this one, as
    // the studio receives them, before they are looked at (a spy would record them there).
    QList<QList<STRUCT_BARCODE_INFO>> batches;
    QObject receiver;
    connect(&thread, &VXBarcodeConsumerThread::batBarcodeReceived, &receiver,
        [&batches](const QList<STRUCT_BARCODE_INFO> &batch, bool) { batches << batch; },
        Qt::QueuedConnection);
    const QByteArray stream = "noise" + resultFrame(0x1020, "123456") + resultFrame(0x1020, "NGREAD") + resultFrame(0x7777, "x");
    // Chunks of 1 to 7 bytes.
    for (int i = 0, n = 1; i < stream.size(); i += n, n = n % 7 + 1)
        QVERIFY(thread.pushData(stream.constData() + i, qMin(n, stream.size() - i)));
    thread.start();
    QVERIFY(DeviceFixture::waitFor([&] {
        int n = 0;
        for (const auto &b : batches)
            n += b.size();
        return n == 2;
    }));
    thread.requestStop();
    thread.wait();
    QList<STRUCT_BARCODE_INFO> all;
    for (const auto &b : batches)
        all += b;
    QCOMPARE(all.at(0).baData, QByteArray("123456"));
    QVERIFY(all.at(0).bValid);
    QCOMPARE(all.at(0).strOwnerSN, QString("SN1"));
    QVERIFY(!all.at(1).bValid); // carries a failed-read text
}

void TestResultStream::plainTextBesideFrames_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("records");
    const QByteArray frame = resultFrame(0x1020, "FRAMED");
    QTest::newRow("text alone") << QList<QByteArray>{"CODE-TEXT\r\n"} << QList<QByteArray>{"CODE-TEXT\r\n"};
    QTest::newRow("frame in two chunks") << QList<QByteArray>{frame.left(9), frame.mid(9)}
                                         << QList<QByteArray>{"FRAMED"};
    QTest::newRow("header cut") << QList<QByteArray>{frame.left(14), frame.mid(14)} << QList<QByteArray>{"FRAMED"};
    // The frame may still wait for the consumer when the text comes: it is whole, so the
    // text continues nothing.
    QTest::newRow("text after a frame") << QList<QByteArray>{frame, "LATER\r\n"}
                                        << QList<QByteArray>{"FRAMED", "LATER\r\n"};
    QTest::newRow("text, frame, text") << QList<QByteArray>{"ONE\r\n", frame.left(15), frame.mid(15), "TWO\r\n"}
                                       << QList<QByteArray>{"FRAMED", "ONE\r\n", "TWO\r\n"};
}

// A network reader's stream is framed; what it sends without a frame is a result too, and a
// frame's later part is never taken for one.
void TestResultStream::plainTextBesideFrames()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, records);
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QCOMPARE(device.login(), 0);
    VXDeviceConnector *c = device.connector();
    // A network link names no device type; its results go through a consumer.
    QVERIFY(c->connectCommandChannel("Usb 1") == false);
    QVERIFY(c->noDeviceType() && c->consumerThread());
    QList<QByteArray> got;
    QStringList plainRows, types;
    QHash<QByteArray, QString> lengths;
    QObject receiver;
    connect(c, &VXDeviceConnector::batBarcodeReceived, &receiver,
            [&got, &plainRows, &lengths, &types](const QList<STRUCT_BARCODE_INFO> &batch, bool) {
        for (const STRUCT_BARCODE_INFO &b : batch) {
            got << b.baData;
            types << b.strBarcodeTypeDes;
            if (b.baData != "FRAMED") {
                plainRows << b.strLength + ' ' + b.strOwnerIP + ' ' + b.strOwnerSN;
                lengths.insert(b.baData, b.strLength);
            }
        }
    });
    for (const QByteArray &chunk : qAsConst(chunks))
        emit VXDeviceKit::Instance()->barcodeReceived(device.deviceId(), chunk);
    QVERIFY(DeviceFixture::waitFor([&] { return got.size() >= records.size(); }));
    QTest::qWait(50); // nothing more follows
    std::sort(got.begin(), got.end());
    QCOMPARE(got, records);
    // A bare text row names its length and the reader it came from, as a framed one does.
    const QString owner = c->deviceInfo("Ip Address") + ' ' + c->deviceInfo("Serial Number");
    QVERIFY(!c->deviceInfo("Ip Address").isEmpty());
    for (const QString &row : qAsConst(plainRows)) {
        QVERIFY2(row.endsWith(' ' + owner), qPrintable(row));
        QVERIFY2(row.section(' ', 0, 0).toInt() > 0, qPrintable(row));
    }
    // The length is the code's, as a framed result gives it: the reader's line end after the
    // text is no part of it ("CODE-TEXT" is 9, not 11).
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
        QCOMPARE(it.value(), QString::number(QByteArray(it.key()).replace("\r\n", "").size()));
    // Bare text and a bare 0x1020 payload name no symbology: each row says it is not known
    // rather than leaving its type blank.
    QCOMPARE(types.size(), records.size());
    for (const QString &type : qAsConst(types))
        QCOMPARE(type, VXDeviceConfigs::unknownSymbology());
}

// A reader on a data channel sends its results as they are, never framed: each chunk is one
// record, and it too names its type and length.
void TestResultStream::wrappedChunkNamesItsType()
{
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QCOMPARE(device.login(), 0);
    VXDeviceConnector *c = device.connector();
    c->connectCommandChannel("DataPipe 1");
    QVERIFY(!c->noDeviceType());
    QList<STRUCT_BARCODE_INFO> got;
    QObject receiver;
    connect(c, &VXDeviceConnector::batBarcodeReceived, &receiver,
            [&got](const QList<STRUCT_BARCODE_INFO> &batch, bool) { got += batch; });
    emit VXDeviceKit::Instance()->barcodeReceived(device.deviceId(), "PIPE-CODE\r\n");
    QVERIFY(DeviceFixture::waitFor([&] { return !got.isEmpty(); }));
    QCOMPARE(got.first().baData, QByteArray("PIPE-CODE\r\n"));
    QCOMPARE(got.first().strBarcodeTypeDes, VXDeviceConfigs::unknownSymbology());
    QCOMPARE(got.first().strLength, QString("9"));
}

VX_TEST_MAIN(TestResultStream)
#include "tst_resultstream.moc"
