#include "frames.h"
#include "../common/sampledata.h"
#include "vxofflineadaptor.h"

#include "vxtestregistry.h"

#include <QtTest>
#include <QRegularExpression>

namespace {

const QString kDir = QStringLiteral(VX_TEST_DATA_DIR "/offline/");

QByteArray commandFrame(const QByteArray &body)
{
    return frames::shortFrame("#" + body);
}

QByteArray answerFrame(const QByteArray &text)
{
    return frames::shortReply("@" + text);
}

// Writes one request and returns what the adaptor answers.
QByteArray ask(VXOffLineAdaptor &adaptor, const QByteArray &body)
{
    if (!adaptor.write(commandFrame(body)))
        return "<refused>";
    QByteArray out;
    adaptor.read_ex(out, 0, 30, kNextTimeoutDefault, nullptr);
    return out;
}

} // namespace

class TestOffLineAdaptor : public QObject
{
    Q_OBJECT
private slots:
    void loadsSamples();
    void refusesBadConfiguration_data();
    void refusesBadConfiguration();
    void loadsFlagsAndControlTypes();
    void answers_data();
    void answers();
    void wholeStoreQueries();
    void validation_data();
    void validation();
    void refusedValueKeepsStore();
    void wideRangeStaysARange();
    void dataFormatsAndLua();
    void fixedValuesAndClose();
    void refusesOtherFrames_data();
    void refusesOtherFrames();
    void readsAppendAndSplit();
};

void TestOffLineAdaptor::loadsSamples()
{
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kSamples + "offline/VXSample.xml", kSamples + "offLineCfg.xml"));
    QCOMPARE(adaptor.kind(), int(IDataStreamReadWrite::KindOffLine));
    QCOMPARE(adaptor.findCommand("IMGGMA")->controlType, QStringLiteral("DoubleSpinBox"));
    QCOMPARE(adaptor.findCommand("C39MIN")->controlType, QStringLiteral("SpinBox"));
    QVERIFY(adaptor.findCommand("QRYSYS")->queryOnly);
    QVERIFY(adaptor.findCommand("IMGROI")->notSupported);

    // Every sample value comes back with ACK; flagged commands and DFMADD stay out.
    const QByteArray all = ask(adaptor, "*");
    QVERIFY(all.startsWith(QByteArray("\x02\x01" "0000@128ENA1\x06", 14)));
    QVERIFY(all.contains(";INTERF3\x06"));
    QVERIFY(all.endsWith(";;\x03"));
    // In the IMG group, whichever IMG command of the sample leads it.
    QVERIFY(QRegularExpression(QStringLiteral("IMG[^;]*EXP400\x06")).match(QString::fromLatin1(all)).hasMatch());
    QVERIFY(all.contains(",GMA2.2\x06"));
    QVERIFY(all.contains(",TMO3000\x06"));
    QVERIFY(!all.contains("IMGROI") && !all.contains("QRYSYS") && !all.contains("DFMADD"));
    QVERIFY(!all.contains("BUFQRY") && !all.contains('\x15') && !all.contains('\x05'));
    QCOMPARE(ask(adaptor, "IMGGMA2.5"), answerFrame("IMGGMA2.5\x06"));
    QCOMPARE(ask(adaptor, "INTERF*"), answerFrame("INTERF3\x06"));
}

void TestOffLineAdaptor::refusesBadConfiguration_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << kDir + "nothere.xml";
    QTest::newRow("unparsable") << kDir + "broken.xml";
    QTest::newRow("wrong root") << kDir + "wrongroot.xml";
}

void TestOffLineAdaptor::refusesBadConfiguration()
{
    QFETCH(QString, file);
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kDir + "store.xml", kDir + "offline.xml"));
    QVERIFY(!adaptor.loadConfig(file, kDir + "offline.xml"));
    QCOMPARE(adaptor.commandCount(), 0);
    // An empty store: ENQ for every command, ";" for the "*" query, nothing for "^".
    QCOMPARE(ask(adaptor, "AAA111*"), answerFrame("AAA111\x05"));
    QCOMPARE(ask(adaptor, "*"), answerFrame(";"));
    QVERIFY(adaptor.write(commandFrame("^")));
    QByteArray out;
    QCOMPARE(adaptor.read_ex(out, 0, 30, 0, nullptr), 0);
}

