/*
 * Checks hex editing at two levels: the text rules in HT, called directly with strings, and the
 * live control with its line edit, preview and dialog, driven by key, focus and clipboard events.
 * Input type 1 writes bytes as pairs with blanks between them, type 0 as packed digits, and most
 * expectations come in both forms. HexFixture publishes the input type, builds one control on a
 * shown page and counts the value notifications that reach its Recorder.
 */
#include "controltest.h"
#include "vxcontrolcreator.h"
#include "vxhexedit.h"
#include "vxeditcommit.h"
#include "vxhextext.h"
#include "vxpropertyinfo.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxscreenaudit.h"
#include <QMutex>
#include "vxsettings.h"

#include <QApplication>
#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QtTest>

namespace HT = VXHexText;

namespace {

struct HexFixture
{
    Recorder parent;
    QWidget page;
    QScopedPointer<_tagVXPropertyItem> item;
    VXHexEdit *control = nullptr;
    HexFixture(const QString &type, const QString &attrs = QString())
    {
        // The setting outlives a fixture, so each one publishes its own type before the control is
        // created; a type left by an earlier test would otherwise decide how keys are read.
        VXSettings::publishLocalSetting("cmdInputType", type);
        QDomDocument doc;
        doc.setContent(QStringLiteral("<Item Id=\"H\" ControlType=\"HexEdit\" %1/>").arg(attrs));
        item.reset(readPropertyItem(doc.documentElement()));
        control = new VXHexEdit(&parent);
        control->create(item.data(), &page);
        page.show();
        control->lineEdit()->setFocus();
    }
    HexLineEdit *edit() const { return control->lineEdit(); }
    int events()
    {
        // Runs pending events first, so that a queued notification is counted too. The count is a
        // running total, which is why some tests subtract an earlier reading.
        QCoreApplication::processEvents();
        return parent.values;
    }
};

} // namespace

class TestHexEdit : public QObject
{
    Q_OBJECT
private slots:
    // The GBK rows need this codec. When initTestCase fails, QtTest runs none of the test
    // functions, so a missing codec shows up here and not as wrong bytes later.
    void initTestCase() { QVERIFY(HT::deviceCodec()); }

