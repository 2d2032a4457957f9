// Typed value keys written as JSON, the reference forms and the text helpers; the writer is
// also driven once through the library's node parameter document.
#include "typedvalues.h"
#include "zqtest.h"

using namespace zqtest;
using zqkit::OJson;

// Feeds zqkit::writeTypedValue a key, whose leading part names the type, and a value text, then
// compares the JSON object it fills. One table holds texts that give return code 0, the other
// texts whose numbers fail to convert, together with what the object still holds afterwards. Each
// row starts from an empty object, so whatever is in the dump was written by that one call. The
// last test checks the small reference and text helpers directly.
class TestZqTypedValues : public QObject
{
    Q_OBJECT

private slots:
    void valuesUnderTheirKeys_data();
    void valuesUnderTheirKeys();
    void numbersThatDoNotParse_data();
    void numbersThatDoNotParse();
    void referencesAndTexts();
};

void TestZqTypedValues::valuesUnderTheirKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("json"); // compact, members in written order
    // The member names begin with "int-", yet the numbers are stored as reals, so the dump shows
    // 640.0 and not 640.
    QTest::newRow("ksize as reals") << "struct-zqKsize-k" << "640,480"
                                    << R"({"struct-zqKsize-k":{"int-width":640.0,"int-height":480.0}})";
    // A lone number is not taken as the width: with one part missing, both members become zero.
    QTest::newRow("ksize one number") << "struct-zqKsize-k" << "640"
                                      << R"({"struct-zqKsize-k":{"int-width":0.0,"int-height":0.0}})";
    QTest::newRow("point") << "struct-zqPoint-p" << " 1.5 , 2 " << R"({"struct-zqPoint-p":{"float-x":1.5,"float-y":2.0}})";
    QTest::newRow("point2i") << "struct-zqPoint2i-p" << "3,4" << R"({"struct-zqPoint2i-p":{"int-x":3,"int-y":4}})";
    // The bar separates the points and the comma the coordinates within a point; circle, rect,
    // rotated rect and quadrilateral use the same scheme.
    QTest::newRow("line") << "struct-zqLine-l" << "1,2|3,4"
                          << R"({"struct-zqLine-l":{"struct-zqPoint-p1":{"float-x":1.0,"float-y":2.0},"struct-zqPoint-p2":{"float-x":3.0,"float-y":4.0}}})";
    QTest::newRow("circle") << "struct-zqCircle-c" << "5,6|7"
                            << R"({"struct-zqCircle-c":{"struct-zqPoint-p":{"float-x":5.0,"float-y":6.0},"float-r":7.0}})";
    // The centre 5,6 could be read, but without the radius the whole circle falls back to zeros.
    // The next row does the same when the centre is malformed and the radius is fine.
    QTest::newRow("circle without radius") << "struct-zqCircle-c" << "5,6"
                                           << R"({"struct-zqCircle-c":{"struct-zqPoint-p":{"float-x":0.0,"float-y":0.0},"float-r":0.0}})";
    QTest::newRow("circle point without comma") << "struct-zqCircle-c" << "5|7"
                                                << R"({"struct-zqCircle-c":{"struct-zqPoint-p":{"float-x":0.0,"float-y":0.0},"float-r":0.0}})";
    QTest::newRow("rect") << "struct-zqRect-r" << "1,2|3,4"
                          << R"({"struct-zqRect-r":{"struct-zqPoint-lt":{"float-x":1.0,"float-y":2.0},"struct-zqPoint-rb":{"float-x":3.0,"float-y":4.0}}})";
    // The order after the centre is angle, width, height: 30, 40, 50.
    QTest::newRow("rotated rect") << "struct-zqRotatedRect-r" << "1,2|30|40|50"
                                  << R"({"struct-zqRotatedRect-r":{"struct-zqPoint-center":{"float-x":1.0,"float-y":2.0},"float-angle":30.0,"float-width":40.0,"float-height":50.0}})";
    QTest::newRow("quadrilateral") << "struct-zqQuadrilateral-q" << "0,0|1,0|1,1|0,1"
                                   << R"({"struct-zqQuadrilateral-q":{"struct-zqPoint-p0":{"float-x":0.0,"float-y":0.0},"struct-zqPoint-p1":{"float-x":1.0,"float-y":0.0},"struct-zqPoint-p2":{"float-x":1.0,"float-y":1.0},"struct-zqPoint-p3":{"float-x":0.0,"float-y":1.0}}})";
    QTest::newRow("rectangle box") << "struct-zqRectangleBox-b" << "1,2,3,4"
                                   << R"({"struct-zqRectangleBox-b":{"int-left":1,"int-top":2,"int-right":3,"int-bottom":4}})";
    // The text is a count, a bar, then ranges separated by colons with six numbers each. The
    // numbers go in pairs of lowest and highest, so 1,2 become hmin and hmax.
    QTest::newRow("colour ranges") << "struct-zqColorRangeParams-c" << "2|1,2,3,4,5,6:7,8,9,10,11,12"
                                   << R"({"struct-zqColorRangeParams-c":{"int-num":2,"struct-zqHSV*-range":[{"int-hmin":1,"int-hmax":2,"int-smin":3,"int-smax":4,"int-vmin":5,"int-vmax":6},{"int-hmin":7,"int-hmax":8,"int-smin":9,"int-smax":10,"int-vmin":11,"int-vmax":12}]}})";
    // A range with too few numbers still takes its place in the list, but with zeros, so its five
    // readable numbers are not used.
    QTest::newRow("colour range of five numbers") << "struct-zqColorRangeParams-c" << "1|1,2,3,4,5"
                                                  << R"({"struct-zqColorRangeParams-c":{"int-num":1,"struct-zqHSV*-range":[{"int-hmin":0,"int-hmax":0,"int-smin":0,"int-smax":0,"int-vmin":0,"int-vmax":0}]}})";
    // The count is written as given, while the list gets as many entries as the text has ranges.
    // Two billion here must therefore yield one entry and not a list of that size.
    QTest::newRow("colour count without ranges") << "struct-zqColorRangeParams-c" << "2000000000|1,2,3,4,5,6"
                                                 << R"({"struct-zqColorRangeParams-c":{"int-num":2000000000,"struct-zqHSV*-range":[{"int-hmin":1,"int-hmax":2,"int-smin":3,"int-smax":4,"int-vmin":5,"int-vmax":6}]}})";
    QTest::newRow("unknown struct") << "struct-zqNothing-n" << "1" << "{}";
    // A key with two names is split into two members, and the value is split at the bar to match.
    QTest::newRow("int range pair") << "int-hmin-hmax" << "3|9" << R"({"int-hmin":3,"int-hmax":9})";
    QTest::newRow("float range pair") << "float-lo-hi" << "0.5|1.5" << R"({"float-lo":0.5,"float-hi":1.5})";
    QTest::newRow("double range pair writes nothing") << "double-lo-hi" << "1|2" << "{}";
    QTest::newRow("range pair without bar") << "int-lo-hi" << "4" << R"({"int-lo":4})";
    // This key also has two dashes but is kept whole: a leading "enum" is not treated as a pair of
    // names.
    QTest::newRow("enum") << "enum-zqDateYearBits-year_bits" << "6" << R"({"enum-zqDateYearBits-year_bits":6})";
    // An empty bool becomes the number 0, not the JSON value false.
    QTest::newRow("empty bool") << "bool-on" << "" << R"({"bool-on":0})";
    QTest::newRow("empty text") << "char*-t" << "  " << R"({"char*-t":""})";
    QTest::newRow("text") << "char*-t" << " a b " << R"({"char*-t":"a b"})";
    QTest::newRow("double") << "double-d" << "2.5" << R"({"double-d":2.5})";
    // A type the writer does not know keeps its value as text, so 7 appears in quotes.
    QTest::newRow("other type as text") << "zqThing-x" << "7" << R"({"zqThing-x":"7"})";
}

