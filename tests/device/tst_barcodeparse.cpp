// Barcode and test-result frames turned into records.
#include "devicefixture.h"
#include "vxbarcodeconsumerthread.h"
#include "vxdeviceconfigs.h"
#include "vxi18nutil.h"

#include "vxtestregistry.h"

#include <QTest>

namespace {
// Builds one record as the parser reads it: the separator, the letter x, the text's length as two
// bytes with the high byte first, then the text. A text of 300 bytes (0x012C) gets the length
// bytes 01 and 2C. Two bytes hold at most 65535, so texts must stay below 64 KiB.
QByteArray record(const QByteArray &separator, const QByteArray &text)
{
    return separator + 'x' + char(text.size() >> 8) + char(text.size() & 0xff) + text;
}

// Puts the "Total Barcode" header in front of one record per text. The parser gives out nothing
// for a set without this header, as the malformed rows show, so set frames are built here.
QByteArray setPayload(const QList<QByteArray> &texts)
{
    QByteArray joined = "AB";
    QByteArray p = "Total Barcode Length=" + QByteArray::number(joined.size()) + ";Total Barcode Data=" + joined + "!";
    // The separator bytes 10 21 repeat the frame type 0x1021. Group frames do the same with 10 25.
    for (const QByteArray &t : texts)
        p += record(QByteArray("\x10\x21", 2), t);
    return p;
}

// Hands the frame over as pointer and length, since payloads may hold zero bytes. The result tells
// whether the parser accepted the frame.
bool parse(BarcodeParse &p, const QByteArray &f)
{
    return p.parseFrame(f.constData(), f.size());
}
} // namespace

// Each test builds its own BarcodeParse, feeds it byte frames and reads the records from
// pendingBarcodes or pendingTests, so no state passes from one test to the next. No reader is
// started: the fixture lends its environment setup and the frame builder.
class TestBarcodeParse : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void rawFrame();
    void barcodeSet_data();
    void barcodeSet();
    void groupRecords();
    void barcodesAsTestResults();
    void libraryNames();
    void jsonResults();
    void jsonNumbersOutOfRange_data();
    void jsonNumbersOutOfRange();
    void testTextFrame();
    void malformed_data();
    void malformed();
};

void TestBarcodeParse::rawFrame()
{
    BarcodeParse p;
    // Type 0x1020 carries the bare code without tags, which is why the type ID stays empty while
    // the data counts as valid.
    QVERIFY(parse(p, resultFrame(0x1020, "ABC")));
    QCOMPARE(p.pendingBarcodes.size(), 1);
    QCOMPARE(p.pendingBarcodes.first().baData, QByteArray("ABC"));
    QVERIFY(p.pendingBarcodes.first().bValid);
    QVERIFY(p.pendingBarcodes.first().strTypeId.isEmpty());
    // Its row names a type and a length all the same: the catalogue's name for a code it does
    // not know, and the code's own length, the reader's line end left out.
    QCOMPARE(p.pendingBarcodes.first().strBarcodeTypeDes, VXDeviceConfigs::unknownSymbology());
    QCOMPARE(p.pendingBarcodes.first().strLength, QString("3"));
    // The same parser takes a second frame. Records pile up in pendingBarcodes, so the new one is
    // the last. Its payload has six bytes, and the length shown is 4.
    QVERIFY(parse(p, resultFrame(0x1020, "ABCD\r\n")));
    QCOMPARE(p.pendingBarcodes.last().strLength, QString("4"));
}

