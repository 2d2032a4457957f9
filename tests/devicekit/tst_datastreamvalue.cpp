/*
 * Checks the helpers that turn a description such as 0-10|20_1:On|0:Off into ranges and options,
 * those that expand, count and search the ranges, and those that split short texts into keys and
 * values. Table cases come from a _data slot, which Qt Test runs before the slot of the same name
 * and feeds to it row by row. Two converters at the top move between the library's pair list and
 * plain string pairs, so rows can be written and compared as literals. Tests share no state, and
 * outputs start fresh because parsing and expanding append to what they are given.
 */
#include "private/vxkeyvalue_p.h"
#include "vxdatastreamvalue.h"

#include "vxtestregistry.h"

#include <QtTest>

using Pairs = QList<QPair<QString, QString>>;
using Numbers = QList<qint64>;

class tst_DataStreamValue : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void parseAppends();
    void expand_data();
    void expand();
    void hugeRangesStayRanges();
    void contains_data();
    void contains();
    void splitValues_data();
    void splitValues();
    void splitKeyValue();
};

static Pairs toText(const VXValuePairList &pairs)
{
    Pairs out;
    for (const auto &pair : pairs)
        out.append({ pair.first.toString(), pair.second.toString() });
    return out;
}

// Builds the library's list without the parser, so the expand and contains rows test their
// function alone.
static VXValuePairList ranges(const Pairs &pairs)
{
    VXValuePairList out;
    for (const auto &pair : pairs)
        out.append({ pair.first, pair.second });
    return out;
}

void tst_DataStreamValue::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Pairs>("ranges");
    QTest::addColumn<Pairs>("options");

    // The underscore ends the ranges and starts the options, and bars separate items in both. A
    // lone 20 becomes the pair 20 to 20.
    QTest::newRow("ranges and options")
        << "0-10|20_1:On|0:Off" << true << Pairs { { "0", "10" }, { "20", "20" } }
        << Pairs { { "1", "On" }, { "0", "Off" } };
    QTest::newRow("empty items skipped")
        << "1||3" << true << Pairs { { "1", "1" }, { "3", "3" } } << Pairs();
    // The second dash leaves the item neither a single value nor a pair, so it yields nothing,
    // while the 7 behind it is still read.
    QTest::newRow("negative bound ignored")
        << "-5-5|7" << true << Pairs { { "7", "7" } } << Pairs();
    // A leading dash is the separator and not a sign: this is a range with an empty low bound, not
    // minus five.
    QTest::newRow("empty bound kept") << "-5" << true << Pairs { { "", "5" } } << Pairs();
    QTest::newRow("options only") << "_0:Auto" << true << Pairs() << Pairs { { "0", "Auto" } };
    // An option needs exactly one colon: 0:A:B has two and x has none. Dropping them is no failure
    // as long as something is left.
    QTest::newRow("broken options skipped")
        << "_0:A:B|x|2:Two|" << true << Pairs() << Pairs { { "2", "Two" } };
    QTest::newRow("third part ignored")
        << "1_2:B_3:C" << true << Pairs { { "1", "1" } } << Pairs { { "2", "B" } };
    // False here because both lists end up empty.
    QTest::newRow("only separators") << "|_|" << false << Pairs() << Pairs();
    QTest::newRow("empty") << "" << false << Pairs() << Pairs();
}

void tst_DataStreamValue::parse()
{
    QFETCH(QString, text);
    _tagDataStreamSubTagValue description;
    // This call has to come first, as it fills the description that the next two lines compare.
    QTEST(VXParseDataStreamValue(text, description), "ok");
    QTEST(toText(description.ranges), "ranges");
    QTEST(toText(description.options), "options");
}

// The result tells whether the description holds anything after the call, not whether this text
// added something. That is why the lone bar succeeds here but separators alone fail on an empty
// description.
void tst_DataStreamValue::parseAppends()
{
    _tagDataStreamSubTagValue description;
    QVERIFY(VXParseDataStreamValue("1-2", description));
    QVERIFY(VXParseDataStreamValue("|", description)); // nothing new, but not empty
    QVERIFY(VXParseDataStreamValue("5", description));
    QCOMPARE(toText(description.ranges), (Pairs { { "1", "2" }, { "5", "5" } }));
}

void tst_DataStreamValue::expand_data()
{
    QTest::addColumn<Pairs>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Numbers>("numbers");

    QTest::newRow("range and single") << Pairs { { "0", "10" }, { "20", "20" } } << true
                                      << Numbers { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20 };
    // A reversed range is empty rather than wrong: 5 to 1 adds no number and expansion goes on to
    // 7.
    QTest::newRow("high to low") << Pairs { { "5", "1" }, { "7", "7" } } << true << Numbers { 7 };
    // Expansion stops at the first unreadable pair. 1 and 2 were already appended and stay, and 9
    // is not reached.
    QTest::newRow("empty bound") << Pairs { { "1", "2" }, { "", "5" }, { "9", "9" } } << false
                                 << Numbers { 1, 2 };
    QTest::newRow("not a number") << Pairs { { "a", "5" } } << false << Numbers();
    // The high bound is 2^63, one more than a qint64 holds. The pair adds nothing and does not
    // count as a failure.
    QTest::newRow("bound beyond 64-bit signed")
        << Pairs { { "1", "9223372036854775808" }, { "3", "3" } } << true << Numbers { 3 };
    // This low bound is 2^64 - 1. Wrapped to a signed value it would be -1 and wrongly give -1, 0,
    // 1 and 2.
    QTest::newRow("low bound beyond 64-bit signed")
        << Pairs { { "18446744073709551615", "2" } } << true << Numbers();
    // The loop has to end on the largest qint64 without stepping past it, since one more increment
    // would overflow.
    QTest::newRow("top of the range")
        << Pairs { { "9223372036854775806", "9223372036854775807" } } << true
        << Numbers { 9223372036854775806LL, 9223372036854775807LL };
    QTest::newRow("none") << Pairs() << true << Numbers();
}