void TestOffLineAdaptor::loadsFlagsAndControlTypes()
{
    VXOffLineAdaptor adaptor;
    // Missing offline file and pages: the store loads without flags or control types.
    QVERIFY(adaptor.loadConfig(kDir + "typed.xml", "nofolder.xml"));
    QVERIFY(!adaptor.findCommand("QRYONL")->queryOnly);
    QVERIFY(adaptor.findCommand("SPNBOX")->controlType.isEmpty());

    QVERIFY(adaptor.loadConfig(kDir + "typed.xml", kDir + "offline.xml"));
    QVERIFY(adaptor.isNotSupportedId("NOTSUP"));
    QVERIFY(adaptor.findCommand("NOTSUP")->notSupported);
    QVERIFY(adaptor.findCommand("QRYONL")->queryOnly);
    QVERIFY(!adaptor.findCommand("FREETX")->queryOnly);
    // A later page file overrides an earlier one; empty attributes are skipped.
    QCOMPARE(adaptor.findCommand("SPNBOX")->controlType, QStringLiteral("SpinBox"));
    QVERIFY(adaptor.controlTypeOf("NOID").isEmpty());
    QVERIFY(!adaptor.findCommand("SHORT"));
    QVERIFY(!adaptor.findCommand("SEVENC"));
    QCOMPARE(adaptor.findCommand("DFMQCU")->currentValue,
             QStringLiteral("Data Format 0:;\r\nData Format 1:;\r\nData Format 2:;\r\n"
                            "Data Format 3:;\r\n"));
}

void TestOffLineAdaptor::answers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("one group") << QByteArray("AAA111*,222*") << QByteArray("AAA111\x01\x06,2222\x06");
    QTest::newRow("three groups") << QByteArray("AAA111*;BBB333*;AAA222*")
                                  << QByteArray("AAA111\x01\x06;BBB333x\x06;AAA2222\x06");
    QTest::newRow("set free text") << QByteArray("AAA111hello") << QByteArray("AAA111hello\x06");
    QTest::newRow("set empty") << QByteArray("AAA111") << QByteArray("AAA111\x06");
    QTest::newRow("unknown") << QByteArray("ZZZ999*") << QByteArray("ZZZ999\x05");
    QTest::newRow("list and default") << QByteArray("AAA111^,222&") << QByteArray("AAA111\x06,2222\x06");
    QTest::newRow("separators only") << QByteArray(",") << QByteArray("");
}

void TestOffLineAdaptor::answers()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);
    expected.replace('\x01', "1");
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kDir + "store.xml", kDir + "offline.xml"));
    QCOMPARE(ask(adaptor, body), answerFrame(expected));
}

void TestOffLineAdaptor::wholeStoreQueries()
{
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kDir + "store.xml", kDir + "offline.xml"));
    QCOMPARE(ask(adaptor, "*"), answerFrame("AAA1111\x06,2222\x06;BBB333x\x06;"));
    QCOMPARE(ask(adaptor, "&"), answerFrame("AAA1111\x06,2222\x06;BBB333x\x06;"));
    QCOMPARE(ask(adaptor, "^"), answerFrame("AAA111\x06,222\x06;BBB333\x06;"));
    ask(adaptor, "AAA222new");
    // "*" follows set values; "&" was prepared at load time from the defaults.
    QCOMPARE(ask(adaptor, "*"), answerFrame("AAA1111\x06,222new\x06;BBB333x\x06;"));
    QCOMPARE(ask(adaptor, "&"), answerFrame("AAA1111\x06,2222\x06;BBB333x\x06;"));
}