// Each row gives the tags put before the data, the parser's hasBQ flag, the field to look at and
// the text expected there.
void TestBarcodeParse::barcodeSet_data()
{
    QTest::addColumn<QByteArray>("tags");
    QTest::addColumn<bool>("hasBQ");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // The shown PPM is the device's number divided by 16: 200 gives 12.50, and 96 gives 6.00 in
    // barcodesAsTestResults. A zero PPM or score shows as empty text.
    QTest::newRow("ppm") << QByteArray("Barcode PPM=200;") << false << "ppm" << "12.50";
    QTest::newRow("ppm zero") << QByteArray("Barcode PPM=0;") << false << "ppm" << "";
    QTest::newRow("score zero") << QByteArray("Barcode Score=0.00;") << false << "score" << "";
    // These rows pin the step from A to B between 85 and 84. A score of 1 still earns a D, while 0
    // means no quality at all.
    QTest::newRow("quality 85") << QByteArray("Barcode Quality=85;") << false << "quality" << "A";
    QTest::newRow("quality 84") << QByteArray("Barcode Quality=84;") << false << "quality" << "B";
    QTest::newRow("quality 55") << QByteArray("Barcode Quality=55;") << false << "quality" << "C";
    QTest::newRow("quality 1") << QByteArray("Barcode Quality=1;") << false << "quality" << "D";
    QTest::newRow("quality 0") << QByteArray("Barcode Quality=0;") << false << "quality" << "";
    // With hasBQ set, the letter comes from the overall grade: 3 is B and 0 is F. A missing grade
    // must stay empty and not turn into an F.
    QTest::newRow("linear grade 3") << QByteArray("Barcode Symbology ID=1;BQ15416_cALL=3;") << true << "quality" << "B";
    QTest::newRow("linear grade 0") << QByteArray("Barcode Symbology ID=1;BQ15416_cALL=0;") << true << "quality" << "F";
    QTest::newRow("no grades") << QByteArray("Barcode Symbology ID=1;") << true << "quality" << "";
    QTest::newRow("symbology name") << QByteArray("Barcode Symbology ID=20;") << false << "name" << "QR Code";
}

void TestBarcodeParse::barcodeSet()
{
    QFETCH(QByteArray, tags);
    QFETCH(bool, hasBQ);
    QFETCH(QString, field);
    QFETCH(QString, value);
    BarcodeParse p;
    p.hasBQ = hasBQ;
    // The second record has no "Barcode Data" tag and must yield no barcode, hence the single
    // record expected below.
    QVERIFY(parse(p, resultFrame(0x1021, setPayload({tags + "Barcode Data=1234!", "no data here"}))));
    QCOMPARE(p.pendingBarcodes.size(), 1);
    const STRUCT_BARCODE_INFO &b = p.pendingBarcodes.first();
    QCOMPARE(b.baData, QByteArray("1234"));
    // The field column must use one of these keys. An unknown key reads as empty text, which would
    // match the rows that expect an empty value.
    const QMap<QString, QString> fields{{"ppm", b.strPPM}, {"score", b.strScore}, {"quality", b.strQuality},
                                        {"name", b.strBarcodeTypeDes}};
    QCOMPARE(fields.value(field), value);
}

// A plain read during a test keeps what its barcode set said of the code: symbology, PPM,
// length, time; a raw decode says only its data.
void TestBarcodeParse::barcodesAsTestResults()
{
    BarcodeParse p;
    QVERIFY(parse(p, resultFrame(0x1021, setPayload({"Barcode Symbology ID=20;Barcode PPM=96;Barcode Time=12;"
                                                     "Barcode Length=4;Barcode Data=1234!"}))));
    QVERIFY(parse(p, resultFrame(0x1020, "RAW")));
    // Empties pendingBarcodes and leaves one test result per barcode in pendingTests, in the order
    // the codes arrived.
    p.convertBarcodesToTestResults();
    QCOMPARE(p.pendingBarcodes.size(), 0);
    QCOMPARE(p.pendingTests.size(), 2);
    const STRU_TEST_RESULT_INFO &set = p.pendingTests.first();
    QVERIFY(set.bResult);
    QCOMPARE(set.lstBarcodes.size(), 1);
    const STRU_TEST_MUL_BARCODE_INFO &code = set.lstBarcodes.first();
    QCOMPARE((QStringList{code.strData, code.strBarcodeTypeDes, code.strPPM, code.strTime, QString::number(code.nLen)}),
             (QStringList{"1234", "QR Code", "6.00", "12", "4"}));
    const STRU_TEST_RESULT_INFO &raw = p.pendingTests.last();
    QCOMPARE(raw.lstBarcodes.size(), 1);
    QCOMPARE(raw.lstBarcodes.first().strData, QString("RAW"));
    // The raw frame names no length, so 3 is the size of its data.
    QCOMPARE(raw.lstBarcodes.first().nLen, 3);
    QVERIFY(raw.lstBarcodes.first().strPPM.isEmpty());
}

