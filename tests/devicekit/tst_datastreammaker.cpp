/*
 * Checks which bytes a VXDataStreamMaker produces from the commands added to it, and which
 * commands it turns down. The usual path is to add commands, then compare toByteArray(), the full
 * frame with its prefix, and toRawData(), the bare text closed by ";". Refusals show in the return
 * value and in what the maker still holds afterwards. Where a frame also has to survive being
 * read, the tests pass it to VXDataStreamParser or VXGetDataStreamResult(). The test class has no
 * fields, so its tests do not depend on the order they run in.
 */
#include "frames.h"
#include "vxdatastreammaker.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxcomposedcommands.h"

#include "vxtestregistry.h"

#include <QtTest>

using namespace frames;

using CommandList = QList<QPair<QString, QByteArray>>;

// Qt Test runs the private slots as tests. A slot ending in _data fills the rows for the slot of
// the same name without that ending, so the two must be renamed together.
class tst_DataStreamMaker : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void refusals();
    void separatorsInShortFrameValues_data();
    void separatorsInShortFrameValues();
    void repeat();
    void composedValues();
    void oddTags();
    void copiesAreIndependent();
};

void tst_DataStreamMaker::build_data()
{
    QTest::addColumn<EDataProtocol>("protocol");
    QTest::addColumn<CommandList>("commands");
    QTest::addColumn<bool>("atPrefix");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("raw");

    // The literal is split after \x01 because a hex escape swallows the hex digits that follow it,
    // and the zeros would become part of the escape. The 6 counts two lead-in bytes and four "0"
    // characters.
    const QByteArray lead1("\x7E\x01"
                           "0000",
        6);
    const QByteArray end(";\x03", 2);

    QTest::newRow("one tag, two sub-tags")
        << DataProtocolShort << CommandList { { "IMGGET", "1" }, { "IMGTGT", "2" } } << false
        << lead1 + "#IMGGET1,TGT2" + end << QByteArray("IMGGET1,TGT2;");
    QTest::newRow("two tags") << DataProtocolShort
                              << CommandList { { "IMGGET", "1" }, { "LEDENA", "0" } } << false
                              << lead1 + "#IMGGET1;LEDENA0" + end << QByteArray("IMGGET1;LEDENA0;");
    QTest::newRow("@ prefix") << DataProtocolShort << CommandList { { "LEDENA", "1" } } << true
                              << lead1 + "@LEDENA1" + end << QByteArray("LEDENA1;");
    QTest::newRow("query markers")
        << DataProtocolShort << CommandList { { "NETDEN", "*" }, { "NETLPA", "*" } } << false
        << lead1 + "#NETDEN*,LPA*" + end << QByteArray("NETDEN*,LPA*;");
    // The builder's text always ends in ";", so its length is one more than what follows.
    QTest::newRow("length frame") << DataProtocolLength
                                  << CommandList { { "USRLGI", "admin;pw,1" } } << false
                                  << QByteArray("\x7E\x07", 2) + le32(20) + "#USRLGIadmin;pw,1"
            + end << QByteArray("USRLGIadmin;pw,1;");
    // "@RESDAT" is 7 bytes, the value 4 and the ending 2, which makes 13, and one more gives the
    // 14 in the length field. The value's size is passed explicitly because it starts with a NUL,
    // where a plain C string would end.
    QTest::newRow("binary value, length frame")
        << DataProtocolLength << CommandList { { "RESDAT", QByteArray("\x00\x03;\x03", 4) } }
        << true
        << QByteArray("\x7E\x07", 2) + le32(14) + "@RESDAT" + QByteArray("\x00\x03;\x03", 4) + end
        << QByteArray("RESDAT") + QByteArray("\x00\x03;\x03", 4) + ";";
    QTest::newRow("raw protocol") << DataProtocolRaw << CommandList { { "LEDENA", "1" } } << false
                                  << QByteArray("#LEDENA1;") << QByteArray("LEDENA1;");
    // With no command added both outputs are empty: neither a lead-in nor a lone prefix is
    // written.
    QTest::newRow("empty") << DataProtocolShort << CommandList {} << false << QByteArray()
                           << QByteArray();
}

