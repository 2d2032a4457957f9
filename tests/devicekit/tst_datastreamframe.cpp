/*
 * Tests the byte frames exchanged with the device: building a request, reading the status byte of
 * an answer, telling the kind of a frame, and cutting frames out of a receive buffer. Two layouts
 * occur. The short one has "0000" behind its two lead-in bytes and is ended by ";" 0x03, while the
 * others carry a four-byte little-endian length there. The cutting tests build on each other:
 * single buffers first, then lengths that cannot be right, then a whole stream cut in a loop as
 * the connector does it. What the splitter leaves untouched matters as much as what it returns,
 * since the loop relies on it.
 */
#include "frames.h"
#include "private/vxframe_p.h"
#include "vxdatastreamframe.h"

#include "vxtestregistry.h"

#include <QtTest>

using namespace frames;

class tst_DataStreamFrame : public QObject
{
    Q_OBJECT

private slots:
    void makeCmd_data();
    void makeCmd();
    void parseResult_data();
    void parseResult();
    void detectKind_data();
    void detectKind();
    void split_data();
    void split();
    void splitImplausibleLength();
    void splitShortFrameWithKnownLength();
    void resyncAfterGarbage();
    void findReplyFrame_data();
    void findReplyFrame();
    void frameEndByLength_data();
    void frameEndByLength();
};

void tst_DataStreamFrame::makeCmd_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<EDataProtocol>("protocol");
    QTest::addColumn<bool>("addPrefix");
    QTest::addColumn<QByteArray>("frame");

    // 2 lead-in bytes, "0000", 8 characters and the 2 end bytes make 16. The literal is split
    // after \x01 because a hex escape takes in every hex digit that follows, so the zeros would
    // become part of it.
    const QByteArray interf = QByteArray("\x7E\x01"
                                         "0000#INTERF*;\x03",
        16);
    QTest::newRow("probe") << QByteArray("#INTERF*") << DataProtocolShort << true << interf;
    QTest::newRow("probe with ;") << QByteArray("#INTERF*;") << DataProtocolShort << true << interf;
    // The length 9 is the 7 characters of "#KEPALV" plus the 2 end bytes; the 6 bytes in front are
    // not counted.
    QTest::newRow("keep-alive") << QByteArray("KEPALV") << DataProtocolLength << true
                                << QByteArray("\x7E\x07\x09\x00\x00\x00#KEPALV;\x03", 15);
    // The length counts the text before its ";" is dropped.
    QTest::newRow("keep-alive with ;") << QByteArray("KEPALV;") << DataProtocolLength << true
                                       << QByteArray("\x7E\x07\x0A\x00\x00\x00#KEPALV;\x03", 15);
    // A text that already starts with "@" gets no "#" in front, even when a prefix is asked for.
    QTest::newRow("@ kept") << QByteArray("@IMGGET1") << DataProtocolShort << true
                            << QByteArray("\x7E\x01"
                                          "0000@IMGGET1;\x03",
                                   16);
    QTest::newRow("no prefix asked") << QByteArray("IMGGET1") << DataProtocolShort << false
                                     << QByteArray("\x7E\x01"
                                                   "0000IMGGET1;\x03",
                                            15);
    // Raw wins over the prefix flag: nothing is added and the closing ";" stays.
    QTest::newRow("raw unchanged")
        << QByteArray("IMGGET1;") << DataProtocolRaw << true << QByteArray("IMGGET1;");
    // The push kind cannot be used to build a frame; only the prefix is applied.
    QTest::newRow("push kind: prefix, no frame")
        << QByteArray("RUNDAT") << DataProtocolPush << true << QByteArray("#RUNDAT");
    QByteArray big(70000, 'x');
    // 70000 + 2 = 70002, or 0x00011172, is sent as 72 11 01 00. A 16-bit length would lose the
    // third byte.
    QTest::newRow("length above 16 bits")
        << big << DataProtocolLength << false
        << QByteArray("\x7E\x07", 2) + le32(70002) + big + QByteArray(";\x03", 2);
}

