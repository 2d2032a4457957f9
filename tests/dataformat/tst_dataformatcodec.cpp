// The data-format list forms and the opcode codec: the worked example both ways, the
// normalisation of convert, queue checking and splitting, building and splitting one
// command, character display; then a seeded round trip over every opcode of the palette.
#include "dataformattest.h"
#include "dataformatcmdconfig.h"
#include "vxdevicescripts.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
// Checks the conversions between three forms of the same data: a list of entries joined by "|",
// the labelled text with one line per number, and the queue of commands that an entry carries.
// Table tests fix single cases of converting, checking, splitting, building and display. The last
// test then chains these functions on random commands made from the table of opcodes below. The
// functions under test are called without an object, so the tests share nothing but these
// constants and that table.
const QString kWorkedList = QStringLiteral("069999999999F503F141B3|169999990012B8");
// The text form has four numbered lines, each ending in a semicolon and CR LF. Numbers 2 and 3
// have no entry in the list, so their lines stay empty.
const QString kWorkedText = QStringLiteral(
    "Data Format 0:069999999999F503F141B3;\r\nData Format 1:169999990012B8;\r\nData Format 2:;\r\nData Format 3:;\r\n");

// Parameters of each opcode by type and most items, independent of the palette file.
struct Op
{
    const char *cmd;
    // The limit depends on the type: the largest value for NUM, the number of characters for CHAR,
    // of four-digit codes for KEY, and of pairs for PAIRS. A PAIRS parameter stands for two values
    // of equal length.
    QList<QPair<QString, int>> params; // type, most items (NUM: max value)
};
const QList<Op> &ops()
{
    // The random test picks rows by position, so adding or moving a row changes which commands its
    // fixed seed produces.
    static const QList<Op> l = {
        {"F1", {{"CHAR", 1}}}, {"B9", {{"CHAR", 40}}}, {"F2", {{"NUM", 99}, {"CHAR", 1}}},
        {"F3", {{"CHAR", 1}, {"CHAR", 1}}}, {"E9", {{"NUM", 99}}}, {"F4", {{"CHAR", 1}, {"NUM", 99}}},
        {"B3", {}}, {"B4", {}}, {"B5", {{"KEY", 20}}}, {"B8", {}}, {"EE", {{"NUM", 99}}},
        {"E4", {{"PAIRS", 7}}}, {"BA", {{"NUM", 99}, {"CHAR", 30}, {"CHAR", 30}}}, {"FB", {{"CHAR", 15}}},
        {"F8", {{"CHAR", 1}}}, {"E6", {{"CHAR", 1}}}, {"EC", {}}, {"ED", {}}, {"B0", {{"CHAR", 40}}},
        {"F9", {{"CHAR", 1}}}, {"E7", {{"CHAR", 1}}}, {"B1", {{"CHAR", 40}}}, {"F5", {{"NUM", 99}}},
        {"F6", {{"NUM", 99}}}, {"F7", {}}, {"EA", {}}, {"FE", {{"CHAR", 1}}}, {"B2", {{"CHAR", 40}}},
        {"EF", {{"NUM", 4995}}},
    };
    return l;
}

// Returns n random bytes as 2n upper-case hex digits. Each byte is padded to two digits, so 10
// gives 0A; without the padding, later bytes would shift out of step.
QString hexChars(QRandomGenerator &g, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral("%1").arg(g.bounded(256), 2, 16, QLatin1Char('0')).toUpper();
    return s;
}
} // namespace

class TstDataFormatCodec : public QObject
{
    Q_OBJECT
private slots:
    void workedExample();
    void convertNormalises_data();
    void convertNormalises();
    void entryForm();
    void checkCmdQueue_data();
    void checkCmdQueue();
    void buildAndSplit_data();
    void buildAndSplit();
    void substitutionPairsOnly();
    void splitCmdQueue_data();
    void splitCmdQueue();
    void codeDisplayText_data();
    void codeDisplayText();
    void randomRoundTrip();
};

