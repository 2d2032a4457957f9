// The result field flags and their "nodraw" text, and the result overlay's reading of every
// extension-data form an image reply carries.
#include "../common/barcodetest.h"

#include "barcodeinfofields.h"
#include "bcoderesultoverlay.h"
#include "overlayreplies.h"
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceimages.h"
#include "vxsettings.h"

#include <QRegularExpression>
#include <QTest>

#include <climits>

// Feeds hand-built extension data to the overlay and compares the codes and boxes it holds
// afterwards, after first checking how the nine field flags turn into text and back. Qt Test runs
// the slots in declared order: initTestCase loads the symbology names once, init resets the pen
// rates before each row, and a _data slot supplies the rows of the slot that shares its name. Most
// checks go through parsed(), which returns a fresh overlay, so rows share no results. The last
// slot takes the same path from the other end, fetching a picture and its data from the fake
// reader before parsing.
class TstResultOverlay : public QObject
{
    Q_OBJECT
private slots:
    void hiddenStringWrite_data();
    void hiddenStringWrite();
    void defaultFields();
    void hiddenStringRead_data();
    void hiddenStringRead();

    void initTestCase();
    void init();
    void envelope_data();
    void envelope();
    void resultText_data();
    void resultText();
    void gradesAndTimes_data();
    void gradesAndTimes();
    void records_data();
    void records();
    void rates_data();
    void rates();
    void learnJson();
    void decodeJson();
    void parseKeepsFieldsAndSelection();
    void readerReplies_data();
    void readerReplies();
};

namespace {
// Builds a set from the letters that are on ("" = all nine off); reserved stays as given.
BarcodeInfoFields fieldsOn(const QString &on)
{
    // The set starts from the defaults, so all nine flags are overwritten, on or off. A flag
    // skipped here would keep its default and leak into the expected values.
    BarcodeInfoFields f;
    for (QChar l : QStringLiteral("TPMCXDAQG"))
        *f.flag(l) = on.contains(l);
    return f;
}
} // namespace

void TstResultOverlay::hiddenStringWrite_data()
{
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("text");
    // The text names the fields that are off, so a full set gives an empty text.
    QTest::newRow("all on") << "TPMCXDAQG" << "";
    QTest::newRow("all off") << "" << "T,P,M,C,X,D,A,Q,G";
    // Output follows the fixed order T to G, not the order of the input: "CT" leaves the other
    // seven, written as P,M,X,D,A,Q,G.
    QTest::newRow("contrast and type") << "CT" << "P,M,X,D,A,Q,G";
    QTest::newRow("content only") << "G" << "T,P,M,C,X,D,A,Q";
}

void TstResultOverlay::hiddenStringWrite()
{
    QFETCH(QString, on);
    QFETCH(QString, text);
    QCOMPARE(fieldsOn(on).toHiddenString(), text);
}

void TstResultOverlay::defaultFields()
{
    // A fresh installation draws type, PPM, time and content.
    QCOMPARE(BarcodeInfoFields().toHiddenString(), QString("C,X,D,A,Q"));
    // The same fact from the other side: the five hidden letters C, X, D, A, Q leave T, P, M and G
    // of the nine.
    QCOMPARE(BarcodeInfoFields(), fieldsOn("TPMG"));
    QVERIFY(BarcodeInfoFields().reserved);
}

void TstResultOverlay::hiddenStringRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("on");
    // Reading first counts every field as on and then turns off the letters found, so an empty
    // text turns on even fields that are off by default.
    QTest::newRow("empty: all on") << "" << "TPMCXDAQG";
    QTest::newRow("T,G") << "T,G" << "PMCXDAQ";
    QTest::newRow("defaults") << "C,X,D,A,Q" << "TPMG";
    // Letters must be exact capitals without blanks; unknown parts are ignored.
    QTest::newRow("small t, blank P") << "t, P" << "TPMCXDAQG";
    // Only M matches a whole part between commas. "TT" does not count as T, and the empty part
    // between two commas is skipped, so eight fields stay on.
    QTest::newRow("unknown parts") << "Z,,TT,R,M" << "TPCXDAQG";
    // A contrast chosen before a restart survives it.
    QTest::newRow("contrast chosen") << "P,M,X,D,A,Q,G" << "CT";
}