void tst_DataStreamMaker::build()
{
    QFETCH(EDataProtocol, protocol);
    QFETCH(CommandList, commands);
    QFETCH(bool, atPrefix);

    VXDataStreamMaker maker(protocol);
    // A failed QVERIFY returns from the test function, so the outputs are not compared once a
    // command has been refused.
    for (const auto &command : commands)
        QVERIFY(maker.addCmd(command.first, command.second));
    QTEST(maker.toByteArray(atPrefix), "frame");
    QTEST(maker.toRawData(), "raw");
}

// addCmd() wants exactly six letters, so five, seven and a name with its prefix are turned down;
// add() turns down an empty tag. None of these attempts leaves a trace in the maker.
void tst_DataStreamMaker::refusals()
{
    VXDataStreamMaker maker(DataProtocolShort);
    QVERIFY(!maker.addCmd("IMGGE", "1"));
    QVERIFY(!maker.addCmd("IMGGETX", "1"));
    QVERIFY(!maker.addCmd("#IMGGET", "1"));
    QVERIFY(!maker.add(QString(), "1", "GET"));
    QVERIFY(maker.getTagList().isEmpty());
    QVERIFY(maker.toByteArray().isEmpty());
}

// Unescaped in a short frame, "x;@FACDEF" would end DEVNAM at the ";" and start a second command,
// FACDEF. Likewise "1,ENA0" would give DEVNAM the value 1 and add DEVENA.
void tst_DataStreamMaker::separatorsInShortFrameValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("second command") << QByteArray("x;@FACDEF");
    QTest::newRow("second sub-tag") << QByteArray("1,ENA0");
    QTest::newRow("frame end") << QByteArray("1\x03");
    QTest::newRow("trailing ;") << QByteArray("1;");
}

void tst_DataStreamMaker::separatorsInShortFrameValues()
{
    QFETCH(QByteArray, value);

    VXDataStreamMaker maker(DataProtocolShort);
    QVERIFY(maker.addCmd("LEDENA", "1"));
    // ignoreMessage() has to come before the call that warns, and it covers one message. The test
    // fails if the warning does not appear, so addCmd() and add() must both log their refusal.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    QVERIFY(!maker.addCmd("DEVNAM", value));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    QVERIFY(!maker.add("DEV", value, "NAM"));

    // What goes to the device still holds the one command that was accepted.
    const VXDataStreamParser sent(maker.toByteArray(), DataTypeCommand, nullptr);
    QVERIFY(sent.isValid());
    QCOMPARE(sent.getAllCmds(), QStringList { "LEDENA" });

    // The length frame carries any bytes as one command.
    VXDataStreamMaker length(DataProtocolLength);
    QVERIFY(length.addCmd("DEVNAM", value));
}