// A group frame holds codes of several devices. The owner's address, set beforehand, decides which
// records count as another device's: the first record matches it, the second does not.
void TestBarcodeParse::groupRecords()
{
    BarcodeParse p;
    p.setOwner("SN0", "127.0.0.1", "00");
    p.hasBQ = true;
    p.prefer29158 = true;
    const QByteArray g("\x10\x25", 2);
    // Group records start right after the frame head, without the "Total Barcode" header a set
    // needs. The second record carries both 2D grades, 4 and 1; with prefer29158 set, the 1 wins
    // and gives D.
    QVERIFY(parse(p, resultFrame(0x1025, record(g, "Owner IP=127.0.0.1;Gr Role=Master;Barcode Data=A!")
                                         + record(g, "Owner IP=127.0.0.2;Barcode Symbology ID=20;BQ15415_cALL=4;BQ29158_cALL=1;Barcode Data=B!"))));
    QCOMPARE(p.pendingBarcodes.size(), 2);
    QVERIFY(!p.pendingBarcodes.at(0).bOtherDevice);
    QCOMPARE(p.pendingBarcodes.at(0).strGroupRole, QString("Master"));
    QVERIFY(p.pendingBarcodes.at(1).bOtherDevice);
    QCOMPARE(p.pendingBarcodes.at(1).strQuality, QString("D")); // 29158 preferred for 2D codes
}

// Names are stored from index 0 but asked for by a number counted from 1, so "1" finds the entry
// with key 0.
void TestBarcodeParse::libraryNames()
{
    BarcodeParse p;
    p.setConfigLibNames({{0, "First"}}, true);
    QCOMPARE(p.configLibName("1"), QString("First"));
    // An empty map replaces the earlier names. Number 1 then falls back to the translated text for
    // the current library, and other numbers come back as they are.
    p.setConfigLibNames({}, true);
    QCOMPARE(p.configLibName("1"), VXI18nUtil::translate("#IDS_CurrentConfigLib"));
    QCOMPARE(p.configLibName("5"), QString("5"));
}

// The code field holds hex digits: 31323334 becomes "1234". The second list entry has a length but
// no code and is dropped, so one barcode remains.
void TestBarcodeParse::jsonResults()
{
    BarcodeParse p;
    // No zero byte after the text: the parser stops at the payload's length.
    QVERIFY(parse(p, resultFrame(0xFF01, "{\"result\":1,\"ip\":\"127.0.0.9\",\"list\":[{\"len\":4,\"c_q\":90,\"d_t\":12,\"code\":\"31323334\",\"c_id\":20},"
                                  "{\"len\":1}],\"CodeQualitySt\":{}}")));
    QCOMPARE(p.pendingTests.size(), 1);
    const STRU_TEST_RESULT_INFO &r = p.pendingTests.first();
    QVERIFY(r.bJsonResult && r.bResult);
    // An empty CodeQualitySt object does not count as grades.
    QVERIFY(!r.bHasGrades);
    QCOMPARE(r.strIP, QString("127.0.0.9"));
    QCOMPARE(r.lstBarcodes.size(), 1);
    QCOMPARE(r.lstBarcodes.first().strData, QString("1234"));
    QCOMPARE(r.lstBarcodes.first().strTime, QString("12.00"));
    QCOMPARE(r.lstBarcodes.first().strQuality, QString("A"));
    QCOMPARE(r.dTime, 12.0);
    // Valid JSON with nothing but a result is refused like broken JSON, and neither adds a record.
    QVERIFY(!parse(p, resultFrame(0xFF01, "{\"result\":1}")));
    QVERIFY(!parse(p, resultFrame(0xFF01, "{not json")));
    QCOMPARE(p.pendingTests.size(), 1);
}

