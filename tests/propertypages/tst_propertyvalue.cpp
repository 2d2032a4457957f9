/*
 * Checks how VXPropertyValue sets, nested by page, group and parameter id, are written to XML and
 * JSON, read back, searched, merged and exchanged with a parsed page set. The tests call static
 * functions of VXPropertyWidget, so no widget is built here. rec makes a record, dump flattens a
 * set into one comparable line, and pageSet parses page XML. A group can hold several records
 * under one id, newest first, and many of the expected strings rest on that order. Each test
 * builds its own sets, so none depends on another having run.
 */
#include "vxpropertywidget.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QtTest>

namespace {

_tagVXPropertyParam rec(const QVariant &v, const QString &type = {}, const QString &flags = {})
{
    _tagVXPropertyParam p;
    p.value = v;
    p.type = type;
    p.flags = flags;
    return p;
}

// Pages, groups and ids come out in key order, records sharing an id newest first, so the string
// pins duplicates too. An invalid value prints as a question mark, an empty string as nothing. An
// empty page or group leaves no trace here, so a test that cares about one has to ask contains().
QString dump(const VXPropertyValue &set)
{
    QStringList out;
    for (auto p = set.begin(); p != set.end(); ++p)
        for (auto g = p->begin(); g != p->end(); ++g)
            for (auto r = g->begin(); r != g->end(); ++r)
                out << QStringLiteral("%1/%2/%3=%4[%5|%6]")
                           .arg(p.key(), g.key(), r.key(), r->value.isValid() ? r->value.toString() : "?",
                                r->type, r->flags);
    return out.join(' ');
}

// The caller owns the result; pageSetBridges keeps it in a QScopedPointer.
_tagVXPropertyInfo *pageSet(const char *xml)
{
    QDomDocument doc;
    doc.setContent(QByteArray(xml));
    return readPropertyDocument(doc);
}

} // namespace

class TestPropertyValue : public QObject
{
    Q_OBJECT
private slots:
    void xmlRoundTrip()
    {
        VXPropertyValue set;
        // The text holds a less-than sign and an ampersand, which would break the XML if they were
        // written unescaped.
        set["ID_Page_Setting"]["zqKitInputs"].insert("conditions", rec("a<b&\"c\"", "JSON"));
        set["P"]["G"].insert("n", rec(42, "int", "F1"));
        // A second insert under the same id adds a record instead of replacing the first, so 1.5
        // is now the newest and 42 the older one.
        set["P"]["G"].insert("n", rec(1.5, "double"));
        set["P"]["G"].insert("b", rec(true, "bool"));
        set["P"]["E"]; // empty group left out
        QString xml;
        QVERIFY(VXPropertyWidget::exportXml(set, xml));
        QVERIFY(!xml.startsWith("<?xml"));
        QVERIFY(xml.contains("Type=\"JSON\""));
        // Every type is written: a camera reads "int" and "double" too.
        QVERIFY(xml.contains("Type=\"int\""));
        QVERIFY(xml.contains("Type=\"double\""));
        QVERIFY(xml.indexOf(">1.5<") < xml.indexOf(">42<")); // newest first
        QVERIFY(!xml.contains("\"E\""));

        VXPropertyValue back;
        QVERIFY(VXPropertyWidget::importXml(xml, back));
        QCOMPARE(dump(back), QString("ID_Page_Setting/zqKitInputs/conditions=a<b&\"c\"[JSON|] "
                                     "P/G/b=true[bool|] P/G/n=42[int|F1] P/G/n=1.5[double|]"));
        // Written newest first, read with the later one newest: the order turns over.
        QCOMPARE(back["P"]["G"].value("n").value.type(), QVariant::String);

        QString empty;
        VXPropertyWidget::exportXml(VXPropertyValue(), empty);
        QCOMPARE(empty.trimmed(), QString("<Property/>"));
    }