void TstResultOverlay::hiddenStringRead()
{
    QFETCH(QString, text);
    QFETCH(QString, on);
    // From the defaults and from a set with everything off: the text alone decides.
    for (BarcodeInfoFields f : {BarcodeInfoFields(), fieldsOn("")}) {
        // The default is true, so false here shows that reading the text does not put it back.
        f.reserved = false;
        f.fromHiddenString(text);
        BarcodeInfoFields want = fieldsOn(on);
        want.reserved = false; // never read from the text
        QCOMPARE(f, want);
        // Writing the set out again drops unknown parts: "Z,,TT,R,M" comes back as "M".
        QCOMPARE(f.toHiddenString(), want.toHiddenString());
    }
}

namespace {
using ivtest::gli;
using ivtest::jgt;
using ivtest::tgt;

BCodeResultOverlay parsed(const QByteArray &ext)
{
    BCodeResultOverlay o;
    o.parseExtData(ext);
    return o;
}

using Points = QVector<QPoint>;
// Copies all four slots whatever pointCount says, so tests with fewer corners also see what the
// unused slots hold.
Points pointsOf(const VXBarcodeInfo &c) { return Points(c.points, c.points + 4); }

// The text form lists corners row by row: top left, top right, bottom left, bottom right. kBox
// holds the same corners going round the box, so 10W90H, third in the text, is the last point
// there.
const QByteArray kCorners = "10W20H|110W20H|10W90H|110W90H";
const Points kBox = {{10, 20}, {110, 20}, {110, 90}, {10, 90}};
} // namespace

void TstResultOverlay::initTestCase()
{
    // Symbology names come from the model catalogue, as the studio loads it.
    VXDeviceConfigs::initInstance();
    // A failure here stops the whole run, as Qt Test runs no test function once initTestCase has
    // failed. Otherwise every later check of a type name would fail without showing the cause.
    QCOMPARE(VXDeviceConfigs::instance()->symbologyName("20"), QString("QR Code"));
}

void TstResultOverlay::init()
{
    // rates() changes these application-wide properties, and init runs before every row, so its
    // values do not reach the next one. Rate 1 keeps corners as sent, while an unset rate would
    // turn them all into 0.
    qApp->setProperty("penWidthRate", 1.0);
    qApp->setProperty("penHeighRate", 1.0);
}

void TstResultOverlay::envelope_data()
{
    QTest::addColumn<QByteArray>("ext");
    QTest::addColumn<int>("codes");
    // Time 1250, symbology 3 and four corners: a complete kind 2 payload. Most of the rows below
    // keep it and spoil only the envelope, so a count of 0 is due to the envelope alone.
    const QByteArray kind2 = "1250M3S" + kCorners;
    QTest::newRow("kind 2") << tgt("2T", kind2) << 1;
    QTest::newRow("no #") << QByteArray("IMGTGT2T0R0F") + kind2 << 0;
    QTest::newRow("empty payload") << tgt("2T", "") << 0;
    QTest::newRow("other command") << "IMGGET2T0R0F#" + kind2 << 0;
    QTest::newRow("command in other case") << "imgtgt2T0R0F#" + kind2 << 0;
    // The # stands at index 3, before the six letters of a command are complete. Finding a # is
    // therefore not enough.
    QTest::newRow("# inside the command") << "IMG#" + kind2 << 0;
    QTest::newRow("header without T") << "IMGTGT0R0F#" + kind2 << 0;
    QTest::newRow("kind 1") << tgt("1T", kind2) << 0;
    QTest::newRow("kind 6") << tgt("6T", kind2) << 0;
    // A kind 2 payload has to match to its end; one extra character loses the whole result. Kind 4
    // differs and skips text between its records.
    QTest::newRow("kind 2 with trailing text") << tgt("2T", kind2 + "x") << 0;
    // The length 12L is there but the content and its closing G are not, so the record does not
    // match.
    QTest::newRow("kind 3 short of G") << tgt("3T", "1250M3S64P12L" + kCorners) << 0;
    // The leading bytes of the JSON forms hold no result.
    const QByteArray decode = R"({"decode_info":{"decode_list":[{"type":1}]}})";
    QTest::newRow("decode JSON") << gli(decode) << 1;
    // Decode JSON starts 16 bytes after the #. Exactly 16 bytes leave an empty document, which
    // must give no result.
    QTest::newRow("decode, 16 bytes only") << QByteArray("IMGGLI1T#0000000000000000") << 0;
    QTest::newRow("decode, 15 bytes") << QByteArray("IMGGLI1T#000000000000000") << 0;
    // With one leading byte too few, reading from byte 16 starts behind the opening brace, so no
    // object is found.
    QTest::newRow("decode JSON at byte 15") << "IMGGLI1T#000000000000000" + decode << 0;
    QTest::newRow("decode JSON broken") << gli(decode.left(decode.size() - 1)) << 0;
    const QByteArray learn = R"({"LearnPara":{"decodePara":{"codePara":[{"codeID":1}]}}})";
    QTest::newRow("learn JSON") << jgt(learn) << 1;
    // The learn form has 8 leading bytes where the decode form has 16.
    QTest::newRow("learn, 8 bytes only") << QByteArray("IMGJGT1T#00000000") << 0;
    QTest::newRow("learn without LearnPara") << jgt(R"({"decodePara":{"codePara":[{"codeID":1}]}})") << 0;
    QTest::newRow("learn JSON not an object") << jgt("[1,2]") << 0;
}