void TstDataFormatCodec::workedExample()
{
    QString list;
    QVERIFY(DataFormatCmdConfig::convert(kWorkedText, list));
    QCOMPARE(list, kWorkedList);
    QCOMPARE(VXDeviceScripts::dataFormatsToText(kWorkedList), kWorkedText);
    QList<DataFormatInfo> entries;
    QVERIFY(DataFormatCmdConfig::parseDataFormats(entries, kWorkedText));
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).index, 0);
    QCOMPARE(entries.at(0).codeId, QString("999"));
    QCOMPARE(entries.at(0).length, 9999);
    QCOMPARE(entries.at(0).commands, QString("F503F141B3"));
    QCOMPARE(entries.at(1).length, 12);
    QCOMPARE(DataFormatCmdConfig::joinDataFormats(entries), kWorkedList);
}

void TstDataFormatCodec::convertNormalises_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("list");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("four empty lines") << "Data Format 0:;\r\nData Format 1:;\r\nData Format 2:;\r\nData Format 3:;\r\n" << "";
    QTest::newRow("four empty lines, no final CR LF") << "Data Format 0:;\r\nData Format 1:;\r\nData Format 2:;\r\nData Format 3:;" << "";
    QTest::newRow("bare list") << kWorkedList << kWorkedList;
    // The entry's own first digit gives its number, here 0, even though the label says 3.
    QTest::newRow("label number ignored") << "Data Format 3:069999999999F503F141B3;\r\n" << "069999999999F503F141B3";
    QTest::newRow("no semicolon") << "Data Format 0:069999999999B3\r\n" << "069999999999B3";
    // A line loses just one closing semicolon; the second stays as part of the commands.
    QTest::newRow("doubled final semicolon") << "Data Format 0:069999999999B3;;\r\n" << "069999999999B3;";
    // Twelve characters are a header without commands, and such an entry is dropped. One more
    // character is enough to keep it, as the next row shows, even if it is no whole opcode.
    QTest::newRow("header only") << "069999999999" << "";
    QTest::newRow("13 characters") << "069999999999B" << "069999999999B";
    // The four characters after the number are a fixed filler: ABCD is replaced by 6999 and the
    // rest is kept.
    QTest::newRow("filler rewritten") << "0ABCD9990012B8" << "069999990012B8";
    // An unreadable number becomes 0 and an unreadable length 0000, so the entry is kept and not
    // refused.
    QTest::newRow("unreadable length and number") << "X6999999XXXXF5" << "069999990000F5";
    QTest::newRow("empty pieces") << "||069999999999B3||" << "069999999999B3";
    QTest::newRow("garbage") << "::;;\r\n\r\n|" << "";
}

void TstDataFormatCodec::convertNormalises()
{
    QFETCH(QString, text);
    QFETCH(QString, list);
    // The preset text shows that convert overwrites its output even when the result is empty.
    QString out = QStringLiteral("untouched");
    QVERIFY(DataFormatCmdConfig::convert(text, out));
    QCOMPARE(out, list);
    // Idempotent once read as a line: a bare list's own final ";" is the one a line loses.
    QString again;
    QVERIFY(DataFormatCmdConfig::convert(out + ";", again));
    QCOMPARE(again, out);
}

void TstDataFormatCodec::entryForm()
{
    DataFormatInfo e;
    QCOMPARE(e.index, -1);
    QCOMPARE(e.length, 9999);
    QCOMPARE(e.codeId, QString("999"));
    e.commands = "B3";
    // The default number -1 marks an entry without a place, and it gives no text even though it
    // has commands.
    QVERIFY(e.toString().isEmpty()); // no number
    e.index = 2;
    e.length = 5;
    e.codeId = "011";
    // The parts in order are number 2, filler 6999, code id 011, length 5 padded to 0005, and then
    // the commands.
    QCOMPARE(e.toString(), QString("269990110005B3"));
    QList<DataFormatInfo> list{e, DataFormatInfo{1, 9999, "999", ""}, e};
    // The middle entry has no commands and is left out, together with its separator. The repeated
    // entry is kept twice.
    QCOMPARE(DataFormatCmdConfig::joinDataFormats(list), QString("269990110005B3|269990110005B3"));
    // Numbers 0 and 2 fill their lines; 5 stays in the list but has no line.
    const QString text
        = VXDeviceScripts::dataFormatsToText("069999999999B3|269999999999B4|569999999999B8");
    QCOMPARE(text, QString("Data Format 0:069999999999B3;\r\nData Format 1:;\r\nData Format 2:269999999999B4;\r\nData Format 3:;\r\n"));
}