    void rules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("normalize keeps pairs") << "normalize" << "1" << "41 42 43" << "41 42 43";
        // A part of one character is no pair and is dropped. The next row shows that a part of two
        // characters stays even if it is not hex.
        QTest::newRow("normalize drops a broken pair") << "normalize" << "1" << "41 4 43" << "41 43";
        QTest::newRow("normalize keeps non-hex pairs") << "normalize" << "1" << "4x zz" << "4x zz";
        QTest::newRow("normalize drops a trailing blank") << "normalize" << "1" << "41 42 " << "41 42";
        // A part longer than two characters loses its non-hex characters and is cut into pairs:
        // 4142x43 gives 41 42 43. The lone 4 is dropped and 44 stays.
        QTest::newRow("normalize splits long parts") << "normalize" << "1" << "4142x43 4 44" << "41 42 43 44";
        QTest::newRow("normalize type 0 unchanged") << "normalize" << "0" << "a4 g" << "a4 g";
        QTest::newRow("normalize other type") << "normalize" << "x" << "41" << "";
        // In type 0, text made of hex digits and blanks is taken as digits. In type 1 the same
        // text is encoded character by character, blank included: 31 32 20 33 34.
        QTest::newRow("paste spaced digits, type 0") << "paste" << "0" << "12 34" << "1234";
        QTest::newRow("paste spaced digits, type 1") << "paste" << "1" << "12 34" << "3132203334";
        // These letters are not hex digits, so even type 0 encodes them as bytes, 78 and 79.
        QTest::newRow("paste letters") << "paste" << "0" << "xy" << "7879";
        QTest::newRow("paste blanks") << "paste" << "0" << "   " << "";
        QTest::newRow("paste GBK") << "paste" << "1" << QString::fromUtf8("中") << "D6D0";
        // A lone last digit is padded behind when the grouping changes: C becomes C0. The complete
        // rule further down pads in front instead, 3 becoming 03.
        QTest::newRow("regroup to 1") << "regroup" << "1" << "ABC" << "AB C0";
        QTest::newRow("regroup to 0") << "regroup" << "0" << "AB C0" << "ABC0";
        QTest::newRow("preview type 1") << "preview" << "1" << "61 42" << "aB";
        QTest::newRow("preview zero byte, lower case") << "preview" << "1" << "00 6a" << " j";
        QTest::newRow("preview non-hex pair") << "preview" << "1" << "0x 41" << " A";
        // The preview reads a lone last digit as a low one: 61 is a, and 4 counts as 04, which
        // shows as EOT.
        QTest::newRow("preview type 0 odd") << "preview" << "0" << "614" << "a EOT";
        QTest::newRow("preview line end") << "preview" << "0" << "0D0A" << "CR LF";
        // Names of control characters are set off by blanks from their neighbours, while printable
        // characters stay together, as in OK.
        QTest::newRow("preview text, tab, line end") << "preview" << "1" << "4F 4B 09 41 0D 0A" << "OK HT A CR LF";
        QTest::newRow("preview blank and delete") << "preview" << "0" << "20417F" << " A DEL";
        QTest::newRow("preview other") << "preview" << "2" << "61" << "";
        QTest::newRow("display lower-case pairs") << "display" << "1" << "ab cd" << "AB CD";
        QTest::newRow("display packed digits") << "display" << "1" << "ABCDE" << "AB CD E";
        QTest::newRow("display pairs") << "display" << "1" << "AB CD" << "AB CD";
        QTest::newRow("complete odd") << "complete" << "0" << "123" << "1203";
        QTest::newRow("complete even") << "complete" << "0" << "1234" << "1234";
    }

    // Runs one row through the rule it names. A name that matches no branch ends in complete, so a
    // new rule needs its own branch before rows can use it.
    void rules()
    {
        QFETCH(QString, rule);
        QFETCH(QString, type);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString got;
        if (rule == "normalize")
            got = HT::normalize(type, input);
        else if (rule == "paste")
            got = HT::pasteText(input, type);
        else if (rule == "regroup")
            got = HT::regroup(type, input);
        else if (rule == "preview")
            got = HT::preview(type, input, true);
        else if (rule == "display")
            got = HT::displayForm(type, input);
        else
            got = HT::complete(input, QString(), false, type);
        QCOMPARE(got, expected);
    }

    // The numbers passed to typeKey are the cursor, the selection start and the selection length.
    // In the first call, start 2 and length 4 cover the blank, 42 and the blank after it; the new
    // byte gets its separators back and the cursor lands behind it, at 5.
    void insertion()
    {
        // Selection of a whole middle group with its blanks, then "a".
        HT::Edit e = HT::typeKey("1", "41 42 43", 6, 2, 4, "a", 'A');
        QCOMPARE(e.text, QString("41 61 43"));
        QCOMPARE(e.cursor, 5);
        e = HT::typeKey("1", "", 0, 0, 0, "a", 'A');
        QCOMPARE(HT::normalize("1", e.text), QString("61"));
        e = HT::typeKey("1", "61", 2, 2, 0, "B", 'B');
        QCOMPARE(e.text, QString("61 42"));
        // In type 1, a byte appended at the very end comes back with cursor -1, while one put
        // before another byte has a real position.
        QCOMPARE(e.cursor, -1);
        // Inside the last pair the byte goes after it; at its start, before it.
        e = HT::typeKey("1", "41 42", 4, 4, 0, "c", 'C');
        QCOMPARE(e.text, QString("41 42 63"));
        QCOMPARE(e.cursor, -1);
        e = HT::typeKey("1", "41 42", 3, 3, 0, "c", 'C');
        QCOMPARE(e.text, QString("41 63 42"));
        QCOMPARE(e.cursor, 5);
        // G is no hex digit, so type 0 adds its character code, 47, behind A4.
        e = HT::typeKey("0", "A4", 2, 2, 0, "G", 'G');
        QCOMPARE(e.text, QString("A447"));
        // A hex digit replaces the selected BC as a single digit, which leaves an odd count: A1D,
        // with the cursor behind the 1.
        e = HT::typeKey("0", "ABCD", 3, 1, 2, "1", '1');
        QCOMPARE(e.text, QString("A1D"));
        QCOMPARE(e.cursor, 2);
        QCOMPARE(HT::typeKey("2", "41", 2, 2, 0, "a", 'A').text, QString("41"));
        // The limit is given in bytes and the answer in characters: 2 bytes need 3 * 2 - 1 = 5
        // with blanks and 2 * 2 = 4 without. Zero bytes gives -1, and a huge limit is cut to
        // 1048576 bytes.
        QCOMPARE(HT::maxLength("1", 2), 5);
        QCOMPARE(HT::maxLength("0", 2), 4);
        QCOMPARE(HT::maxLength("1", 0), -1);
        QCOMPARE(HT::maxLength("1", 5000000), 3 * 1048576 - 1);
        // The digits missing at the end are taken from the reference, so 12 keeps its place and
        // six zeros follow.
        QCOMPARE(HT::completeReference("12", "00000000", true), QString("12000000"));
    }

    void typingType1()
    {
        HexFixture f("1");
        QTest::keyClicks(f.edit(), "aB");
        QCOMPARE(f.edit()->text(), QString("61 42"));
        QCOMPARE(f.control->previewEdit()->text(), QString("aB"));
        QCOMPARE(f.control->value().toString(), QString("6142"));
        QCOMPARE(f.events(), 0); // typed bytes wait for the end of the edit
        // One Backspace removes the whole last byte together with the blank before it.
        QTest::keyClick(f.edit(), Qt::Key_Backspace);
        QCOMPARE(f.edit()->text(), QString("61"));
        QTest::keyClick(f.edit(), Qt::Key_Return);
        QCOMPARE(f.events(), 1);
    }

    void typingType0()
    {
        HexFixture f("0");
        QTest::keyClick(f.edit(), Qt::Key_A);
        QCOMPARE(f.events(), 0); // an odd digit count is no byte yet
        QTest::keyClicks(f.edit(), "G");
        QTest::keyClicks(f.edit(), "1");
        // A and 1 went in as digits and G as its code 47, which makes A, 47, 1: four digits, so
        // two whole bytes.
        QCOMPARE(f.edit()->text(), QString("A471"));
        QCOMPARE(f.events(), 0);
        // The pause sends the even digits; a pause on an odd count waits for the next digit.
        QTRY_COMPARE(f.events(), 1);
        f.edit()->clear();
        const int before = f.events();
        QTest::keyClicks(f.edit(), "ABC");
        // Waits past the idle time, so that a send wrongly started by the pause would have shown
        // up in the count.
        QTest::qWait(VXEditCommit::idleMs() + 200);
        QCOMPARE(f.events() - before, 0);
        QTest::keyClick(f.edit(), Qt::Key_Return);
        QCOMPARE(f.control->value().toString(), QString("ABC0"));
        QCOMPARE(f.events() - before, 1); // the padded Return only
    }

    void maxLengthAndFocus()
    {
        HexFixture f("1", "MaxLength=\"2\"");
        QCOMPARE(f.edit()->maxLength(), 5);
        // The third key finds two bytes in place and is refused at the end of the text. Typed at
        // the start, as below, a byte goes in and pushes the last one out: 41 42 becomes 7A 41.
        QTest::keyClicks(f.edit(), "ABC");
        QCOMPARE(f.edit()->text(), QString("41 42"));
        f.edit()->setCursorPosition(0);
        QTest::keyClicks(f.edit(), "z");
        QCOMPARE(f.edit()->text(), QString("7A 41"));

        HexFixture mask("0", "InputMask=\"00000000\"");
        QTest::keyClicks(mask.edit(), "12");
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // Losing the focus fills the value up from the input mask. The event is sent straight to
        // the edit, so the result does not depend on the window system's focus.
        QApplication::sendEvent(mask.edit(), &out);
        QCOMPARE(mask.edit()->text(), QString("12000000"));

        HexFixture odd("0");
        QSignalSpy finished(odd.edit(), &QLineEdit::editingFinished);
        QTest::keyClicks(odd.edit(), "ABC");
        QApplication::sendEvent(odd.edit(), &out);
        // Without a mask, leaving the field pads the lone digit in front, AB0C, whereas Return
        // pads it behind, ABC0. The completion must not emit editingFinished.
        QCOMPARE(odd.edit()->text(), QString("AB0C"));
        QCOMPARE(finished.count(), 0);
    }

    // A suffix reads as its control characters beside the hex; what is sent stays the bytes.
    void suffixNames()
    {
        for (const QString type : {"0", "1"}) {
            HexFixture f(type);
            f.control->setValue("0D0A");
            QCOMPARE(f.control->previewEdit()->text(), QString("CR LF"));
            QCOMPARE(f.control->value().toString(), QString("0D0A"));
        }
    }

    void switchAndSwallow()
    {
        HexFixture f("0");
        QTest::keyClicks(f.edit(), "ABC");
        // Raises the settings signal directly, and the text already typed is regrouped in place.
        // The zero added on the way to type 1 stays when the type goes back.
        emit VXSettings::instance()->updateCmdInputType("1");
        QCOMPARE(f.edit()->text(), QString("AB C0"));
        emit VXSettings::instance()->updateCmdInputType("0");
        QCOMPARE(f.edit()->text(), QString("ABC0"));
        // With a type that is neither 0 nor 1, keys leave the text alone and the preview is empty.
        f.control->setInputType("7");
        const QString before = f.edit()->text();
        QTest::keyClicks(f.edit(), "12");
        QCOMPARE(f.edit()->text(), before);
        QCOMPARE(f.control->previewEdit()->text(), QString());
    }

    void paste_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits with blanks, 1") << "1" << "12 34" << "31 32 20 33 34";
        QTest::newRow("digits with blanks, 0") << "0" << "12 34" << "1234";
        QTest::newRow("letters, 1") << "1" << "xy" << "78 79";
        QTest::newRow("letters, 0") << "0" << "xy" << "7879";
        QTest::newRow("blanks only") << "0" << "   " << "";
        QTest::newRow("GBK") << "1" << QString::fromUtf8("中") << "D6 D0";
    }

    void paste()
    {
        QFETCH(QString, type);
        QFETCH(QString, clip);
        QFETCH(QString, expected);
        HexFixture f(type);
        QGuiApplication::clipboard()->setText(clip);
        QTest::keySequence(f.edit(), QKeySequence::Paste);
        QCOMPARE(f.edit()->text(), expected);
        // The clipboard must still hold the user's own text after the paste, not the converted
        // bytes.
        QCOMPARE(QGuiApplication::clipboard()->text(), clip);
    }

    void dialog()
    {
        VXSettings::publishLocalSetting("cmdInputType", "1");
        HexEditDlg dlg;
        dlg.show();
        // The second argument is the limit in bytes: 1 leaves room for 2 characters, and the
        // inserted byte takes the place of what was there. With -1, as below, a second byte fits.
        dlg.setHexText("4142", 1);
        QCOMPARE(dlg.lineEdit()->maxLength(), 2);
        dlg.insertCharCode('z');
        QCOMPARE(dlg.lineEdit()->text(), QString("7A"));
        HexEditDlg wide;
        wide.setHexText("41", -1);
        // The shown text ends in a blank, ready for the next byte; hexText hands the bytes back
        // packed.
        QCOMPARE(wide.lineEdit()->text(), QString("41 "));
        wide.insertCharCode('B');
        QCOMPARE(wide.hexText(), QString("4142"));
        QCOMPARE(wide.previewEdit()->text(), QString("AB"));
        dlg.close();

        VXHexEditWidget w;
        w.setInputType("0");
        w.setText("123", true);
        QCOMPARE(w.hexText(), QString("1203"));
    }

    // The editor the keyboard button opens, on a suffix: it opens, passes the audit with the
    // suffix's names in its preview, and a cancel leaves the value as it was.
    void editorScreen()
    {
        VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
        QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")));
        HexFixture f("1", R"(DisplayName="Suffix")");
        f.control->setValue("0D0A");
        bool shot = false;
        QString preview;
        // openEditor returns only after its dialog is closed, so the checks and the reject are
        // scheduled first and run inside the dialog's event loop. That is also why the lambda may
        // use the locals by reference.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<HexEditDlg *>(QApplication::activeModalWidget()));
            auto *dlg = qobject_cast<HexEditDlg *>(QApplication::activeModalWidget());
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            preview = dlg->previewEdit()->text();
            shot = vxtest::shootScreen(dlg, "hexedit-dialog");
            dlg->reject();
        });
        f.control->openEditor();
        // Stays false if the dialog did not open or its picture did not pass.
        QVERIFY(shot);
        QCOMPARE(preview, QString("CR LF"));
        QCOMPARE(f.control->value().toString(), QString("0D0A"));
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestHexEdit)
#include "tst_hexedit.moc"