// A device's number where an int belongs may be anything JSON can hold; beyond the int
// range it counts as 0 (converting it would be undefined), within it it is truncated.
void TestBarcodeParse::jsonNumbersOutOfRange_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("ai");
    QTest::newRow("huge") << QByteArray("1e+60") << 0 << QString();
    QTest::newRow("huge negative") << QByteArray("-1e+60") << 0 << QString();
    // One past the largest int already counts as 0, and so does one below the smallest in the next
    // row.
    QTest::newRow("just above") << QByteArray("2147483648") << 0 << QString();
    QTest::newRow("just below") << QByteArray("-2147483649") << 0 << QString();
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647 << QString("2147483647");
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied after the literal is read. The AI text is empty here although the other fields keep
    // the negative number.
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1) << QString();
    QTest::newRow("fraction") << QByteArray("41.9") << 41 << QString("41");
}

void TestBarcodeParse::jsonNumbersOutOfRange()
{
    QFETCH(QByteArray, number);
    QFETCH(int, expected);
    QFETCH(QString, ai);
    BarcodeParse p;
    // The number goes in without quotes, so five fields receive it as a JSON number in a single
    // frame.
    const QByteArray json = "{\"result\":1,\"list\":[{\"len\":" + number + ",\"c_q\":" + number + ",\"l_id\":" + number
                          + ",\"c_id\":" + number + ",\"ai\":" + number + ",\"code\":\"41\"}],\"CodeQualitySt\":{}}";
    QVERIFY(parse(p, resultFrame(0xFF01, json)));
    QCOMPARE(p.pendingTests.size(), 1);
    // value(0) returns a default entry for an empty list, so a lost barcode fails the comparisons
    // instead of reading past the end.
    const STRU_TEST_MUL_BARCODE_INFO &b = p.pendingTests.first().lstBarcodes.value(0);
    QCOMPARE(b.nLen, expected);
    QCOMPARE(b.nQualityScore, expected);
    QCOMPARE(b.nLibId, expected);
    QCOMPARE(b.strTypeId, QString::number(expected));
    QCOMPARE(b.strAI, ai);
    // Hex 41 is the letter A: a bad number must not cost the record its data.
    QCOMPARE(b.strData, QString("A"));
}

// Calls parseTestFrame directly, so the body has no "VXSCAN" head.
void TestBarcodeParse::testTextFrame()
{
    BarcodeParse p;
    // The two lead bytes are a literal of their own because a hex escape would swallow the zeros
    // after it. From the text, 12 becomes the time, 16 the type ID, and the hex digits the data
    // "1234".
    const QByteArray body = QByteArray("\x02\x02", 2) + "00000000" + "xN12M16S31323334G";
    QVERIFY(p.parseTestFrame(body.constData(), body.size()));
    QCOMPARE(p.pendingTests.size(), 1);
    const STRU_TEST_RESULT_INFO &r = p.pendingTests.first();
    QVERIFY(r.bTestFrame);
    QCOMPARE(r.lstBarcodes.size(), 1);
    QCOMPARE(r.lstBarcodes.first().strTime, QString("12"));
    QCOMPARE(r.lstBarcodes.first().strTypeId, QString("16"));
    QCOMPARE(r.lstBarcodes.first().strData, QString("1234"));
    QCOMPARE(r.dTime, 12.0);
}

void TestBarcodeParse::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("short") << QByteArray("VXSCA");
    QTest::newRow("unknown type") << resultFrame(0x7777, "x");
    // The record itself is well formed. What makes the frame unusable is the lacking total header.
    QTest::newRow("set without header") << resultFrame(0x1021, record(QByteArray("\x10\x21", 2), "Barcode Data=1!"));
    QTest::newRow("set with a bad number") << resultFrame(0x1021, "Total Barcode Length=x;Total Barcode Data=AB!");
    // The length bytes 7F FF announce 32767 bytes, but only 15 follow, so the parser has to check
    // the length against the frame's end.
    QTest::newRow("record running past the end") << resultFrame(0x1025, QByteArray("\x10\x25x\x7f\xff", 5) + "Barcode Data=1!");
}

void TestBarcodeParse::malformed()
{
    QFETCH(QByteArray, bytes);
    BarcodeParse p;
    // The return value is left out of the check: what counts is that no record comes out of a
    // damaged frame.
    parse(p, bytes);
    QVERIFY(p.pendingBarcodes.isEmpty());
    QVERIFY(p.pendingTests.isEmpty());
}

VX_TEST_MAIN(TestBarcodeParse)
#include "tst_barcodeparse.moc"
