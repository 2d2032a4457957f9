// The grading setting: value equality, the JSON written back (read by Python's json as the
// oracle, numbers kept as text), page preparation, and the control on the offline reader.
#include "readertest.h"

#include "devicefixture.h"
#include "vxconfig.h"
#include "vxcqdtps.h"
#include "vxcqdtpspages.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"
#include "vxjsontext.h"
#include "vxpropertywidget.h"

#include "vxtestregistry.h"

#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Grading values travel as JSON bytes spelled in hex, so "{" becomes "7B". Test documents are
// written as readable JSON and turned into that form here, always in upper case.
QString hexOf(const QByteArray &json) { return QString::fromLatin1(json.toHex().toUpper()); }

// Python's reading of a hex value: members in order, numbers as their text.
QString gradingPythonView(const QString &hex)
{
    // The hook keeps objects as lists of pairs, so member order shows in the printed text. Floats
    // stay as their source text and integers get an "i" in front: 3.50 prints as '3.50', 4 as
    // 'i4'. A JSON string "2.5" and a number 2.5 both print as '2.5', so a test that has to tell
    // them apart must look at the JSON itself.
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys\n"
                            "d=json.loads(bytes.fromhex(sys.argv[1]).decode('utf-8'),"
                            "object_pairs_hook=lambda p:p,parse_float=str,parse_int=lambda s:'i'+s)\n"
                            "print(repr(d))"),
             hex});
    // When Python can't be started or fails, standard output is empty and the comparison in the
    // calling test fails, so a broken oracle can't pass for agreement.
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
} // namespace

class TestGrading : public QObject
{
    Q_OBJECT
private slots:
    // Grading pages are built from other registered controls, so the registry is filled once
    // before the first test builds a page.
    void initTestCase()
    {
        DeviceFixture::prepareEnvironment();
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
    }

