/*
 * Checks how a VXDataStreamParser turns frame bytes into tags with sub-tags, and how it looks them
 * up, changes them and writes them back. Frames come from the helpers, from VXMakeDataStreamCmd()
 * or from hand-written bytes; the parser splits them, gathers repeated tags under one entry and
 * keeps the status byte as the last byte of a value. The same splitting is compared with a plain
 * walk of VXCommandScanner, so the two must change together. Other tests cover acknowledgement
 * checks, copies that must not affect one another, and a round trip with VXDataStreamMaker.
 */
#include "frames.h"
#include "private/vxcommandscanner_p.h"
#include "vxdatastreamframe.h"
#include "vxdatastreammaker.h"
#include "vxdatastreamparser.h"

#include "vxtestregistry.h"

#include <QtTest>

using namespace frames;

using ValueMap = QMap<QString, QByteArray>;

// The class holds no state: a test builds its own parser, so a value changed in one test cannot
// reach another.
class tst_DataStreamParser : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void mixedStatuses();
    void gathersRepeatedTags();
    void queryMarkerAlone();
    void checkAllCmdAck_data();
    void checkAllCmdAck();
    void checkDataStreamCmd();
    void lookups();
    void setValues();
    void separatorsInReplacedValues();
    void withoutHeader();
    void roundTrip();
    void sameTagsAsScanner_data();
    void sameTagsAsScanner();
    void copiesKeepTheirValues();
};

namespace {

// The tag list as a plain walk of the scanner gives it: each sub-tag copied into the entry of
// its tag's first appearance, names read as UTF-8. A lead-in of no known kind (0x02 0x01
// without its "0000") is no frame, however its body reads.
TagList scannedTags(const QByteArray &frame, EDataProtocol protocol)
{
    TagList tags;
    // A raw protocol means no known frame was detected, so the expected list is empty, matching a
    // parser that is not valid.
    if (protocol == DataProtocolRaw)
        return tags;
    const char *body = nullptr;
    int size = 0;
    if (!VXCommandScanner::frameBody(frame, body, size))
        return tags;
    VXCommandScanner scanner(body, size, protocol, nullptr);
    VXScannedSubTag subTag;
    while (scanner.next(subTag)) {
        // The scanner may give a null tag or name, as for a lone "*". It becomes an empty string
        // here, since fromUtf8() with a size of 3 must not read from a null pointer.
        const QString tag = subTag.tag ? QString::fromUtf8(subTag.tag, 3) : QString();
        // Entries are matched by decoded name, not by bytes. Invalid bytes decode to the
        // replacement character, so 0xFF 0xFE "A" and 0xFE 0xFF "A" end up as the same tag.
        auto entry = std::find_if(tags.begin(), tags.end(), [&](const auto &e) { return e.first == tag; });
        if (entry == tags.end())
            entry = tags.insert(tags.end(), { tag, SubTagList() });
        // The value is copied with its size, so it may hold NUL bytes and does not depend on the
        // frame's buffer.
        entry->second.append({ subTag.name ? QString::fromUtf8(subTag.name, 3) : QString(),
            QByteArray(subTag.value, subTag.valueSize) });
    }
    return tags;
}

} // namespace

// The rows aim at places where gathering by tag could drift from the scanner's order: LED comes
// back twice after other tags, and a lone "*" has neither tag nor name.
void tst_DataStreamParser::sameTagsAsScanner_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("tags met again, interleaved")
        << shortReply("@LEDENA1;IMGGET2;LEDMOD3;DEVNAM" + acked("x") + ";IMGTGT4;LEDXYZ5,ABC6");
    QTest::newRow("query marker and empty values") << shortReply("@*;LEDENA,MOD;QRY;LEDLVL");
    // Two byte sequences that read as the same name share one entry.
    QTest::newRow("non-ASCII tags") << shortReply("@\xFF\xFE" "AENA1;IMGGET2;\xFE\xFF" "AMOD3;\xC3\xA9" "BSEL4");
    QTest::newRow("length frame") << VXMakeDataStreamCmd("@USRLGIa;b,c", DataProtocolLength);
    QTest::newRow("unknown lead-in") << QByteArray("\x02\x01\xff\xff\xff\xff@LEDENA1;", 15) + QByteArray(";\x03");
    QDir corpus(VX_SOURCE_DIR "/tests/fuzz/devicekit/corpus/fuzz_datastream");
    const QStringList files = corpus.entryList(QDir::Files);
    // entryList() returns an empty list for a directory that does not exist. Without this check a
    // moved corpus would drop its rows and the test would still pass.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(corpus.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable("corpus " + name)) << file.readAll();
    }
}