void TestZqTypedValues::valuesUnderTheirKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, json);
    OJson object = OJson::object();
    const Call c = call([&] { return zqkit::writeTypedValue(key.toStdString(), value.toStdString(), object); });
    QCOMPARE(c.rc, 0);
    QCOMPARE(QString::fromStdString(object.dump()), json);
    // An unknown struct is reported on the error stream, yet the call still returns 0 and writes
    // nothing. For the other rows the error stream must stay empty.
    QCOMPARE(QString::fromStdString(c.err),
        key.startsWith("struct-zqNothing") ? QString("Error:struct-zqNothing-n not found or invalid JSON structure.\n")
                                           : QString());
}

void TestZqTypedValues::numbersThatDoNotParse_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("out");
    // What the object holds after the failure, since members written before the bad number are not
    // taken back.
    QTest::addColumn<QString>("kept");
    QTest::newRow("int without digits") << "int-x" << "abc" << "error:invalid stoi argument\n" << "{}";
    // 99999999999 has digits but is too large for a 32-bit int, so it must be told apart from text
    // without digits.
    QTest::newRow("int out of range") << "int-x" << "99999999999" << "error:stoi argument out of range\n" << "{}";
    QTest::newRow("float without digits") << "float-x" << "x1" << "error:invalid stof argument\n" << "{}";
    QTest::newRow("float out of range") << "float-x" << "1e60" << "error:stof argument out of range\n" << "{}";
    // The first end, 1, is stored before the second is converted, so it remains when "z" fails.
    // The point row below keeps nothing, although its first number is good.
    QTest::newRow("second end of a pair") << "int-a-b" << "1|z" << "error:invalid stoi argument\n" << R"({"int-a":1})";
    QTest::newRow("point") << "struct-zqPoint-p" << "1,y" << "error:invalid stof argument\n" << "{}";
}