    void xmlImportRules()
    {
        VXPropertyValue set;
        // The XML below names page P, so its group Old has to vanish, while Keep is not named and
        // has to stay.
        set["P"]["Old"].insert("x", rec("1"));
        set["Keep"]["G"].insert("k", rec("1"));
        // P appears twice and the later element replaces the earlier, so "first" and "second" are
        // lost. The two params inside the later G both stay, "fourth" as the newest. Params with
        // no id or an empty one are dropped.
        const QString xml = R"(<Property>
            <Page Id="P"><Group Id="G"><Param Id="a">first</Param><Param Id="a">second</Param><Param>no id</Param></Group></Page>
            <Page Id="P"><Group Id="G"><Param Id="a">third</Param><Param Id="a">fourth</Param></Group>
                         <Group Id="H"><Param Id="">x</Param></Group><!-- c --><Other/></Page>
            <Page Id="Empty"><Group Id="G"><Param>x</Param></Group></Page>
            </Property>)";
        QVERIFY(VXPropertyWidget::importXml(xml, set));
        QCOMPARE(dump(set), QString("Keep/G/k=1[|] P/G/a=fourth[|] P/G/a=third[|]"));
        _tagVXPropertyParam found;
        QVERIFY(VXPropertyWidget::findParam(set, "a", found));
        QCOMPARE(found.value.toString(), QString("fourth"));