void tst_DataStreamParser::sameTagsAsScanner()
{
    QFETCH(QByteArray, frame);
    // Reading a frame as an answer or as a command must give the same tags; the type matters to
    // the acknowledgement check, not to the splitting.
    for (const EDataType type : { DataTypeAnswer, DataTypeCommand }) {
        const VXDataStreamParser parser(frame, type, nullptr);
        const TagList expected = scannedTags(frame, VXDetectFrameKind(frame));
        QCOMPARE(parser.getTagList().size(), expected.size());
        QCOMPARE(parser.getTagList().toTagList(), expected);
        // Validity means that at least one tag was found. A frame with a good lead-in but nothing
        // usable in its body is therefore not valid.
        QCOMPARE(parser.isValid(), !expected.isEmpty());
    }
}

void tst_DataStreamParser::copiesKeepTheirValues()
{
    TagList kept;
    QByteArray reply = shortReply("@LEDENA" + acked("1") + ",MOD" + acked("2") + ";IMGGET" + acked("3"));
    VXDataStreamParser copy;
    {
        // The inner block ends the parser's life before the final checks, so a copy or list that
        // relied on the parser's storage would show it there.
        VXDataStreamParser parser(reply, DataTypeAnswer, nullptr);
        copy = parser;
        kept = parser.getTagList();
        // Three kinds of change are made after the copy: replacing a value, adding a sub-tag to an
        // existing tag and adding a new tag. An incomplete separation could get one of them right
        // and another wrong.
        QVERIFY(parser.setSubTagData("LEDMOD", acked("7")));
        QVERIFY(parser.addSubTags("LED", SubTagList { { "NEW", acked("8") } }));
        QVERIFY(parser.addSubTags("ABC", SubTagList { { "DEF", acked("9") } }));
        QCOMPARE(parser.getTagMap(true),
            (ValueMap { { "LEDENA", "1" }, { "LEDMOD", "7" }, { "LEDNEW", "8" }, { "IMGGET", "3" },
                { "ABCDEF", "9" } }));
        // NEW went into the existing LED entry and ABC became an entry of its own, so the count
        // goes from 2 to 3.
        QCOMPARE(parser.getTagList().size(), 3);
        // A copy of a changed parser changes on its own too.
        VXDataStreamParser changedCopy = parser;
        QVERIFY(changedCopy.setSubTagData("LEDENA", acked("0")));
        QCOMPARE(parser.getTagMap(true).value("LEDENA"), QByteArray("1"));
        QCOMPARE(changedCopy.getTagMap(true).value("LEDENA"), QByteArray("0"));
    }
    // Neither the copy nor the list taken before the changes sees them, and both outlive the
    // parser and the reply's own bytes.
    reply.fill('x');
    // The fill overwrites the bytes in place unless something shares the buffer, and the clear
    // then lets go of it. Values that merely pointed into the reply would no longer compare equal
    // below.
    reply.clear();
    const ValueMap before { { "LEDENA", "1" }, { "LEDMOD", "2" }, { "IMGGET", "3" } };
    QCOMPARE(copy.getTagMap(true), before);
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0).second, (SubTagList { { "ENA", acked("1") }, { "MOD", acked("2") } }));
    // The copy can still be changed once its source is gone, and the list taken earlier keeps the
    // old 3.
    QVERIFY(copy.setSubTagData("IMGGET", acked("5")));
    QCOMPARE(copy.getTagMap(true).value("IMGGET"), QByteArray("5"));
    QCOMPARE(kept.at(1).second.at(0).data, acked("3"));
}