// A value its control composed may carry ","; it stands in a group of its own, which
// nothing joins, so the device can read it up to ";". ";" and 0x03 stay refused.
void tst_DataStreamMaker::composedValues()
{
    VXDataStreamMaker maker(DataProtocolShort);
    QVERIFY(maker.addCmd("COLABC", "1"));
    // The fourth argument marks the value as composed. Because COLRNG gets its own group, COLXYZ,
    // added after it, still joins COLABC and comes out ahead of it as "COLABC1,XYZ2".
    QVERIFY(maker.addCmd("COLRNG", "1|80,100,100,150,100,150", false, true));
    QVERIFY(maker.addCmd("COLXYZ", "2"));
    QVERIFY(maker.addCmd("BEPVOL", "1", false, true)); // no "," inside: an ordinary entry
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    QVERIFY(!maker.addCmd("COLDEF", "1,2;@FACDEF", false, true));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    QVERIFY(!maker.addCmd("COLDEF", "1,2\x03", false, true));
    QCOMPARE(maker.toByteArray(), QByteArray("\x7e\x01" "0000#COLABC1,XYZ2;COLRNG1|80,100,100,150,100,150;BEPVOL1;\x03"));

    // Once registered, an answer read with that set reads the value up to ";" as one.
    const QByteArray answer("\x02\x01" "0000@COLRNG1|80,100\x06;COLABC1\x06;\x03");
    VXComposedCommands composed;
    composed.add("COLRNG");
    const VXDataStreamParser parsed(answer, DataTypeAnswer, &composed);
    QCOMPARE(parsed.getAllCmds(), (QStringList{"COLRNG", "COLABC"}));
    QStringList failed;
    QVERIFY(parsed.checkAllCmdAck(failed));
    _tagDataStreamSubTag value;
    QVERIFY(parsed.getSubTagData("COLRNG", value));
    // The stored value still carries its 0x06 status byte at the end, hence startsWith().
    // VXGetDataStreamResult() below hands the value back without it.
    QVERIFY(value.data.startsWith("1|80,100"));
    QByteArray status;
    QCOMPARE(VXGetDataStreamResult(answer, "COLRNG", status, QString(), DataProtocolShort, &composed), DataResultAck);
    QCOMPARE(status, QByteArray("1|80,100"));

    // Without a set, or with another device's, the same answer splits at ",".
    VXComposedCommands other;
    other.add("ILLMOD");
    for (const VXComposedCommands *set : {static_cast<const VXComposedCommands *>(nullptr), static_cast<const VXComposedCommands *>(&other)}) {
        const VXDataStreamParser split(answer, DataTypeAnswer, set);
        // Split at ",", the answer gives COLRNG the value "1|80", and the rest, "100", reads as a
        // sub-tag that takes the 0x06 with it. COLRNG is left without an acknowledgement, so its
        // result is DataResultNak.
        QCOMPARE(split.getAllCmds(), (QStringList{"COLRNG", "COL100", "COLABC"}));
        QCOMPARE(VXGetDataStreamResult(answer, "COLRNG", status, QString(), DataProtocolShort, set), DataResultNak);
    }
}

void tst_DataStreamMaker::repeat()
{
    VXDataStreamMaker maker(DataProtocolShort);
    QVERIFY(maker.addCmd("IMGGET", "1"));
    QVERIFY(!maker.addCmd("IMGGET", "2"));
    QCOMPARE(maker.toRawData(), QByteArray("IMGGET1;"));

    // The third argument permits a repeat: the new value is appended to the group as another GET
    // and the first one stays.
    QVERIFY(maker.addCmd("IMGGET", "3", true));
    QCOMPARE(maker.toRawData(), QByteArray("IMGGET1,GET3;"));
}

void tst_DataStreamMaker::oddTags()
{
    VXDataStreamMaker maker(DataProtocolShort);
    // Only three-letter tags get their sub-tags written.
    QVERIFY(maker.add("IM", "1", "GET"));
    QCOMPARE(maker.toByteArray(),
        QByteArray("\x7E\x01"
                   "0000#IM;\x03",
            11));

    // An empty sub-tag with an empty value leaves just the tag, which is accepted and written
    // without a separator.
    VXDataStreamMaker bare(DataProtocolShort);
    QVERIFY(bare.add("QRY", QByteArray(), QString()));
    QCOMPARE(bare.toRawData(), QByteArray("QRY;"));
}

void tst_DataStreamMaker::copiesAreIndependent()
{
    VXDataStreamMaker maker(DataProtocolLength);
    QVERIFY(maker.addCmd("LEDENA", "1"));
    // LEDMOD joins the LED group in the copy alone. If the two makers shared that group, MOD2
    // would turn up in the first one too.
    VXDataStreamMaker copy = maker;
    QVERIFY(copy.addCmd("LEDMOD", "2"));
    QCOMPARE(maker.toRawData(), QByteArray("LEDENA1;"));
    QCOMPARE(copy.toRawData(), QByteArray("LEDENA1,MOD2;"));
    QCOMPARE(copy.getProtocol(), DataProtocolLength);

    VXDataStreamMaker moved(std::move(copy));
    QCOMPARE(moved.toRawData(), QByteArray("LEDENA1,MOD2;"));
}

VX_TEST_APPLESS_MAIN(tst_DataStreamMaker)
#include "tst_datastreammaker.moc"