void TstDataFormatCodec::checkCmdQueue_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("cmds");
    QTest::newRow("empty") << "" << true << QStringList();
    QTest::newRow("one character") << "F" << false << QStringList();
    QTest::newRow("bare B3") << "B3" << true << QStringList{"B3"};
    QTest::newRow("F1 without its character") << "F1" << false << QStringList();
    QTest::newRow("two commands") << "F141B3" << true << QStringList{"F141", "B3"};
    QTest::newRow("lower-case opcode") << "f141" << false << QStringList();
    // The commands read before the fault stay in the output, so a false result doesn't mean an
    // empty list.
    QTest::newRow("one left over") << "F141B" << false << QStringList{"F141"};
    // Parameter characters are not checked for being hex digits; only the length counts here.
    QTest::newRow("letters as characters") << "F1ZZ" << true << QStringList{"F1ZZ"};
    // The count is decimal and the 32 digits do match it, but 16 is one above the limit of 15 for
    // this opcode.
    QTest::newRow("FB count 16") << "FB16" + QString(32, 'A') << false << QStringList();
    QTest::newRow("E4 two pairs") << "E40441434244" << true << QStringList{"E40441434244"};
    // The check reads four digits and does not apply the maximum of 4995; the editor applies that
    // when a command is added.
    QTest::newRow("EF beyond the palette maximum") << "EF9999" << true << QStringList{"EF9999"};
    QTest::newRow("BA too short") << "BA0701" << false << QStringList();
    // After 07 comes the count 05, which needs ten digits, but only the four digits 0102 are left.
    QTest::newRow("BA count past the end") << "BA07050102" << false << QStringList();
}

void TstDataFormatCodec::checkCmdQueue()
{
    QFETCH(QString, queue);
    QFETCH(bool, valid);
    QFETCH(QStringList, cmds);
    // The stale entry must be gone afterwards, which shows that the output is cleared and not
    // appended to.
    QStringList out{"stale"};
    QCOMPARE(DataFormatCmdConfig::checkCmdQueue(queue, out), valid);
    QCOMPARE(out, cmds);
}

void TstDataFormatCodec::buildAndSplit_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("split"); // what splitting the text gives back
    // The number is padded to two digits, so splitting gives back 05 and not the 5 that went in.
    QTest::newRow("F2") << "F2" << QStringList{"5", "41"} << "F20541" << QStringList{"05", "41"};
    QTest::newRow("EF") << "EF" << QStringList{"100"} << "EF0100" << QStringList{"0100"};
    // The count in front of the characters has four digits here, against two for B5 and BA.
    QTest::newRow("B9") << "B9" << QStringList{"414243"} << "B90003414243" << QStringList{"414243"};
    QTest::newRow("E4") << "E4" << QStringList{"4142", "4344"} << "E40441434244" << QStringList{"4142", "4344"};
    // The number 07 comes first, and each string then has its own count: 01 before 41 and 02
    // before 4243.
    QTest::newRow("BA") << "BA" << QStringList{"7", "41", "4243"} << "BA070141024243" << QStringList{"07", "41", "4243"};
    QTest::newRow("F1 upper-cased") << "F1" << QStringList{"4a"} << "F14A" << QStringList{"4A"};
    QTest::newRow("B3") << "B3" << QStringList() << "B3" << QStringList();
    QTest::newRow("EE") << "EE" << QStringList{"5"} << "EE05" << QStringList{"05"};
    // The count is in keys, not bytes: eight digits hold two codes of four digits, so 02 is
    // written.
    QTest::newRow("B5") << "B5" << QStringList{"001F011F"} << "B502001F011F" << QStringList{"001F011F"};
    QTest::newRow("F4") << "F4" << QStringList{"41", "3"} << "F44103" << QStringList{"41", "03"};
    // Without a known layout the values are dropped, and only the opcode is written.
    QTest::newRow("unknown opcode alone") << "ZZ" << QStringList{"41"} << "ZZ" << QStringList();
}