// The "values" column holds the values as stored, status byte included, because parse() calls
// getTagMap() without asking for it to be stripped.
void tst_DataStreamParser::parse_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<EDataProtocol>("protocol");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<ValueMap>("values");

    QTest::newRow("short reply") << shortReply(
        "@QRYSYS" + acked("Reader") + ",PSN" + acked("123") + ";PRNQRY" + acked("1"))
                                 << true << DataProtocolShort
                                 << QStringList { "QRYSYS", "QRYPSN", "PRNQRY" }
                                 << ValueMap { { "QRYSYS", acked("Reader") },
                                        { "QRYPSN", acked("123") }, { "PRNQRY", acked("1") } };
    QTest::newRow("empty pieces dropped")
        << shortReply("#;;LEDENA1,,MOD2;") << true << DataProtocolShort
        << QStringList { "LEDENA", "LEDMOD" } << ValueMap { { "LEDENA", "1" }, { "LEDMOD", "2" } };
    QTest::newRow("length frame keeps ; and , in a value")
        << reply7("@USRLGIa;b,c" + QByteArray(1, ACK)) << true << DataProtocolLength
        << QStringList { "USRLGI" } << ValueMap { { "USRLGI", acked("a;b,c") } };
    // "@RUNDAT" takes 7 bytes and the value 4, which makes the explicit 11. The ";" and 0x03
    // inside the value do not end it, and the closing 0x06 stays part of it.
    QTest::newRow("push frame with binary data")
        << push(QByteArray("@RUNDAT\x00;\x03\x06", 11)) << true << DataProtocolPush
        << QStringList { "RUNDAT" } << ValueMap { { "RUNDAT", QByteArray("\x00;\x03\x06", 4) } };
    // Without "#" or "@" no command is read, yet the protocol is still reported as short:
    // detecting the frame and reading its body are separate results.
    QTest::newRow("no prefix") << shortReply("IMGGET1\x06") << false << DataProtocolShort
                               << QStringList() << ValueMap();
    QTest::newRow("bare tag is no command")
        << shortReply("@QRY;LEDENA1") << true << DataProtocolShort << QStringList { "LEDENA" }
        << ValueMap { { "LEDENA", "1" } };
    // "MO" is too short for a sub-tag and disappears. The "*" stays as a sub-tag without a name,
    // so its command reads as the bare tag "LED".
    QTest::newRow("short entries dropped")
        << shortReply("@LEDENA,MO,*") << true << DataProtocolShort
        << QStringList { "LEDENA", "LED" } << ValueMap { { "LEDENA", "" } };
    // This row and the next both hold just a prefix and ";" and both are invalid. They differ in
    // protocol: these nine bytes count as raw, while the helper's frame is still recognised as
    // short.
    QTest::newRow("body empty") << QByteArray("\x02\x01"
                                              "0000@;\x03",
        9) << false << DataProtocolRaw
                                << QStringList() << ValueMap();
    QTest::newRow("only a prefix")
        << shortReply("@;") << false << DataProtocolShort << QStringList() << ValueMap();
    QTest::newRow("not a frame") << QByteArray("@LEDENA1\x06;") << false << DataProtocolRaw
                                 << QStringList() << ValueMap();
}

void tst_DataStreamParser::parse()
{
    QFETCH(QByteArray, frame);
    QFETCH(ValueMap, values);

    const VXDataStreamParser parser(frame, DataTypeAnswer, nullptr);
    QTEST(parser.isValid(), "valid");
    QTEST(parser.getProtocol(), "protocol");
    QTEST(parser.getAllCmds(), "commands");
    // getTagMap skips sub-tags without name or value.
    ValueMap nonEmpty;
    // For the row "short entries dropped" LEDENA is listed with an empty value. It is filtered out
    // here, so that row expects an empty map although getAllCmds() names the command.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!it.value().isEmpty())
            nonEmpty.insert(it.key(), it.value());
    }
    QCOMPARE(parser.getTagMap(), nonEmpty);
}

