// OK/NG judgment through the library: rules, ranges, defaults, malformed rules and the
// per-thread cache.
#include "zqtest.h"

#include <cmath>
#include <thread>

using namespace zqtest;

// Judges a table of values against rule texts with zqJudgeOkOrNg, then does the same from two
// threads at once. Rules are split by ";", their fields by ",", and a range is written "low|high";
// the answer is 1 for OK and 0 for NG. A data row carries value, rules, name and expected answer,
// and judgments asks twice because the first call fills the cache that the second one reads.
class TestZqJudge : public QObject
{
    Q_OBJECT

private slots:
    void judgments_data();
    void judgments();
    void threadsJudgeAlikeWithTheirOwnCaches();
};

void TestZqJudge::judgments_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    const QString range1 = "id:area,status:1,range:10|20";
    const QString range0 = "id:area,status:0,range:10|20";
    // Without a range the limits are 0.9 to 1.1, and status 0 turns the answer round: 1.0 is then
    // NG.
    QTest::newRow("name only, 1.0 in 0.9..1.1") << 1.0f << "id:ok" << "ok" << 1;
    QTest::newRow("name only, status 0") << 1.0f << "id:ok,status:0" << "ok" << 0;
    QTest::newRow("name only, 1.2 outside") << 1.2f << "id:ok" << "ok" << 0;
    QTest::newRow("range low bound") << 10.0f << range1 << "area" << 1;
    QTest::newRow("range high bound") << 20.0f << range1 << "area" << 1;
    QTest::newRow("below range") << 9.99f << range1 << "area" << 0;
    QTest::newRow("status 0 bound") << 10.0f << range0 << "area" << 0;
    QTest::newRow("status 0 high bound") << 20.0f << range0 << "area" << 0;
    QTest::newRow("status 0 above") << 20.5f << range0 << "area" << 1;
    QTest::newRow("one-number range is ignored") << 1.0f << "id:x,range:10" << "x" << 1;
    // The status 5 rule is passed over and the earlier of the other two wins: 15 lies in 10..20,
    // so status 0 gives 0.
    QTest::newRow("first rule of a status 0 or 1 decides")
        << 15.0f << "id:a,status:5;id:a,status:0,range:10|20;id:a,status:1,range:10|20" << "a" << 0;
    QTest::newRow("other name") << 100.0f << "id:a,range:0|1" << "b" << 1;
    QTest::newRow("empty text") << 100.0f << "" << "a" << 1;
    QTest::newRow("status 2 only") << 100.0f << "id:a,status:2" << "a" << 1;
    QTest::newRow("blanks around fields") << 15.0f << " id:a , status:1 , range:10|20 ; " << "a" << 1;
    QTest::newRow("empty rules and fields") << 15.0f << ";;id:a,,junk,range:10|20;" << "a" << 1;
    // NaN is neither below nor above a bound, so it is NG under status 0 too, where a number
    // outside the range gives 1.
    QTest::newRow("not a number") << float(NAN) << "id:a,status:0,range:10|20" << "a" << 0;
    QTest::newRow("not a number, name only") << float(NAN) << "id:a,status:0" << "a" << 0;
    // A status or bound that fails to parse gives NG, unlike status 2 above, which parses and
    // leaves the answer at OK.
    QTest::newRow("status that does not parse") << 15.0f << "id:a,status:one,range:10|20" << "a" << 0;
    QTest::newRow("bound that does not parse") << 15.0f << "id:a,range:10|x" << "a" << 0;
}

void TestZqJudge::judgments()
{
    QFETCH(float, value);
    QFETCH(QString, rules);
    QFETCH(QString, name);
    QFETCH(int, expected);
    const QByteArray r = rules.toUtf8(), n = name.toUtf8();
    QCOMPARE(zqJudgeOkOrNg(value, r.constData(), n.constData()), expected);
    // The second call is answered from the cache, the same way.
    QCOMPARE(zqJudgeOkOrNg(value, r.constData(), n.constData()), expected);
    QCOMPARE(zqJudgeOkOrNg(value, nullptr, n.constData()), 1);
}

void TestZqJudge::threadsJudgeAlikeWithTheirOwnCaches()
{
    const char *rules = "id:a,status:1,range:0|100;id:b,status:0,range:0|100";
    // Each thread writes its own row, so no lock is needed. The checks wait for both joins and run
    // on the test's own thread.
    int results[2][200] = {};
    auto worker = [&](int t) {
        for (int i = 0; i < 200; ++i)
            results[t][i] = zqJudgeOkOrNg(float(i), rules, t ? "b" : "a");
    };
    std::thread first(worker, 0), second(worker, 1);
    first.join();
    second.join();
    for (int i = 0; i < 200; ++i) {
        // The bound 100 is still inside, so the answers of both rules change at 101.
        QCOMPARE(results[0][i], i <= 100 ? 1 : 0);
        QCOMPARE(results[1][i], i <= 100 ? 0 : 1);
    }
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestZqJudge)
#include "tst_zqjudge.moc"