void TstDataFormatCodec::buildAndSplit()
{
    QFETCH(QString, cmd);
    QFETCH(QStringList, values);
    QFETCH(QString, text);
    QFETCH(QStringList, split);
    QCOMPARE(DataFormatCmdConfig::buildCmdInfo(cmd, values), text);
    QString op;
    QStringList back;
    DataFormatCmdConfig::splitCmdInfo(text, op, back);
    QCOMPARE(op, cmd);
    QCOMPARE(back, split);
}

void TstDataFormatCodec::substitutionPairsOnly()
{
    // Unequal strings: the count is what is written, so the queue still splits right.
    struct Case { QStringList values; QString text; };
    // The first string leads: each of its characters is followed by its partner, if there is one.
    // A surplus in the second string is lost, so 45 and 46 vanish, while a surplus in the first is
    // written without a partner.
    const QList<Case> cases{{{"41", "444546"}, "E4024144"},
                            {{"414243", "44"}, "E40441444243"},
                            {{"4142", ""}, "E4024142"}};
    for (const Case &c : cases) {
        const QString text = DataFormatCmdConfig::buildCmdInfo("E4", c.values);
        QCOMPARE(text, c.text);
        QStringList cmds;
        // The B3 behind the command tests the count: if it were too high, B3 would be taken as a
        // parameter, and if too low, characters would be left over.
        QVERIFY(DataFormatCmdConfig::checkCmdQueue(text + "B3", cmds));
        QCOMPARE(cmds, QStringList({text, "B3"}));
        // A reader's odd count splits and builds back unchanged.
        QString op;
        QStringList back;
        DataFormatCmdConfig::splitCmdInfo(text, op, back);
        // Only the joined text has to match. E4024142 splits into 41 and 42, not into the 4142 and
        // empty string it was built from, yet it builds the same command.
        QCOMPARE(DataFormatCmdConfig::buildCmdInfo(op, back), text);
    }
}

// Unlike checkCmdQueue, this split has no failure result. In these rows the pieces joined together
// give the input again, so damaged queues lose nothing.
void TstDataFormatCodec::splitCmdQueue_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QStringList>("cmds");
    QTest::newRow("worked example") << "F503F141B3" << QStringList{"F503", "F141", "B3"};
    QTest::newRow("unknown opcode as two") << "F141ZZB3" << QStringList{"F141", "ZZ", "B3"};
    // The count 0005 asks for ten digits but only 41 follows, so the command takes what is left.
    QTest::newRow("truncated B0") << "B3B0000541" << QStringList{"B3", "B0000541"};
    // The two count characters "-1" belong to the command but count as zero keys, so the split
    // goes on at B3.
    QTest::newRow("signed count reads 0") << "B5-1B3" << QStringList{"B5-1", "B3"};
    QTest::newRow("odd rest") << "B3F" << QStringList{"B3", "F"};
}

void TstDataFormatCodec::splitCmdQueue()
{
    QFETCH(QString, queue);
    QFETCH(QStringList, cmds);
    QCOMPARE(DataFormatCmdConfig::splitCmdQueue(queue), cmds);
}

void TstDataFormatCodec::codeDisplayText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("display");
    QTest::newRow("A") << "41" << "A";
    QTest::newRow("CR") << "0D" << "[CR]";
    QTest::newRow("NUL") << "00" << "[NUL]";
    // A space is put in brackets because it could not be seen in the text otherwise.
    QTest::newRow("space") << "20" << "[ ]";
    QTest::newRow("DEL") << "7F" << "[DEL]";
    QTest::newRow("0x80") << "80" << "[0x80]";
    // Lower-case digits are accepted, and the display uses upper case.
    QTest::newRow("0xFF") << "ff" << "[0xFF]";
    // A code has exactly two digits; shorter or longer input gives an empty text.
    QTest::newRow("one digit") << "4" << "";
    QTest::newRow("three digits") << "041" << "";
}