// IMGGET is acknowledged and IMGTGT refused, in two groups of the same tag. getTagMap(true) keeps
// the acknowledged one and strips its status byte, while getTagMap(false) returns both with the
// byte in place.
void tst_DataStreamParser::mixedStatuses()
{
    const VXDataStreamParser parser(shortReply("@IMGGET" + acked("1") + ";IMGTGT2" + NAK), DataTypeAnswer, nullptr);
    QVERIFY(parser.isValid());
    QCOMPARE(parser.getTagList().size(), 1);
    QCOMPARE(parser.getTagList().at(0).first, QString("IMG"));
    QCOMPARE(parser.getTagMap(false),
        (ValueMap { { "IMGGET", acked("1") }, { "IMGTGT", QByteArray("2\x15") } }));
    QCOMPARE(parser.getTagMap(true), (ValueMap { { "IMGGET", "1" } }));
    // The list starts with an entry to show that checkAllCmdAck() appends. A caller that wants the
    // failures of one frame alone has to pass an empty list.
    QStringList failed { "earlier" };
    QVERIFY(!parser.checkAllCmdAck(failed));
    QCOMPARE(failed, (QStringList { "earlier", "IMGTGT" }));
}

void tst_DataStreamParser::gathersRepeatedTags()
{
    const VXDataStreamParser parser(shortReply("@LEDENA1;IMGGET2;LEDMOD3"), DataTypeAnswer, nullptr);
    const TagList &tags = parser.getTagList();
    QCOMPARE(tags.size(), 2);
    QCOMPARE(tags.at(0).first, QString("LED"));
    QCOMPARE(tags.at(0).second, (SubTagList { { "ENA", "1" }, { "MOD", "3" } }));
    QCOMPARE(parser.getSubTagDatas("LED"),
        (QList<QPair<QString, QByteArray>> { { "LEDENA", "1" }, { "LEDMOD", "3" } }));
}

// A lone "*" makes a valid parser with one entry whose tag and sub-tag name are both empty.
// getTagMap() leaves it out, but getAllCmds() returns one empty string, so its result can hold a
// name of no length.
void tst_DataStreamParser::queryMarkerAlone()
{
    const VXDataStreamParser parser(QByteArray("\x7E\x01"
                                               "0000@*;\x03",
                                        10),
        DataTypeCommand, nullptr);
    QVERIFY(parser.isValid());
    QCOMPARE(parser.getTagList().size(), 1);
    QCOMPARE(parser.getTagList().at(0).first, QString());
    QCOMPARE(parser.getTagList().at(0).second, (SubTagList { { QString(), "*" } }));
    QVERIFY(parser.getTagMap().isEmpty());
    QCOMPARE(parser.getAllCmds(), QStringList { QString() });
}

// The type is stored as a number and cast to EDataType in the test: 1 for an answer, 0 for a
// request. A missing status byte and an ENQ count as failures just like a NAK.
void tst_DataStreamParser::checkAllCmdAck_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("acked");
    QTest::addColumn<QStringList>("failed");

    QTest::newRow("all acked") << shortReply("@LEDENA" + acked("1") + ",MOD" + acked("")) << 1
                               << true << QStringList();
    QTest::newRow("enquiry fails")
        << shortReply("@LEDENA1" + QByteArray(1, ENQ)) << 1 << false << QStringList { "LEDENA" };
    QTest::newRow("no status byte")
        << shortReply("@LEDENA") << 1 << false << QStringList { "LEDENA" };
    // DFMADD is a special case: a value that is nothing but the NAK passes, and the DFMSET beside
    // it is not reported either. With "x" before the NAK it fails, and DFMDEL fails even with a
    // bare NAK.
    QTest::newRow("data format add: bare NAK is success")
        << shortReply("@DFMADD" + QByteArray(1, NAK) + ";DFMSET" + QByteArray(1, NAK)) << 1 << true
        << QStringList();
    QTest::newRow("data format add: refused")
        << shortReply("@DFMADDx" + QByteArray(1, NAK)) << 1 << false << QStringList { "DFMADD" };
    QTest::newRow("data format delete: NAK fails")
        << shortReply("@DFMDEL" + QByteArray(1, NAK)) << 1 << false << QStringList { "DFMDEL" };
    // An invalid answer fails without naming a command, so an empty list of failures does not mean
    // success. An invalid request passes, since there is no status to check.
    QTest::newRow("invalid answer") << QByteArray("garbage") << 1 << false << QStringList();
    QTest::newRow("request, even invalid") << QByteArray("garbage") << 0 << true << QStringList();
}

void tst_DataStreamParser::checkAllCmdAck()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, type);
    const VXDataStreamParser parser(frame, EDataType(type), nullptr);
    QStringList failed;
    QTEST(parser.checkAllCmdAck(failed), "acked");
    QTEST(failed, "failed");
}

