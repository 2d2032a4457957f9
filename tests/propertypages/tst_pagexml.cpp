/*
 * Checks how property page XML and the small text grammars inside its attributes are read,
 * evaluated, looked up and edited. Documents go from raw bytes through readText or a temporary
 * file into an _tagVXPropertyInfo tree of pages, groups and items, which the tests own through
 * scoped pointers. The grammar tests feed short strings to the parse functions and compare
 * flattened text made by values and triggerText. Results are pinned exactly, odd input included,
 * because the grammars treat the same malformed text differently. The later tests hold option
 * lookup to the lists those parsers build and follow page pointers as they change owner during a
 * merge.
 */
#include "vxcontrolcreator.h"
#include "vxpropertyinfo.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Flattens option entries so that lists compare as plain strings. An entry whose text equals its
// value prints once, so "1-3" shows as 1, 2, 3 while "0:Off" shows as 0=Off.
QStringList values(const QVariantList &list)
{
    QStringList out;
    for (const QVariant &v : list) {
        const VXFeatureInfo f = v.value<VXFeatureInfo>();
        out << (f.value == f.text.toString() ? f.value : f.value + "=" + f.text.toString());
    }
    return out;
}

// Prints a nonzero flag as "!=", so flags 1 and 2 look alike here; tests that care about the exact
// flag compare it directly.
QString triggerText(const QVector<_tagVXPropertyTrigger> &list)
{
    QStringList out;
    for (const auto &t : list)
        out << QStringLiteral("%1%2%3").arg(t.link, t.flag ? "!=" : "=", t.value);
    return out.join(';');
}

// Returns null when the XML does not load, otherwise a tree the caller must delete. An empty
// filter reads all pages, while {"P2"} keeps just that page.
_tagVXPropertyInfo *readText(const QByteArray &xml, const QStringList &filter = {})
{
    QDomDocument doc;
    if (!loadDomDocumentFromData(xml, "t.xml", &doc))
        return nullptr;
    return readPropertyDocument(doc, filter);
}

// Mixes valid input with values the reader must tolerate: a non-numeric ShowLevel, a trigger
// without a link, list entries without a key, and items and pages in places where they must not be
// picked up.
const char kPage[] = R"(<Root Method="M1">
 <Pages>
  <Page Id="P1" DisplayName="#IDS_P1" Extra="x">
   <Group Id="G1" Visible="0" ShowLevel="abc" Expand="0" Layout="FLayout" Triggers="A = 1|2 ; B != 0;=9" Other="o">
    <Item Id="I1" ControlType="ComboBox" StringList="0:Off|1:On" Default="1" Reboot="2" Min="3" Limit="0">
     <StringList><String UserData="a">Alpha</String><String>skipped</String><String UserData="b">Beta</String></StringList>
     <Triggers><Trigger Link="X" Flag="1">5</Trigger><Sub><Trigger Flag="z">6</Trigger></Sub></Triggers>
     <Params><Param Id="p1">one</Param><Param>none</Param></Params>
     <Note>plain</Note>
    </Item>
    <Item Id="NoType"/>
    <Wrap><Item Id="Deep" ControlType="Label"/></Wrap>
    <Group Id="G2"><Item Id="I2" ControlType="Unknown_Type"/></Group>
   </Group>
  </Page>
  <Page Id="P2"><Group Id="G3" SubPropertyWidget="true"/></Page>
 </Pages>
 <Buttons>save|load</Buttons>
 <Buttons></Buttons>
 <Other><Page Id="Ignored"/></Other>
</Root>)";

} // namespace