    // Each row gives two hex texts and whether they count as the same setting. Layout of the JSON
    // and of the hex doesn't matter; the text of a number does.
    void equality_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        const QByteArray doc = R"({"S":{"a":1,"b":"x"}})";
        QTest::newRow("hex letter case") << hexOf(doc) << hexOf(doc).toLower() << true;
        QTest::newRow("white space") << hexOf(doc) << hexOf(R"({ "S" : { "a" : 1 , "b" : "x" } })") << true;
        QTest::newRow("member order") << hexOf(doc) << hexOf(R"({"S":{"b":"x","a":1}})") << true;
        // Numbers are compared by their text and not by amount, so a trailing zero makes a
        // different value.
        QTest::newRow("3.5 vs 3.50") << hexOf(R"({"S":{"a":3.5}})") << hexOf(R"({"S":{"a":3.50}})") << false;
        QTest::newRow("one changed text") << hexOf(doc) << hexOf(R"({"S":{"a":2,"b":"x"}})") << false;
        // "ZZ" holds no hex digits and "7B" decodes to a lone "{", so neither is a document. Two
        // such values count as equal even though their texts differ.
        QTest::newRow("both undecodable") << QString("ZZ") << QString("7B") << true;
        QTest::newRow("separators skipped") << hexOf(doc) << hexOf(doc).replace("7B", "7B ") << true;
    }
    void equality()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QCOMPARE(isCQDTPSValueEqual(a, b), equal);
    }

    void parseShape()
    {
        _tagCQDTPSValue v;
        // A value's key is its path joined with underscores: n in S is S_n, m in S's object o is
        // S_o_m. The object one level deeper, the array, the boolean and the top-level number P
        // give no entry.
        QVERIFY(v.parse(hexOf(R"({"S":{"n":3.50,"t":"x","o":{"m":1,"deep":{"z":1}},"arr":[1],"f":true},"P":5})")));
        QCOMPARE(v.values.value("S_n"), QString("3.50"));
        QCOMPARE(v.values.value("S_o_m"), QString("1"));
        QCOMPARE(v.values.keys(), QStringList({"S_n", "S_o_m", "S_t"}));
        QCOMPARE(v.nodes.size(), 2);
        // The three children of S are n, t and o; the array and the boolean leave no node.
        QCOMPARE(v.nodes.at(0).children.size(), 3);
        // These bytes are {"S, a text cut off inside a string, so parsing fails.
        QVERIFY(!v.parse(QString("7B2253")));
        QCOMPARE(v.values.size(), 3); // a failed parse leaves the document
    }

    // The type is the item's return type, the text is what the control holds, and the last column
    // is the number as gradingPythonView prints it.
    void writeBack_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("float 3.25 as typed") << "float" << "3.25" << "'3.25'";
        QTest::newRow("float 3.50 as typed") << "float" << "3.50" << "'3.50'";
        // A float without a fraction is written as a plain integer, hence the "i" in the expected
        // view.
        QTest::newRow("float 4") << "float" << "4" << "'i4'";
        QTest::newRow("float not a number") << "float" << "abc" << "'i0'";
        // JSON allows no leading zeros, so an int is written from its number: 007 becomes 7.
        QTest::newRow("int") << "int" << "007" << "'i7'";
        // Text that isn't a whole number is not cut down to 7; it falls back to 0, as "abc" does
        // for a float.
        QTest::newRow("int not an integer") << "int" << "7.5" << "'i0'";
        QTest::newRow("other type, number node") << "text" << "2.5" << "'2.5'";
        QTest::newRow("no type: a string") << "" << "2.5" << "'2.5'"; // written as a JSON string
    }
    void writeBack()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QString, written);
        _tagCQDTPSValue v;
        QVERIFY(v.parse(hexOf(R"({"S":{"z":"keep","n":1,"o":{"gone":1},"drop":2}})")));
        QMap<QString, QString> types;
        if (!type.isEmpty())
            types.insert("S_n", type);
        // Only S_n and S_z have a text here. The members "drop" and "gone" have none and vanish,
        // while the object o stays as an empty one. The order z, n, o comes from the parsed nodes,
        // not from the map.
        const QString hex = buildCQDTPSValue(v.nodes, {{"S_n", text}, {"S_z", "keep"}}, types);
        const QString seen = gradingPythonView(hex);
        QCOMPARE(seen, QString("[('S', [('z', 'keep'), ('n', %1), ('o', [])])]").arg(written));
        // The Python view is the same for a number and a string here, so the printed JSON is
        // searched for the quotes.
        if (type.isEmpty()) {
            QVERIFY(VXJsonText::printCompact(VXJsonText::parse(QByteArray::fromHex(hex.toLatin1())).get())
                        .contains("\"n\":\"2.5\""));
        }
    }

    void preparation()
    {
        QDomDocument doc;
        doc.setContent(QStringLiteral(R"(<Pages><Page Id="CQDTPS"><Group Id="G">
            <Item Id="S_i" DisplayName="I" ControlType="SpinBox" ReturnType="int"/>
            <Item Id="S_c" DisplayName="C" ControlType="COMBOBOXCUSTOM" Limit="0-3"/>
            <Item Id="S_gone" DisplayName="Gone" ControlType="SpinBox"/>
            <Item Id="P.xml" ControlType="Panel"/></Group>
            <Group Id="Empty"><Item Id="S_none" ControlType="SpinBox"/></Group></Page></Pages>)"));
        QScopedPointer<_tagVXPropertyInfo> info(readPropertyDocument(doc));
        QVERIFY(info);
        VXPropertyValue tree;
        QMap<QString, QString> types;
        // Only items with a range count as known to the reader, so S_gone and S_none are dropped.
        // Text after an underscore is not part of the range shown: "0-3_x" appears as 0-3 in the
        // tool tip.
        const QMap<QString, QString> range{{"S_i", "0-100"}, {"S_c", "0-3_x"}};
        // Reader text in a tool tip is text, never markup.
        QCOMPARE(deviceTextToolTip("a<b>&"), QString("<p style='white-space:pre'>a&lt;b&gt;&amp;</p>"));
        // The arguments after the tree are ranges, defaults and current values, in that order. The
        // call also fills the type map that buildCQDTPSValue needs later.
        QVERIFY(prepareCQDTPSPages(info.data(), tree, range, {{"S_i", "050"}}, {{"S_i", "007"}}, types));
        // The group Empty loses its single item and goes with it. In G the panel stays without a
        // range, which leaves S_i, S_c and P.xml.
        QCOMPARE(info->pages.first()->groups.size(), 1);
        const auto &items = info->pages.first()->groups.first()->items;
        QCOMPARE(items.size(), 3);
        _tagVXPropertyItem *i = info->findPropertyInfo("S_i");
        // S_i has the return type int, so 007 and 050 are normalised to 7 and 50.
        QCOMPARE(i->value.toString(), QString("7"));
        QCOMPARE(i->defaultValue.toString(), QString("50"));
        QCOMPARE(i->toolTip, deviceTextToolTip("CQDTPS(I)  Range:0-100  Default:50"));
        QCOMPARE(info->findPropertyInfo("S_c")->toolTip, deviceTextToolTip("CQDTPS(C)  Range:0-3"));
        QCOMPARE(types.value("S_i"), QString("int"));
        // The tree is keyed by page, then group, then item.
        QVERIFY(tree["CQDTPS"]["G"].contains("S_i"));
        QVERIFY(!prepareCQDTPSPages(nullptr, tree, range, {}, {}, types));

        // A grading page keeps 007, needs all three answers, and a fixed group keeps its items.
        doc.setContent(QStringLiteral(R"(<Pages><Page Id="T"><Group Id="G">
            <Item Id="S_i" DisplayName="I" ControlType="SpinBox" ReturnType="int"/>
            <Item Id="S_half" ControlType="SpinBox"/></Group>
            <Group Id="F" Fixed="1"><Item Id="S_fixed" ControlType="SpinBox" Default="4"/></Group></Page></Pages>)"));
        QScopedPointer<_tagVXPropertyInfo> tile(readPropertyDocument(doc));
        VXPropertyValue tileTree;
        // The current values come first here, unlike in prepareCQDTPSPages. S_half has a current
        // value but neither default nor range, so it is removed; S_fixed has no answer at all and
        // lives on its own Default of 4.
        prepareGradingPages(tile.data(), {{"S_i", "007"}, {"S_half", "1"}}, {{"S_i", "5"}}, {{"S_i", "0-9"}}, tileTree);
        QCOMPARE(tile->findPropertyInfo("S_i")->value.toString(), QString("007"));
        QVERIFY(!tile->findPropertyInfo("S_half"));
        QVERIFY(tile->findPropertyInfo("S_fixed"));
        QCOMPARE(tileTree["T"]["F"].value("S_fixed").value.toString(), QString("4"));
    }

    void tilesAndRefs()
    {
        // A temporary application directory holds a page file of five pages. Each has a K item
        // with a reference to B1 and a B item to be limited.
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/models/barcodesetting/pages");
        QFile f(dir.path() + "/models/barcodesetting/pages/FIVE.xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<Pages>");
        for (int n = 1; n <= 5; ++n)
            f.write(QString(R"(<Page Id="K%1"><Group Id="G"><Item Id="K%1" ControlType="SpinBox" ref="%2"/>
                 <Item Id="B%1" ControlType="SpinBox"/></Group></Page>)")
                        .arg(n)
                        .arg(n == 1 ? "Maximum:B1" : "Maximum:B1:x")
                        .toUtf8());
        f.write("</Pages>");
        f.close();
        QMap<QString, QString> current, range;
        for (int n = 1; n <= 5; ++n) {
            current.insert(QString("K%1").arg(n), "3");
            current.insert(QString("B%1").arg(n), "50");
            range.insert(QString("K%1").arg(n), "0-100");
            range.insert(QString("B%1").arg(n), "0-100");
        }
        // The override must be in place before load, which looks up "FIVE" by name, and is set
        // back right after so that later loads read the real data folder again.
        VXConfig::setAppDirOverride(dir.path());
        VXCQDTPSSettingWidget w;
        w.load("FIVE", current, current, range);
        VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
        QCOMPARE(w.tileCount(), 5);
        QCOMPARE(w.tileList()->height(), 754);
        QSignalSpy changed(&w, &VXCQDTPSSettingWidget::valueChanged);
        // The value is set with notifications blocked, so the count below covers only what the
        // explicit OnPropertyValueChanged calls cause.
        auto quietly = [&w](const QString &id, int v) {
            VXNotifyBlocker blocker(w.findControl(id));
            w.findControl(id)->setValue(v);
        };
        // K1 refers to "Maximum:B1", so its 20 becomes the upper bound of B1. B1 stood at 50 and
        // is clamped to 20, which is reported as a change of its own.
        quietly("K1", 20);
        w.OnPropertyValueChanged("K1");
        quietly("B1", 90);
        QCOMPARE(w.findControl("B1")->value().toString(), QString("20")); // max now 20
        quietly("K2", 10);
        w.OnPropertyValueChanged("K2"); // three parts: no link
        QCOMPARE(changed.count(), 3); // K1, B1 clamped by its new maximum, K2
        QCOMPARE(changed.at(2).at(0).toString(), QString("K2"));
        // An id that no tile holds is ignored and not passed on as a change.
        w.OnPropertyValueChanged("nothing");
        QCOMPARE(changed.count(), 3);

        // With no answers for a page's items there is nothing to show, so no tile is made and the
        // list is hidden.
        VXCQDTPSSettingWidget none;
        none.load("ISO15415", {}, {}, {});
        QCOMPARE(none.tileCount(), 0);
        QVERIFY(none.tileList()->isHidden());
    }

    void onTheOfflineReader()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Offline));
        QVERIFY(device.resync());
        ConnectorSeam seam(device.connector());
        const QString stored = device.connector()->command()->values().getValueString("CQDTPS");
        QVERIFY(!stored.isEmpty());
        ControlFixture f(QStringLiteral(R"(<Item Id="CQDTPS" DisplayName="Grading" ControlType="CQDTPS"/>)"));
        QVERIFY(f.built);
        f.item->value = stored;
        auto *c = f.as<VXCQDTPS>();
        c->restoreValue(false);
        // Untouched: the same text the reader holds, 3.50 and member order kept.
        QCOMPARE(c->value().toString(), stored);
        QVERIFY(!c->isValueChanged(c->value()));
        CQDTPSPropertyWidget *pw = c->gradingWidget()->propertyWidget();
        QVERIFY(pw);
        QVERIFY(pw->controlMap().contains("ISO15415_MinGrade"));
        QVERIFY(pw->controlMap().contains("ISO29158_Cell_Size"));
        QVERIFY(pw->controlMap().contains("General_Timeout"));
        // The text is set on the inner control and the page's signal is sent by hand; together
        // they must count as one event of the outer control.
        pw->controlMap().value("ISO15415_MinGrade")->setValue("3.25");
        emit pw->valueChanged("ISO15415_MinGrade");
        QCOMPARE(f.events(), 1);
        const QString view = gradingPythonView(c->value().toString());
        // Editing one grade must leave its neighbours as they were: 4.0 and 3.50 keep their zeros
        // and the members keep their order.
        QVERIFY2(view.contains("('MinGrade', '3.25'), ('MaxGrade', '4.0')"), qPrintable(view));
        QVERIFY2(view.contains("('Timeout', '3.50')"), qPrintable(view));
        QVERIFY(view.startsWith("[('General'"));
        QVERIFY(c->isValueChanged(c->value()));
        // The same value again, in another member order, is no change.
        emit pw->valueChanged("ISO15415_MinGrade");
        QCOMPARE(f.events(), 1);
    }

    void undecodableCurrentIsReadOnly()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Tcp));
        // The fake reader is given the cut-off text before resync, because resync is what fetches
        // the value into the connector.
        QVERIFY(device.fake().control("set CQDTPS * 7B2253"));
        QVERIFY(device.resync());
        ConnectorSeam seam(device.connector());
        ControlFixture f(QStringLiteral(R"(<Item Id="CQDTPS" DisplayName="Grading" ControlType="CQDTPS"/>)"));
        QVERIFY(f.built);
        f.item->value = QString("7B2253");
        auto *c = f.as<VXCQDTPS>();
        c->restoreValue(false);
        // A current value that can't be parsed offers no nodes to write an edit into, so the page
        // is shown but locked.
        QVERIFY(c->gradingWidget()->isReadOnly());
        CQDTPSPropertyWidget *pw = c->gradingWidget()->propertyWidget();
        QVERIFY(pw);
        VXControlBase *timeout = pw->controlMap().value("General_Timeout");
        QVERIFY(timeout && !timeout->widget()->isEnabled());
        // Even a change signal forced past the disabled control must not build a new value, or the
        // text held by the reader would count as edited.
        emit pw->valueChanged("General_Timeout");
        QCOMPARE(f.events(), 0);
        QVERIFY(!c->isValueChanged(c->value()));
    }
};

VX_TEST_MAIN(TestGrading)
#include "tst_grading.moc"
