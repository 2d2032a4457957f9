/*
 * Checks the JSON helpers, which parse bytes or text and read typed values, and the two XML
 * helpers, which append a fragment to a node and look up a child element. The cases call them
 * directly on literals and share no state. Much of it is about what a failed call leaves behind in
 * the caller's variable or document.
 */
#include "../common/coretest.h"

#include "vxjson.h"
#include "vxuihelper.h"

#include <QDomDocument>

#include <cmath>

class TestJsonXml : public QObject
{
    Q_OBJECT
private slots:
    void parsing()
    {
        // An array is valid JSON but no object, so it gives the same empty object as broken text;
        // isValidJson() is what tells the two apart.
        QVERIFY(jsonObjectFromBytes("[1,2]").isEmpty());
        QVERIFY(jsonObjectFromBytes("[]").isEmpty());
        QVERIFY(jsonObjectFromBytes("{bad").isEmpty());
        QVERIFY(isValidJson("[1,2]"));
        QVERIFY(!isValidJson("{bad"));
        QCOMPARE(jsonObjectFromString(QString::fromUtf8("{\"k\":\"中\"}")).value("k").toString(),
                 QString::fromUtf8("中"));
        QCOMPARE(jsonObjectToBytes(QJsonObject{{"a", 1}}), QByteArray("{\"a\":1}"));
        QVERIFY(jsonObjectToBytes(QJsonObject{{"a", 1}}, QJsonDocument::Indented).contains('\n'));
        QVERIFY(!jsonValueOf(QJsonObject(), "x").isValid());
        QCOMPARE(jsonValueFromBytes("{\"x\":[1]}", "x").toList().size(), 1);
        // A value of the wrong kind, here an object, reads as an empty array.
        QVERIFY(jsonArrayOf(QJsonObject{{"o", QJsonObject{}}}, "o").isEmpty());
    }

    // Two kinds of failure differ in the output value: text that is no number sets it to 0, while
    // null, an object or an absent key leaves the -9 the caller had. The number 2.6 is rounded to
    // 3, not cut to 2, and true counts as 1.
    void typedGetters_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("intOk");
        QTest::addColumn<int>("intValue");
        QTest::addColumn<bool>("textOk");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.6") << QByteArray("{\"k\":2.6}") << true << 3 << true << "2.6";
        QTest::newRow("text 7") << QByteArray("{\"k\":\"7\"}") << true << 7 << true << "7";
        QTest::newRow("true") << QByteArray("{\"k\":true}") << true << 1 << true << "true";
        QTest::newRow("abc") << QByteArray("{\"k\":\"abc\"}") << false << 0 << true << "abc";
        QTest::newRow("5") << QByteArray("{\"k\":5}") << true << 5 << true << "5";
        QTest::newRow("null") << QByteArray("{\"k\":null}") << false << -9 << false << "unchanged";
        QTest::newRow("object") << QByteArray("{\"k\":{}}") << false << -9 << false << "unchanged";
        QTest::newRow("absent") << QByteArray("{}") << false << -9 << false << "unchanged";
    }
    void typedGetters()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, intOk);
        QFETCH(int, intValue);
        QFETCH(bool, textOk);
        QFETCH(QString, text);
        const QJsonObject obj = jsonObjectFromBytes(json);
        int value = -9;
        QCOMPARE(jsonGetInt(obj, "k", value), intOk);
        QCOMPARE(value, intValue);
        QString got = "unchanged";
        QCOMPARE(jsonGetStringFromBytes(json, "k", got), textOk);
        QCOMPARE(got, text);
        double d = 0;
        // The double getter must accept and refuse the same inputs as the integer one.
        QCOMPARE(jsonGetDouble(obj, "k", d), intOk);
    }

    // A number beyond an integer type's range is none of its numbers: converting it would be
    // undefined (a device may send 1e+60 where an int belongs).
    void numbersBeyondRange()
    {
        // 2147483648 and -2147483649 lie just one outside the int range. As with "abc", the getter
        // fails and sets the value to 0.
        for (const char *n : {"1e+60", "-1e+60", "2147483648", "-2147483649"}) {
            int value = -9;
            QVERIFY2(!jsonGetInt(jsonObjectFromBytes(QByteArray("{\"k\":") + n + "}"), "k", value), n);
            QCOMPARE(value, 0);
        }
        int value = 0;
        // Near the lower end the fraction is still rounded: -2147483646.4 gives -2147483646.
        QVERIFY(jsonGetInt(jsonObjectFromBytes("{\"k\":-2147483646.4}"), "k", value));
        QCOMPARE(value, -2147483646);
        QCOMPARE(jsonNumberAs<quint32>(4294967295.0), 4294967295u);
        // 4294967295 is the largest quint32, so one more returns the second argument, as do -1 for
        // an unsigned type, 9.3e18 for qint64 (its maximum is about 9.22e18) and NaN.
        QCOMPARE(jsonNumberAs<quint32>(4294967296.0, 7u), 7u);
        QCOMPARE(jsonNumberAs<quint32>(-1.0, 7u), 7u);
        QCOMPARE(jsonNumberAs<qint64>(9.3e18, qint64(-1)), qint64(-1));
        QCOMPARE(jsonNumberAs<qint64>(-9.2e18), qint64(-9.2e18));
        QCOMPARE(jsonNumberAs<int>(std::nan(""), 5), 5);
    }

    void xml()
    {
        QDomDocument doc;
        doc.setContent(QStringLiteral("<root><a><b/></a></root>"));
        QDomNode root = doc.documentElement();
        // An unclosed tag and a fragment with two top elements are both refused, and the child
        // count of 1 shows that neither left a part behind.
        QVERIFY(!VXUIHelper::appendXmlFragment(root, "<x>"));
        QVERIFY(!VXUIHelper::appendXmlFragment(root, "<x/><y/>"));
        QCOMPARE(root.childNodes().size(), 1);
        QVERIFY(VXUIHelper::appendXmlFragment(root, "<x v=\"1\"><z/></x>"));
        QCOMPARE(root.lastChild().toElement().attribute("v"), QStringLiteral("1"));
        QString text = "pre:";
        // The b element sits inside a, not directly under root, so it is not found and the text
        // stays as it was.
        QVERIFY(!VXUIHelper::findChildElement(root, "b", text));
        QCOMPARE(text, QStringLiteral("pre:"));
        QVERIFY(VXUIHelper::findChildElement(root, "x", text));
        // The markup is added after the text already there; mid(4) skips "pre:", and trimmed()
        // allows for white space around the element.
        QVERIFY2(text.mid(4).trimmed().startsWith("<x v=\"1\">"), qPrintable(text));
        QVERIFY(text.contains("<z/>"));
    }
};

VX_CORE_TEST_MAIN(TestJsonXml)
#include "tst_jsonxml.moc"
