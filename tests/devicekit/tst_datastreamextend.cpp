/*
 * Tests the parsing of replies that carry an optional header and a counted data block.
 * VXGetDataStreamExtendData takes the two apart, VXExtendReplyLength works out how long the whole
 * frame will be, and VXFindImageSizes looks for runs of four sizes in a text. The replies are put
 * together from known parts, so the expected header and data are the same pieces that went in. Qt
 * Test runs a slot once for each row that its partner ending in _data adds. The later tests hand
 * the computed length to VXSplitFirstFrame, because data may hold the very bytes that end a frame.
 */
#include "frames.h"
#include "private/vxextendreply_p.h"
#include "private/vxframe_p.h"
#include "vxdatastreamextend.h"

#include "vxtestregistry.h"

#include <QtTest>

using namespace frames;

class tst_DataStreamExtend : public QObject
{
    Q_OBJECT

private slots:
    void extendData_data();
    void extendData();
    void lengthIsExactlyEightHexDigits_data();
    void lengthIsExactlyEightHexDigits();
    void statusByteMustFollowData();
    void truncatedReplies();
    void replyLengthCompletesFrame();
    void imageSizesSearch();
};

// Pads with zeros to eight digits: 300 gives "0000012C". rightJustified only pads here and does
// not cut, so a value above 0xFFFFFFFF would come out longer than eight digits.
static QByteArray hex8(qint64 v)
{
    return QByteArray::number(v, 16).rightJustified(8, '0').toUpper();
}

// Echo, header, data length, data, status byte, as the device answers inside a frame.
static QByteArray replyBody(const QByteArray &echo, const QByteArray &header, const QByteArray &data)
{
    // The length counts the data alone, neither the header before it nor the status byte behind
    // it.
    return "@" + echo + header + hex8(data.size()) + data + ACK;
}

// One run of four sizes, 34 bytes long. The negative pair and the lower-case letters are there
// because the parser must accept both.
static const QByteArray Sizes("1280W960H|640W480H|-1W-1H|320w240h");

