// Letter-tagged setting texts, code-position texts and the waiting operation.
#include "vxsplit.h"
#include "waitworker.h"

#include "vxtestregistry.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using TagMap = QMap<QString, QString>;
// The alias keeps the comma of the map type out of the macro's argument, where the preprocessor
// would see two arguments.
Q_DECLARE_METATYPE(TagMap)

class TestReplySplitter : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void readers();
    void limits_data();
    void limits();
    void valueLists();
    void codePositions();
    void codePositionsBadText_data();
    void codePositionsBadText();
    void waiting();
};

void TestReplySplitter::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<TagMap>("tags");
    QTest::newRow("empty") << "" << false << TagMap{};
    // In these texts the value comes before its tag, so digits with no letter after them belong to
    // nothing and are dropped.
    QTest::newRow("no tag") << "123" << false << TagMap{};
    QTest::newRow("bare tag") << "W" << false << TagMap{{"W", ""}};
    QTest::newRow("size") << "1920W1080H" << false << TagMap{{"W", "1920"}, {"H", "1080"}};
    // A repeated tag overwrites the earlier value instead of adding to it.
    QTest::newRow("last wins") << "1W2W" << false << TagMap{{"W", "2"}};
    QTest::newRow("case") << "10x20X" << false << TagMap{{"x", "10"}, {"X", "20"}};
    QTest::newRow("sign") << "-5T" << false << TagMap{{"T", "-5"}};
    // Letters in a row form one tag: "12AB" is AB with 12, not A with 12 and B with nothing.
    QTest::newRow("tag run") << "12AB" << false << TagMap{{"AB", "12"}};
    // In hex mode the letters A to F count as digits, so a tag has to start beyond F. The next row
    // reads the same text without hex, and AB becomes a tag with no value.
    QTest::newRow("hex") << "AB12T" << true << TagMap{{"T", "AB12"}};
    QTest::newRow("not hex") << "AB12T" << false << TagMap{{"AB", ""}, {"T", "12"}};
    QTest::newRow("hex values") << "FFT12R" << true << TagMap{{"T", "FF"}, {"R", "12"}};
    QTest::newRow("trailing value dropped") << "1T22" << false << TagMap{{"T", "1"}};
}

void TestReplySplitter::split()
{
    QFETCH(QString, text);
    QFETCH(bool, hex);
    QFETCH(TagMap, tags);
    QCOMPARE(VXSplit(text, hex).tags(), tags);
}

void TestReplySplitter::readers()
{
    // One text serves all the readers: T is -5, Q is 12.5, R is 1-9, S is 7, U is 1-5-9 and V is
    // 3-.
    const VXSplit s("-5T12.5Q1-9R7S1-5-9U3-V");
    int v = 99, from = 0, to = 0;
    QVERIFY(s.toInt("T", v));
    QCOMPARE(v, -5);
    // The two failures differ. A value that is no whole number sets the result to 0, while a
    // missing tag, as with Z below, leaves the caller's 42 alone.
    QVERIFY(!s.toInt("Q", v));
    QCOMPARE(v, 0);
    v = 42;
    QVERIFY(!s.toInt("Z", v));
    QCOMPARE(v, 42);
    QVERIFY(s.toRange("R", from, to));
    QCOMPARE(QList<int>({from, to}), QList<int>({1, 9}));
    // A single number is a range with both ends equal.
    QVERIFY(s.toRange("S", from, to));
    QCOMPARE(QList<int>({from, to}), QList<int>({7, 7}));
    // With more than two numbers the first and the last count, so 1-5-9 gives 1 to 9.
    QVERIFY(s.toRange("U", from, to));
    QCOMPARE(QList<int>({from, to}), QList<int>({1, 9}));
    // A range needs both ends. "3-" has no upper one and "-3" is not taken as a negative number
    // here, though toInt() does read the -5 above.
    QVERIFY(!s.toRange("V", from, to));
    QVERIFY(!s.parseRange("-3", from, to));
    QVERIFY(!s.parseRange("", from, to));
}

void TestReplySplitter::limits_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("limits");
    QTest::addColumn<bool>("within");
    QTest::newRow("inside") << "100W50H" << "1-200W1-60H" << true;
    QTest::newRow("too high") << "100W50H" << "1-200W1-40H" << false;
    // Each tag of the values needs a limit. W passes with 100 in 1-200, but H has nothing to be
    // checked against, and that counts as outside.
    QTest::newRow("tag missing from limits") << "100W50H" << "1-200W" << false;
    QTest::newRow("empty value") << "W50H" << "1-200W1-60H" << false;
    // With no tags there is nothing to violate, so empty values pass whatever the limits are.
    QTest::newRow("no tags") << "" << "1-2W" << true;
    QTest::newRow("bounds included") << "200W1H" << "1-200W1-60H" << true;
}

void TestReplySplitter::limits()
{
    QFETCH(QString, values);
    QFETCH(QString, limits);
    QFETCH(bool, within);
    QCOMPARE(VXSplit(values).isWithinLimits(limits), within);
}