void TstResultOverlay::envelope()
{
    QFETCH(QByteArray, ext);
    QFETCH(int, codes);
    BCodeResultOverlay o;
    // The overlay holds one code before the row's data arrives. A row expecting 0 thus proves that
    // unreadable data clears the old result, and a row expecting 1 that the new result replaces it
    // instead of being added.
    o.parseExtData(tgt("2T", "1M1S" + kCorners)); // earlier results go whatever comes next
    QCOMPARE(o.resultCount(), 1);
    o.parseExtData(ext);
    QCOMPARE(o.resultCount(), codes);
    QVERIFY(o.boxes().isEmpty());
}

void TstResultOverlay::resultText_data()
{
    QTest::addColumn<QByteArray>("ext");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("ppm");
    QTest::addColumn<QString>("content");
    QTest::addColumn<Points>("points");
    QTest::newRow("kind 2") << tgt("2T", "1250M3S" + kCorners) << "1.25ms" << "Code 39" << "" << "" << kBox;
    QTest::newRow("kind 2, small letters") << tgt("2T", "1250m3s10w20h|110w20h|10w90h|110w90h") << "1.25ms"
                                           << "Code 39" << "" << "" << kBox;
    // PPM arrives in sixteenths: 64 / 16 gives 4.00. Content is hex, 41424344 for ABCD. The 12
    // before L does not fit these four bytes, yet the content is read whole: its end is set by G,
    // not by the length.
    QTest::newRow("kind 3") << tgt("3T", "1250M3S64P12L41424344G" + kCorners) << "1.25ms" << "Code 39"
                            << "4.00" << "ABCD" << kBox;
    QTest::newRow("kind 3, small letters") << tgt("3T", "1250m3s64p12l41424344g" + kCorners.toLower())
                                           << "1.25ms" << "Code 39" << "4.00" << "ABCD" << kBox;
    // The sign of P lies outside its group; an empty P is 0.
    QTest::newRow("-12P") << tgt("3T", "800M20S-12P4L5152G" + kCorners) << "0.800ms" << "QR Code" << "0.75"
                          << "QR" << kBox;
    QTest::newRow("empty P") << tgt("3T", "1M20SP4L5152G" + kCorners) << "0.001ms" << "QR Code" << "0.00"
                             << "QR" << kBox;
    // 24.5 / 16 = 1.53125, shown as 1.53. A time of 0 gives an empty text, not "0.000ms", and
    // symbology 99 has no name in the catalogue.
    QTest::newRow("fractional P") << tgt("3T", "0M99S24.5P2L41G" + kCorners) << "" << "Unknown" << "1.53"
                                  << "A" << kBox;
    // Negative corners are 0; the text's third corner is the fourth point.
    QTest::newRow("-5W7H") << tgt("2T", "1000M1S-5W7H|9W-8H|1W2H|3W4H") << "1.00ms" << "Code 128" << ""
                           << "" << Points{{0, 7}, {9, 0}, {3, 4}, {1, 2}};
    // The hex digits are bytes of UTF-8, not characters: six bytes here make two characters.
    QTest::newRow("UTF-8 content") << tgt("3T", "1M1S0P6LE4B8ADE69687G" + kCorners) << "0.001ms"
                                   << "Code 128" << "0.00" << QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87")
                                   << kBox;
}

