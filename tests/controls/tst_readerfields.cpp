// The reader field controls: the command field editor against the fake reader's answers,
// the two-list pickers, the ordered field choices, the multi-code table and the print-quality
// switches, each with the value texts the device exchanges.
#include "readertest.h"

#include "devicefixture.h"
#include "vxallsrl.h"
#include "vxcmdedit.h"
#include "vxdeviceconfigs.h"
#include "vxinccqp.h"
#include "vxlistpickers.h"
#include "vxorderedchoice.h"
#include "vxpropertywidget.h"

#include "vxtestregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {
// Each range stands in front of the marker it belongs to, so this reads N 0-1, A 0-3, B 1-5000 and
// C 0-1.
const char *kRange = "0-1N0-3A1-5000B0-1C";

// The id doubles as the display name. attrs goes into the tag as it is, so it must already be
// well-formed attributes. The three-argument arg() replaces in a single pass, so a "%1" inside
// attrs would stay as text.
QString itemXml(const QString &id, const QString &type, const QString &attrs = QString())
{
    return QStringLiteral(R"(<Item Id="%1" DisplayName="%1" ControlType="%2" %3/>)").arg(id, type, attrs);
}

// Rows are taken from top to bottom, so comparing with this list checks the order of the entries
// as well as their texts.
QStringList texts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Expected symbology names come from the configuration table itself, so the tests do not repeat
// its texts.
QString name(int id) { return VXDeviceConfigs::instance()->symbologyName(QString::number(id)); }

// The field a page shows for a marker, as the user sees it.
VXControlBase *field(CmdEditWidget *editor, int page, const QString &marker)
{
    // A page past the end gives null instead of an index error, but the callers below use the
    // result directly, so they check the page count first or rely on pages they have just set up.
    return page < editor->pages().size() ? editor->pages().at(page)->findControl(marker) : nullptr;
}

// The DOM document lives only for this call, so the returned page set must not depend on it. A
// parse error is not reported here; it would show only in what readPropertyDocument() makes of the
// document.
_tagVXPropertyInfo *pageSetOf(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return readPropertyDocument(doc);
}
} // namespace

// All slots share one fake device and one connector seam, and Qt Test runs them in the order they
// are declared. The fake keeps its answers from slot to slot, so a slot that depends on IOCSET
// sets the answers it needs and resyncs before it builds a control. Controls are mostly driven
// through ControlFixture, whose events() count shows whether a change was reported; loading a
// value must leave it at zero.
class TestReaderFields : public QObject
{
    Q_OBJECT
private slots:
    // The order matters: the environment and the control registrations come before anything is
    // built, and the seam comes last because it takes the connector of the started device.
    void initTestCase()
    {
        DeviceFixture::prepareEnvironment();
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
        QVERIFY(m_device.start(DeviceFixture::Tcp));
        QVERIFY(m_device.resync());
        m_seam.reset(new ConnectorSeam(m_device.connector()));
    }
    // The seam was built on the device's connector, so it goes before the device stops.
    void cleanupTestCase()
    {
        m_seam.reset();
        m_device.stop();
    }