void TestZqTypedValues::numbersThatDoNotParse()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, out);
    QFETCH(QString, kept);
    OJson object = OJson::object();
    const Call c = call([&] { return zqkit::writeTypedValue(key.toStdString(), value.toStdString(), object); });
    QCOMPARE(c.rc, -1);
    // Conversion errors go to standard output, unlike the unknown struct message, which goes to
    // the error stream.
    QCOMPARE(QString::fromStdString(c.out), out);
    QCOMPARE(QString::fromStdString(object.dump()), kept);
}

void TestZqTypedValues::referencesAndTexts()
{
    const std::pair<const char *, const char *> refs[] = { { "", "" }, { "NULL", "NULL" },
        { "a@b", "a@b" }, { "node", "node" }, { "node#out", "node@out" },
        { "node#out#field", "node@out.field" }, { "node#out#", "node@out" },
        { "node#out##f#g", "node@out.f.g" } };
    for (const auto &[text, ref] : refs)
        QCOMPARE(QString::fromStdString(zqkit::toDependencyRef(text)), QString(ref));

    // 4294967301 is 2^32 + 5, so the expected "5" pins that whole numbers are narrowed to 32 bits.
    // Reals get six decimals, and null or a list gives the fallback text.
    const std::pair<OJson, const char *> texts[] = { { OJson("s"), "s" }, { OJson(true), "true" },
        { OJson(-5), "-5" }, { OJson(4294967301ULL), "5" }, { OJson(2.5), "2.500000" },
        { OJson(nullptr), "fb" }, { OJson::array(), "fb" } };
    for (const auto &[value, text] : texts)
        QCOMPARE(QString::fromStdString(zqkit::jsonValueToText(value, "fb")), QString(text));

    using Pieces = std::vector<std::string>;
    QCOMPARE(zqkit::splitTrimmed("", ';'), Pieces());
    // A separator at the end adds no empty piece, but one at the start or two in a row do, as the
    // next rows show.
    QCOMPARE(zqkit::splitTrimmed(" a ; b ;", ';'), Pieces({ "a", "b" }));
    QCOMPARE(zqkit::splitTrimmed("a;;b", ';'), Pieces({ "a", "", "b" }));
    QCOMPARE(zqkit::splitTrimmed(";a", ';'), Pieces({ "", "a" }));
    QCOMPARE(zqkit::trimWhitespace(" \t\r\nx y\n"), std::string("x y"));
    QCOMPARE(zqkit::dropTrailingSemicolon("a;b;"), std::string("a;b"));
    QCOMPARE(zqkit::dropTrailingSemicolon("a;;"), std::string("a;"));
    // The entry 1 is not an object and must be passed over without an error. The two checks below
    // require the outer value to be a list and the name to be text.
    QVERIFY(zqkit::containsNamedEntry(OJson::parse(R"([1, {"name": "x"}])"), "x"));
    QVERIFY(!zqkit::containsNamedEntry(OJson::parse(R"({"name": "x"})"), "x"));
    QVERIFY(!zqkit::containsNamedEntry(OJson::parse(R"([{"name": 1}])"), "1"));
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestZqTypedValues)
#include "tst_zqtypedvalues.moc"