void TstResultOverlay::resultText()
{
    QFETCH(QByteArray, ext);
    const BCodeResultOverlay o = parsed(ext);
    QCOMPARE(o.resultCount(), 1);
    const VXBarcodeInfo c = o.code(0);
    QTEST(c.time, "time");
    QTEST(c.type, "type");
    QTEST(c.ppm, "ppm");
    QTEST(c.content, "content");
    QTEST(pointsOf(c), "points");
    QCOMPARE(c.pointCount, 4);
    const Points p = pointsOf(c);
    // The maxima can start at 0 because negative corners have already been raised to 0.
    int l = INT_MAX, r = 0, t = INT_MAX, b = 0;
    for (const QPoint &q : p) {
        l = qMin(l, q.x()), r = qMax(r, q.x()), t = qMin(t, q.y()), b = qMax(b, q.y());
    }
    // A QRect made from two points contains both of them, so kBox gives a width of 101, not 100.
    // Building the expected value from a width and height would be off by one.
    QCOMPARE(c.bounds, QRect(QPoint(l, t), QPoint(r, b)));
    QVERIFY(!c.gyroscope);
    // Grades come only with kind 5 records, and every row here is kind 2 or 3.
    QVERIFY(c.quality.isEmpty() && c.contrast.isEmpty());
}

void TstResultOverlay::gradesAndTimes_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("grades"); // C X D A Q
    QTest::addColumn<QString>("time");
    // Quality turns into a letter, with 85 the lowest A; the rows below step down through 84 for
    // B, 69 for C and 54 for D. Times below 1000 show three decimals, so 999 gives 0.999ms.
    QTest::newRow("quality 85") << QByteArray("1C2X3D4A85Q999M") << QStringList{"1", "2", "3", "4", "A"} << "0.999ms";
    // The other four grades are kept as digits, not converted to numbers: "02" keeps its zero, and
    // the minus of -1 is left out. From 1000 the time has two decimals.
    QTest::newRow("quality 84") << QByteArray("-1C02X3D4A84Q1000M") << QStringList{"1", "02", "3", "4", "B"}
                                << "1.00ms";
    QTest::newRow("quality 69") << QByteArray("0C0X0D0A69Q12345M") << QStringList{"0", "0", "0", "0", "C"}
                                << "12.35ms";
    QTest::newRow("quality 54") << QByteArray("0C0X0D0A54Q0M") << QStringList{"0", "0", "0", "0", "D"} << "";
    QTest::newRow("quality 1") << QByteArray("0C0X0D0A1Q1M") << QStringList{"0", "0", "0", "0", "D"} << "0.001ms";
    // Zero stays a digit, although 1 already reads as D.
    QTest::newRow("quality 0 stays") << QByteArray("0C0X0D0A0Q1M") << QStringList{"0", "0", "0", "0", "0"}
                                     << "0.001ms";
    // The minus is outside the digits that are matched, so -90 is graded as 90.
    QTest::newRow("quality -90: digits") << QByteArray("0C0X0D0A-90Q1M") << QStringList{"0", "0", "0", "0", "A"}
                                         << "0.001ms";
}

void TstResultOverlay::gradesAndTimes()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, grades);
    // The row supplies the grades and time; symbology, PPM, content and corners are fixed around
    // it, so the checks after the grades also show that the fields behind them are still found.
    const VXBarcodeInfo c = parsed(tgt("5T", "1N" + record + "1S64P2L41G" + kCorners)).code(0);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE((QStringList{c.contrast, c.signal, c.definition, c.defaced, c.quality}), grades);
    QTEST(c.time, "time");
    QCOMPARE(c.ppm, QString("4.00"));
    QCOMPARE(c.content, QString("A"));
    QCOMPARE(pointsOf(c), kBox);
}