void tst_DataStreamExtend::extendData_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("data");

    // Holds a zero byte, the frame end ";" 0x03 and the ACK value 0x06, so a parser that searched
    // for any of them instead of counting would cut the data short. The explicit 6 is needed
    // because the text starts with a zero byte.
    const QByteArray image("\x00\x01;\x03\xFF\x06", 6);

    QTest::newRow("IMGGET without header")
        << replyBody("IMGGET0T1Q", "", image) << QByteArray("IMGGET") << QByteArray("0T1Q") << true
        << QByteArray() << image;
    QTest::newRow("IMGGET 2T: four sizes")
        << replyBody("IMGGET2T", Sizes, image) << QByteArray("IMGGET") << QByteArray("2T") << true
        << Sizes << image;
    // With 2T the sizes are mandatory: a reply without them fails instead of giving an empty
    // header.
    QTest::newRow("IMGGET 2T without sizes")
        << replyBody("IMGGET2T", "", image) << QByteArray("IMGGET") << QByteArray("2T") << false
        << QByteArray() << QByteArray();
    QTest::newRow("IMGTGT 3T") << replyBody("IMGTGT3T", Sizes, image) << QByteArray("IMGTGT")
                               << QByteArray("3T") << true << Sizes << image;
    // "2N" announces two runs of four sizes, and the header covers the count as well as both runs.
    QTest::newRow("IMGTGT 4T: counted sizes")
        << replyBody("IMGTGT4T", "2N" + Sizes + Sizes, image) << QByteArray("IMGTGT")
        << QByteArray("4T") << true << "2N" + Sizes + Sizes << image;
    // The count has nine digits, which puts the N at index 9. The IMGBGT rows below show the same
    // border for W: index 8 passes, index 9 fails.
    QTest::newRow("IMGTGT 5T: count too far")
        << replyBody("IMGTGT5T", "000000002N" + Sizes + Sizes, image) << QByteArray("IMGTGT")
        << QByteArray("5T") << false << QByteArray() << QByteArray();
    // A count of zero is a valid answer with no sizes behind it; the header is then just "0N" and
    // the data still follows.
    QTest::newRow("IMGTGT 5T: no code found")
        << replyBody("IMGTGT5T", "0N", image) << QByteArray("IMGTGT") << QByteArray("5T") << true
        << QByteArray("0N") << image;
    QTest::newRow("IMGTGT 4T: negative count")
        << replyBody("IMGTGT4T", "-1N" + Sizes, image) << QByteArray("IMGTGT") << QByteArray("4T") << false
        << QByteArray() << QByteArray();
    QTest::newRow("IMGTGT 4T: fewer sizes than counted")
        << replyBody("IMGTGT4T", "3N" + Sizes + Sizes, image) << QByteArray("IMGTGT")
        << QByteArray("4T") << false << QByteArray() << QByteArray();
    QTest::newRow("IMGTGT plain") << replyBody("IMGTGT1T", "", image) << QByteArray("IMGTGT")
                                  << QByteArray("1T") << true << QByteArray() << image;
    QTest::newRow("IMGBGT") << replyBody("IMGBGT1T", "1280W960H", image) << QByteArray("IMGBGT")
                            << QByteArray("1T") << true << QByteArray("1280W960H") << image;
    QTest::newRow("IMGBGT W too far")
        << replyBody("IMGBGT1T", "123456789W960H", image) << QByteArray("IMGBGT") << QByteArray("1T")
        << false << QByteArray() << QByteArray();
    QTest::newRow("IMGBGT W at 8")
        << replyBody("IMGBGT1T", "12345678W960H", image) << QByteArray("IMGBGT") << QByteArray("1T")
        << true << QByteArray("12345678W960H") << image;
    // The header is itself a counted block: "00000005" and then five bytes of JSON-like text. Both
    // parts belong to the returned header.
    QTest::newRow("IMGJGT") << replyBody("IMGJGT1T", hex8(5) + "{\"a\"}", image)
                            << QByteArray("IMGJGT") << QByteArray("1T") << true
                            << hex8(5) + "{\"a\"}" << image;
    // A refusal has its NAK directly behind the echo, where the block length would otherwise
    // stand.
    QTest::newRow("IMGJGT refused") << QByteArray("@IMGJGT1T\x15") << QByteArray("IMGJGT")
                                    << QByteArray("1T") << false << QByteArray() << QByteArray();
    // The block claims 100 bytes but only three and the frame end are left, so the length must be
    // checked against what is there before it is used.
    QTest::newRow("IMGJGT block beyond the reply")
        << QByteArray("@IMGJGT1T") + hex8(100) + "abc" << QByteArray("IMGJGT") << QByteArray("1T")
        << false << QByteArray() << QByteArray();
    // Eight characters come before the counted block, so this header is 8 + 8 + 3 = 19 bytes long.
    QTest::newRow("IMGGLI") << replyBody("IMGGLI1T", "12345678" + hex8(3) + "xyz", image)
                            << QByteArray("IMGGLI") << QByteArray("1T") << true
                            << "12345678" + hex8(3) + "xyz" << image;
    QTest::newRow("IMGGLI refused") << QByteArray("@IMGGLI1T\x15") << QByteArray("IMGGLI")
                                    << QByteArray("1T") << false << QByteArray() << QByteArray();
    // The parameter bytes also occur before the echo; the header still starts at the echo.
    QTest::newRow("parameters before the echo")
        << "@XYZ1T;" + replyBody("IMGBGT1T", "64W48H", image).mid(1) << QByteArray("IMGBGT")
        << QByteArray("1T") << true << QByteArray("64W48H") << image;
    QTest::newRow("no echo") << replyBody("IMGGET0T", "", image) << QByteArray("IMGGET")
                             << QByteArray("1T") << false << QByteArray() << QByteArray();
    // A data length of zero is a success, and data must then be emptied rather than left as it
    // was.
    QTest::newRow("empty data") << replyBody("IMGGET0T", "", "") << QByteArray("IMGGET")
                                << QByteArray("0T") << true << QByteArray() << QByteArray();
}

void tst_DataStreamExtend::extendData()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, parameters);
    QFETCH(bool, ok);

    const QByteArray frame = shortReply(reply);
    QByteArray header("untouched"), data("untouched");
    QCOMPARE(VXGetDataStreamExtendData(frame, command, parameters, header, data), ok);
    if (ok) {
        QTEST(header, "header");
        QTEST(data, "data");
        // For a complete frame the predicted length has to agree with the real size, closing bytes
        // included.
        QCOMPARE(VXExtendReplyLength(frame, command, parameters), qint64(frame.size()));
    } else {
        // A failed call must leave data alone. The header is not checked here, so callers get no
        // promise about it from this test.
        QCOMPARE(data, QByteArray("untouched"));
    }
}

void tst_DataStreamExtend::lengthIsExactlyEightHexDigits_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("ok");

    QTest::newRow("upper case") << QByteArray("0000000A") << true;
    QTest::newRow("lower case") << QByteArray("0000000a") << true;
    // A general number parser would take the sign, blank and "0x" forms in these rows; the field
    // allows hex digits only.
    QTest::newRow("negative") << QByteArray("-0000001") << false;
    QTest::newRow("plus sign") << QByteArray("+000000A") << false;
    QTest::newRow("blank") << QByteArray(" 000000A") << false;
    QTest::newRow("0x") << QByteArray("0x00000A") << false;
    // 0x80000000 is 2147483648, one more than a signed 32-bit integer can hold.
    QTest::newRow("above signed 32 bits") << QByteArray("80000000") << false;
    QTest::newRow("all ones") << QByteArray("FFFFFFFF") << false;
    QTest::newRow("above the limit") << hex8(VXExtendBlockLimit + 1) << false;
}