void tst_DataStreamParser::checkDataStreamCmd()
{
    QString command("before");
    QByteArray value("before");
    QStringList all;

    const QByteArray image = VXMakeDataStreamCmd("#LEDENA1;IMGGET0T1Q2T", DataProtocolShort);
    // The call picks the image command out of several and returns its value, while the optional
    // last argument receives the names of both commands.
    QVERIFY(VXCheckDataStreamCmd(image, command, value, &all));
    QCOMPARE(command, QString("IMGGET"));
    QCOMPARE(value, QByteArray("0T1Q2T"));
    QCOMPARE(all, (QStringList { "LEDENA", "IMGGET" }));

    // A query, "*", is a well-formed command, so the call returns true but leaves both outputs
    // alone. The preset "before" makes that visible; a caller cannot take the return value as
    // proof that they were filled.
    command = "before";
    value = "before";
    QVERIFY(
        VXCheckDataStreamCmd(VXMakeDataStreamCmd("#IMGGET*", DataProtocolShort), command, value));
    QCOMPARE(command, QString("before"));
    QCOMPARE(value, QByteArray("before"));

    QVERIFY(
        VXCheckDataStreamCmd(VXMakeDataStreamCmd("IMGJGT1T", DataProtocolLength), command, value));
    QCOMPARE(command, QString("IMGJGT"));

    // The frame itself is checked too: text without a lead-in is refused, and so is a framed
    // command that lacks its "#" or "@".
    QVERIFY(!VXCheckDataStreamCmd("#LEDENA1;", command, value, &all));
    QVERIFY(!VXCheckDataStreamCmd(QByteArray("\x7E\x01"
                                             "0000LEDENA1;\x03",
                                      15),
        command, value));
}

void tst_DataStreamParser::lookups()
{
    const VXDataStreamParser parser(shortReply("@LEDENA" + acked("1") + ",MOD" + acked("2")), DataTypeAnswer, nullptr);
    // The list starts with one stale entry. A failed lookup leaves it there, and a successful one
    // replaces it: LED has two sub-tags, so appending would give 3 instead of 2.
    SubTagList subTags { { "old", "x" } };
    QVERIFY(!parser.getSubTags("LE", subTags));
    QVERIFY(!parser.getSubTags("IMG", subTags));
    QCOMPARE(subTags.size(), 1);
    QVERIFY(parser.getSubTags("LED", subTags));
    QCOMPARE(subTags.size(), 2);

    _tagDataStreamSubTag subTag;
    QVERIFY(parser.getSubTagData("LEDMOD", subTag));
    QCOMPARE(subTag.data, acked("2"));
    QVERIFY(parser.getSubTagData("LED", "ENA", subTag));
    QCOMPARE(subTag.data, acked("1"));
    QVERIFY(!parser.getSubTagData("LEDXYZ", subTag));
    // A prefix is not accepted here, although exists() and setSubTagData() both take one.
    QVERIFY(!parser.getSubTagData("#LEDENA", subTag));

    QVERIFY(parser.exists("LED"));
    QVERIFY(parser.exists("@LEDMOD"));
    QVERIFY(parser.exists("LED", "ENA"));
    QVERIFY(!parser.exists("LEDXYZ"));
}