void TstResultOverlay::records_data()
{
    QTest::addColumn<QByteArray>("ext");
    QTest::addColumn<QStringList>("contents");
    const QByteArray r4a = "1M1S16P2L41G" + kCorners, r4b = "2M2S16P2L42G" + kCorners, r4c = "3M3S16P2L43G" + kCorners;
    // N does not limit the records: 2 is announced, three are sent and all three are read.
    QTest::newRow("kind 4, 2N, three records") << tgt("4T", "2N" + r4a + r4b + r4c) << QStringList{"A", "B", "C"};
    // With N at 0 the record behind it is ignored. A missing N, or one too large for an int, has
    // the same effect.
    QTest::newRow("kind 4, 0N") << tgt("4T", "0N" + r4a) << QStringList{};
    QTest::newRow("kind 4, no N") << tgt("4T", r4a) << QStringList{};
    QTest::newRow("kind 4, N past int") << tgt("4T", "99999999999N" + r4a) << QStringList{};
    QTest::newRow("kind 4, small n") << tgt("4T", "1n" + r4a) << QStringList{"A"};
    // The n of the count may be small, but the letters inside a record may not, unlike in kinds 2
    // and 3.
    QTest::newRow("kind 4, small record letters") << tgt("4T", "1N" + r4a.toLower()) << QStringList{};
    QTest::newRow("kind 4, text between records") << tgt("4T", "1N" + r4a + "junk;" + r4b) << QStringList{"A", "B"};
    // The result count follows the records found. Looping or allocating by the claimed two
    // thousand million would stall or exhaust memory.
    QTest::newRow("kind 4, far more claimed") << tgt("4T", "2000000000N" + r4a) << QStringList{"A"};
    const QByteArray r5 = "0C0X0D0A0Q1M1S16P2L41G" + kCorners;
    QTest::newRow("kind 5") << tgt("5T", "1N" + r5 + r5) << QStringList{"A", "A"};
    QTest::newRow("kind 5, small record letters") << tgt("5T", "1N" + r5.toLower()) << QStringList{};
    // A kind 5 record is five grades followed by a kind 4 record, so a kind 4 search finds the
    // tail starting at 1M. The reverse in the next row fails, as the grades are missing.
    QTest::newRow("kind 5 text read as kind 4") << tgt("4T", "1N" + r5) << QStringList{"A"};
    QTest::newRow("kind 4 text read as kind 5") << tgt("5T", "1N" + r4a) << QStringList{};
}

void TstResultOverlay::records()
{
    QFETCH(QByteArray, ext);
    QFETCH(QStringList, contents);
    const BCodeResultOverlay o = parsed(ext);
    QStringList got;
    for (int i = 0; i < o.resultCount(); ++i)
        got << o.code(i).content;
    QCOMPARE(got, contents);
}

void TstResultOverlay::rates_data()
{
    // The rates are QVariant columns so that a row can also stand for a property that is not set.
    QTest::addColumn<QVariant>("rw");
    QTest::addColumn<QVariant>("rh");
    QTest::addColumn<QByteArray>("corners");
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    // Products are cut, not rounded: 11 * 0.5 = 5.5 gives 5, and 5 * 0.5 = 2.5 gives 2.
    QTest::newRow("halved, truncated") << QVariant(0.5) << QVariant(0.5) << QByteArray("11W21H|3W5H|0W0H|0W0H")
                                       << QPoint(5, 10) << QPoint(1, 2);
    QTest::newRow("x and y apart") << QVariant(2.0) << QVariant(0.25) << QByteArray("10W20H|7W9H|0W0H|0W0H")
                                   << QPoint(20, 5) << QPoint(14, 2);
    QTest::newRow("rates unset") << QVariant() << QVariant() << kCorners << QPoint(0, 0) << QPoint(0, 0);
    // Out-of-range values stay inside int rather than overflow the conversion.
    QTest::newRow("huge corners") << QVariant(1.0) << QVariant(3.0)
                                  << QByteArray("99999999999999999999999W4000000000H|1W1H|0W0H|0W0H")
                                  << QPoint(INT_MAX, INT_MAX) << QPoint(1, 3);
    QTest::newRow("huge rate") << QVariant(1e300) << QVariant(1e300) << kCorners << QPoint(INT_MAX, INT_MAX)
                               << QPoint(INT_MAX, INT_MAX);
    // NaN compares false with everything, so a plain range check would let it through to the int
    // conversion. It must come out as 0, while infinity stops at INT_MAX.
    QTest::newRow("NaN rate") << QVariant(qQNaN()) << QVariant(qInf()) << kCorners << QPoint(0, INT_MAX)
                              << QPoint(0, INT_MAX);
    QTest::newRow("negative rate") << QVariant(-1.0) << QVariant(1.0) << kCorners << QPoint(0, 20) << QPoint(0, 20);
}