void TstDataFormatCodec::codeDisplayText()
{
    QFETCH(QString, code);
    QFETCH(QString, display);
    QCOMPARE(DataFormatCmdConfig::codeDisplayText(code), display);
}

void TstDataFormatCodec::randomRoundTrip()
{
    // The fixed seed gives the same sequence in each run, so a failing round can be repeated.
    QRandomGenerator g(20261217);
    for (int round = 0; round < 400; ++round) {
        // A random valid queue of up to six commands.
        QStringList commands;
        // The upper bound is exclusive, so this gives 1 to 6. The limits below add 1 for the same
        // reason, to include the maximum itself.
        const int n = g.bounded(1, 7);
        for (int i = 0; i < n; ++i) {
            const Op &op = ops().at(g.bounded(ops().size()));
            QStringList values;
            for (const auto &p : op.params) {
                if (p.first == "NUM")
                    values << QString::number(g.bounded(1, p.second + 1));
                else if (p.first == "CHAR")
                    values << hexChars(g, p.second == 1 ? 1 : g.bounded(1, p.second + 1));
                else if (p.first == "KEY")
                    values << hexChars(g, 2 * g.bounded(1, p.second + 1));
                else {
                    // One count serves both strings. Strings of unequal length would not come back
                    // the same after a split.
                    const int pairs = g.bounded(1, p.second + 1);
                    values << hexChars(g, pairs) << hexChars(g, pairs);
                }
            }
            const QString c = DataFormatCmdConfig::buildCmdInfo(op.cmd, values);
            QString opcode;
            QStringList back;
            DataFormatCmdConfig::splitCmdInfo(c, opcode, back);
            // Compares the rebuilt command, not the values, because splitting returns padded
            // numbers: 5 comes back as 05.
            QCOMPARE(DataFormatCmdConfig::buildCmdInfo(opcode, back), c.toUpper());
            commands << c;
        }
        // Joined without a separator, so the borders between commands can be found only from the
        // opcodes and their counts.
        const QString queue = commands.join(QString());
        QStringList checked;
        // The queue is printed on failure, since the random input appears nowhere else.
        QVERIFY2(DataFormatCmdConfig::checkCmdQueue(queue, checked), qPrintable(queue));
        QCOMPARE(checked, commands);
        QCOMPARE(DataFormatCmdConfig::splitCmdQueue(queue), commands);

        // Entries 0 to 3 through the reader's text form and back.
        QList<DataFormatInfo> entries;
        // Makes 0 to 3 entries. The start index is below the number of commands, so each entry
        // gets at least one; an entry without commands would be dropped and the comparison would
        // fail.
        for (int e = 0, count = g.bounded(0, 4); e < count; ++e)
            entries << DataFormatInfo{int(g.bounded(4)), int(g.bounded(10000)), QStringLiteral("%1").arg(g.bounded(1000), 3, 10, QLatin1Char('0')),
                                      commands.mid(g.bounded(commands.size())).join(QString())};
        // The text form groups by number; the device form keeps list order within a number.
        std::stable_sort(entries.begin(), entries.end(), [](const DataFormatInfo &a, const DataFormatInfo &b) { return a.index < b.index; });
        // Built after the sort, because the text comes back in number order: entries 2 and 0 would
        // return as 0 and 2 and not match.
        const QString list = DataFormatCmdConfig::joinDataFormats(entries);
        QString parsed;
        QVERIFY(DataFormatCmdConfig::convert(VXDeviceScripts::dataFormatsToText(list), parsed));
        QCOMPARE(parsed, list);
        QString again;
        // The parsed list goes in without labels this time, so this checks that a bare list passes
        // through unchanged.
        DataFormatCmdConfig::convert(parsed, again);
        QCOMPARE(again, parsed);
    }
}

DF_TEST_MAIN(TstDataFormatCodec)
#include "tst_dataformatcodec.moc"