void tst_DataStreamValue::expand()
{
    QFETCH(Pairs, input);
    Numbers numbers;
    QTEST(VXParseRangesToInt(ranges(input), numbers), "ok");
    QTEST(numbers, "numbers");
}

// Counting and searching work on the bounds alone, so a range of four billion numbers costs no
// memory. Only expansion is limited.
void tst_DataStreamValue::hugeRangesStayRanges()
{
    _tagDataStreamSubTagValue description;
    QVERIFY(VXParseDataStreamValue("0-4000000000|5", description));
    // 0 to 4000000000 is 4000000001 numbers, and the single 5 makes it 4000000002.
    QCOMPARE(VXRangesCount(description.ranges), 4000000002LL);
    QVERIFY(VXRangesContain(description.ranges, 3999999999LL));
    QVERIFY(!VXRangesContain(description.ranges, 4000000001LL));

    // The -1 already in the list shows that expansion appends: the size is one more than the
    // limit, and the last number is the limit minus one because the range starts at 0.
    Numbers numbers { -1 };
    // Has to be set up before the call. The test also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("first 100000 of 4000000002"));
    QVERIFY(!VXParseRangesToInt(description.ranges, numbers));
    QCOMPARE(numbers.size(), 1 + VXRangeExpansionLimit);
    QCOMPARE(numbers.last(), VXRangeExpansionLimit - 1);

    // Exactly at the limit is fine.
    Numbers exact;
    QVERIFY(VXParseRangesToInt(ranges({ { "1", QString::number(VXRangeExpansionLimit) } }), exact));
    QCOMPARE(exact.size(), VXRangeExpansionLimit);

    // 0 to 2^63 - 1 is 2^63 numbers, one too many for a qint64, so the count stays at the maximum
    // instead of overflowing.
    QCOMPARE(VXRangesCount(ranges({ { "0", "9223372036854775807" }, { "0", "9" } })),
        std::numeric_limits<qint64>::max());
    // -1 marks a bound that cannot be read, which keeps it apart from a count of zero.
    QCOMPARE(VXRangesCount(ranges({ { "x", "1" } })), -1);
}

void tst_DataStreamValue::contains_data()
{
    QTest::addColumn<Pairs>("input");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("inside");

    // The unreadable pair in the middle is passed over and 30 is still found, whereas expansion
    // would stop there.
    const Pairs sample { { "10", "20" }, { "x", "y" }, { "30", "30" } };
    QTest::newRow("low bound") << sample << qint64(10) << true;
    QTest::newRow("high bound") << sample << qint64(20) << true;
    QTest::newRow("gap") << sample << qint64(25) << false;
    QTest::newRow("single after broken pair") << sample << qint64(30) << true;
    QTest::newRow("negative") << Pairs { { "0", "5" } } << qint64(-1) << false;
    QTest::newRow("high to low") << Pairs { { "5", "1" } } << qint64(3) << false;
    QTest::newRow("top") << Pairs { { "0", "9223372036854775807" } }
                         << std::numeric_limits<qint64>::max() << true;
}

void tst_DataStreamValue::contains()
{
    QFETCH(Pairs, input);
    QFETCH(qint64, value);
    QTEST(VXRangesContain(ranges(input), value), "inside");
}

void tst_DataStreamValue::splitValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Pairs>("parts");

    QTest::newRow("width and height") << "1920W1080H" << QStringList { "W", "H" } << true
                                      << Pairs { { "W", "1920" }, { "H", "1080" } };
    // Keys match in either case, and the result carries the spelling of the key list, not that of
    // the text.
    QTest::newRow("lower case") << "640w480h" << QStringList { "W", "H" } << true
                                << Pairs { { "W", "640" }, { "H", "480" } };
    // Nothing may stand between the digits and their key. One bad part fails the whole text and no
    // parts are returned.
    QTest::newRow("letter B in the number")
        << "1920BW1080H" << QStringList { "W", "H" } << false << Pairs();
    QTest::newRow("key missing") << "1920W" << QStringList { "W", "H" } << false << Pairs();
    // A key that starts with a digit cannot name a group in a regular expression, so it is
    // refused.
    QTest::newRow("key not a group name") << "1920W" << QStringList { "1" } << false << Pairs();
    QTest::newRow("no keys") << "1920W" << QStringList() << false << Pairs();
    QTest::newRow("empty text") << "" << QStringList { "W" } << false << Pairs();
}

void tst_DataStreamValue::splitValues()
{
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    Pairs parts;
    QTEST(VXSplitValues(text, keys, parts), "ok");
    QTEST(parts, "parts");
}

void tst_DataStreamValue::splitKeyValue()
{
    // The preset shows that a text without the separator leaves the key as it was.
    QString key("k"), value("v");
    QVERIFY(!VXSplitKeyValue("no separator", key, value));
    QCOMPARE(key, QString("k"));
    // The split is at the first colon, so the second one stays in the value. The value is trimmed
    // at both ends, including the carriage return, but the key keeps its spaces.
    QVERIFY(VXSplitKeyValue(" Product Name :  VX-900 : B \r", key, value));
    QCOMPARE(key, QString(" Product Name "));
    QCOMPARE(value, QString("VX-900 : B"));
    // With trimming switched off the trailing space of the value survives.
    QVERIFY(VXSplitKeyValue("a=b ", key, value, "=", false));
    QCOMPARE(value, QString("b "));
}

VX_TEST_APPLESS_MAIN(tst_DataStreamValue)
#include "tst_datastreamvalue.moc"
