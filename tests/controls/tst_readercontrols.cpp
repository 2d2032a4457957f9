// The reader controls without a device: the registry table, the value forms of the date,
// hex and preset controls, their limits, and that no action reaches anything.
#include "readertest.h"

#include "comboboxex.h"
#include "devicefixture.h"
#include "mainframe.h"
#include "spinboxex.h"
#include "vx1d2dedit.h"
#include "vxbuttongettext.h"
#include "vxcustomspinbox.h"
#include "vxdate.h"
#include "vxdefaultbutton.h"
#include "vxedittohex.h"
#include "vxi18nutil.h"
#include "vxjavascript.h"
#include "vxluacontrol.h"
#include "vxvibrat.h"
#include "vxwlsclpbutton.h"

#include "vxtestregistry.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
// A factory that yields no control. It is offered for keys already taken: had it replaced the real
// one, createControl would return null and the test would fail.
VXControlBase *makeNothing(QObject *) { return nullptr; }
} // namespace

class TestReaderControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        DeviceFixture::prepareEnvironment();
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
    }

    // Each row names a control type as written in a page file, the class it must create and the
    // return type stored for it, which is empty for most.
    void registryTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("returnType");
        QTest::newRow("1D2DEdit") << "1D2DEdit" << "VX1D2DEdit" << "1D2DJSON";
        QTest::newRow("BUTTONGETTEXT") << "BUTTONGETTEXT" << "VXButtonGetText" << "";
        QTest::newRow("COMBOBOXCUSTOM") << "COMBOBOXCUSTOM" << "VXCustomSpinBox" << "";
        QTest::newRow("DATE") << "DATE" << "VXDate" << "";
        QTest::newRow("DEFCMD") << "DEFCMD" << "VXDefaultButton" << "";
        QTest::newRow("EDITTOHEX") << "EDITTOHEX" << "VXEditToHex" << "";
        QTest::newRow("JS") << "JS" << "VXJavaScript" << "";
        QTest::newRow("LUASCRIPT") << "LUASCRIPT" << "VXLuaControl" << "";
        QTest::newRow("WLSCLP") << "WLSCLP" << "VXWLSCLPButton" << "";
        QTest::newRow("VXVIBRAT built in") << "VXVIBRAT" << "VXVIBRAT" << "int";
    }
    void registryTable()
    {
        QFETCH(QString, key);
        QFETCH(QString, className);
        QFETCH(QString, returnType);
        // A second registration changes nothing and still reports success.
        QVERIFY(VXControlCreator::instance()->registerControl(key, &makeNothing, &deleteControl, "other"));
        // Registering the whole set again must be harmless as well, since several places may do
        // it.
        registerReaderControls();
        // The stored type must be the first one and not the "other" passed in the repeated
        // registration.
        QCOMPARE(VXControlsMnt::instance()->returnType(key), returnType);
        QObject owner;
        VXControlBase *c = VXControlsMnt::instance()->createControl(key, &owner);
        QVERIFY(c);
        QCOMPARE(QString(c->metaObject()->className()), className);
    }

    void withoutDeviceNothingHappens()
    {
        // Toast calls are kept in a static record, so those of earlier tests are cleared before
        // the clicks below are judged.
        MainFrame::clearToastCalls();
        ControlFixture read(R"(<Item Id="QRYSYS" DisplayName="Read" ControlType="BUTTONGETTEXT"/>)");
        QVERIFY(read.built);
        // The text shows that a click without a device neither empties nor replaces what the box
        // holds.
        read.as<VXButtonGetText>()->textBox()->setPlainText("kept");
        read.as<VXButtonGetText>()->button()->click();
        QCOMPARE(read.as<VXButtonGetText>()->textBox()->toPlainText(), QString("kept"));
        ControlFixture vib(R"(<Item Id="VIBSTR" ControlType="VXVIBRAT" Default="2"/>)");
        vib.as<VXVIBRAT>()->setButton()->click();
        ControlFixture def(R"(<Item Id="GRPDEF" DisplayName="Defaults" ControlType="DEFCMD"/>)");
        def.as<VXDefaultButton>()->button()->click();
        // Three buttons were clicked by now, for reading, setting and defaults, and none of them
        // may announce success or failure.
        QVERIFY(MainFrame::toastCalls().isEmpty());
        QCOMPARE(vib.control->value().toString(), QString("2"));
        // The script editors need the device's answers: without one they build nothing.
        ControlFixture js(R"(<Item Id="SCRDAT" ControlType="JS"/>)");
        ControlFixture lua(R"(<Item Id="LUAQRY" ControlType="LUASCRIPT"/>)");
        // Here a failed build is the expected result, so the fixture's flag is checked and no
        // control is touched.
        QVERIFY(!js.built && !lua.built);
        // The symbology list shows only its select-all box.
        ControlFixture codes(R"(<Item Id="TOLCOD" ControlType="1D2DEdit" Xml="Code Settings"/>)");
        QVERIFY(codes.built);
        QVERIFY(codes.as<VX1D2DEdit>()->settingWidget()->items().isEmpty());
        QCOMPARE(codes.control->value().toString(), QString());
    }

    // The text is cut at each bar, every piece becomes the hex of its UTF-8 bytes, and the bars
    // stay: "AB|c" gives 41 42, a bar, then 63.
    void hexForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("bar kept") << "AB|c" << "4142|63";
        // An empty piece stays empty between its bars, so the number of pieces survives both
        // directions.
        QTest::newRow("empty piece") << "A||B" << "41||42";
        QTest::newRow("lone bar") << "|" << "|";
        QTest::newRow("empty") << "" << "";
        // One character may take several bytes: this one takes two, C3 and A9, and so four hex
        // digits.
        QTest::newRow("utf-8") << QString::fromUtf8("é") << "C3A9";
    }
    void hexForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QCOMPARE(VXEditToHex::toHexForm(text), value);
        QCOMPARE(VXEditToHex::fromHexForm(value), text);
        ControlFixture f(R"(<Item Id="WLSSID" DisplayName="SSID" ControlType="EDITTOHEX"/>)");
        auto *hex = f.as<VXEditToHex>();
        hex->lineEdit()->setText(text);
        // Setting the text from code doesn't emit editingFinished, and that signal is what takes
        // the text over as the value.
        emit hex->lineEdit()->editingFinished();
        QCOMPARE(hex->value().toString(), value);
        // An empty text equals the value the control starts with, so there is no change to report.
        QCOMPARE(f.events(), value.isEmpty() ? 0 : 1);
        // Setting the same value shows the text again and reports nothing.
        hex->setValue(value);
        QCOMPARE(hex->lineEdit()->text(), text);
        // Finishing an edit again without a new text must not count as a second change.
        emit hex->lineEdit()->editingFinished();
        QCOMPARE(f.events(), value.isEmpty() ? 0 : 1);
    }

    void hexListTexts()
    {
        // Unlike fromHexForm, this list drops empty pieces, so the double bar leaves two texts and
        // not three.
        QCOMPARE(hexListToTexts("4142||63"), QStringList({"AB", "c"}));
        // Characters that aren't hex digits are skipped: 61 and 62 join to "ab" in one text.
        QCOMPARE(hexListToTexts("61zz62"), QStringList({"ab"}));
        QCOMPARE(hexListToTexts("6a6B"), QStringList({"jk"}));
        QVERIFY(hexListToTexts("").isEmpty());
    }

    void hexPasteGuardAndLength()
    {
        ControlFixture plain(R"(<Item Id="WLSSID" ControlType="EDITTOHEX"/>)");
        ControlFixture sixteen(R"(<Item Id="WLSSID" ControlType="EDITTOHEX" maxlength="16"/>)");
        // Without a maxlength attribute the field takes 64 characters.
        QCOMPARE(plain.as<VXEditToHex>()->lineEdit()->maxLength(), 64);
        QCOMPARE(sixteen.as<VXEditToHex>()->lineEdit()->maxLength(), 16);
        ToHexEdit *edit = plain.as<VXEditToHex>()->lineEdit();
        edit->setFocus();
        // The second character is U+0100, the first one beyond a single byte. The paste is refused
        // as a whole; not even the "a" gets in.
        QApplication::clipboard()->setText(QString::fromUtf8("a\xc4\x80"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString());
        // U+00FF is the last character that fits in one byte, so this text goes in complete.
        QApplication::clipboard()->setText(QString::fromUtf8("abc\xc3\xbf"));
        // The clipboard is read back first, because on a platform without one nothing would be
        // pasted and the check below would fail for no fault of the field.
        if (QApplication::clipboard()->text() != QString::fromUtf8("abc\xc3\xbf"))
            QSKIP("no clipboard on this platform");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString::fromUtf8("abc\xc3\xbf"));
    }

    void dates()
    {
        ControlFixture f(R"(<Item Id="DATBEG" DisplayName="From" ControlType="DATE" Default="20260314"/>)");
        auto *date = f.as<VXDate>();
        // Dates are exchanged as year, month and day without separators. Taking the Default while
        // the control is built is not reported as a change.
        QCOMPARE(date->value().toString(), QString("20260314"));
        QCOMPARE(f.events(), 0);
        // Neither the form with dashes nor a thirteenth month is accepted, and the old date stays.
        date->setValue("2026-13-99");
        QCOMPARE(date->value().toString(), QString("20260314"));
        // The name of a limit is read without regard to case. A bound before the current date
        // pulls the date along: 14 March becomes 1 March.
        date->setLimit("maximum", "20260301");
        QCOMPARE(date->dateEdit()->maximumDate(), QDate(2026, 3, 1));
        QCOMPARE(date->value().toString(), QString("20260301"));
        date->setLimit("Minimum", "20250101");
        QCOMPARE(date->dateEdit()->minimumDate(), QDate(2025, 1, 1));
        date->dateEdit()->setDate(QDate(2025, 6, 1));
        QCOMPARE(f.events(), 2); // the clamp to the new maximum was a change too
        QCOMPARE(date->value().toString(), QString("20250601"));
    }

    // A limit may have a range before an underscore and presets after it, divided by bars, each a
    // number and a label. The minimum and maximum are those of the spin box, also while it is
    // hidden.
    void presets_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("spinShown");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // Without a range there is no custom entry; the spin box is hidden and runs from 0 to the
        // largest preset, here 2.
        QTest::newRow("presets only") << "1:Low|2:High" << QStringList{"Low", "High"} << false << 0 << 2;
        QTest::newRow("range and presets") << "0-100_10:Low|90:High" << QStringList{"Low", "High", "Custom"} << true
                                           << 0 << 100;
        QTest::newRow("range only") << "5-50_" << QStringList{"Custom"} << true << 5 << 50;
        // Two ranges before the underscore don't count as one, so only the preset is left and the
        // maximum is 7.
        QTest::newRow("two ranges") << "0-10|20-30_7:Seven" << QStringList{"Seven"} << false << 0 << 7;
        // Without an underscore a range is spelled out as presets: 1-3 gives the entries 1, 2 and
        // 3.
        QTest::newRow("range without bar") << "1-3" << QStringList{"1", "2", "3"} << false << 0 << 3;
        // The number may stand on either side of the colon; the other side is the label.
        QTest::newRow("text before the colon") << "Slow:100|Fast:900" << QStringList{"Slow", "Fast"} << false << 0
                                               << 900;
        // An int box keeps an int's bound for a range beyond it, not 0.
        QTest::newRow("range beyond an int") << "0-4000000000_" << QStringList{"Custom"} << true << 0 << 2147483647;
    }
    void presets()
    {
        QFETCH(QString, limit);
        QFETCH(QStringList, labels);
        QFETCH(bool, spinShown);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        ControlFixture f(QString(R"(<Item Id="GRDTMO" ControlType="COMBOBOXCUSTOM" Limit="%1"/>)").arg(limit));
        QVERIFY(f.built);
        auto *c = f.as<VXCustomSpinBox>();
        QStringList shown, expected;
        for (int i = 0; i < c->comboBox()->count(); ++i)
            shown << c->comboBox()->itemText(i);
        // Option texts are text ids; "Custom" is the custom entry's own key.
        for (const QString &label : labels)
            expected << (label == "Custom" ? VXI18nUtil::translate("#IDS_Custom") : VXI18nUtil::textById(label));
        QCOMPARE(shown, expected);
        QCOMPARE(c->spinBox()->isVisible(), spinShown);
        QCOMPARE(c->spinBox()->minimum(), minimum);
        QCOMPARE(c->spinBox()->maximum(), maximum);
    }

    void presetChoices()
    {
        // Without a limit there is nothing to choose from, and the control isn't built.
        ControlFixture none(R"(<Item Id="GRDTMO" ControlType="COMBOBOXCUSTOM"/>)");
        QVERIFY(!none.built);
        ControlFixture f(R"(<Item Id="GRDTMO" ControlType="COMBOBOXCUSTOM" Limit="0-100_10:Low|90:High"/>)");
        auto *c = f.as<VXCustomSpinBox>();
        // Index 1 is High, so the value becomes 90 and the spin box only displays it.
        c->comboBox()->setCurrentIndex(1);
        QCOMPARE(c->value().toString(), QString("90"));
        QCOMPARE(c->text().toString(), VXI18nUtil::textById("High"));
        QCOMPARE(f.parent.values, 1); // sent at once
        QVERIFY(c->spinBox()->isReadOnly());
        c->setValue("55"); // no preset holds it: the last entry, no report
        QCOMPARE(c->comboBox()->currentIndex(), 2);
        QCOMPARE(f.events(), 1);
        QVERIFY(c->spinBox()->isReadOnly()); // the entry moved, the state did not
        // The list already stands on the last entry, and choosing it again would signal nothing.
        // Going by way of the first entry makes it a real choice that unlocks the spin box.
        c->comboBox()->setCurrentIndex(0);
        c->comboBox()->setCurrentIndex(2);
        QVERIFY(!c->spinBox()->isReadOnly());
        // 10 is also the value of the preset Low, but a choice of Custom by the user is kept, and
        // the text is then the number itself.
        c->setValue("10"); // typed as custom stays custom
        QCOMPARE(c->comboBox()->currentIndex(), 2);
        QCOMPARE(c->text().toString(), QString("10"));
        c->spinBox()->clear();
        // The count is taken after the box is cleared, so it measures only the typing and the
        // Return key.
        const int before = f.events();
        QTest::keyClicks(c->spinBox(), "500");
        QTest::keyClick(c->spinBox(), Qt::Key_Return);
        QCOMPARE(c->spinBox()->value(), 10); // refused (the range is shown), not clamped to 100
        QCOMPARE(f.events(), before);
    }

    void vibrationRanges_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("range") << R"(Limit="1-5")" << 1 << 5;
        // Two numbers with a bar between them are read as minimum and maximum.
        QTest::newRow("two bars") << R"(Limit="1|9")" << 1 << 9;
        // Three parts are no range, so the Minimum and Maximum attributes decide.
        QTest::newRow("three bars keep attributes") << R"(Limit="1|2|3" Minimum="2" Maximum="8")" << 2 << 8;
        // Whatever follows the underscore is left out of the range.
        QTest::newRow("range before options") << R"(Limit="0-7_1:Low")" << 0 << 7;
    }
    void vibrationRanges()
    {
        QFETCH(QString, attributes);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        ControlFixture f(QString(R"(<Item Id="VIBSTR" ControlType="VXVIBRAT" %1/>)").arg(attributes));
        auto *v = f.as<VXVIBRAT>();
        QCOMPARE(v->spinBox()->minimum(), minimum);
        QCOMPARE(v->spinBox()->maximum(), maximum);
        // Without a Default the control has no value at all, as opposed to 0 or the minimum.
        QVERIFY(!v->value().isValid());
        v->setValue("3");
        v->spinBox()->setValue(maximum);
        QCOMPARE(v->value().toString(), QString("3")); // the spin box is not the value
        QCOMPARE(f.events(), 0);
    }
};

VX_TEST_MAIN(TestReaderControls)
#include "tst_readercontrols.moc"