void tst_DataStreamParser::setValues()
{
    VXDataStreamParser parser(
        VXMakeDataStreamCmd("#LEDENA1,MOD2;IMGGET3", DataProtocolShort), DataTypeCommand, nullptr);
    // Setting replaces an existing value and does not add: an unknown sub-tag returns false, as
    // does a name of seven characters. New entries go through addSubTags().
    QVERIFY(parser.setSubTagData("#LEDENA", "0"));
    QVERIFY(!parser.setSubTagData("LEDXYZ", "0"));
    QVERIFY(!parser.setSubTagData("LEDENA0", "0"));
    QCOMPARE(
        parser.toByteArray(false), VXMakeDataStreamCmd("#LEDENA0,MOD2;IMGGET3", DataProtocolShort));
    QCOMPARE(parser.toRawData(), QByteArray("LEDENA0,MOD2;IMGGET3;"));

    // Replacements run in key order and stop at the first miss.
    QVERIFY(!parser.setSubTagDatas(
        ValueMap { { "IMGGET", "9" }, { "LEDABC", "9" }, { "LEDMOD", "9" } }));
    // By key, IMGGET comes first and is changed, LEDABC is not found, and LEDMOD is not reached.
    // The change to IMGGET is kept, so false can mean that part of the map was applied.
    QCOMPARE(parser.toRawData(), QByteArray("LEDENA0,MOD2;IMGGET9;"));
    QVERIFY(parser.setSubTagDatas(ValueMap()));

    QVERIFY(parser.addSubTags("LED", SubTagList { { "NEW", "5" } }));
    QVERIFY(parser.addSubTags("ABC", SubTagList { { "DEF", "6" } }));
    QCOMPARE(parser.toRawData(), QByteArray("LEDENA0,MOD2,NEW5;IMGGET9;ABCDEF6;"));

    // A default parser has no lead-in to write but still gives the prefix and ";". An empty
    // VXDataStreamMaker gives no bytes at all.
    const VXDataStreamParser empty;
    QVERIFY(!empty.isValid());
    QCOMPARE(empty.toByteArray(false), QByteArray("#;"));
}

void tst_DataStreamParser::separatorsInReplacedValues()
{
    VXDataStreamParser parser(
        VXMakeDataStreamCmd("#DEVNAMold", DataProtocolShort), DataTypeCommand, nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    // The refusal leaves the old value in place, so the parser can still be written out. The
    // length frame below accepts the same bytes, and reading it again finds the single command
    // DEVNAM.
    QVERIFY(!parser.setSubTagData("DEVNAM", "x;@FACDEF"));
    QCOMPARE(parser.toRawData(), QByteArray("DEVNAMold;"));

    VXDataStreamParser length(
        VXMakeDataStreamCmd("#DEVNAMold", DataProtocolLength), DataTypeCommand, nullptr);
    QVERIFY(length.setSubTagData("DEVNAM", "x;@FACDEF"));
    const VXDataStreamParser reread(length.toByteArray(), DataTypeCommand, nullptr);
    QCOMPARE(reread.getAllCmds(), QStringList { "DEVNAM" });
}

void tst_DataStreamParser::withoutHeader()
{
    VXDataStreamParser parser;
    QVERIFY(parser.setDataWithoutHeader("LEDENA1,MOD2;IMGGET3;", DataProtocolShort, nullptr));
    QCOMPARE(parser.getProtocol(), DataProtocolShort);
    QCOMPARE(parser.getAllCmds(), (QStringList { "LEDENA", "LEDMOD", "IMGGET" }));

    // Other protocols read one command and keep the parser's protocol.
    VXDataStreamParser single;
    QVERIFY(single.setDataWithoutHeader("USRLGIa;b", DataProtocolLength, nullptr));
    QCOMPARE(single.getProtocol(), DataProtocolRaw);
    QCOMPARE(single.getTagMap(), (ValueMap { { "USRLGI", "a;b" } }));

    // The parser held three commands before this call. Input without a command returns false and
    // also drops them, so a failed call does not preserve earlier contents.
    QVERIFY(!parser.setDataWithoutHeader(";;", DataProtocolShort, nullptr));
    QVERIFY(!parser.isValid());
    QVERIFY(parser.getTagList().isEmpty());
}

// LEDMOD is added after IMGGET. The parser keeps one entry per tag, so the lists can match only if
// the maker has also gathered LEDMOD under LED.
void tst_DataStreamParser::roundTrip()
{
    VXDataStreamMaker maker(DataProtocolShort);
    QVERIFY(maker.addCmd("LEDENA", "1"));
    QVERIFY(maker.addCmd("IMGGET", "0T"));
    QVERIFY(maker.addCmd("LEDMOD", "2"));
    const VXDataStreamParser parser(maker.toByteArray(true), DataTypeCommand, nullptr);
    QVERIFY(parser.isValid());
    QCOMPARE(parser.getTagList().toTagList(), maker.getTagList());
    QCOMPARE(parser.toByteArray(true), maker.toByteArray(true));
}

VX_TEST_APPLESS_MAIN(tst_DataStreamParser)
#include "tst_datastreamparser.moc"