void TstResultOverlay::rates()
{
    QFETCH(QVariant, rw);
    QFETCH(QVariant, rh);
    QFETCH(QByteArray, corners);
    // An invalid QVariant removes the dynamic property, which is how the "rates unset" row reaches
    // the parser.
    qApp->setProperty("penWidthRate", rw);
    qApp->setProperty("penHeighRate", rh);
    const BCodeResultOverlay text = parsed(tgt("2T", "1M1S" + corners));
    QCOMPARE(text.resultCount(), 1);
    QTEST(text.code(0).points[0], "first");
    QTEST(text.code(0).points[1], "second");
    // The JSON forms scale the same way.
    const QStringList xy = QString::fromLatin1(corners).split(QLatin1Char('|'));
    QByteArray pts;
    for (const QString &p : xy) {
        // "10W20H" splits into "10", "20" and an empty part behind the H; only the first two are
        // used.
        const QStringList v = p.split(QRegularExpression("[WH]"));
        pts += QStringLiteral("%1{\"x\":%2,\"y\":%3}").arg(pts.isEmpty() ? "" : ",", v[0], v[1]).toLatin1();
    }
    // Only the first two points are compared. The text form swaps its last two corners and the
    // JSON form keeps them as listed, so the others would not line up.
    const BCodeResultOverlay json = parsed(gli(R"({"decode_info":{"decode_list":[{"points":[)" + pts + "]}]}}"));
    QCOMPARE(json.resultCount(), 1);
    // cJSON holds integers past int at INT_MAX.
    QTEST(json.code(0).points[0], "first");
    QTEST(json.code(0).points[1], "second");
}

void TstResultOverlay::learnJson()
{
    // "learnpara", "DecodePara" and "Z" differ in case from the keys in other documents here, so
    // the lookup must ignore case. The pose already runs round the box and is stored in that
    // order.
    const QByteArray doc = R"({"learnpara":{"DecodePara":{"codePara":[
        {"codeID":20,"content":"5152","pose":[{"x":10,"y":20},{"x":110,"y":20},{"x":110,"y":90},{"x":10,"y":90}]},
        {"codeID":1,"content":"41","pose":[{"x":1,"y":2},{"x":-3},{"y":4}]},
        {"pose":[]}]}},
        "gyroscope":{"x":1.5,"Z":-0.25}})";
    const BCodeResultOverlay o = parsed(jgt(doc));
    // Three codes and one more entry for the gyroscope, which comes last in the same list. Code
    // that walks the results has to check the gyroscope flag.
    QCOMPARE(o.resultCount(), 4);
    VXBarcodeInfo c = o.code(0);
    QCOMPARE(c.type, QString("QR Code"));
    QCOMPARE(c.content, QString("QR"));
    QCOMPARE(pointsOf(c), kBox);
    QCOMPARE(c.bounds, QRect(QPoint(10, 20), QPoint(110, 90)));
    QVERIFY(c.time.isEmpty() && c.ppm.isEmpty());
    // Three corners: the count stays 4 with the fourth at the origin, and no bounds.
    c = o.code(1);
    QCOMPARE(c.type, QString("Code 128"));
    // A missing coordinate reads 0 and a negative one is raised to 0, so {"x":-3} becomes (0, 0)
    // and {"y":4} becomes (0, 4).
    QCOMPARE(pointsOf(c), (Points{{1, 2}, {0, 0}, {0, 4}, {0, 0}}));
    QCOMPARE(c.pointCount, 4);
    QVERIFY(c.bounds.isNull());
    // No codeID reads as symbology 0.
    QCOMPARE(o.code(2).type, QString("Unknown"));
    const VXBarcodeInfo g = o.code(3);
    QVERIFY(g.gyroscope);
    QVERIFY(g.hasX && !g.hasY && g.hasZ);
    QCOMPARE(g.x, 1.5f);
    // Gyroscope values keep their sign and fraction, unlike corners.
    QCOMPARE(g.z, -0.25f);

    // A gyroscope without any axis adds nothing; without "LearnPara" nothing is read at all.
    QCOMPARE(parsed(jgt(R"({"LearnPara":{},"gyroscope":{"w":1}})")).resultCount(), 0);
    QCOMPARE(parsed(jgt(R"({"gyroscope":{"x":1}})")).resultCount(), 0);
    QCOMPARE(parsed(jgt(R"({"LearnPara":{},"gyroscope":{"y":2}})")).code(0).hasY, true);
}