void tst_DataStreamFrame::makeCmd()
{
    QFETCH(QByteArray, text);
    QFETCH(EDataProtocol, protocol);
    QFETCH(bool, addPrefix);
    QFETCH(QByteArray, frame);
    QCOMPARE(VXMakeDataStreamCmd(text, protocol, addPrefix), frame);
}

void tst_DataStreamFrame::parseResult_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<EDataResult>("result");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("ack alone") << QByteArray(1, ACK) << DataResultAck << QByteArray();
    QTest::newRow("nak") << QByteArray("abc\x15") << DataResultNak << QByteArray("abc");
    QTest::newRow("enq") << QByteArray("5\x05") << DataResultEnq << QByteArray("5");
    // The last byte is taken off as the status whatever it is, so an answer without one loses a
    // character of its value and counts as refused.
    QTest::newRow("no status byte") << QByteArray("abc") << DataResultNak << QByteArray("ab");
    // Nothing received counts as a refusal, and the value is emptied.
    QTest::newRow("empty") << QByteArray() << DataResultNak << QByteArray();
    // Only the last byte is judged. The 0x06 and 0x15 before it belong to the value.
    QTest::newRow("binary value") << QByteArray("\x00\x06\x15\x06", 4) << DataResultAck
                                  << QByteArray("\x00\x06\x15", 3);
}

void tst_DataStreamFrame::parseResult()
{
    QFETCH(QByteArray, answer);
    QFETCH(EDataResult, result);
    QFETCH(QByteArray, value);
    // Starts with text so that a value that was never written would show up, above all in the rows
    // that expect an empty one.
    QByteArray out("untouched");
    QCOMPARE(VXParseDataStreamResult(answer, out), result);
    QCOMPARE(out, value);
    QCOMPARE(VXCheckDataACK(answer), result == DataResultAck);
}

void tst_DataStreamFrame::detectKind_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<EDataProtocol>("kind");

    QTest::newRow("short reply") << shortReply("@IMGGET1\x06") << DataProtocolShort;
    QTest::newRow("short request") << QByteArray("\x7E\x01"
                                                 "0000#ABC*;\x03",
        13) << DataProtocolShort;
    // The lead-in alone does not make a short frame; the four zeros have to follow.
    QTest::newRow("0x02 0x01 without 0000")
        << QByteArray("\x02\x01XXXX@ABC*;\x03", 13) << DataProtocolRaw;
    QTest::newRow("length reply") << reply7("@USRLGI\x06") << DataProtocolLength;
    QTest::newRow("length request")
        << QByteArray("\x7E\x07\x09\x00\x00\x00#KEPALV;\x03", 15) << DataProtocolLength;
    QTest::newRow("push") << push("@RUNDATxyz") << DataProtocolPush;
    // 0x7E leads requests and is accepted with 0x07 and 0x09, but not with 0x08: pushes come only
    // from the device, led by 0x02.
    QTest::newRow("push led by 0x7E")
        << QByteArray("\x7E\x08\x09\x00\x00\x00#RUNDAT;\x03", 15) << DataProtocolRaw;
    QTest::newRow("kind 9") << lengthFrame(0x09, "@ABCDEF") << DataProtocolLength9;
    QTest::newRow("kind 9 request")
        << QByteArray("\x7E\x09\x09\x00\x00\x00#ABCDEF;\x03", 15) << DataProtocolLength9;
    // Lead-in, zeros and end are all in place, yet nine bytes are too few to count as a frame.
    QTest::newRow("9 bytes") << QByteArray("\x7E\x01"
                                           "0000#;\x03",
        9) << DataProtocolRaw;
    QTest::newRow("no end") << QByteArray("\x02\x01"
                                          "0000@IMGGET1\x06",
        14) << DataProtocolRaw;
    QTest::newRow("empty") << QByteArray() << DataProtocolRaw;
}