void TestReplySplitter::valueLists()
{
    // The list starts with an old entry to show that results replace the content and are not
    // appended. The missing tag R further down clears it as well.
    QStringList list{"stale"};
    QVERIFY(VXSplit("0-3T").toValueList("T", list));
    QCOMPARE(list, (QStringList{"0", "1", "2", "3"}));
    list = QStringList{"stale"};
    QVERIFY(!VXSplit("0-3T").toValueList("R", list));
    QVERIFY(list.isEmpty());
    // A range the kit will not list in full is refused, not truncated silently.
    QVERIFY(!VXSplit::valueToList("0-4000000000", list));
    QVERIFY(VXSplit::valueToList("1|5|7", list));
    QCOMPARE(list, (QStringList{"1", "5", "7"}));
}

void TestReplySplitter::codePositions()
{
    auto block = std::make_unique<CodePositionBlock>();
    // A count before N, then one record after another. "4LABCDG" announces four hex characters
    // ended by the G marker; nL then holds 2, half of that number.
    const QByteArray v5 = "2N"
                          "1C2X3D4A5Q6M7S8P4LABCDG1W2H 3W4H 5W6H 7W8H"
                          "9C9X9D9A9Q1M2S3P2LFFG-1W-2H -3W-4H -5W-6H -7W-8H";
    VXSplit::parseCodePositions(5, v5.constData(), block.get());
    QCOMPARE(block->count, 2);
    const CodePositionRecord &a = block->records[0];
    QCOMPARE(QList<int>({a.nC, a.nX, a.nD, a.nA, a.nQ, a.nM, a.nS, a.nP, a.nL}),
             QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 2}));
    QCOMPARE(a.strG, QString("ABCD"));
    // The points are pairs of x before W and y before H; checking the first and the last catches a
    // parser that loses its place in between.
    QCOMPARE(QList<int>({a.x1, a.y1, a.x4, a.y4}), QList<int>({1, 2, 7, 8}));
    const CodePositionRecord &b = block->records[1];
    QCOMPARE(b.strG, QString("FF"));
    QCOMPARE(QList<int>({b.x1, b.y4}), QList<int>({-1, -8}));

    // Version 2: one record, only M, S and the points.
    block = std::make_unique<CodePositionBlock>();
    // There is no count before N in this version, yet the block must still report its one record.
    VXSplit::parseCodePositions(2, "4M5S1W2H 3W4H 5W6H 7W8H", block.get());
    QCOMPARE(block->count, 1);
    QCOMPARE(block->records[0].nM, 4);
    QCOMPARE(block->records[0].y4, 8);
}

void TestReplySplitter::codePositionsBadText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("count");
    // The text announces 1000 records and carries 70, so both numbers exceed the 64 at which
    // parsing has to stop.
    QTest::newRow("count above 64") << QByteArray("1000N") + QByteArray("1M2S3P0LG1W2H 3W4H 5W6H 7W8H").repeated(70)
                                    << 4 << 64;
    // The text ends before its points, so the unfinished record is not counted.
    QTest::newRow("missing marker") << QByteArray("1M2S") << 3 << 0;
    QTest::newRow("longer G than announced") << QByteArray("1M2S3P2LABCDEFG1W2H 3W4H 5W6H 7W8H") << 3 << 1;
    // The announced length is the largest 32-bit int. Adding to it would overflow, and the text
    // behind it is far shorter; the record still counts.
    QTest::newRow("huge L") << QByteArray("1M2S3P2147483647LABG1W2H 3W4H 5W6H 7W8H") << 3 << 1;
    QTest::newRow("long numbers") << QByteArray("99999999999999M2S1W2H 3W4H 5W6H 7W8H") << 2 << 1;
    QTest::newRow("negative count") << QByteArray("-5N") << 4 << 0;
}

void TestReplySplitter::codePositionsBadText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, version);
    QFETCH(int, count);
    auto block = std::make_unique<CodePositionBlock>();
    // Exactly the text's bytes: a read past them shows under ASan.
    std::unique_ptr<char[]> exact(new char[size_t(text.size())]);
    memcpy(exact.get(), text.constData(), size_t(text.size()));
    // The array has no terminating zero, so the length is passed along; codePositions() uses the
    // overload without one on zero-terminated text.
    VXSplit::parseCodePositions(version, exact.get(), text.size(), block.get());
    QCOMPARE(block->count, count);
    if (text.contains("ABCDEFG"))
        QCOMPARE(block->records[0].strG, QString("AB"));
}

namespace {
// Atomic because the worker thread writes it and the test thread reads it.
std::atomic<bool> g_ranOffGui{false};
// The parameter is how long to stay busy, in milliseconds, and the return value true is what
// runWithWaiting() reports as 0.
bool work(QPointer<QObject>, const QVariant &param)
{
    g_ranOffGui = QThread::currentThread() != qApp->thread();
    QThread::msleep(param.toInt());
    return true;
}
} // namespace

void TestReplySplitter::waiting()
{
    QObject target;
    // Without a function, or in the next line without a target object, the call gives -1 and
    // nothing is run.
    QCOMPARE(runWithWaiting("busy", nullptr, &target, 0), -1);
    QCOMPARE(runWithWaiting("busy", &work, QPointer<QObject>(), 0), -1);
    QCOMPARE(runWithWaiting("busy", &work, &target, 0), 0);
    QVERIFY(g_ranOffGui);
    // Cleared so that the second run has to set it again; otherwise the first run's result would
    // pass for both.
    g_ranOffGui = false;
    QCOMPARE(runWithWaiting("busy", &work, &target, 50), 0);
    QVERIFY(g_ranOffGui);
}

VX_TEST_MAIN(TestReplySplitter)
#include "tst_replysplitter.moc"