        const QString before = dump(set);
        // Covers one warning of whatever text, and has to be set before the call that warns. Qt
        // Test fails the test if no such message comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
        QVERIFY(!VXPropertyWidget::importXml("<Property><Page>", set));
        // Well-formed, but the root is not Property: the import is refused and page Z must not
        // reach the set.
        QVERIFY(!VXPropertyWidget::importXml("<Other><Page Id='Z'><Group Id='G'><Param Id='a'/></Group></Page></Other>", set));
        QCOMPARE(dump(set), before);
    }

    // A page's values given back over what was loaded: what the user left alone keeps its
    // loaded text, type and flags (also where the page writes it another way), an edit keeps
    // the loaded type, and nothing the loaded set lacked appears unless it was edited.
    void editsOverLoadedValues()
    {
        // shown is what the page gave before the user touched it and current what it gives
        // afterwards; only a difference between these two counts as an edit.
        VXPropertyValue loaded, shown, current;
        loaded["P"]["G"].insert("scale", rec("1.0", "float"));
        loaded["P"]["G"].insert("exp", rec("2000", "int"));
        loaded["P"]["G"].insert("hidden", rec("7", "int"));
        shown["P"]["G"].insert("scale", rec(1.0));
        shown["P"]["G"].insert("exp", rec(2000));
        shown["P"]["G"].insert("extra", rec("0", "int"));
        shown["P"]["G"].insert("edited", rec("0"));
        current = shown;
        // Without the remove, 2000 would stay beside 2500 as an older record. The new record has
        // no type, so the result takes int from the loaded one but keeps the new flag F.
        current["P"]["G"].remove("exp");
        current["P"]["G"].insert("exp", rec(2500, "", "F"));
        current["P"]["G"].remove("edited");
        current["P"]["G"].insert("edited", rec("1", "bool"));
        // scale is equal in shown and current, so the loaded text 1.0 survives although the double
        // would print as 1. extra is unchanged and was not loaded, so it is left out; edited went
        // from 0 to 1 and comes in; hidden was not shown and stays.
        QCOMPARE(dump(VXPropertyWidget::withEdits(loaded, shown, current)),
                 QString("P/G/edited=1[bool|] P/G/exp=2500[int|F] P/G/hidden=7[int|] P/G/scale=1.0[float|]"));
        QCOMPARE(dump(VXPropertyWidget::withEdits(loaded, shown, shown)), dump(loaded));
    }

    void jsonRoundTrip()
    {
        VXPropertyValue set;
        set["ID_Page_Setting"]["zqKitInputs"].insert("conditions", rec("[1]", "JSON"));
        set["P"]["G"].insert("spin", rec(7, "int", "F"));
        set["P"]["G"].insert("unset", rec(QVariant(), "string"));
        QString text;
        QVERIFY(VXPropertyWidget::exportJsonText(set, text));
        QVERIFY(!text.contains(' ') && !text.contains('\n'));
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
        QCOMPARE(o["ID_Page_Setting"].toObject()["zqKitInputs"].toArray()[0].toObject()["Type"].toString(),
                 QString("JSON"));
        const QJsonObject spin = o["P"].toObject()["G"].toArray()[0].toObject();
        // The int is written as text and without its type, unlike the JSON record above, so spin
        // comes back with its flag F but an empty type.
        QCOMPARE(spin["Param"].toString(), QString("7"));
        QVERIFY(!spin.contains("Type"));
        VXPropertyValue back;
        QVERIFY(VXPropertyWidget::importJson(o, back));
        // unset prints as empty and not as a question mark: an invalid value returns from JSON as
        // an empty string.
        QCOMPARE(dump(back), QString("ID_Page_Setting/zqKitInputs/conditions=[1][JSON|] P/G/spin=7[|F] P/G/unset=[|]"));

        QString emptyText;
        VXPropertyWidget::exportJsonText(VXPropertyValue(), emptyText);
        QCOMPARE(emptyText, QString("{}"));
    }

    void jsonImportRules()
    {
        // Records need a non-empty string id, so 5, the missing id and "" are dropped, while a
        // record without Param stays with an invalid value. Bad is no array and Q no object, so
        // both are skipped.
        const QJsonObject o = QJsonDocument::fromJson(R"({
            "P": {"G": [{"Id": "noparam"}, {"Id": 5, "Param": "x"}, {"Param": "y"}, {"Id": "n", "Param": 3},
                        {"Id": "b", "Param": true, "Type": "bool", "Flags": "f"}], "Bad": 4},
            "Q": 7, "R": {"G": [{"Id": ""}]}})").object();
        VXPropertyValue set;
        set["P"]["Old"].insert("x", rec("1"));
        QVERIFY(VXPropertyWidget::importJson(o, set));
        QCOMPARE(dump(set), QString("P/G/b=true[bool|f] P/G/n=3[|] P/G/noparam=?[|]"));
        // A JSON number keeps its kind, whereas the XML import gives a string.
        QCOMPARE(set["P"]["G"].value("n").value.type(), QVariant::Double);
    }

    void lookupsAndStore()
    {
        VXPropertyValue set;
        set["A"]["G1"].insert("x", rec("a1"));
        set["A"]["G2"].insert("x", rec("a2"));
        set["B"]["G1"].insert("y", rec("b1"));
        QMap<QString, QString> where;
        QVERIFY(VXPropertyWidget::findParamGroups(set, "x", where));
        // The map has one group per page; x is in both G1 and G2 of A, and the later group wins.
        QCOMPARE(where.value("A"), QString("G2"));
        _tagVXPropertyParam r = rec("untouched");
        // The last two arguments are group, then page. A failed lookup must leave the caller's
        // record as it was.
        QVERIFY(!VXPropertyWidget::findParam(set, "x", r, "", "C"));
        QVERIFY(!VXPropertyWidget::findParam(set, "x", r, "G3", "A"));
        QCOMPARE(r.value.toString(), QString("untouched"));
        QVERIFY(VXPropertyWidget::findParam(set, "x", r, "G2"));
        QCOMPARE(r.value.toString(), QString("a2"));
        // With no group or page named, the first match in key order is taken: G1, not G2.
        QVERIFY(VXPropertyWidget::findParam(set, "x", r));
        QCOMPARE(r.value.toString(), QString("a1"));

        QVERIFY(!VXPropertyWidget::setParam(set, "nowhere", rec("v"), "", "", false));
        // An unplaced write goes to G2, the group findParamGroups reports, not to G1 where
        // findParam looks first. With false it adds to a2, which gives two records.
        QVERIFY(VXPropertyWidget::setParam(set, "x", rec("new"), "", "", false));
        QCOMPARE(set["A"]["G2"].values("x").size(), 2);
        QCOMPARE(set["A"]["G2"].value("x").value.toString(), QString("new"));
        set["A"]["G2"].insert("x", rec("third"));
        // With true the three records a2, new and third give way to one.
        QVERIFY(VXPropertyWidget::setParam(set, "x", rec("only"), "", "A", true));
        QCOMPARE(set["A"]["G2"].values("x").size(), 1);
        // A has a G1 as well, but y is in B, so the id decides the page.
        QVERIFY(VXPropertyWidget::setParam(set, "y", rec("y2"), "G1", "", false));
        QCOMPARE(set["B"]["G1"].value("y").value.toString(), QString("y2"));
        // With both names given, the missing page and group are created.
        QVERIFY(VXPropertyWidget::setParam(set, "z", rec("z"), "NG", "NP", false));
        QCOMPARE(set["NP"]["NG"].value("z").value.toString(), QString("z"));
    }

    void pageSetBridges()
    {
        QScopedPointer<_tagVXPropertyInfo> info(pageSet(R"(<r><Pages><Page Id="P">
            <Group Id="G"><Item Id="mode" ControlType="ComboBox" Default="0" ReturnType="int" Flags="F"/>
                          <Item Id="shown" ControlType="SpinBox" Default="5" Triggers="mode=1"/>
                          <Item Id="unset" ControlType="LineEdit"/>
                          <Item Id="off" ControlType="LineEdit" Visible="0" Default="z"/></Group>
            <Group Id="Empty"/>
            <Group Id="Hidden" Triggers="mode=1"><Item Id="h" ControlType="LineEdit" Default="h"/></Group>
            </Page></Pages></r>)"));
        QCOMPARE(VXPropertyWidget::itemValues(info.data()).value("mode"), QVariant("0"));
        const VXPropertyValue all = VXPropertyWidget::collectValues(info.data(), false);
        QCOMPARE(dump(all), QString("P/G/mode=0[int|F] P/G/off=z[|] P/G/shown=5[|] P/G/unset=?[|] P/Hidden/h=h[|]"));
        // dump cannot show an empty group, so it is checked here; the XML export then leaves it
        // out.
        QVERIFY(all["P"].contains("Empty"));
        QString xml;
        VXPropertyWidget::exportXml(all, xml);
        QVERIFY(xml.contains("<Param Id=\"unset\"/>"));
        QVERIFY(!xml.contains("Empty"));
        // mode is 0, so the triggers drop the item shown and the group Hidden, and Visible="0"
        // drops off.
        const VXPropertyValue visible = VXPropertyWidget::collectValues(info.data(), true);
        QCOMPARE(dump(visible), QString("P/G/mode=0[int|F] P/G/unset=?[|]"));

        VXPropertyValue in;
        // Of two records the newer one, 1, is applied. ghost matches no item and is ignored, and
        // the 9 for shown sits under page X, so the item in P keeps 5.
        in["P"]["G"].insert("mode", rec("old"));
        in["P"]["G"].insert("mode", rec("1"));
        in["P"]["G"].insert("ghost", rec("g"));
        in["X"]["G"].insert("shown", rec("9"));
        QVERIFY(VXPropertyWidget::applyValues(info.data(), in));
        QCOMPARE(info->findPropertyInfo("mode")->value, QVariant("1"));
        QCOMPARE(info->findPropertyInfo("shown")->value, QVariant("5"));
        QVERIFY(!VXPropertyWidget::applyValues(nullptr, in));
        QVERIFY(VXPropertyWidget::applyValues(info.data(), VXPropertyValue()));
        QVERIFY(VXPropertyWidget::collectValues(nullptr, false).isEmpty());
        QVERIFY(VXPropertyWidget::itemValues(nullptr).isEmpty());
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestPropertyValue)
#include "tst_propertyvalue.moc"