void tst_DataStreamFrame::detectKind()
{
    QFETCH(QByteArray, bytes);
    QFETCH(EDataProtocol, kind);
    QCOMPARE(VXDetectFrameKind(bytes), kind);
    // Raw doubles as the answer for "not a complete frame", so both functions have to agree on
    // every row.
    QCOMPARE(VXIsCompleteFrame(bytes), kind != DataProtocolRaw);
}

void tst_DataStreamFrame::split_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("rest");

    const QByteArray reply = shortReply("@IMGGET640\x06");
    const QByteArray second = shortReply("@IMGTGT2\x06");
    // The data holds ";" 0x03 on purpose. A push is cut by its length field, and a search for the
    // end mark would split it in the middle.
    const QByteArray pushed = push("@RUNDAT\x01;\x03,\x02");
    const QByteArray long7 = reply7("@USRLGI\x06");

    QTest::newRow("one reply") << reply << true << QByteArray() << reply << QByteArray();
    QTest::newRow("decode result around reply")
        << QByteArray("CODE128:ABC\r\n") + reply + "tail" << true << QByteArray("CODE128:ABC\r\n")
        << reply << QByteArray("tail");
    // A reply and a push in one read: the push must survive as the rest.
    QTest::newRow("reply then push") << reply + pushed << true << QByteArray() << reply << pushed;
    QTest::newRow("two replies") << reply + second << true << QByteArray() << reply << second;
    // The first frame in the buffer is cut, whatever its kind; a reply is not preferred to a push
    // that came earlier.
    QTest::newRow("push before reply") << pushed + reply << true << QByteArray() << pushed << reply;
    QTest::newRow("length reply, more behind")
        << long7 + "xy" << true << QByteArray() << long7 << QByteArray("xy");
    // One byte short of its stated length, the frame stays in the buffer until more arrives.
    QTest::newRow("length reply incomplete")
        << long7.left(long7.size() - 1) << false << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("length lead-in only") << QByteArray("\x02\x07\x09\x00", 4) << false
                                         << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("short reply without end yet")
        << reply.left(reply.size() - 1) << false << QByteArray() << QByteArray() << QByteArray();
    // The bytes so far could still grow into a short frame, so this is a case for waiting and not
    // for dropping them.
    QTest::newRow("partial short lead-in") << QByteArray("junk\x02\x01"
                                                         "00",
        8) << false << QByteArray() << QByteArray()
                                           << QByteArray();
    // Neither the 0x02 before "z" nor the 0x02 0x01 before "X" opens a frame. Both are passed over
    // and end up in before.
    QTest::newRow("0x02 in garbage") << QByteArray("a\x02z\x02\x01X", 6) + reply << true
                                     << QByteArray("a\x02z\x02\x01X", 6) << reply << QByteArray();
    // The buffer is what the device sent, and there frames start with 0x02, not with 0x7E.
    QTest::newRow("request frames are not looked for") << QByteArray("\x7E\x01"
                                                                     "0000#ABC*;\x03",
        13) << false << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("garbage only") << QByteArray("no frames;\x03 here") << false << QByteArray()
                                  << QByteArray() << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << QByteArray() << QByteArray() << QByteArray();
}

void tst_DataStreamFrame::split()
{
    QFETCH(QByteArray, buffer);
    QFETCH(bool, cut);
    QByteArray before, frame, rest;
    QCOMPARE(VXSplitFirstFrame(buffer, before, frame, rest), cut);
    // Without a cut the three outputs have no agreed content, so the rows with false give only
    // empty fillers.
    if (!cut)
        return;
    QTEST(before, "before");
    QTEST(frame, "frame");
    QTEST(rest, "rest");
    // No byte may be lost or doubled: the caller goes on with rest and may still want what is in
    // before.
    QCOMPARE(before + frame + rest, buffer);
}