void TstResultOverlay::decodeJson()
{
    const QByteArray doc = R"({"decode_info":{"decode_list":[
        {"type":20,"decode_time":1250,"ppm":64,"data":"5152",
         "points":[{"x":10,"y":20},{"x":110,"y":20},{"x":110,"y":90},{"x":10,"y":90},{"x":500,"y":500}]},
        {"type":1,"points":[{"x":1,"y":2},{"x":3,"y":4},{"x":5,"y":6}]},
        {"points":[]},
        {"data":"41"}]},
     "box_info":{"box_list":[
        {"points":[{"x":5,"y":6},{"x":50,"y":6},{"x":50,"y":60},{"x":5,"y":60}]},
        {"points":[]},
        {}]}})";
    const BCodeResultOverlay o = parsed(gli(doc));
    QCOMPARE(o.resultCount(), 4);
    VXBarcodeInfo c = o.code(0);
    QCOMPARE(c.type, QString("QR Code"));
    QCOMPARE(c.time, QString("1250")); // no unit here
    QCOMPARE(c.ppm, QString("4.00"));
    QCOMPARE(c.content, QString("QR"));
    QCOMPARE(pointsOf(c), kBox); // the fifth point is not taken
    QCOMPARE(c.pointCount, 4);
    QCOMPARE(c.bounds, QRect(QPoint(10, 20), QPoint(110, 90)));
    c = o.code(1);
    // The count here is the number of points sent, whereas the learn form reports 4 for the same
    // three corners. Bounds need all four in both forms.
    QCOMPARE(c.pointCount, 3);
    QVERIFY(c.bounds.isNull());
    QCOMPARE(o.code(2).pointCount, 0);
    // Missing members read 0; without "points" four corners at the origin.
    c = o.code(3);
    QCOMPARE(c.type, QString("Unknown"));
    QCOMPARE(c.time, QString("0"));
    QCOMPARE(c.ppm, QString("0.00"));
    QCOMPARE(c.content, QString("A"));
    QCOMPARE(c.pointCount, 4);
    QCOMPARE(pointsOf(c), Points(4));

    // Boxes have a list of their own and do not add to resultCount. They follow the codes' rule
    // for points: an empty array gives 0 points, a missing one four at the origin.
    QCOMPARE(o.boxes().size(), 3);
    const VXAIBoxInfo b = o.box(0);
    QCOMPARE(b.pointCount, 4);
    QCOMPARE(b.bounds, QRect(QPoint(5, 6), QPoint(50, 60)));
    QCOMPARE(b.flag, 1);
    QVERIFY(b.label.isEmpty());
    QCOMPARE(o.box(1).pointCount, 0);
    QCOMPARE(o.box(2).pointCount, 4);
    QCOMPARE(o.box(2).points[3], QPoint(0, 0));

    // Boxes alone, and the JSON read only up to the data's end.
    QCOMPARE(parsed(gli(R"({"box_info":{"box_list":[{}]}})")).boxes().size(), 1);
    QByteArray cut = gli(R"({"box_info":{"box_list":[{}]}})");
    // Without its last brace the object is not closed, and nothing is kept, not even the box that
    // was complete before the cut.
    cut.chop(1);
    QCOMPARE(parsed(cut).boxes().size(), 0);
}

void TstResultOverlay::parseKeepsFieldsAndSelection()
{
    BCodeResultOverlay o;
    o.parseExtData(tgt("2T", "1M1S" + kCorners));
    o.setSelectionPoint(QPointF(50, 50));
    QVERIFY(o.selectionHit());
    BarcodeInfoFields f;
    f.contrast = true;
    o.setFields(f);
    // The new code covers only 1 to 2 in both directions, so the point (50, 50) is no longer
    // inside any code. The hit still stands afterwards: parsing does not work it out again.
    o.parseExtData(tgt("2T", "1M1S1W1H|2W1H|1W2H|2W2H"));
    QCOMPARE(o.fields(), f);
    QVERIFY(o.selectionHit());
    QCOMPARE(o.selectionPoint(), QPointF(50, 50));
    o.hideAllFields();
    QCOMPARE(o.fields().toHiddenString(), QString("T,P,M,C,X,D,A,Q,G"));
    // Hiding all fields also clears reserved, which reading a hidden text leaves alone.
    QVERIFY(!o.fields().reserved);
}