    void registry_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("className");
        QTest::newRow("CmdEdit") << "CmdEdit" << "VXCmdEdit";
        QTest::newRow("QRCBWC") << "QRCBWC" << "VXQRCBWCControlBase";
        QTest::newRow("SDCATRCONTROL") << "SDCATRCONTROL" << "VXAllmscControlBase";
        QTest::newRow("TDSFNSControl") << "TDSFNSControl" << "VXTDSFNSControlBase";
        QTest::newRow("BARCODEOUTPUTSORT") << "BARCODEOUTPUTSORT" << "VXDciintControlBase";
        QTest::newRow("MULTICODESET") << "MULTICODESET" << "VXALLSRLControl";
        QTest::newRow("VXBQ") << "VXBQ" << "VXInccqpControlBase";
    }
    void registry()
    {
        QFETCH(QString, key);
        QFETCH(QString, className);
        QObject owner;
        // The control must exist before its meta object is read, so the null check comes before
        // the class name comparison.
        VXControlBase *c = VXControlsMnt::instance()->createControl(key, &owner);
        QVERIFY(c);
        QCOMPARE(QString(c->metaObject()->className()), className);
        QCOMPARE(VXControlsMnt::instance()->returnType(key), QString());
        // Keys are matched with their case: "cmdedit" finds nothing although "CmdEdit" is
        // registered.
        QVERIFY(!VXControlsMnt::instance()->createControl(key.toLower(), &owner));
    }

    // ---- command fields ----------------------------------------------------------------

    void markersAndSegments_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QString>("fields");
        // B has no range, so it is no marker and does not end a field. Reading "1A5B2C" gives A
        // the text "1", and C then takes everything up to its own letter, "5B2".
        QTest::newRow("B not in the range") << "0-9A0-9C" << "A|B|C" << "1A5B2C" << QStringList{"A", "C"} << "A=1,C=5B2";
        // A marker missing from the segment yields no entry at all, not an entry with an empty
        // text.
        QTest::newRow("missing marker") << "0-9A1-9B" << "A|B" << "5B" << QStringList{"A", "B"} << "B=5";
        // A value stands before its marker, so "77" after the last marker belongs to no field and
        // is dropped.
        QTest::newRow("text after the last") << "0-9A" << "A" << "3A77" << QStringList{"A"} << "A=3";
        // Markers are looked up in split order, each one after the previous. In "1B2A" the search
        // finds A first, and no B follows it, so only A remains and "2B" in the segment is
        // trailing text.
        QTest::newRow("order matters") << "1B2A" << "A|B" << "1A2B" << QStringList{"A"} << "A=1";
        QTest::newRow("no split") << "1A" << "" << "1A" << QStringList{} << "";
        QTest::newRow("separators only") << "1A" << "||" << "1A" << QStringList{} << "";
    }
    void markersAndSegments()
    {
        QFETCH(QString, range);
        QFETCH(QString, split);
        QFETCH(QString, segment);
        QFETCH(QStringList, markers);
        QFETCH(QString, fields);
        CmdEditWidget editor;
        // The return value tells whether at least one marker was found, so an empty split or one
        // of bare separators gives false.
        QCOMPARE(editor.setupMarkers(range, split, QString()), !markers.isEmpty());
        QCOMPARE(editor.markers(), markers);
        QCOMPARE(editor.formatMarkers(), markers); // no format: the markers read
        QStringList shown;
        for (const auto &f : editor.parseSegment(segment))
            shown << f.first + "=" + f.second;
        QCOMPARE(shown.join(','), fields);
        // A given format replaces the default and is not checked against the markers: in the
        // "missing marker" row only A and B are markers, yet the format still comes back as C, A
        // in the order written.
        editor.setupMarkers(range, split, "C|A");
        if (!markers.isEmpty())
            QCOMPARE(editor.formatMarkers(), (QStringList{"C", "A"}));
    }

    // The device's three answers become field pages; pages beyond the defaults get none.
    void fieldPagesFromTheDevice()
    {
        // The three answers play different parts: "^" holds the ranges, "&" the defaults and "*"
        // the current values. They are set before the resync, and the control is built after it,
        // because the pages are made from what the device answered.
        QVERIFY(m_device.setAnswer("^", "IOCSET", kRange));
        QVERIFY(m_device.setAnswer("&", "IOCSET", "0N0A100B1C"));
        QVERIFY(m_device.setAnswer("*", "IOCSET", "0N1A200B1C|1N2A300B0C|2N3A400B1C"));
        QVERIFY(m_device.resync());
        ControlFixture f(itemXml("IOCSET", "CmdEdit", R"(Split="N|A|B|C" Format="A|B|C")"));
        QVERIFY(f.built);
        CmdEditWidget *editor = f.as<VXCmdEdit>()->editor();
        // The current value decides the number of pages: it has three parts, while the defaults
        // have only one.
        QCOMPARE(editor->pages().size(), 3);
        QCOMPARE(editor->pages().at(2)->objectName(), QString("2"));
        // Captions for the first two pages only.
        QStringList captions;
        // Only direct children are searched, so labels inside the field pages do not count as
        // captions.
        for (QLabel *l : editor->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            captions << l->text();
        QCOMPARE(captions, (QStringList{"Signal on a successful read", "Signal on a failed read"}));
        // Limits and defaults from the range and default segments.
        auto *duration = qobject_cast<QSpinBox *>(field(editor, 0, "B")->widget()->findChild<QSpinBox *>()
                                                      ? field(editor, 0, "B")->widget()->findChild<QSpinBox *>()
                                                      : field(editor, 0, "B")->widget());
        QVERIFY(duration);
        QCOMPARE(duration->maximum(), 5000);
        // The default answer "0N0A100B1C" has a single part, so page 0 gets 100 for B and page 1
        // gets an invalid variant, not an empty text or a zero.
        QCOMPARE(field(editor, 0, "B")->item()->defaultValue.toString(), QString("100"));
        QVERIFY(!field(editor, 1, "B")->item()->defaultValue.isValid());
        QVERIFY(field(editor, 0, "B")->item()->toolTip.contains("Range:1-5000"));
        QVERIFY(field(editor, 0, "C")->item()->toolTip.startsWith("IOCSET(C)"));
        // A spin box gives an int: the field is still written.
        QCOMPARE(f.control->value().toString(), QString("0N1A200B1C|1N2A300B0C|2N3A400B1C"));
        // Filling the pages from the device is not a user's change, so nothing is reported.
        QCOMPARE(f.events(), 0);

        // A user's edit reports at once and packs every page again.
        duration = field(editor, 1, "B")->widget()->findChild<QSpinBox *>();
        // findChild() looks only at descendants, so a control whose widget is itself the spin box
        // needs the cast instead.
        if (!duration)
            duration = qobject_cast<QSpinBox *>(field(editor, 1, "B")->widget());
        QVERIFY(duration);
        duration->setValue(750);
        // QSpinBox emits editingFinished on Enter or loss of focus, not from setValue(), so the
        // end of the edit is signalled by hand.
        emit duration->editingFinished();
        // QTRY_COMPARE keeps the event loop running while it waits, so the report is also seen if
        // it arrives through a queued call.
        QTRY_COMPARE(f.parent.values, 1);
        QCOMPARE(f.control->value().toString(), QString("0N1A200B1C|1N2A750B0C|2N3A400B1C"));

        // Empty and invalid values change nothing; the stored form goes back to the pages.
        f.control->setValue(QString());
        f.control->setValue(QVariant());
        QCOMPARE(f.control->value().toString(), QString("0N1A200B1C|1N2A750B0C|2N3A400B1C"));
        // The stored form still has 300 for B on page 1 while the page shows 750. That difference
        // makes the control count as changed until restoreValue() brings the stored text back.
        f.control->setStoredValue(QString("0N1A200B1C|1N2A300B0C|2N3A400B1C"));
        QVERIFY(f.control->isChanged());
        f.control->restoreValue(true);
        QCOMPARE(f.control->value().toString(), QString("0N1A200B1C|1N2A300B0C|2N3A400B1C"));
        QVERIFY(!f.control->isChanged());
    }

    void iocsetPrefix_data()
    {
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("shownA");
        QTest::addColumn<QString>("written");
        // Here N is read as a field of its own, so "0N3A" leaves just "3" for A.
        QTest::newRow("N a marker") << "N|A" << "0N3A|1N2A" << "3" << "0N3A|1N2A";
        // Without "N" the page index would land in A and be written twice.
        QTest::newRow("N no marker") << "A" << "0N3A|1N2A" << "3" << "0N3A|1N2A";
        // The device sends no index here, but writing adds one for each page: "3A|2A" goes back as
        // "0N3A|1N2A".
        QTest::newRow("no prefix") << "A" << "3A|2A" << "3" << "0N3A|1N2A";
    }
    void iocsetPrefix()
    {
        QFETCH(QString, split);
        QFETCH(QString, current);
        QFETCH(QString, shownA);
        QFETCH(QString, written);
        QVERIFY(m_device.setAnswer("^", "IOCSET", "0-1N0-3A"));
        QVERIFY(m_device.setAnswer("&", "IOCSET", "0N0A"));
        QVERIFY(m_device.setAnswer("*", "IOCSET", current));
        QVERIFY(m_device.resync());
        // Format names only A, so the "0N" and "1N" in the written text come from the page index
        // and not from the format.
        ControlFixture f(itemXml("IOCSET", "CmdEdit", QString(R"(Split="%1" Format="A")").arg(split)));
        CmdEditWidget *editor = f.as<VXCmdEdit>()->editor();
        QCOMPARE(editor->pages().size(), 2);
        QCOMPARE(field(editor, 0, "A")->value().toString(), shownA);
        QCOMPARE(f.control->value().toString(), written);
        // Read back what was written: the same fields.
        f.control->setValue(written);
        QCOMPARE(field(editor, 0, "A")->value().toString(), shownA);
        QCOMPARE(f.control->value().toString(), written);
    }

    // Another command: no index prefix, "3A||4A" fills pages 0 and 1; separators only make no page.
    void plainCommand()
    {
        // The raw control command sets an answer of separators only. No part of it holds any text,
        // so no page is built.
        for (const char *cmd : {"set IOCSET ^ 0-1N0-3A ack", "set IOCSET * |||| ack"})
            QVERIFY(m_device.fake().control(cmd));
        QVERIFY(m_device.resync());
        {
            // The inner scope destroys this control before the device's answers change for the
            // next one.
            ControlFixture f(itemXml("IOCSET", "CmdEdit", R"(Split="A")"));
            QCOMPARE(f.as<VXCmdEdit>()->editor()->pages().size(), 0);
            QCOMPARE(f.control->value().toString(), QString());
            // With no pages there is nowhere to put the field, so the value stays empty and does
            // not echo the text passed in.
            f.control->setValue("1A");
            QCOMPARE(f.control->value().toString(), QString());
        }
        QVERIFY(m_device.setAnswer("*", "IOCSET", "0N0A|1N0A"));
        QVERIFY(m_device.resync());
        ControlFixture f(itemXml("IOCSET", "CmdEdit", R"(Split="A")"));
        CmdEditWidget *editor = f.as<VXCmdEdit>()->editor();
        // Empty parts are skipped without using up a page: "3A||2A" puts 3 on page 0 and 2 on page
        // 1. If the gap counted, the 2 would fall on a third page that does not exist.
        f.control->setValue("3A||2A"); // A offers 0 to 3
        QCOMPARE(field(editor, 0, "A")->value().toString(), QString("3"));
        QCOMPARE(field(editor, 1, "A")->value().toString(), QString("2"));
        QCOMPARE(f.control->value().toString(), QString("0N3A|1N2A"));
        QCOMPARE(f.events(), 0);
        // Without a device nothing is built.
        m_seam.reset();
        ControlFixture none(itemXml("IOCSET", "CmdEdit", R"(Split="N|A")"));
        QVERIFY(none.as<VXCmdEdit>()->editor()->pages().isEmpty());
        m_seam.reset();
        // The seam must be back before this slot ends, because preparation() and
        // codeTextsRefreshedByRef() call m_seam->hand() on it.
        m_seam.reset(new ConnectorSeam(m_device.connector()));
    }

    // Calls the static preparePages() directly with hand-made field lists, so trimming, limits,
    // tooltips and values can be checked without a device answer. The prepared set then goes into
    // a real page to check collecting and applying.
    void preparation()
    {
        _tagVXPropertyInfo *set = pageSetOf(R"(<Pages>
            <Page Id="P">
              <Group Id="G1">
                <Item Id="CC" ControlType="COMBOBOXCUSTOM" ToolTip="file tip"/>
                <Item Id="R" ControlType="Radio" StringList="0:Off|1:On"/>
                <Item Id="Bt" ControlType="Button"/>
                <Item Id="U" ControlType="LineEdit" Flags="Unstore"/>
                <Item Id="L" ControlType="LineEdit"/>
              </Group>
              <Group Id="G2"><Item Id="X" ControlType="LineEdit"/></Group>
            </Page>
            <Page Id="Q"><Group Id="G3"><Item Id="Y" ControlType="LineEdit"/></Group></Page>
          </Pages>)");
        QVERIFY(set);
        // The range list decides which items are fields. X and Y are left out on purpose so that
        // their items are removed.
        const CmdFieldList range{{"CC", "1-5_x"}, {"R", "0-1"}, {"Bt", "0-1"}, {"U", "0-9"}, {"L", "0-9"}};
        const CmdFieldList defaults{{"CC", "2"}, {"R", "1"}, {"Bt", "0"}};
        const CmdFieldList current{{"CC", "3"}, {"R", "0"}, {"U", "7"}};
        VXPropertyValue values;
        QVERIFY(!CmdEditWidget::preparePages(nullptr, values, range, defaults, current));
        QVERIFY(CmdEditWidget::preparePages(set, values, range, defaults, current));
        // X and Y are no fields: their group and page went with them.
        QCOMPARE(set->pages.size(), 1);
        QCOMPARE(set->pages.first()->groups.size(), 1);
        QVERIFY(!set->findPropertyInfo("X"));
        _tagVXPropertyItem *cc = set->findPropertyInfo("CC");
        // The limit keeps the whole range text, while the tooltip below shows only the part before
        // the underscore. That generated tooltip also replaces the "file tip" from the XML.
        QCOMPARE(cc->limit, QString("1-5_x"));
        QCOMPARE(cc->toolTip, QString("P(CC)  Range:1-5  Default:2"));
        // The default is shown as the user sees it: "1" is looked up in "0:Off|1:On" and becomes
        // "On". The choice shows no range.
        QCOMPARE(set->findPropertyInfo("R")->toolTip, QString("P(R)  Default:On"));
        // A button gets neither range nor default in its tooltip, although both lists have an
        // entry for it.
        QCOMPARE(set->findPropertyInfo("Bt")->toolTip, QString("P(Bt)"));
        // L has a range but no current value, so the item stays in the set with an empty value.
        QCOMPARE(set->findPropertyInfo("L")->value.toString(), QString()); // not in the segment
        // Values are nested by page id, group id and item id, the form that setProperty() takes
        // below.
        QCOMPARE(values["P"]["G1"].value("U").value.toString(), QString("7"));

        CmdPropertyWidget page;
        m_seam->hand(&page);
        page.pageSet = set;
        page.setProperty(set, values);
        // "Unstore" is shown and filled but never collected.
        QStringList collected;
        for (const auto &f : CmdEditWidget::collectTextValues(&page))
            collected << f.first;
        QVERIFY(!collected.contains("U"));
        QVERIFY(collected.contains("L"));
        QCOMPARE(page.findControl("U")->value().toString(), QString("7"));

        // Store: an equal text reports nothing, another reports once; unknown markers are ignored.
        QSignalSpy changed(&page, &VXPropertyWidget::valueChanged);
        // The last argument says whether a change is reported. L is already empty and "nope" has
        // no control, so this call changes nothing.
        page.applyFields({{"L", ""}, {"nope", "1"}}, true);
        // Pending events are delivered before counting; otherwise a queued report could still be
        // on its way and the zero would prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);
        page.applyFields({{"L", "4"}}, true);
        QCoreApplication::processEvents();
        QVERIFY(!changed.isEmpty());
        // The number of signals is left open here; the loop only makes sure that each one names L.
        for (const QList<QVariant> &args : changed)
            QCOMPARE(args.first().toString(), QString("L"));
        QCOMPARE(page.findControl("L")->value().toString(), QString("4"));
        changed.clear();
        // With false the text still reaches the control, but no signal follows even after the
        // events have run.
        page.applyFields({{"L", "5"}}, false);
        QCOMPARE(page.findControl("L")->value().toString(), QString("5"));
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);
    }

    // ---- two-list pickers --------------------------------------------------------------

    void codeTextList()
    {
        ControlFixture f(itemXml("QRCBWL", "QRCBWC"));
        auto *c = f.as<VXQRCBWCControlBase>();
        QRCBWCWidget *form = c->form();
        // Without a MaxLength attribute the limit is 256 characters.
        QCOMPARE(form->maxLength(), 256);
        // The device's candidates (the sample's QRCURD).
        QCOMPARE(texts(form->candidates()), (QStringList{"QR", "DATA", "LOT", "EXP1", "SN"}));
        // Entries are hex text joined by "|": 6a is "j", and the empty part after the separator
        // makes no row.
        c->setValue("6a|");
        QCOMPARE(texts(form->chosen()), QStringList{"j"});
        QCOMPARE(c->value().toString(), QString("6a|")); // kept until the list changes
        // "zz" is not hex, so that entry is skipped, while 61 is shown as "a".
        c->setValue("zz|61");
        QCOMPARE(texts(form->chosen()), QStringList{"a"});
        QCOMPARE(f.events(), 0);

        // Moving the only entry: once for the normal form, then nothing.
        c->setValue("6a");
        form->chosen()->setCurrentRow(0);
        QVERIFY(!form->upButton()->isEnabled() && !form->downButton()->isEnabled());
        // click() does nothing on a disabled button, so the signal is emitted directly to reach
        // the handler. The move cannot change the order, but it writes the list again in upper
        // case, which turns "6a" into "6A" and counts as one change.
        emit form->upButton()->clicked();
        QCOMPARE(c->value().toString(), QString("6A"));
        QCOMPARE(f.events(), 1);
        // The text is already in its normal form, so writing it again gives an equal value and no
        // event.
        emit form->upButton()->clicked();
        emit form->downButton()->clicked();
        QCOMPARE(f.events(), 1);
        // A candidate may be added twice; it stays a candidate.
        form->candidates()->setCurrentRow(0);
        form->addButton()->click();
        form->addButton()->click();
        QCOMPARE(c->value().toString(), QString("6A|5152|5152"));
        QCOMPARE(form->candidates()->count(), 5);
        form->clearButton()->click();
        QCOMPARE(c->value().toString(), QString());
        QVERIFY(!form->clearButton()->isEnabled());
        // One event for the normal form, one for each of the two additions and one for clearing
        // make four.
        QCOMPARE(f.events(), 4);
    }

    void codeTextLength()
    {
        ControlFixture f(itemXml("QRCBWL", "QRCBWC", R"(MaxLength="5")"));
        auto *c = f.as<VXQRCBWCControlBase>();
        c->setValue("6162");
        // The new list replaces the device's candidates: 6364 is "cd", 636465 is "cde", and "zz"
        // is skipped as it is not hex.
        c->setLimit("refreshurl", "6364|636465|zz");
        QCOMPARE(texts(c->form()->candidates()), (QStringList{"cd", "cde"}));
        c->form()->candidates()->setCurrentRow(1);
        c->form()->addButton()->click(); // ab|cde is 6 characters
        QCOMPARE(c->value().toString(), QString("6162"));
        // The length counts decoded characters and the separators between entries: "ab|cd" is 2 +
        // 1 + 2 = 5, which just fits the limit of 5. Double-clicking a candidate adds it as the
        // button does.
        emit c->form()->candidates()->itemDoubleClicked(c->form()->candidates()->item(0));
        QCOMPARE(c->value().toString(), QString("6162|6364"));
        // A limit under another name leaves the candidates as they are.
        c->setLimit("Other", "41");
        QCOMPARE(c->form()->candidates()->count(), 2);

        // A MaxLength that is not a number becomes 0, and 0 means that no text fits, not that the
        // length is unlimited.
        ControlFixture nan(itemXml("QRCBWL", "QRCBWC", R"(MaxLength="x")"));
        auto *n = nan.as<VXQRCBWCControlBase>();
        QCOMPARE(n->form()->maxLength(), 0);
        n->form()->candidates()->setCurrentRow(0);
        n->form()->addButton()->click();
        QCOMPARE(n->value().toString(), QString());
    }

    // The page passes another item's value through "Ref".
    void codeTextsRefreshedByRef()
    {
        _tagVXPropertyInfo *set = pageSetOf(R"(<Pages><Page Id="P"><Group Id="G">
            <Item Id="QRCURD" ControlType="LineEdit"/>
            <Item Id="QRCBWL" ControlType="QRCBWC" Ref="RefreshUrl:QRCURD"/>
          </Group></Page></Pages>)");
        VXPropertyValue values;
        // This value becomes the candidate list of the item that refers to it: 5859 decodes to
        // "XY" and 5A to "Z". The device's own candidates are replaced.
        values["P"]["G"].insert("QRCURD", _tagVXPropertyParam{QVariant("5859|5A"), QString(), QString(), false});
        values["P"]["G"].insert("QRCBWL", _tagVXPropertyParam{QVariant("5859"), QString(), QString(), false});
        VXPropertyWidget page;
        m_seam->hand(&page);
        page.setProperty(set, values);
        auto *c = qobject_cast<VXQRCBWCControlBase *>(page.findControl("QRCBWL"));
        QVERIFY(c);
        QCOMPARE(texts(c->form()->candidates()), (QStringList{"XY", "Z"}));
        QCOMPARE(texts(c->form()->chosen()), QStringList{"XY"});
    }

    void symbologyOrder()
    {
        // The limit mixes ranges and single ids: "1-3|7" offers 1, 2, 3 and 7. Id 7 has no name
        // and is listed as "Unknown".
        ControlFixture f(itemXml("SYMORD", "SDCATRCONTROL", R"(Limit="1-3|7")"));
        auto *c = f.as<VXAllmscControlBase>();
        ALLMSCForm *form = c->form();
        // Each id in the value ends with "F". A chosen id leaves the candidates, unlike in the
        // code text picker, where a candidate can be added again.
        c->setValue("2F");
        QCOMPARE(texts(form->chosen()), QStringList{name(2)});
        QCOMPARE(texts(form->candidates()), (QStringList{name(1), name(3), "Unknown"}));
        form->candidates()->setCurrentRow(1);
        form->addButton()->click();
        QCOMPARE(c->value().toString(), QString("2F3F"));
        QCOMPARE(texts(form->candidates()), (QStringList{name(1), "Unknown"}));
        QCOMPARE(f.events(), 1);
        // Moving within the list keeps the candidates and reports the new order.
        form->chosen()->setCurrentRow(1);
        form->upButton()->click();
        QCOMPARE(c->value().toString(), QString("3F2F"));
        // Double-clicking a chosen entry removes it and returns it to the candidates, which brings
        // them back to three.
        emit form->chosen()->itemDoubleClicked(form->chosen()->item(0));
        QCOMPARE(c->value().toString(), QString("2F"));
        QCOMPARE(form->candidates()->count(), 3);
        QCOMPARE(f.events(), 3);

        // Id 0 gets no row, while 5 is shown although the limit does not offer it. The text is
        // kept as received until the list is changed.
        c->setValue("0F5F");
        QCOMPARE(texts(form->chosen()), QStringList{name(5)});
        QCOMPARE(c->value().toString(), QString("0F5F"));
        form->chosen()->setCurrentRow(0);
        // Moving the only entry rebuilds the value from the rows, so the unshown "0F" disappears.
        emit form->downButton()->clicked();
        QCOMPARE(c->value().toString(), QString("5F"));

        // In a "text:id" entry the part after the colon is the id, and the row keeps it in its
        // user role.
        ControlFixture pair(itemXml("SYMORD", "SDCATRCONTROL", R"(Limit="Code:5")"));
        QCOMPARE(pair.as<VXAllmscControlBase>()->form()->candidates()->item(0)->data(Qt::UserRole).toString(),
                 QString("5"));
    }

    // ---- ordered field choices ---------------------------------------------------------

    void orderedChoice_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");     // after setValue
        QTest::addColumn<QString>("clicks");    // letters clicked in turn
        QTest::addColumn<QString>("after");
        // The value follows the order of ticking and not the alphabet: B is ticked last and comes
        // last.
        QTest::newRow("tick order") << "BARCODEOUTPUTSORT" << "ABCDEFGHIJKL" << "CA" << "CA" << "B" << "CAB";
        // Clicking B first gives "CAB"; clicking A then takes it out of the middle, and the rest
        // keeps its order.
        QTest::newRow("untick") << "BARCODEOUTPUTSORT" << "ABCDEFGHIJKL" << "CA" << "CA" << "BA" << "CB";
        // The value never becomes empty by unticking: when the last tick goes, the first offered
        // letter, here B, is ticked instead.
        QTest::newRow("last untick") << "BARCODEOUTPUTSORT" << "BCD" << "D" << "D" << "D" << "B";
        // B is not in the limit, so it is dropped from the value without a click.
        QTest::newRow("letters not offered") << "TDSFNSControl" << "ACE" << "ABC" << "AC" << "" << "AC";
        // This control offers nothing beyond G even when the limit lists it, so H and L are
        // dropped from the value and only A remains.
        QTest::newRow("beyond G") << "TDSFNSControl" << "ABCDEFGHL" << "HAL" << "A" << "G" << "AG";
        // Letters are matched with their case, so a lower-case limit offers no box and the value
        // stays empty.
        QTest::newRow("lower case") << "TDSFNSControl" << "abc" << "abc" << "" << "" << "";
    }
    void orderedChoice()
    {
        QFETCH(QString, type);
        QFETCH(QString, limit);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(QString, clicks);
        QFETCH(QString, after);
        ControlFixture f(itemXml("TDSFNS", type, QString(R"(Limit="%1")").arg(limit)));
        auto *c = qobject_cast<VXOrderedChoiceBase *>(f.control);
        QVERIFY(c);
        c->setValue(value);
        QCOMPARE(c->value().toString(), shown);
        for (const QChar l : shown)
            QVERIFY(c->box(l)->isChecked());
        for (const QChar l : clicks)
            c->box(l)->click();
        QCOMPARE(c->value().toString(), after);
        // The entries are not walked in click order, so only the number of ticks is compared here;
        // the order is covered by the value and the preview. An entry can exist without a box,
        // hence the null test.
        QStringList ticked;
        for (const OrderEntry &e : c->entries())
            if (e.box && e.box->isChecked())
                ticked << e.letter;
        QCOMPARE(ticked.size(), after.size());
        QStringList lines;
        for (const QChar l : after)
            lines << "[" + c->entries().value(l).text + "]";
        QCOMPARE(c->previewLabel()->text(), lines.join("\r\n"));
        // Each click reports once, even the one that unticks the last letter and ticks another in
        // its place.
        QCOMPARE(f.events(), clicks.size());
    }

    void orderedChoiceTexts()
    {
        ControlFixture f(itemXml("OUTSRT", "BARCODEOUTPUTSORT", R"(Limit="ABCDEFGHIJKL")"));
        auto *c = qobject_cast<VXOrderedChoiceBase *>(f.control);
        c->setValue("CA");
        QCOMPARE(c->previewLabel()->text(), QString("[Decode time]\r\n[Code data]"));
        QCOMPARE(c->box("E")->text(), QString("PPM"));
        QCOMPARE(c->box("J")->text(), QString("ISO/IEC TR 29158 (AIM DPM-1-2006)"));
        ControlFixture t(itemXml("TDSFNS", "TDSFNSControl", R"(Limit="GB")"));
        auto *d = qobject_cast<VXOrderedChoiceBase *>(t.control);
        QCOMPARE(d->box("B")->text(), QString("Symbology"));
        QCOMPARE(d->box("G")->text(), QString("Configuration library"));
        // A letter outside the limit has no box, so box() gives null for it.
        QVERIFY(!d->box("A"));
    }

    // ---- multi-code set ----------------------------------------------------------------

    void multiCodeLimits_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("rowLimit");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("minLength");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QList<int>>("ids");
        // Each range stands before its tag: ZH limits the number of rows, ZI gives the first row
        // number, ZJ the shortest and longest length, and ZL the allowed ids.
        QTest::newRow("all tags") << "0-3ZH1-9ZI1-48ZJ1|20ZL" << 3 << 1 << 1 << 48 << QList<int>{1, 20};
        // The row limit is the upper number minus the lower one, so "1-3" allows 2 rows while
        // "0-3" allows 3.
        QTest::newRow("ZH from 1") << "1-3ZH" << 2 << 0 << 0 << 0 << QList<int>{};
        // A single number acts as both ends of its range: the row limit is 4 - 4 = 0, and the
        // length is fixed at 5.
        QTest::newRow("single numbers") << "4ZH7ZI5ZJ" << 0 << 7 << 5 << 5 << QList<int>{};
        QTest::newRow("not numbers") << "a-bZHxZJ" << 0 << 0 << 0 << 0 << QList<int>{};
        QTest::newRow("empty") << "" << 0 << 0 << 0 << 0 << QList<int>{};
    }
    void multiCodeLimits()
    {
        QFETCH(QString, limit);
        QFETCH(int, rowLimit);
        QFETCH(int, firstRow);
        QFETCH(int, minLength);
        QFETCH(int, maxLength);
        QFETCH(QList<int>, ids);
        // The braces are needed: with round brackets this line would declare a function instead of
        // creating a dialog.
        ALLSRL dialog{QString()};
        dialog.parseLimits(limit);
        dialog.initDialog();
        QCOMPARE(dialog.rowLimit(), rowLimit);
        QCOMPARE(dialog.firstRowNumber(), firstRow);
        QCOMPARE(dialog.lengthRange(), qMakePair(minLength, maxLength));
        QCOMPARE(dialog.allowedIds(), ids);
        // Five attempts are more than any row limit in the table, so the row count must stop
        // exactly at the limit.
        for (int i = 0; i < 5; ++i)
            dialog.addRow();
        QCOMPARE(dialog.table()->rowCount(), rowLimit);
        // With a limit of 0 there is no row, and cellWidget() would return null.
        if (rowLimit) {
            auto *combo = qobject_cast<QComboBox *>(dialog.table()->cellWidget(0, 0));
            QCOMPARE(combo->count(), 1 + ids.size());
            QCOMPARE(combo->itemText(0), QString("All Symbologies"));
            auto *spin = qobject_cast<QSpinBox *>(dialog.table()->cellWidget(0, 1));
            QCOMPARE(spin->minimum(), minLength);
            QCOMPARE(spin->maximum(), maxLength);
        }
    }

    void multiCodeRows()
    {
        // One row: number 5, length 8, character 3a (hex for ":") and id 4.
        ALLSRL dialog("1ZH5ZI8ZJ3aZK4ZL");
        dialog.parseLimits("0-3ZH1-9ZI1-48ZJ1|4|20ZL");
        dialog.initDialog();
        QCOMPARE(dialog.rows().size(), 1);
        QCOMPARE(dialog.rows().first()->id, 4);
        QCOMPARE(dialog.rows().first()->length, 8);
        QCOMPARE(qobject_cast<QLineEdit *>(dialog.table()->cellWidget(0, 2))->text(), QString(":"));
        // The row number read, 5, is not kept. Rows are numbered again from the first row number
        // in the limits, so it is written as 1.
        QCOMPARE(dialog.buildValue(), QString("1ZH1ZI8ZJ3aZK4ZL"));

        // A new row: id 999, character 0, the shortest length.
        dialog.addButton()->click();
        QCOMPARE(dialog.buildValue(), QString("2ZH1ZI8ZJ3aZK4ZL2ZI1ZJ30ZK999ZL"));
        auto *combo = qobject_cast<QComboBox *>(dialog.table()->cellWidget(1, 0));
        // The new row's id 999 is not in the list, so the box stands on its first entry although
        // the id is not 0.
        QCOMPARE(combo->currentIndex(), 0);
        // Choosing the current index again would emit no change, so the selection goes to another
        // entry and back. After that the row holds id 0 instead of 999.
        combo->setCurrentIndex(2);
        combo->setCurrentIndex(0);
        QCOMPARE(dialog.rows().at(1)->id, 0);
        // Move buttons: none up on the first row, none down on the last.
        QVERIFY(!dialog.table()->cellWidget(0, 3) && dialog.table()->cellWidget(0, 4));
        QVERIFY(dialog.table()->cellWidget(1, 3) && !dialog.table()->cellWidget(1, 4));
        qobject_cast<QPushButton *>(dialog.table()->cellWidget(0, 4))->click();
        // The row contents have changed places, but the numbers stay with the position: the moved
        // row with character 3a now carries number 2.
        QCOMPARE(dialog.buildValue(), QString("2ZH1ZI1ZJ30ZK0ZL2ZI8ZJ3aZK4ZL"));
        QCOMPARE(qobject_cast<QComboBox *>(dialog.table()->cellWidget(1, 0))->currentData().toString(), QString("4"));
        QCOMPARE(qobject_cast<QSpinBox *>(dialog.table()->cellWidget(1, 1))->value(), 8);
        // An emptied character, read back as length 0 and no character.
        qobject_cast<QLineEdit *>(dialog.table()->cellWidget(0, 2))->clear();
        // Without a character the length is left out too, so both ZJ and ZK stand without a
        // number.
        QCOMPARE(dialog.buildValue(), QString("2ZH1ZI1ZJZK0ZL2ZI8ZJ3aZK4ZL"));
        ALLSRL again(dialog.buildValue());
        again.initDialog();
        QCOMPARE(again.rows().first()->length, 0);
        QCOMPARE(again.rows().first()->character, QString());
        // Removing a row leaves the other without move buttons.
        qobject_cast<QPushButton *>(dialog.table()->cellWidget(1, 5))->click();
        QCOMPARE(dialog.rows().size(), 1);
        QVERIFY(!dialog.table()->cellWidget(0, 3) && !dialog.table()->cellWidget(0, 4));
        // Loading is not limited by the row limit; no ZH loads nothing.
        ALLSRL many("9ZH1ZI1ZJ30ZK1ZL2ZI1ZJ30ZK1ZL3ZI1ZJ30ZK1ZL");
        many.parseLimits("0-1ZH");
        many.initDialog();
        // The text announces 9 rows but holds 3, and the limit allows 1. What counts is the rows
        // actually found.
        QCOMPARE(many.rows().size(), 3);
        // A device's character is kept as written, even one that looks like a placeholder.
        ALLSRL odd("1ZH7ZI3ZJ%2ZK4ZL");
        odd.initDialog();
        // parseLimits() was not called, so the numbering starts at 0 and the 7 read from the text
        // becomes 0.
        QCOMPARE(odd.buildValue(), QString("1ZH0ZI3ZJ%2ZK4ZL"));
        ALLSRL none("garbage");
        none.initDialog();
        QVERIFY(none.rows().isEmpty());
        // A text without rows is written back as a row count of zero, not as an empty text.
        QCOMPARE(none.buildValue(), QString("0ZH"));
    }

    // The dialog is modal, so click() on the button returns only once it has closed. Each step
    // inside the dialog is therefore put on a timer before the click and runs in the dialog's own
    // event loop.
    void multiCodeControl()
    {
        ControlFixture f(itemXml("ALLSRL", "MULTICODESET", R"(Limit="0-3ZH1-9ZI1-48ZJ1|20ZL")"));
        auto *c = f.as<VXALLSRLControl>();
        QCOMPARE(c->button()->text(), QString("Settings"));
        c->setValue("1ZH5ZI8ZJ3aZK4ZL");
        // Cancel keeps the value.
        QTimer::singleShot(50, [] {
            ALLSRL *d = VXALLSRLControl::runningDialog();
            QVERIFY(d && d->isVisible());
            // A row is added before Cancel to show that edits stay in the dialog and do not reach
            // the value.
            d->addButton()->click();
            d->cancelButton()->click();
        });
        c->button()->click();
        QCOMPARE(c->value().toString(), QString("1ZH5ZI8ZJ3aZK4ZL"));
        QCOMPARE(f.events(), 0);
        // OK writes the normal form and reports once.
        QTimer::singleShot(50, [] { VXALLSRLControl::runningDialog()->okButton()->click(); });
        c->button()->click();
        QCOMPARE(c->value().toString(), QString("1ZH1ZI8ZJ3aZK4ZL"));
        QCOMPARE(f.events(), 1);
        QVERIFY(!VXALLSRLControl::runningDialog());
        // Unchanged rows: nothing to report.
        QTimer::singleShot(50, [] { VXALLSRLControl::runningDialog()->okButton()->click(); });
        c->button()->click();
        // The rows produce the same text as the current value, so a second OK leaves the count at
        // one.
        QCOMPARE(f.events(), 1);
    }

    // ---- print quality -----------------------------------------------------------------

    void printQuality()
    {
        // The rows follow the order in the limit: row 0 is id 2 and row 1 is id 0.
        ControlFixture order(itemXml("VERQLT", "VXBQ", R"(Limit="2|0N")"));
        auto *o = order.as<VXInccqpControlBase>();
        QCOMPARE(o->rowCount(), 2);
        QCOMPARE(o->checkBox(0)->text(), QString("ISO/IEC TR 29158(AIM DPM-1-2006)"));
        QCOMPARE(o->checkBox(1)->text(), QString("ISO/IEC 15416"));
        o->checkBox(1)->click();
        // Each part is id N, ticked E, grade T. Rows that are not ticked are written as well, in
        // row order.
        QCOMPARE(o->value().toString(), QString("2N0E0T|0N1E0T"));

        ControlFixture f(itemXml("VERQLT", "VXBQ", R"(Limit="0|1N")"));
        auto *c = f.as<VXInccqpControlBase>();
        // Id 7 is not offered and gets no row, but the text is kept as received until the user
        // changes something.
        c->setValue("1N1E4T|7N1E1T");
        QVERIFY(!c->checkBox(0)->isChecked());
        QVERIFY(c->checkBox(1)->isChecked());
        QCOMPARE(c->threshold(1)->currentText(), QString("A"));
        QCOMPARE(c->value().toString(), QString("1N1E4T|7N1E1T"));
        QCOMPARE(f.events(), 0);
        c->checkBox(0)->click();
        // The first click builds the value from the rows, so the entry for 7 drops out and the row
        // for 0, missing from the old text, comes in.
        QCOMPARE(c->value().toString(), QString("0N1E0T|1N1E4T"));
        QCOMPARE(f.events(), 1);
        // The written number is the grade of the chosen item and not its index: index 2 is "B" and
        // writes 3.
        c->threshold(0)->setCurrentIndex(2);
        QCOMPARE(c->value().toString(), QString("0N1E3T|1N1E4T"));
        // Only "1" ticks; a grade no item carries keeps the selection.
        c->setValue("0N2E9T");
        QVERIFY(!c->checkBox(0)->isChecked());
        QCOMPARE(c->threshold(0)->currentText(), QString("B"));

        ControlFixture heading(itemXml("VERQLT", "VXBQ", R"(Limit="3N")"));
        QVERIFY(heading.built);
        // An id without a switch still builds the control, only with no rows.
        QCOMPARE(heading.as<VXInccqpControlBase>()->rowCount(), 0);
        ControlFixture none(itemXml("VERQLT", "VXBQ", R"(Limit="0-1E")"));
        // A limit without an "N" part does not build the control at all.
        QVERIFY(!none.built);
    }

private:
    DeviceFixture m_device;
    // Declared after the device, so it is also destroyed before it, the same order as in
    // cleanupTestCase().
    QScopedPointer<ConnectorSeam> m_seam;
};

VX_TEST_MAIN(TestReaderFields)
#include "tst_readerfields.moc"