void tst_DataStreamFrame::splitImplausibleLength()
{
    // The length field reads 0x00FFFFFF, or 16777215 bytes. The splitter returns true with only
    // before set, which tells the caller to drop those 8 bytes, the two x and the 6-byte lead-in,
    // and to try again. Since frame keeps its old content, a caller has to empty it beforehand to
    // notice this case.
    const QByteArray lead("xx\x02\x07\xFF\xFF\xFF\x00", 8);
    QByteArray before("b"), frame("f"), rest("r");
    QVERIFY(VXSplitFirstFrame(lead + "@USRLGI", before, frame, rest));
    QCOMPARE(before, lead);
    QCOMPARE(frame, QByteArray("f"));
    QCOMPARE(rest, QByteArray("r"));

    // Just below the limit the splitter keeps waiting for the rest of the frame.
    QVERIFY(!VXSplitFirstFrame(QByteArray("\x02\x07\xF8\xFF\xFF\x00@", 7), before, frame, rest));
    // Lengths near 4 GiB must not wrap around into a short frame.
    const VXFrameSpan span = VXLocateFirstFrame("\x02\x08\xFF\xFF\xFF\xFF@RUNDAT;\x03", 16);
    // 0xFFFFFFFF + 6 would come out as 5 in 32 bits and look like a tiny finished frame. The end
    // of 6 covers just the lead-in with its length, so the bytes behind it are searched again.
    QCOMPARE(span.status, VXFrameSpan::Resync);
    QCOMPARE(span.end, 6);
}

void tst_DataStreamFrame::splitShortFrameWithKnownLength()
{
    // An image reply on a short frame carries binary data that may hold ";" 0x03.
    const QByteArray image("\x10;\x03\x20", 4);
    const QByteArray reply = shortReply(QByteArray("@IMGGET1T00000004") + image + ACK);
    QByteArray before, frame, rest;
    // The last argument is the full frame size worked out beforehand. Without it the search would
    // end at the ";" 0x03 inside the image.
    QVERIFY(VXSplitFirstFrame(reply + "next", before, frame, rest, reply.size()));
    QCOMPARE(frame, reply);
    QCOMPARE(rest, QByteArray("next"));
    // The shortened buffer still holds the end mark inside the image, but the known size overrules
    // it and the splitter waits.
    QVERIFY(!VXSplitFirstFrame(reply.left(reply.size() - 2), before, frame, rest, reply.size()));
}

void tst_DataStreamFrame::resyncAfterGarbage()
{
    // What the connector does with a receive buffer: cut frames one by one, drop what
    // comes before them and the lead-ins the splitter gives up on.
    const QList<QByteArray> expected = {
        shortReply("@IMGGET640\x06"),
        push(QByteArray("@RUNDAT\x00\x01\x02", 10)),
        reply7("@USRLGI\x06"),
        shortReply("@QRYSYS1\x06,PSN2\x15"),
    };
    // The 0x02 before "garbage" must not hide the real frame behind it, and neither must the start
    // of a request.
    QByteArray stream = "\x02garbage\x7E\x01";
    stream += expected[0];
    stream += QByteArray("\x02\x09\x00\x00\x00\x7F", 6); // a lead-in with a length far too large
    stream += expected[1] + "CODE:1234\r\n" + expected[2];
    // A short lead-in that breaks off after one zero. The next frame's 0x02 follows where more
    // zeros were due, so the search has to pick up again there.
    stream += QByteArray("\x02\x01"
                         "0",
        3);
    stream += expected[3];

    QList<QByteArray> found;
    QByteArray buffer = stream;
    QByteArray before, frame, rest;
    int rounds = 0;
    // The round limit keeps the test from hanging should a call return true without using up any
    // bytes.
    while (VXSplitFirstFrame(buffer, before, frame, rest) && ++rounds < 100) {
        // An empty frame is the sign to resynchronise. rest is not valid then, so the buffer is
        // shortened by the size of before instead.
        if (frame.isEmpty()) {
            buffer.remove(0, before.size());
            continue;
        }
        // Text in front of the frame, such as the "CODE:1234" line, is dropped here along with
        // before.
        found.append(frame);
        buffer = rest;
        // Needed for the check above: the splitter leaves frame alone when it resynchronises, and
        // an old frame would be taken for a new one and added twice.
        frame.clear();
    }
    QCOMPARE(found, expected);
    // The stream ends with a complete frame, so leftover bytes would mean that the loop stopped
    // too early.
    QVERIFY(buffer.isEmpty());
}