void TestOffLineAdaptor::validation_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("spin in range") << QByteArray("SPNBOX10") << true;
    QTest::newRow("spin above") << QByteArray("SPNBOX11") << false;
    QTest::newRow("spin fraction") << QByteArray("SPNBOX2.5") << false;
    QTest::newRow("spin empty") << QByteArray("SPNBOX") << false;
    QTest::newRow("spin overflow") << QByteArray("SPNBOX99999999999") << false;
    // A range beyond an int's (a scan timeout of 0-4000000000) takes all of its values.
    QTest::newRow("wide spin in range") << QByteArray("SPNWID4000000000") << true;
    QTest::newRow("wide spin beyond int") << QByteArray("SPNWID2147483648") << true;
    QTest::newRow("wide spin above") << QByteArray("SPNWID4000000001") << false;
    QTest::newRow("wide spin negative") << QByteArray("SPNWID-1") << false;
    QTest::newRow("double fraction") << QByteArray("DBLSPN2.5") << true;
    QTest::newRow("double at bound") << QByteArray("DBLSPN0.1") << true;
    QTest::newRow("double below") << QByteArray("DBLSPN0.05") << false;
    QTest::newRow("double text") << QByteArray("DBLSPNabc") << false;
    QTest::newRow("double inf") << QByteArray("DBLSPNinf") << false;
    QTest::newRow("combo key") << QByteArray("CMBBOX1") << true;
    QTest::newRow("combo through range") << QByteArray("CMBBOX3") << true;
    QTest::newRow("combo outside") << QByteArray("CMBBOX7") << false;
    QTest::newRow("combo display text") << QByteArray("CMBBOXOff") << false;
    QTest::newRow("combo empty") << QByteArray("CMBBOX") << false;
    QTest::newRow("free empty") << QByteArray("FREETX") << true;
    QTest::newRow("query only") << QByteArray("QRYONLanything") << true;
    QTest::newRow("query marker") << QByteArray("SPNBOX^") << true;
}

void TestOffLineAdaptor::validation()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, accepted);
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kDir + "typed.xml", kDir + "offline.xml"));
    const QByteArray reply = ask(adaptor, command);
    QCOMPARE(reply.at(reply.size() - 3), accepted ? '\x06' : '\x15');
}

void TestOffLineAdaptor::refusedValueKeepsStore()
{
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kDir + "typed.xml", kDir + "offline.xml"));
    QCOMPARE(ask(adaptor, "SPNBOX11"), answerFrame("SPNBOX11\x15"));
    QCOMPARE(ask(adaptor, "SPNBOX*"), answerFrame("SPNBOX5\x06"));
    // A query-only command accepts a value but keeps its own.
    QCOMPARE(ask(adaptor, "QRYONLother"), answerFrame("QRYONLfixed\x06"));
}

void TestOffLineAdaptor::wideRangeStaysARange()
{
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kDir + "typed.xml", kDir + "offline.xml"));
    QCOMPARE(ask(adaptor, "CMBWID3999999999"), answerFrame("CMBWID3999999999\x06"));
    QCOMPARE(ask(adaptor, "CMBWID4000000001").right(3), QByteArray("\x15;\x03"));
    // "-5" is the range 0 to 5; "Red:9" maps 9 to Red; leading zeros are no key.
    QCOMPARE(ask(adaptor, "CMBWID9").right(3), QByteArray("\x06;\x03"));
    QCOMPARE(ask(adaptor, "CMBWID007").right(3), QByteArray("\x15;\x03"));
    const OffLineCommand *cmd = adaptor.findCommand("CMBWID");
    QCOMPARE(cmd->ranges.size(), 2);
    QCOMPARE(cmd->options.size(), 1);

    QMap<QString, QString> options;
    QVector<OffLineCommand::Range> ranges;
    QVERIFY(!OffLineCommand::parseSettingsList("||", options, ranges));
    QVERIFY(OffLineCommand::parseSettingsList("-9223372036854775808-18446744073709551615",
                                              options, ranges));
    QVERIFY(OffLineCommand::hasOption(options, ranges, "-9223372036854775808"));
    // The high end wraps to -1 when compared as a signed number.
    QVERIFY(!OffLineCommand::hasOption(options, ranges, "0"));
}

void TestOffLineAdaptor::dataFormatsAndLua()
{
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kDir + "typed.xml", kDir + "offline.xml"));
    ask(adaptor, "DFMCAL");
    ask(adaptor, "DFMADD0ab");
    QCOMPARE(ask(adaptor, "DFMQCU*"),
             answerFrame("DFMQCUData Format 0:0ab;\r\nData Format 1:;\r\nData Format 2:;\r\n"
                    "Data Format 3:;\r\n\x06"));
    ask(adaptor, "DFMADD1x|1y|9z");
    QVERIFY(ask(adaptor, "DFMQCU*").contains("Data Format 1:1x|1y;\r\n"));
    ask(adaptor, "DFMCAL");
    QVERIFY(ask(adaptor, "DFMQCU*").contains("Data Format 0:;\r\nData Format 1:;"));

    QCOMPARE(ask(adaptor, "LUAQRY*"), answerFrame("LUAQRYprint(1)\x06"));
    QCOMPARE(ask(adaptor, "LUACLR"), answerFrame("LUACLR\x06"));
    QCOMPARE(ask(adaptor, "LUAQRY*"), answerFrame("LUAQRY\x06"));
    ask(adaptor, "LUAQRYx=1");
    ask(adaptor, "LUAADD");
    QCOMPARE(ask(adaptor, "LUAQRY*"), answerFrame("LUAQRY\x06"));
}