// Qt Test runs the private slots in declaration order and pairs a slot with its "_data" twin by
// name, so renaming one without the other breaks the pairing.
class TestPageXml : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the test slots, so that a display name such as "#IDS_P1" can be compared as
    // written.
    void initTestCase() { setPropertyReaderTranslates(false); }

    void readerRules()
    {
        // Has to come before the read, which fills returnType from the registered control types;
        // the item with an unregistered type ends up with an empty one.
        VXControlCreator::instance()->registerControl("ComboBox", nullptr, nullptr, "int");
        QScopedPointer<_tagVXPropertyInfo> info(readText(kPage));
        QVERIFY(info);
        QCOMPARE(info->method, QString("M1"));
        // The second, empty Buttons element does not clear the list read from the first.
        QCOMPARE(info->buttons, QStringList({"save", "load"}));
        // The fixture has three Page elements, but the one under Other is not inside Pages and is
        // not counted.
        QCOMPARE(info->pages.size(), 2);
        _tagVXPropertyPage *p = info->pages[0];
        QCOMPARE(p->displayName, QString("#IDS_P1"));
        QCOMPARE(p->attributes.value("Extra").toString(), QString("x"));
        // The nested group is a group of the page; the outer one keeps only its text.
        QCOMPARE(p->groups.size(), 2);
        _tagVXPropertyGroup *g = p->groups[0];
        QCOMPARE(g->id, QString("G1"));
        QVERIFY(!g->visible);
        // "abc" is no number and reads as 0 instead of failing the document.
        QCOMPARE(g->showLevel, 0);
        QVERIFY(!g->expand);
        // Checked apart from expand, since a false value alone would not show that the attribute
        // was present.
        QVERIFY(g->expandSet);
        QCOMPARE(g->layout, QString("FLayout"));
        QCOMPARE(g->attributes.value("Other").toString(), QString("o"));
        QVERIFY(g->elements.contains("Group"));
        QVERIFY(g->elements.contains("Wrap"));
        QCOMPARE(g->items.size(), 1); // no ControlType, not a direct child
        // The attribute text has three parts, but "=9" has no link and is dropped, which leaves
        // one entry with two conditions.
        QCOMPARE(g->triggers.conditions.size(), 1);
        QCOMPARE(triggerText(g->triggers.conditions[0].conditions), QString("A=1|2;B!=0"));
        QCOMPARE(g->triggers.links, QStringList({"A", "B"}));
        QCOMPARE(p->groups[1]->items.size(), 1);
        QCOMPARE(p->groups[1]->items[0]->returnType, QString()); // unregistered type

        _tagVXPropertyItem *item = g->items[0];
        QCOMPARE(item->returnType, QString("int"));
        // Default fills both the default and the current value, so an item starts out at its
        // default.
        QCOMPARE(item->defaultValue, QVariant("1"));
        QCOMPARE(item->value, QVariant("1"));
        QCOMPARE(item->reboot, 2);
        // An attribute with a typed field of its own can still be reached by name. The name is
        // case-sensitive: "Min" answers and "min" gives an invalid variant.
        QCOMPARE(item->attribute("Reboot").toString(), QString("2"));
        QCOMPARE(item->attribute("Min").toString(), QString("3"));
        QVERIFY(!item->attribute("min").isValid());
        // The String without UserData is skipped, and so is the Param without an Id on the next
        // check.
        QCOMPARE(values(item->elements.value("StringList").toList()), QStringList({"a=Alpha", "b=Beta"}));
        QCOMPARE(values(item->elements.value("Params").toList()), QStringList({"p1=one"}));
        QCOMPARE(item->elements.value("Note").toString(), QString("plain"));
        // Each trigger element is an entry of its own; an empty link stays.
        QCOMPARE(item->triggers.conditions.size(), 2);
        QCOMPARE(item->triggers.links, QStringList({"X", ""}));
        // Flag="z" is unreadable and becomes 0, the "equals" form.
        QCOMPARE(item->triggers.conditions[1].conditions[0].flag, 0);
        // An item without a Default has an invalid variant, which differs from an empty string.
        QVERIFY(!p->groups[1]->items[0]->defaultValue.isValid());
        QVERIFY(info->pages[1]->groups[0]->subPropertyWidget);

        QScopedPointer<_tagVXPropertyInfo> filtered(readText(kPage, {"P2"}));
        QCOMPARE(filtered->pages.size(), 1);
        QCOMPARE(filtered->pages[0]->id, QString("P2"));
    }

    // Buttons are found at different depths and the last one with text wins. "b||c" keeps its
    // empty middle part, unlike the option lists, where "||a||" gives just "a".
    void lastNonEmptyButtonsWins()
    {
        QScopedPointer<_tagVXPropertyInfo> info(
            readText("<r><Buttons>a</Buttons><x><Buttons>b||c</Buttons></x><Buttons/></r>"));
        QCOMPARE(info->buttons, QStringList({"b", "", "c"}));
    }

    // An empty message marks content that must load; otherwise it is a piece of the expected error
    // text.
    void filesAndErrors_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("good") << QByteArray("<r><Pages><Page Id='A'/><Page Id='B'/></Pages></r>") << QString();
        QTest::newRow("broken") << QByteArray("<r>\n<Pages>\n</r>") << QString("t.xml:3:");
        // A document type is refused as such, even though this entity would expand to four
        // characters.
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE r [<!ENTITY a 'aaaa'>]><r>&a;</r>")
                                 << QString("document type");
        // The 300 tags are also left unclosed, but the nesting depth is what must be reported.
        QTest::newRow("deep") << QByteArray("<a>").repeated(300) << QString("nested deeper");
    }

    void filesAndErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QString error;
        // ignoreMessage also fails the test when no matching warning arrives, so a rejected file
        // has to warn as well as fill the error string.
        if (!message.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
        QScopedPointer<_tagVXPropertyInfo> info(readPropertyFile(path, {}, &error));
        // Gives one pair per page: the page id and an info that holds just that page. The infos
        // belong to the caller, hence the deletes further down.
        auto pages = readPropertyPages(path);
        if (message.isEmpty()) {
            QVERIFY(info);
            QCOMPARE(pages.size(), 2);
            QCOMPARE(pages[1].first, QString("B"));
            QCOMPARE(pages[1].second->pages.size(), 1);
            QVERIFY(pages[1].second->method.isEmpty());
        } else {
            QVERIFY(!info);
            QVERIFY(pages.isEmpty());
            QVERIFY2(error.startsWith(path) && error.contains(message), qPrintable(error));
        }
        for (auto &p : pages)
            delete p.second;
        // A missing file gives null, and the filter and error arguments may be left out.
        QVERIFY(!readPropertyFile(dir.filePath("missing.xml")));
    }

    void stringList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("pairs") << "0:Off|1:On" << QStringList({"0=Off", "1=On"});
        // Only the first colon separates value from text, and both sides are trimmed: "1: a:b "
        // gives value 1 and text "a:b".
        QTest::newRow("two colons") << "1: a:b " << QStringList({"1=a:b"});
        QTest::newRow("range") << "1-3" << QStringList({"1", "2", "3"});
        QTest::newRow("reversed range") << "3-1" << QStringList();
        // A missing lower bound counts as 0, so this is the range 0 to 5 and not a negative
        // number.
        QTest::newRow("leading dash") << "-5" << QStringList({"0", "1", "2", "3", "4", "5"});
        // Bounds that are not numbers read as 0, so "a-b" becomes the range 0 to 0 with a single
        // entry.
        QTest::newRow("not numbers") << "a-b" << QStringList({"0"});
        QTest::newRow("plain") << " x |y" << QStringList({"x", "y"});
        QTest::newRow("empty parts") << "||a||" << QStringList({"a"});
        // Emptiness is judged before trimming: a blank part yields an entry with an empty value,
        // while the truly empty parts in the row above are dropped.
        QTest::newRow("blank part") << " " << QStringList({""});
        // A cut at the first dash would leave "" and "2--1", both read as 0, and give just 0. The
        // expected 0 and 1 rule that out.
        QTest::newRow("dash inside bound") << "-2--1" << QStringList({"0", "1"});
        QTest::newRow("huge range") << "0-9223372036854775807" << QStringList();
        // One entry more than the cap of 65536, so the whole range is left out instead of being
        // cut short.
        QTest::newRow("range at cap") << "1-65537" << QStringList();
    }

    // The return value tells whether anything was added, so a row that expects an empty list also
    // expects false.
    void stringList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QVariantList out;
        QCOMPARE(parseStringList(text, &out), !expected.isEmpty());
        QCOMPARE(values(out), expected);
    }

    void stringListCaps()
    {
        QVariantList out;
        QVERIFY(parseStringList("1-65536", &out));
        QCOMPARE(out.size(), 65536);
        out.clear();
        // Each range fits, together they pass the per-call cap.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than 65536 entries"));
        // The first range adds 60000 entries and the second is cut after 5536. Passing the total
        // cap shortens the list and still returns true, unlike a single oversized range.
        QVERIFY(parseStringList("1-60000|1-60000", &out));
        QCOMPARE(out.size(), 65536);
        // Appends to what the list holds.
        QVariantList kept{QVariant::fromValue(VXFeatureInfo{"", "k", "k"})};
        parseStringList("z", &kept);
        QCOMPARE(kept.size(), 2);
    }

    void triggers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two parts") << "A = 1|2 ; B != 0" << "A=1|2;B!=0";
        QTest::newRow("not equal wins") << "A!=1=2" << "A!=1=2";
        QTest::newRow("empty link dropped") << "=1;B=2" << "B=2";
        QTest::newRow("no operator") << "A;;B" << "";
        // An empty value is kept; it is the link that must not be empty.
        QTest::newRow("empty value") << "A=" << "A=";
    }

    void triggers()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QVector<_tagVXPropertyTrigger> out;
        QCOMPARE(parseTriggers(text, &out, ";"), !expected.isEmpty());
        QCOMPARE(triggerText(out), expected);
    }

    void ranges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ranges and single") << "1-3|7" << true << QStringList({"1", "2", "3", "7"});
        // One unreadable part before the underscore fails the whole text, so not even 1 to 3 is
        // delivered.
        QTest::newRow("letter") << "1-3|x" << false << QStringList();
        // Everything from the underscore on belongs to the pairs, including the 3 after the bar.
        QTest::newRow("pairs part ignored") << "5_1:2|3" << true << QStringList({"5"});
        // A part with two dashes is dropped without failing the call, unlike a part with a letter.
        QTest::newRow("three pieces dropped") << "1-2-3|4" << true << QStringList({"4"});
        // Success does not promise entries: a reversed range is accepted and adds nothing.
        QTest::newRow("reversed") << "3-1" << true << QStringList();
        QTest::newRow("empty") << "" << false << QStringList();
        QTest::newRow("only pairs") << "_1:2" << true << QStringList();
        // The upper bound is the largest unsigned 64-bit value, so upper minus lower plus one
        // wraps to 0. A size check built on that sum would let the range through.
        QTest::newRow("huge") << "0-18446744073709551615" << false << QStringList();
        // The ranges add up to 80000 entries. Here passing the cap fails the call and leaves the
        // list empty, where parseStringList would keep the first 65536.
        QTest::newRow("over total cap") << "1-40000|1-40000" << false << QStringList();
    }

    void ranges()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QStringList, expected);
        QStringList out;
        QCOMPARE(parseRangeList(text, &out), ok);
        QCOMPARE(out, expected);
    }

    // The permitted values of a "Limit" text: words stay, where the range list drops them.
    void limitValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("range and word after _") << "2-4_abc" << QStringList({"2", "3", "4"});
        // The cut falls at the first underscore wherever it stands, so the last word shrinks to
        // "ZQ".
        QTest::newRow("words kept, cut at the first _") << "abc|1|ZQ_INPUT_IMAGE" << QStringList({"abc", "1", "ZQ"});
        // A dash between non-numbers is part of a word here, while parseStringList turns "a-b"
        // into 0.
        QTest::newRow("ids kept") << "nA1#out|x-y" << QStringList({"nA1#out", "x-y"});
        QTest::newRow("two dashes give nothing") << "1-2-3|4" << QStringList({"4"});
        QTest::newRow("reversed") << "3-1|z" << QStringList({"z"});
        QTest::newRow("empty parts") << "||5|" << QStringList({"5"});
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("only after _") << "_1|2" << QStringList();
        // An oversized range is skipped and reading goes on with 7, whereas parseRangeList rejects
        // such a text.
        QTest::newRow("huge range left out") << "0-18446744073709551615|7" << QStringList({"7"});
    }

    void limitValues()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(parseLimitValues(text), expected);
        QCOMPARE(parseLimitValues("0-1000_abc").size(), 1001);
        // Ranges that each fit but together pass the cap are cut at it. The cast gives QCOMPARE
        // the same type on both sides.
        QCOMPARE(parseLimitValues("1-40000|1-40000").size(), int(VXPageLimits::maxEntriesPerCall));
    }

    void rangeSpecAndPairs()
    {
        VXValuePairs ranges, pairs;
        // The part before the underscore stays as bounds, two pairs for "1-3" and "7"; the part
        // after it is expanded, so "2-4" gives the three pairs 2, 3 and 4.
        QVERIFY(parseRangeSpec("1-3|7_2-4", &ranges, &pairs));
        QCOMPARE(ranges.size(), 2);
        QCOMPARE(ranges[1].first.toString(), QString("7"));
        QCOMPARE(pairs.size(), 3);
        QCOMPARE(pairs[0].first.type(), QVariant::LongLong);

        struct Case { QString text; QStringList firsts; };
        // A bare word is kept beside a dash part ("x") but dropped in a text with colons ("z"),
        // where the bare number 33 stays. The last range is too large and gives nothing.
        const QList<Case> cases = {
            {"1-3", {"1", "2", "3"}},
            {"a-2", {"0", "1", "2"}},
            {"x|1-2-3", {"x"}},
            {"1:A|2:B:C|33|z", {"1", "2", "33"}},
            {"0-2147483647", {}},
        };
        for (const Case &c : cases) {
            VXValuePairs out;
            QCOMPARE(parseValuePairs(c.text, &out), !c.firsts.isEmpty());
            QStringList firsts;
            for (const auto &p : out)
                firsts << p.first.toString();
            QCOMPARE(firsts, c.firsts);
        }
        QList<qulonglong> numbers{9};
        // A bound that is not a number fails the call and must leave the earlier content of the
        // list untouched.
        QVERIFY(!expandRanges({qMakePair(QVariant("1"), QVariant("q"))}, &numbers));
        QCOMPARE(numbers, QList<qulonglong>({9}));
        QStringList text{"k"};
        QVERIFY(expandRangesToText({qMakePair(QVariant("2"), QVariant("3"))}, &text));
        QCOMPARE(text, QStringList({"k", "2", "3"}));
    }

    void evaluation_data()
    {
        // Mode 0 needs one condition to hold, mode 1 needs all of them. Flag 0 means the value is
        // in the list and 1 that it is not; 2 ends the evaluation with false, and the 7 used below
        // is passed over.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("conditions"); // link,flag,values;...
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<bool>("expected");
        const QVariantMap a2{{"A", 2}};
        // With no values at all the answer is true, whatever the conditions say.
        QTest::newRow("empty values") << 0 << "A,0,9" << QVariantMap() << true;
        QTest::newRow("int in list") << 0 << "A,0,1|2" << a2 << true;
        QTest::newRow("text in list") << 0 << "A,0,1|2" << QVariantMap{{"A", "2"}} << true;
        // Values are compared as exact text without trimming, so " 2" does not match 2.
        QTest::newRow("blank not in list") << 0 << "A,0,1|2" << QVariantMap{{"A", " 2"}} << false;
        QTest::newRow("empty part matches empty") << 0 << "A,0,1||2" << QVariantMap{{"A", ""}} << true;
        QTest::newRow("not equal") << 0 << "A,1,1|2" << a2 << false;
        // A condition on an unknown id does not count against mode 1, but it cannot satisfy mode 0
        // either, as the next row shows.
        QTest::newRow("missing id, all") << 1 << "B,0,1" << a2 << true;
        QTest::newRow("missing id, one") << 0 << "B,0,1" << a2 << false;
        QTest::newRow("all fails on one") << 1 << "A,0,2;A,0,3" << a2 << false;
        QTest::newRow("all holds") << 1 << "A,0,2;A,1,3" << a2 << true;
        // The second condition would hold, but flag 2 has already ended the evaluation.
        QTest::newRow("flag 2 ends one") << 0 << "A,2,;A,0,2" << a2 << false;
        QTest::newRow("flag 2 ends all") << 1 << "A,2," << a2 << false;
        QTest::newRow("other flag passed over") << 0 << "A,7,2;A,0,2" << a2 << true;
    }

    void evaluation()
    {
        QFETCH(int, mode);
        QFETCH(QString, conditions);
        QFETCH(QVariantMap, values);
        QFETCH(bool, expected);
        QVector<_tagVXPropertyTrigger> list;
        for (const QString &c : conditions.split(';')) {
            const QStringList f = c.split(',');
            // The members are ordered link, value, flag, while the row text has the flag in the
            // middle, hence the swapped indexes.
            list.append({f[0], f[2], f[1].toInt()});
        }
        QCOMPARE(evaluateTriggerConditions(list, values, mode), expected);
        _tagVXPropertyTriggerCondition entry;
        entry.mode = quint8(mode);
        entry.conditions = list;
        // A single entry must give the same answer as its conditions evaluated directly.
        QCOMPARE(evaluateTriggers({entry}, values), expected);
    }

    void evaluationAcrossEntries()
    {
        // Flag 2 ends just its own entry: alone it gives false, yet a later entry that holds still
        // makes the result true. An empty list of entries gives false.
        _tagVXPropertyTriggerCondition stop{0, {{"A", "", 2}, {"A", "2", 0}}};
        _tagVXPropertyTriggerCondition later{0, {{"A", "2", 0}}};
        const QMap<QString, QVariant> v{{"A", 2}};
        QVERIFY(!evaluateTriggers({stop}, v));
        QVERIFY(evaluateTriggers({stop, later}, v));
        QVERIFY(!evaluateTriggers({}, v));
    }

    void lookupsAndEdits()
    {
        QScopedPointer<_tagVXPropertyInfo> info(readText(R"(<r><Pages>
            <Page Id="P"><Group Id="G1"><Item Id="X" ControlType="DEFCMD"/><Item Id="S" ControlType="ComboBox"
              StringList="0:Off|1:On" Triggers="X=1"/></Group>
            <Group Id="G2"><Item Id="S" ControlType="Label"/><Item Id="D" ControlType="DEFCMD" Password="1"/></Group></Page>
            <Page Id="Q"><Group Id="G1" Triggers="S=1"><Item Id="Z" ControlType="Label"/></Group></Page>
            </Pages></r>)"));
        // The id S occurs in two groups of page P. Without a group the first in document order is
        // found; naming G2 reaches the label.
        QCOMPARE(info->findPropertyInfo("S")->controlType, QString("ComboBox"));
        QCOMPARE(info->findPropertyInfo("S", "G2")->controlType, QString("Label"));
        QVERIFY(!info->findPropertyInfo(""));
        QCOMPARE(info->pageOfItem("Z")->id, QString("Q"));
        QCOMPARE(info->group("Q", "G1")->items.size(), 1);
        QVERIFY(!info->group("Q", ""));
        QCOMPARE(info->findGroup("G1")->items.size(), 2);
        QCOMPARE(info->findGroup("G1", "Q")->items.size(), 1);
        QCOMPARE(info->findItemsOfType("DEFCMD").size(), 2);
        // Page P has its trigger on an item and page Q on a group, so both places have to be
        // searched.
        QVERIFY(info->page("P")->hasTriggerOn("X"));
        QVERIFY(info->page("Q")->hasTriggerOn("S"));
        QVERIFY(!info->page("P")->hasTriggerOn(""));
        QVERIFY(info->findPropertyInfo("D")->isSecret());
        QVERIFY(!info->findPropertyInfo("X")->isSecret());

        _tagVXPropertyItem *s = info->findPropertyInfo("S");
        QCOMPARE(s->optionText("1"), QString("On"));
        // A value without an option comes back unchanged, and so does one that the limit excludes,
        // as the check after the limit is set shows.
        QCOMPARE(s->optionText("2"), QString("2"));
        s->limit = "0";
        QCOMPARE(s->optionText("1"), QString("1"));
        _tagVXPropertyItem *label = info->findPropertyInfo("Z");
        // The element name is matched without regard to case, unlike attribute names: optionText
        // finds the list stored as "stringlist".
        QVERIFY(label->setElementValue("stringlist", {QVariant::fromValue(VXFeatureInfo{"", "4", "Four"})}));
        QCOMPARE(label->optionText("4"), QString("Four"));
        QVERIFY(!label->setAttribute("", "x"));

        QVERIFY(!info->isCoveredBy({}));
        QVERIFY(info->isCoveredBy({"X", "S", "D", "Z"}));
        // With an id given, the DEFCMD items stay even though their type is named; the next call,
        // with no ids, removes X and D by type. The order of the two calls matters.
        QCOMPARE(info->removeItems({"Z"}, {"DEFCMD"}), QStringList({"Z"}));
        QCOMPARE(info->removeItems({}, {"DEFCMD"}), QStringList({"X", "D"}));
        QCOMPARE(info->findItemsOfType("DEFCMD").size(), 0);
    }

    // The option lookup reads the texts directly; it has to agree with the lists the
    // grammars build, caps and unreadable limits included.
    void optionTextAgreesWithLists_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("limit");
        // The long texts hit the cap part way: 0-60000 takes 60001 entries, which leaves 5535 for
        // the second range, so 105534 is the last value stored. In "1-65536|z:Zed" no room is left
        // for z.
        const QStringList optionTexts{"0:Off|1:On|2:Auto", "1-3|7:Seven|x", "1:First|1:Second",
                                      "-5", "-2--1|a-b", " x |y||", " |1: a:b ", "3-1|3", "1-3|2:Two|3",
                                      "0-60000|100000-110000", "1-65536|z:Zed"};
        const QStringList limits{"", "0", "0-1", "1|7", "0:Off|1:On", "2-0", "1|1-2-3", "1_0", "_1",
                                 "0-18446744073709551615", "1-40000|1-40000", "100000-105535"};
        for (const QString &o : optionTexts)
            for (const QString &l : limits)
                QTest::newRow(qPrintable(o.left(24) + " / " + l)) << o << l;
    }

    void optionTextAgreesWithLists()
    {
        QFETCH(QString, options);
        QFETCH(QString, limit);
        // The cap cases warn on every call; what is checked here is the answer.
        QLoggingCategory::setFilterRules("vx.propertypages.xml.warning=false");
        QVariantList entries;
        parseStringList(options, &entries);
        QStringList allowedList;
        parseRangeList(limit, &allowedList);
        const QSet<QString> allowed(allowedList.cbegin(), allowedList.cend());
        QHash<QString, QString> firstText;
        // Forms such as "00", "+1" and " 1" catch a lookup that compares numbers instead of text,
        // and the large values lie on both sides of the cap.
        QStringList probes{"", "0", "00", "+1", " 1", "1 ", "-1", "-2", "9", "z", "x", "y", " x ",
                           "60000", "60001", "65536", "100000", "105534", "105535", "110000",
                           "18446744073709551615"};
        for (const QVariant &e : qAsConst(entries)) {
            const VXFeatureInfo f = e.value<VXFeatureInfo>();
            // The first entry for a value wins: "1:First|1:Second" answers First, and in
            // "1-3|2:Two|3" the value 2 keeps its own number as text.
            if (!firstText.contains(f.value))
                firstText.insert(f.value, f.text.toString());
            // Bounds the work per row, since an option list can hold 65536 entries.
            if (probes.size() < 60)
                probes << f.value;
        }
        _tagVXPropertyItem item;
        item.stringList = options;
        item.limit = limit;
        for (const QString &v : qAsConst(probes)) {
            // An empty allowed list admits everything, and that includes limits that
            // parseRangeList rejects or that yield no numbers, such as "2-0" or "_1".
            const bool admitted = allowed.isEmpty() || allowed.contains(v);
            const QString expected = admitted ? firstText.value(v, v) : v;
            QVERIFY2(item.optionText(v) == expected, qPrintable(QStringLiteral("value '%1'").arg(v)));
        }
        // Filter rules apply to the whole process, so they are reset for the slots that run
        // afterwards.
        QLoggingCategory::setFilterRules(QString());
    }

    // Options and limits are plain fields that binding rewrites after earlier lookups, and
    // items are copied; a lookup must always see the item's current texts.
    void optionTextFollowsEdits()
    {
        _tagVXPropertyItem item;
        item.stringList = "0:Off|1:On";
        // Each edit below follows a lookup, so an answer kept from the earlier text would show up
        // as a mismatch.
        QCOMPARE(item.optionText("1"), QString("On"));
        item.stringList = "0:Aus|1:Ein";
        QCOMPARE(item.optionText("1"), QString("Ein"));
        item.limit = "0";
        QCOMPARE(item.optionText("1"), QString("1"));
        item.limit = "0-1";
        QCOMPARE(item.optionText("1"), QString("Ein"));

        _tagVXPropertyItem copy = item;
        copy.stringList = "1:Copy";
        QCOMPARE(copy.optionText("1"), QString("Copy"));
        QCOMPARE(item.optionText("1"), QString("Ein"));
        // Assigns over a copy that has already answered from its own text, which must not survive
        // the assignment.
        copy = item;
        QCOMPARE(copy.optionText("1"), QString("Ein"));

        // Without a "StringList" text the element list answers, and a new list replaces it.
        item.stringList.clear();
        QCOMPARE(item.optionText("1"), QString("1"));
        QVERIFY(item.setElementValue("StringList", {QVariant::fromValue(VXFeatureInfo{"", "1", "One"})}));
        QCOMPARE(item.optionText("1"), QString("One"));
        QVERIFY(item.setElementValue("StringList", {QVariant::fromValue(VXFeatureInfo{"", "1", "Uno"})}));
        QCOMPARE(item.optionText("1"), QString("Uno"));
        // The limit applies to options from the element list as well as to those from the text.
        item.limit = "2";
        QCOMPARE(item.optionText("1"), QString("1"));
        item.stringList = "1:Text wins";
        item.limit.clear();
        QCOMPARE(item.optionText("1"), QString("Text wins"));
    }

    void mergePages()
    {
        QScopedPointer<_tagVXPropertyInfo> info(readText(
            "<r><Pages><Page Id='A'><Group Id='1'/></Page><Page Id='A'/><Page Id=''/></Pages></r>"));
        QScopedPointer<_tagVXPropertyInfo> other(readText(
            "<r><Pages><Page Id='N1'/><Page Id='A'><Group Id='2'/><Group Id='3'/></Page><Page Id=''/>"
            "<Page Id='N2'/></Pages></r>"));
        QVector<_tagVXPropertyPage *> incoming = other->pages;
        // The pages are about to change owner, so the source must not keep pointers to them.
        other->pages.clear();
        QVERIFY(info->mergePages(incoming));
        // The two groups of the incoming A move to the first page with that id, next to its own
        // one; the second A stays empty.
        QCOMPARE(info->pages[0]->groups.size(), 3);
        QCOMPARE(info->pages[1]->groups.size(), 0);
        // Three pages were there and N1, the page with the empty id and N2 are appended. An empty
        // id matches nothing, not even another empty one.
        QCOMPARE(info->pages.size(), 6);
        QCOMPARE(info->pages[3]->id, QString("N1"));
        QCOMPARE(info->pages[5]->id, QString("N2"));
        // Appended pages leave the vector. What remains is the emptied page A, which the caller
        // still owns and deletes.
        QCOMPARE(incoming.size(), 1);
        QVERIFY(incoming[0]->groups.isEmpty());
        qDeleteAll(incoming);
    }
};

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestPageXml)
#include "tst_pagexml.moc"