void tst_DataStreamFrame::findReplyFrame_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<EDataProtocol>("kind");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("position");

    const QByteArray pushed = push("@RUNDAT123");
    const QByteArray reply = reply7("@IMGGET1\x06");
    const QByteArray shortOne = shortReply("@IMGGET1\x06");

    // An empty command list matches any frame of the kind. The push in front is skipped because
    // its kind differs.
    QTest::newRow("any of the kind")
        << pushed + reply << DataProtocolLength << QStringList() << pushed.size();
    // The result is an offset into the whole buffer: 2 for "xy" plus the size of the reply that
    // does not match.
    QTest::newRow("by command") << QByteArray("xy") + reply7("@USRLGI\x06") + reply
                                << DataProtocolLength << QStringList { "IMGGET" }
                                << 2 + reply7("@USRLGI\x06").size();
    QTest::newRow("push by command")
        << QByteArray("abc") + pushed << DataProtocolPush << QStringList { "RUNDAT" } << 3;
    QTest::newRow("short by command")
        << pushed + shortOne << DataProtocolShort << QStringList { "IMGGET" } << pushed.size();
    QTest::newRow("command not there")
        << reply << DataProtocolLength << QStringList { "IMGTGT" } << -1;
    QTest::newRow("case-sensitive")
        << reply << DataProtocolLength << QStringList { "imgget" } << -1;
    // Twelve bytes are the 6-byte lead-in and "@IMGGE", one letter short of the command.
    QTest::newRow("too short to read the command")
        << reply.left(12) << DataProtocolLength << QStringList { "IMGGET" } << -1;
    // Raw has no lead-in that could be searched for, so nothing is found even in a buffer that
    // holds a frame.
    QTest::newRow("kind without lead-in") << reply << DataProtocolRaw << QStringList() << -1;
    QTest::newRow("none") << QByteArray("nothing") << DataProtocolShort << QStringList() << -1;
}

void tst_DataStreamFrame::findReplyFrame()
{
    QFETCH(QByteArray, buffer);
    QFETCH(EDataProtocol, kind);
    QFETCH(QStringList, commands);
    QTEST(VXFindReplyFrame(buffer, kind, commands), "position");
}

void tst_DataStreamFrame::frameEndByLength_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<EDataProtocol>("kind");
    // Qt Test wants the row values in exactly the column's type, hence the qint64 casts in the
    // rows.
    QTest::addColumn<qint64>("end");

    const QByteArray reply = reply7("@USRLGI\x06");
    QTest::newRow("after garbage")
        << QByteArray("abc") + reply + "x" << DataProtocolLength << qint64(3 + reply.size());
    // The answer is where the frame will end, not whether it is all there, so 8 bytes are enough
    // to know it.
    QTest::newRow("incomplete still tells")
        << reply.left(8) << DataProtocolLength << qint64(reply.size());
    // Five bytes hold only three of the four length bytes.
    QTest::newRow("lead-in without length") << reply.left(5) << DataProtocolLength << qint64(-1);
    QTest::newRow("other kind") << reply << DataProtocolPush << qint64(-1);
    // Short frames have no length field, so their end cannot be told this way.
    QTest::newRow("short kind") << shortReply("@A") << DataProtocolShort << qint64(-1);
    // 6 + 4294967295 = 4294967301 does not fit 32 bits. No limit is applied here; the splitter is
    // the one that rejects such lengths.
    QTest::newRow("huge length") << QByteArray("\x02\x09\xFF\xFF\xFF\xFF", 6) << DataProtocolLength9
                                 << qint64(6) + 0xFFFFFFFFLL;
}

void tst_DataStreamFrame::frameEndByLength()
{
    QFETCH(QByteArray, buffer);
    QFETCH(EDataProtocol, kind);
    QTEST(VXFrameEndByLength(kind, buffer), "end");
}

VX_TEST_APPLESS_MAIN(tst_DataStreamFrame)
#include "tst_datastreamframe.moc"