void TestOffLineAdaptor::fixedValuesAndClose()
{
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kDir + "store.xml", kDir + "offline.xml"));
    QCOMPARE(ask(adaptor, "BUFQRY*"), answerFrame("BUFQRY1048576\x06"));
    QCOMPARE(ask(adaptor, "DLPQSZ*"), answerFrame("DLPQSZ500\x06"));
    QVERIFY(adaptor.loadConfig(kDir + "typed.xml", kDir + "offline.xml"));
    // A configured BUFQRY keeps its default but answers the fixed size.
    QCOMPARE(adaptor.findCommand("BUFQRY")->defaultValue, QStringLiteral("7"));
    QCOMPARE(ask(adaptor, "BUFQRY*"), answerFrame("BUFQRY1048576\x06"));
    QVERIFY(!ask(adaptor, "*").contains("BUFQRY"));
    QVERIFY(adaptor.close());
    QCOMPARE(ask(adaptor, "BUFQRY*"), answerFrame("BUFQRY\x05"));
    QCOMPARE(ask(adaptor, "LUACLR"), answerFrame("LUACLR\x05"));
    QVERIFY(adaptor.isOpen());
    QVERIFY(!adaptor.updateFirmware("x.bin", nullptr, 0, nullptr));
}

void TestOffLineAdaptor::refusesOtherFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("length frame") << QByteArray("\x7e\x07\x0a\x00\x00\x00#AAA111*;\x03", 16);
    QTest::newRow("no end") << QByteArray("\x7e\x01" "0000#AAA111*", 13);
    QTest::newRow("empty body") << QByteArray("\x7e\x01" "0000#;\x03", 9);
    QTest::newRow("head only") << QByteArray("\x7e\x01" "0000", 6);
    QTest::newRow("end before head") << QByteArray(";\x03\x7e\x01" "0000#A", 11);
}

void TestOffLineAdaptor::refusesOtherFrames()
{
    QFETCH(QByteArray, bytes);
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kDir + "store.xml", kDir + "offline.xml"));
    QVERIFY(!adaptor.write(bytes));
    QByteArray out("keep");
    QCOMPARE(adaptor.read_ex(out, 0, 30, 0, nullptr), 0);
    QCOMPARE(out, QByteArray("keep"));
}

void TestOffLineAdaptor::readsAppendAndSplit()
{
    VXOffLineAdaptor adaptor;
    QVERIFY(adaptor.loadConfig(kDir + "store.xml", kDir + "offline.xml"));
    // Garbage before the head is skipped.
    QVERIFY(adaptor.write("xx" + commandFrame("AAA111*")));
    QVERIFY(adaptor.write(commandFrame("BBB333*")));
    char three[3];
    QCOMPARE(adaptor.read_data(three, 3, 0), 3u);
    QCOMPARE(QByteArray(three, 3), QByteArray("\x02\x01" "0", 3));
    QCOMPARE(adaptor.read_data(three, 0, 0), 0u);
    QByteArray out("prefix");
    const QByteArray rest = answerFrame("AAA1111\x06").mid(3) + answerFrame("BBB333x\x06");
    QCOMPARE(adaptor.read_until(out, 30, 0, ";\x03", 2, nullptr), rest.size());
    QCOMPARE(out, "prefix" + rest);
    QVERIFY(adaptor.write(commandFrame("AAA111*")));
    QCOMPARE(adaptor.clean(0), 0);
    QCOMPARE(adaptor.read_ex(out, 0, 30, 0, nullptr), 0);
}

VX_TEST_GUILESS_MAIN(TestOffLineAdaptor)
#include "tst_offlineadaptor.moc"