void tst_DataStreamExtend::lengthIsExactlyEightHexDigits()
{
    QFETCH(QByteArray, field);
    QFETCH(bool, ok);
    // The ten x match the value 0x0A of the accepted rows.
    const QByteArray frame = shortReply("@IMGGET0T" + field + QByteArray(10, 'x') + ACK);
    QByteArray header, data;
    QCOMPARE(VXGetDataStreamExtendData(frame, "IMGGET", "0T", header, data), ok);
    QCOMPARE(VXExtendReplyLength(frame, "IMGGET", "0T") >= 0, ok);
    // Reads the field by itself, so a refusal here comes from its text or value and not from data
    // that is too short.
    QCOMPARE(VXReadBlockLength(field, 0) >= 0, ok);
}

void tst_DataStreamExtend::statusByteMustFollowData()
{
    // No frame around the reply: the parser works on the bare body too. All four data bytes are
    // present, and still the missing status byte makes it fail.
    const QByteArray bare = "@IMGGET0T" + hex8(4) + "abcd";
    QByteArray header, data;
    QVERIFY(!VXGetDataStreamExtendData(bare, "IMGGET", "0T", header, data));
    QVERIFY(VXGetDataStreamExtendData(bare + ACK, "IMGGET", "0T", header, data));
    QCOMPARE(data, QByteArray("abcd"));
}

void tst_DataStreamExtend::truncatedReplies()
{
    // Every prefix of a complete reply, as it arrives piece by piece: never a success, and
    // the expected length, once known, is the full frame's.
    const QByteArray full
        = shortReply(replyBody("IMGTGT4T", "2N" + Sizes + Sizes, QByteArray(300, '\x3B')));
    for (int n = 0; n < full.size(); ++n) {
        const QByteArray part = full.left(n);
        QByteArray header, data;
        // The last two bytes are the frame end. A prefix lacking only those already holds the
        // status byte, so success is not ruled out for it.
        if (n < full.size() - 2)
            QVERIFY2(!VXGetDataStreamExtendData(part, "IMGTGT", "4T", header, data),
                qPrintable(QString::number(n)));
        // -1 means that the length field has not fully arrived. A wrong positive value would be
        // worse, as the connector would cut the frame at that place.
        const qint64 expected = VXExtendReplyLength(part, "IMGTGT", "4T");
        QVERIFY(expected == -1 || expected == full.size());
    }
}

void tst_DataStreamExtend::replyLengthCompletesFrame()
{
    // The connector cuts an image reply by its expected length: data holding ";" 0x03 must
    // not end the frame early.
    const QByteArray image = QByteArray(100, '\x3B') + QByteArray(";\x03;\x03", 4);
    const QByteArray frame = shortReply(replyBody("IMGGET1T", "", image));
    const QByteArray buffer = frame + push("@RUNDAT1");
    // A search for the end mark would stop inside the image, after 102 of its 104 bytes. The push
    // behind the frame must not be counted in.
    const qint64 expected = VXExtendReplyLength(buffer, "IMGGET", "1T");
    QCOMPARE(expected, qint64(frame.size()));

    QByteArray before, cut, rest;
    QVERIFY(VXSplitFirstFrame(buffer, before, cut, rest, expected));
    QCOMPARE(cut, frame);
    QCOMPARE(rest, push("@RUNDAT1"));

    QByteArray header, data;
    QVERIFY(VXGetDataStreamExtendData(cut, "IMGGET", "1T", header, data));
    QCOMPARE(data, image);
}

void tst_DataStreamExtend::imageSizesSearch()
{
    QList<QPair<int, QByteArray>> found;
    // Asking for zero runs is refused even though the text holds one.
    QVERIFY(!VXFindImageSizes(Sizes, found, 0));
    // A run of digits that leads nowhere is skipped over in one step.
    const QByteArray noise = QByteArray(200000, '7') + "W" + QByteArray(1000, '1') + "X";
    // Starting again at each of the 200000 digits would mean about 2 * 10^10 digit reads. No time
    // is measured, so a slower search would show only as a very long run.
    QVERIFY(!VXFindImageSizes(noise, found, 1));
    QVERIFY(found.isEmpty());

    // "12W|" starts like a size but has no height, so the first match begins at 4. The second
    // begins at 4 + 34 = 38, on the minus sign.
    const QByteArray text = "12W|" + Sizes + "-" + Sizes.toLower();
    QVERIFY(VXFindImageSizes(text, found, 2));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0), qMakePair(4, Sizes));
    // The optional minus sign in front of a width belongs to the match.
    QCOMPARE(found.at(1), qMakePair(int(4 + Sizes.size()), "-" + Sizes.toLower()));
    // Only two runs exist; asking for three fails instead of delivering fewer.
    QVERIFY(!VXFindImageSizes(text, found, 3));
}

VX_TEST_APPLESS_MAIN(tst_DataStreamExtend)
#include "tst_datastreamextend.moc"
