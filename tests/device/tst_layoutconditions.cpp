// Layout conditions: events over the device's value descriptions, and extends.
#include "devicefixture.h"
#include "vxdatastreamtags.h"
#include "vxlayoutcondition.h"

#include "vxtestregistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks which layout events VXLayoutConditionStore reports as satisfied for a given set of device
// value descriptions, and how it counts and applies extends. Each test loads the store with
// descriptions from answerTags, mostly together with a small rule file made by write(), and then
// queries it. sampleRules names no rule file and so runs on the store's default one. The store is
// shared through layoutConditionStore() and released after each test.
class TestLayoutConditions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    // Qt Test calls this after each data row too, so rules loaded for one row do not reach the
    // next.
    void cleanup() { VXLayoutConditionStore::release(); }
    void sampleRules();
    void events_data();
    void events();
    void extends();
    void missingFileSatisfiesAll();

private:
    // Wraps the body in the Events root, so callers pass only the entries. The file is closed by
    // its destructor on return, which flushes the text before the caller loads the path.
    QString write(const QByteArray &body)
    {
        // The counter gives each call its own file: the first is LayoutCondition1.xml, the second
        // LayoutCondition2.xml.
        const QString path = m_dir.path() + QString("/LayoutCondition%1.xml").arg(++m_n);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("<Events>" + body + "</Events>");
        return path;
    }
    QTemporaryDir m_dir;
    int m_n = 0;
};

void TestLayoutConditions::sampleRules()
{
    VXLayoutConditionStore *store = layoutConditionStore();
    QVERIFY(store->load(answerTags({{"ILLCOL", "0:White|1:Red"}, {"INTERF", "0:USB|1:COM"}, {"232BAD", "0-4"}})));
    QVERIFY(store->isEventSatisfied("HasColourLight"));
    QVERIFY(!store->isEventSatisfied("HasRs232OrTcp"));
    // An id without a rule counts as satisfied.
    QVERIFY(store->isEventSatisfied("NoSuchEvent"));
    QCOMPARE(store->extendCount(), 1);
}

void TestLayoutConditions::events_data()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<bool>("satisfied");
    // The empty parts of "|1||" are passed over; 1 is among the offered 0 and 1.
    QTest::newRow("option offered") << QByteArray("<Conditions><Condition Id=\"ILLCOL\" Range=\"|1||\"/></Conditions>") << true;
    // The value 1 is offered, so the plain condition holds and Not turns it to false.
    QTest::newRow("inverted") << QByteArray("<Conditions><Condition Id=\"ILLCOL\" Range=\"1\" Not=\"1\"/></Conditions>") << false;
    QTest::newRow("not offered") << QByteArray("<Conditions><Condition Id=\"ILLCOL\" Range=\"7\"/></Conditions>") << false;
    // With an empty description there are no values to compare, so ENQReturn alone gives the
    // result, and Not does not turn it round.
    QTest::newRow("no description, ENQ true, Not ignored")
        << QByteArray("<Conditions><Condition Id=\"EMPTYD\" Range=\"1\" ENQReturn=\"1\" Not=\"1\"/></Conditions>") << true;
    // NOSUCH is missing from the descriptions and has no ENQReturn, which counts as not satisfied.
    QTest::newRow("unknown command") << QByteArray("<Conditions><Condition Id=\"NOSUCH\" Range=\"1\"/></Conditions>") << false;
    QTest::newRow("or, one true")
        << QByteArray("<Conditions Operator=\"OR\"><Condition Id=\"ILLCOL\" Range=\"1\"/><Condition Id=\"ILLCOL\" Range=\"7\"/></Conditions>") << true;
    // Exactly one condition holds, which a real exclusive or would accept. The expected false
    // shows that this operator text is treated as "and".
    QTest::newRow("and, one true")
        << QByteArray("<Conditions Operator=\"xor\"><Condition Id=\"ILLCOL\" Range=\"1\"/><Condition Id=\"ILLCOL\" Range=\"7\"/></Conditions>") << false;
    // Evaluated as a tree this would be true and (true or false), which is true. The expected
    // false comes from all three conditions, true, true and false, being joined by the outer
    // "and".
    QTest::newRow("nested conditions count in the outer group")
        << QByteArray("<Conditions Operator=\"and\"><Condition Id=\"ILLCOL\" Range=\"1\"/>"
                      "<Conditions Operator=\"or\"><Condition Id=\"ILLCOL\" Range=\"1\"/><Condition Id=\"ILLCOL\" Range=\"7\"/></Conditions>"
                      "</Conditions>") << false;
    QTest::newRow("empty group") << QByteArray("<Conditions/>") << true;
}

void TestLayoutConditions::events()
{
    QFETCH(QByteArray, group);
    QFETCH(bool, satisfied);
    VXLayoutConditionStore *store = layoutConditionStore();
    QVERIFY(store->load(answerTags({{"ILLCOL", "0:White|1:Red"}, {"EMPTYD", ""}}),
                        write("<Event Id=\"E\">" + group + "</Event>")));
    QCOMPARE(store->isEventSatisfied("E"), satisfied);
}

void TestLayoutConditions::extends()
{
    VXLayoutConditionStore *store = layoutConditionStore();
    QVERIFY(store->load(answerTags({{"INTERF", "0|2"}, {"232BAD", "0-4"}}),
                        write("<Extend Id=\"INTERF\"><Conditions><Condition Id=\"INTERF\" Value=\"2\"/></Conditions>"
                              "<Actions><Action Id=\"232BAD\" Value=\"4\"/></Actions></Extend>"
                              "<Extend Id=\"ONLYAC\"><Conditions><Condition Id=\"NOSUCH\" Value=\"1\"/></Conditions>"
                              "<Actions><Action Id=\"232BAD\" Value=\"1\"/></Actions></Extend>"
                              "<Extend Id=\"NOTHING\"><Conditions><Condition Id=\"NOSUCH\" Value=\"1\"/></Conditions></Extend>")));
    // Three extends are written but two count: NOTHING has no actions and is dropped, while the
    // checks below show that INTERF and ONLYAC are known.
    QCOMPARE(store->extendCount(), 2);
    // An unknown id has nothing to apply and reports success, even with a null argument.
    QVERIFY(store->applyExtend("UNKNOWN", nullptr));
    QVERIFY(!store->applyExtend("INTERF", nullptr));
    // A known extend fails on the null argument, also when its condition names a command the
    // device does not describe.
    QVERIFY(!store->applyExtend("ONLYAC", nullptr));
}

void TestLayoutConditions::missingFileSatisfiesAll()
{
    VXLayoutConditionStore *store = layoutConditionStore();
    QVERIFY(!store->load(answerTags({{"ILLCOL", "0:White"}}), m_dir.path() + "/none.xml"));
    // After the failed load there are no rules, so the event is satisfied although ILLCOL offers
    // only 0 here.
    QVERIFY(store->isEventSatisfied("HasColourLight"));
    QVERIFY(!store->load({}, write("<Events><Event/>").replace("Events>", "Wrong>")));
}

VX_TEST_MAIN(TestLayoutConditions)
#include "tst_layoutconditions.moc"