void TstResultOverlay::readerReplies_data()
{
    QTest::addColumn<QString>("form"); // an IMGTGT kind, or GLI
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("codes");
    QTest::addColumn<int>("boxes");
    const QByteArray dir = VX_SOURCE_DIR "/data/samples/barcode-results/";
    for (const char *kind : {"2", "3", "4", "5"}) {
        QFile f(dir + "imgtgt-" + kind + ".txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The sample text is trimmed so that no line break at its end becomes part of the control
        // command. Kinds 4 and 5 carry a list with two codes, kinds 2 and 3 a single one.
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind)))
            << kind << "result-text " + QByteArray(kind) + " " + f.readAll().trimmed()
            << "IMGTGT" + QByteArray(kind) + "T0R0F#" << (QByteArray("45").contains(kind) ? 2 : 1) << 0;
    }
    // A reader that found nothing still sends its picture.
    QTest::newRow("kind 5, no code") << "5" << QByteArray("result-text 5 0N") << QByteArray("IMGTGT5T0R0F#")
                                     << 0 << 0;
    QTest::newRow("decode JSON") << "GLI" << "result-json GLI " + dir + "imggli.json"
                                 << QByteArray("IMGGLI0T0R0F#") << 2 << 2;
}

// Images fetched from the fake reader as the image view fetches them: the extension data
// reaches the overlay in the form it reads, with the sample results on the picture's codes.
void TstResultOverlay::readerReplies()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, control);
    QFETCH(QByteArray, head);
    const bool ai = form == "GLI";
    // Settings and the fake's answers are all in place before the login and loadImageParams, so
    // the parameters are loaded with the row's form already chosen.
    VXSettings::instance()->setValue("cmd", "0,0,0,0,0", "IMGGET");
    VXSettings::instance()->setValue("ai", ai ? "1" : "0", "IMGGET");
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QVERIFY(device.fake().control("image " VX_SOURCE_DIR "/data/samples/images/demo-reader.pgm.gz"));
    QVERIFY(device.fake().control(control));
    if (ai)
        QVERIFY(device.setAnswer("^", "IMGLIE", "1"));
    else
        QVERIFY(device.setAnswer("^", "IMGTGT", form + "T"));
    QCOMPARE(device.login(), 0);
    VXDeviceCommand *model = device.command();
    model->images().loadImageParams();
    // Checked before the fetch, so a kind that was not taken over from the reader shows up here
    // and not later as a puzzling header.
    if (!ai)
        QCOMPARE(model->images().imageParams().strTgtT, form);
    QByteArray image, ext;
    QVERIFY(model->images().getImage(image, ext, nullptr, !ai));
    QImage picture;
    QVERIFY(picture.loadFromData(image));
    QCOMPARE(picture.size(), QSize(1280, 960));
    QVERIFY2(ext.startsWith(head), ext.left(40).constData());

    const BCodeResultOverlay o = parsed(ext);
    QTEST(o.resultCount(), "codes");
    QTEST(o.boxes().size(), "boxes");
    // The row without a code ends here, after its picture and header were checked; there is no
    // code 0 to look at.
    if (o.resultCount() == 0)
        return;
    // The QR code's corners and content, with rates 1 on a reader of the shown size.
    const VXBarcodeInfo qr = o.code(0);
    QCOMPARE(pointsOf(qr), (Points{{164, 324}, {415, 324}, {415, 575}, {164, 575}}));
    QCOMPARE(qr.type, QString("QR Code"));
    // Kind 2 carries no content, and further down only kind 5 has a quality grade to compare.
    if (form != "2")
        QCOMPARE(qr.content, QString("QUORBIX DEMO READER"));
    if (form == "5")
        QCOMPARE(qr.quality, QString("A"));
    if (o.resultCount() > 1)
        QCOMPARE(o.code(1).content, QString("VX-1280-960"));
}

VX_BARCODE_TEST_MAIN(TstResultOverlay)
#include "tst_resultoverlay.moc"
