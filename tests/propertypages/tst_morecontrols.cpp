/*
 * Drives a range of page controls, each built by Fixture from a one-item XML text, and compares
 * their values, limits, widgets and notification counts. Button tests hand the page a FakeLink,
 * which answers in place of a device and logs commands, timeout changes and syncs in order. A
 * click that opens a modal dialog returns only once the dialog is closed, so the closing is
 * scheduled before the click, and what the dialog showed is kept in file-level variables for the
 * test to read afterwards.
 */
#include "controltest.h"
#include "doubleslider.h"
#include "regexpdialog.h"
#include "regexpwidget.h"
#include "sliderex.h"
#include "spinboxex.h"
#include "spinslider.h"
#include "stateslider.h"
#include "vxbuttoncontrols.h"
#include "vxcommoncontrols.h"
#include "vxconfig.h"
#include "vxcontrolcreator.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxpointcontrols.h"
#include "vxreadercontrols.h"
#include "vxscreenaudit.h"
#include "vxslidercontrols.h"
#include "vxvibrat.h"
#include "wmessagebox.h"

#include <QPushButton>
#include <QDomDocument>
#include <QGridLayout>
#include <QLineEdit>
#include <QtTest>

namespace {

// An unbalanced group; built so that no source scanner meets a lone parenthesis.
const QString kBroken = QStringLiteral("ab") + QChar(0x28);

// The public fields decide what the next call answers, so a test can change the state of the link
// between two clicks. Calls that act on the device are logged with their arguments; the two state
// queries are not.
class FakeLink : public VXPageDeviceLink
{
public:
    bool ready = true;
    bool interfaceChange = false;
    // The self-learning rows below use 6 for an acknowledged command and 21 for a refused one.
    int status = 6;
    int timeout = 5000;
    QStringList calls;
    bool isReady() const override { return ready; }
    bool checkInterfaceChange() override { return interfaceChange; }
    // Hands back the timeout it replaces, so that the caller can restore it after a long command.
    int setReplyTimeout(int ms) override
    {
        calls << QStringLiteral("timeout %1").arg(ms);
        const int previous = timeout;
        timeout = ms;
        return previous;
    }
    int sendCommand(const QString &command, int timeoutMs) override
    {
        calls << QStringLiteral("send %1 %2").arg(command).arg(timeoutMs);
        return status;
    }
    bool syncSettings() override
    {
        calls << "sync";
        return true;
    }
};

// Cleared whenever closeNextModal is called, so a true value belongs to the latest dialog.
bool g_shot = false;

// Closes the next modal window and hands back its text; with a name, takes its picture
// (audited) first and sets g_shot when that passed.
// The captions of the buttons the last closed dialog offered.
QStringList g_buttons;

// Only arms a timer and returns, so it must be called before the action that opens the dialog. The
// timer fires in the dialog's own event loop, 50 ms later, and rejects the dialog unless accept is
// set.
QString closeNextModal(bool accept = false, const QString &shot = QString())
{
    // Static because the timer's lambda fills it after this function has returned.
    static QString seen;
    seen.clear();
    g_shot = false;
    g_buttons.clear();
    QTimer::singleShot(50, [accept, shot] {
        QWidget *w = QApplication::activeModalWidget();
        // With no modal window open, the results keep their cleared values, and a later check of
        // g_shot fails.
        if (!w)
            return;
        if (!shot.isEmpty())
            g_shot = vxtest::shootScreen(w, shot);
        for (QLabel *l : w->findChildren<QLabel *>())
            seen += l->text();
        // Hidden buttons and those without a caption are left out, so the list holds what a user
        // could read and press.
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isVisible() && !b->text().isEmpty())
                g_buttons << b->text();
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog)
            accept ? dialog->accept() : dialog->reject();
    });
    return QString();
}

} // namespace

class TestMoreControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The controls are registered once, before the first Fixture asks for one by its
        // ControlType.
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
        // The studio's own texts, as the pictures and the counters' words show them.
        VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
        QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")));
    }

    void pairs()
    {
        Fixture p(R"(<Item Id="P" ControlType="Point" Minimum="-5,0" Maximum="1,2,3" Step="2,3" Default="3,4"/>)");
        auto *editor = static_cast<VXPairControl *>(p.control)->editor();
        auto *x = qobject_cast<QSpinBox *>(editor->spinX());
        auto *y = qobject_cast<QSpinBox *>(editor->spinY());
        // Minimum and Maximum are split at the comma, one number for each spin box; the third
        // number of the Maximum is ignored.
        QCOMPARE(x->minimum(), -5);
        QCOMPARE(y->minimum(), 0);
        QCOMPARE(x->maximum(), 1);
        QCOMPARE(y->maximum(), 2);
        QCOMPARE(x->singleStep(), 0); // a two-number step reads as a whole and gives 0
        // The default 3,4 is cut to the maximum of each part, 1 and 2.
        QCOMPARE(v(p.control), QString("1,2"));
        // Three numbers leave the pair at 1,2 and raise no notification. A change made in a spin
        // box, as below, notifies once and moves the focus there.
        p.control->setValue("1,2,3");
        QCOMPARE(v(p.control), QString("1,2"));
        QCOMPARE(p.events(), 0);
        x->setValue(-2);
        QCOMPARE(p.events(), 1);
        QCOMPARE(QApplication::focusWidget(), x);

        Fixture one(R"(<Item Id="P" ControlType="Point" Minimum="7"/>)");
        auto *e1 = static_cast<VXPairControl *>(one.control)->editor();
        // A single number bounds both parts.
        QCOMPARE(qobject_cast<QSpinBox *>(e1->spinY())->minimum(), 7);
        // Neither part is a whole number, and both end up at the minimum, 7.
        one.control->setValue("2.5,x");
        QCOMPARE(v(one.control), QString("7,7"));

        Fixture d(R"(<Item Id="D" ControlType="DoublePoint" Default="1.5,2"/>)");
        QCOMPARE(v(d.control), QString("1.5,2"));
        Fixture s(R"(<Item Id="S" ControlType="Size"/>)");
        // Size and Point name their first label alike, ID_X, and differ in the text they put
        // there.
        QCOMPARE(s.page.findChild<QLabel *>("ID_X")->text(), QString("W"));
        QCOMPARE(p.page.findChild<QLabel *>("ID_X")->text(), QString("X:"));

        Fixture l(R"(<Item Id="L" ControlType="Line" Default="1,2|3,4"/>)");
        QCOMPARE(v(l.control), QString("1,2|3,4"));
        // A line is exactly two points. One point or three are ignored: the old value stays and
        // nothing is sent.
        for (const char *bad : {"5,6", "1,1|2,2|3,3"}) {
            l.control->setValue(bad);
            QCOMPARE(v(l.control), QString("1,2|3,4"));
        }
        QCOMPARE(l.events(), 0);
    }

    void sliders_data()
    {
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("position");
        // The value is position * Multiple + Remainder: 3 * 5 + 2 = 17. In the next row 18 lies
        // between two positions and falls back to 17, the value of position 3.
        QTest::newRow("17 at 3") << R"(Maximum="10" Multiple="5" Remainder="2")" << "17" << "17" << "17" << 3;
        QTest::newRow("18 snaps to 17") << R"(Maximum="10" Multiple="5" Remainder="2")" << "18" << "17" << "17" << 3;
        // A multiple of zero or less works as 1, so value and position are the same number.
        QTest::newRow("multiple 0") << R"(Maximum="10" Multiple="0")" << "4" << "4" << "4" << 4;
        QTest::newRow("multiple -3") << R"(Maximum="10" Multiple="-3")" << "4" << "4" << "4" << 4;
    }

    void sliders()
    {
        QFETCH(QString, attrs);
        QFETCH(QString, set);
        QFETCH(QString, value);
        QFETCH(QString, label);
        QFETCH(int, position);
        // Each row gets a fresh slider, so the single notification expected at the end comes from
        // this one setValue.
        Fixture f(QStringLiteral(R"(<Item Id="S" ControlType="Slider" %1/>)").arg(attrs));
        f.control->setValue(set);
        QCOMPARE(v(f.control), value);
        QCOMPARE(f.control->widget()->findChild<QLabel *>()->text(), label);
        QCOMPARE(f.control->widget()->findChild<SliderEx *>()->value(), position);
        QCOMPARE(f.events(), 1); // a position change notifies
    }

    void rangeAndStateSliders()
    {
        Fixture d(R"(<Item Id="D" ControlType="DoubleSlider" Minimum="0" Maximum="10" Decimals="2"/>)");
        d.control->setValue("1.5,3");
        // Decimals sets how both ends are written, in the value and in the label. Without it, as
        // below, the ends are whole numbers and 1.5 rounds to 2.
        QCOMPARE(v(d.control), QString("1.50,3.00"));
        QCOMPARE(d.control->widget()->findChild<QLabel *>()->text(), QString("[1.50 - 3.00]"));
        Fixture d0(R"(<Item Id="D" ControlType="DoubleSlider" Minimum="0" Maximum="10"/>)");
        d0.control->setValue("1.5,3");
        QCOMPARE(v(d0.control), QString("2,3"));
        QVERIFY(d0.events() >= 1);

        Fixture notes(R"(<Item Id="S" ControlType="StateSlider" Tips="Focus" StringList="0:Near|1:Far" Default="1"/>)");
        // The slider with a tip and state names is taller, 108, than the one below without them,
        // 72.
        QCOMPARE(notes.control->widget()->height(), 108);
        QCOMPARE(v(notes.control), QString("1"));
        // 9 is not among the listed states, so the current one is kept.
        notes.control->setValue("9");
        QCOMPARE(v(notes.control), QString("1"));
        Fixture plain(R"(<Item Id="S" ControlType="StateSlider" StringList="a:|b:" StateType="progress"/>)");
        QCOMPARE(plain.control->widget()->height(), 72);
        QCOMPARE(static_cast<StateSlider *>(plain.control->widget())->stateType(), 2);

        Fixture spin(R"(<Item Id="S" ControlType="SpinSlider" Minimum="0" Maximum="50" Default="20"/>)");
        QCOMPARE(v(spin.control), QString("20"));
        // The device's range (a gain of 0-63) bounds the slider as it bounds spin boxes.
        Fixture gain(R"(<Item Id="G" ControlType="SpinSlider" Limit="0-63" Default="16"/>)");
        auto *slider = qobject_cast<SpinSlider *>(gain.control->widget());
        QVERIFY(slider);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 63);
        // A value above the Limit range is cut to its upper end, 63.
        gain.control->setValue("80");
        QCOMPARE(v(gain.control), QString("63"));
    }

    void buttons()
    {
        FakeLink link;
        Fixture b(R"(<Item Id="B1" ControlType="Button" StringList="a:A|b:B" Default="go:Go now"/>)");
        // The link is handed to the page's parent object and not set globally, so each fixture
        // here needs its own call before its buttons do anything.
        VXPageDeviceLink::handTo(&b.parent, &link);
        auto *button = static_cast<VXButton *>(b.control)->button();
        // The default is split at the colon: go is the value and Go now the caption.
        QCOMPARE(v(b.control), QString("go"));
        QCOMPARE(b.control->text().toString(), QString("Go now"));
        // An empty value is ignored, while a text without a colon, as below, becomes the caption.
        b.control->setValue(QString());
        QCOMPARE(v(b.control), QString("go"));
        b.control->setValue("plain");
        QCOMPARE(b.control->text().toString(), QString("plain"));
        button->click();
        QCOMPARE(b.parent.customs.size(), 1);
        QCOMPARE(b.parent.customs[0].value("Type").toString(), QString("ButtonClicked"));
        QCOMPARE(b.parent.customs[0].value("Params").toMap().value("text").toString(), QString("plain"));

        // With an interface change pending, the click shows a message instead of reporting itself,
        // so the number of recorded clicks stays at 1. A link that is not ready drops the click as
        // well.
        link.interfaceChange = true;
        closeNextModal(false, "interface-change-message");
        button->click();
        QVERIFY(g_shot);
        // One button: the message only tells, it asks nothing.
        QCOMPARE(g_buttons, QStringList{"OK"});
        QCOMPARE(b.parent.customs.size(), 1);
        link.interfaceChange = false;
        link.ready = false;
        button->click();
        QCOMPARE(b.parent.customs.size(), 1);
        // The same link serves the fixtures below, so it is made ready again.
        link.ready = true;

        Fixture g(R"(<Item Id="G" ControlType="ButtonGroup" RowCount="3" Limit="0-4" sync="0"
                        StringList="0:a|1:b|9:skip|2:c|3:d|4:e"/>)");
        VXPageDeviceLink::handTo(&g.parent, &link);
        auto *grid = qobject_cast<QGridLayout *>(g.control->widget()->layout());
        // Item 9 lies outside the Limit 0-4 and takes up no cell. That leaves 0 to 4 with three to
        // a line, so 4 is the second button of the second line; had 9 kept its place, 3 would be
        // here.
        QCOMPARE(grid->itemAtPosition(1, 1)->widget()->objectName(), QString("4"));
        // A group that is not checkable has no value, before or after a click; the click is
        // reported as an event with the button's id and the item's sync attribute.
        QVERIFY(!g.control->value().isValid());
        auto *d = g.control->widget()->findChild<QPushButton *>("3");
        d->click();
        QVERIFY(!g.control->value().isValid());
        const QVariantMap params = g.parent.customs.value(0).value("Params").toMap();
        QCOMPARE(params.value("id").toString(), QString("3"));
        QCOMPARE(params.value("sync").toString(), QString("0"));

        Fixture c(R"(<Item Id="G" ControlType="ButtonGroup" Checkable="1" StringList="0:a|1:b" Default="1"/>)");
        VXPageDeviceLink::handTo(&c.parent, &link);
        // In a checkable group the value is the id of the checked button, first from the default
        // and then from the click.
        QCOMPARE(v(c.control), QString("1"));
        c.control->widget()->findChild<QPushButton *>("0")->click();
        QCOMPARE(v(c.control), QString("0"));

        // A page without a device link of its own does nothing, whatever link another page holds.
        Fixture other(R"(<Item Id="B2" ControlType="Button" Default="go:Go"/>)");
        static_cast<VXButton *>(other.control)->button()->click();
        QVERIFY(other.parent.customs.isEmpty());
        // The same button reports its click as soon as its own page has the link.
        VXPageDeviceLink::handTo(&other.parent, &link);
        static_cast<VXButton *>(other.control)->button()->click();
        QCOMPARE(other.parent.customs.size(), 1);
    }

    // The counters button shows the reader's letter-coded answer in words and keeps the
    // answer as its value; anything else stays as the reader sent it.
    void readCounters_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        // N counts the reads, M the good ones, and T is the total time: 36000 / 1200 = 30.00 ms.
        // The average is per good read, not per read.
        QTest::newRow("counters") << "DBGCNT" << "1250N1200M36000T" << "Reads 1250, good 1200, average 30.00 ms";
        // With no good reads the average is given as 0.00, so there is no division by zero.
        QTest::newRow("fresh reader") << "DBGCNT" << "0N0M0T" << "Reads 0, good 0, average 0.00 ms";
        // The letters, not the order, tell the numbers apart: 7 / 3 = 2.33 ms.
        QTest::newRow("order free") << "DBGCNT" << "7T3M4N" << "Reads 4, good 3, average 2.33 ms";
        // Without an M count there is nothing to average over, so the answer is shown unchanged.
        // So is one with a malformed number, or one on a button with another id.
        QTest::newRow("no good-read count") << "DBGCNT" << "0T0S0F" << "0T0S0F";
        QTest::newRow("not a number") << "DBGCNT" << "1xN1M1T" << "1xN1M1T";
        QTest::newRow("other button") << "B1" << "12N11M44T" << "12N11M44T";
    }
    void readCounters()
    {
        QFETCH(QString, id);
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        Fixture b(QStringLiteral(R"(<Item Id="%1" ControlType="Button" Default="%2"/>)").arg(id, answer));
        QCOMPARE(b.control->text().toString(), shown);
        // The words are for display only; the value remains the reader's raw answer.
        QCOMPARE(v(b.control), answer);
    }

    void selfLearning_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::newRow("acknowledged") << 6 << false;
        QTest::newRow("refused") << 21 << true;
    }

    // A button with this id sends its command over the link itself and raises no ButtonClicked
    // event. It raises the reply timeout for the long run, sends, and puts the old timeout back
    // whether the command was acknowledged or refused.
    void selfLearning()
    {
        QFETCH(int, status);
        QFETCH(bool, failed);
        FakeLink link;
        link.status = status;
        // The list of toasts is shared between tests and rows, so it is emptied before counting.
        VXNotifier::clearToastCalls();
        Fixture f(R"(<Item Id="ATLSTA" ControlType="Button" Default="ATLSTA:Learn"/>)");
        VXPageDeviceLink::handTo(&f.parent, &link);
        static_cast<VXButton *>(f.control)->button()->click();
        QCOMPARE(link.calls.value(0), QString("timeout 180000"));
        QCOMPARE(link.calls.value(1), QString("send @ATLSTA 180000"));
        QCOMPARE(link.calls.value(2), QString("timeout 5000"));
        QCOMPARE(link.timeout, 5000);
        // The settings are read again only after an acknowledged run; a refused one shows a single
        // toast instead.
        QCOMPARE(link.calls.contains("sync"), !failed);
        QCOMPARE(VXNotifier::toastCalls().size(), failed ? 1 : 0);
        QVERIFY(f.parent.customs.isEmpty());
    }

    void regExpEdit()
    {
        QString message;
        int offset = -1;
        QVERIFY(RegExpDialog::validateRegExp("a+", message, offset));
        QVERIFY(message.isEmpty() && offset == -1);
        QVERIFY(!RegExpDialog::validateRegExp(kBroken, message, offset));
        // The text is ab and an open parenthesis, three characters, and the error is reported at
        // its end, 3.
        QCOMPARE(offset, 3);
        QVERIFY(message.endsWith(QStringLiteral(" %1 3.").arg(VXI18nUtil::translate("#IDS_REGEXP_AT_POSITION"))));

        Fixture f(QStringLiteral("<Item Id='R' DisplayName='R' ControlType='RegExpEdit' Default='%1'/>").arg(kBroken));
        auto *edit = f.control->widget()->findChild<QLineEdit *>();
        auto *button = f.control->widget()->findChild<QPushButton *>();
        closeNextModal(false, "regexp-invalid-message");
        button->click();
        QVERIFY(g_shot);
        // The cursor is set one before the reported offset, 3 - 1 = 2, and the faulty text stays
        // for the user to correct.
        QCOMPARE(edit->cursorPosition(), 2);
        QCOMPARE(edit->text(), kBroken);

        edit->setText("x+");
        const int before = f.events();
        // A valid pattern opens the builder dialog in place of the message. The timer has to be
        // armed before the click, because the click waits for the dialog to close.
        QTimer::singleShot(50, [] {
            auto *dlg = qobject_cast<RegExpDialog *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QCOMPARE(dlg->patternEdit()->text(), QString("x+"));
            dlg->patternEdit()->setText("y*");
            dlg->builder()->form()->okButton->click();
        });
        button->click();
        QCOMPARE(edit->text(), QString("y*"));
        // Accepting the dialog takes over the pattern and notifies once; the cancelled dialog
        // below leaves the text as it was.
        QCOMPARE(f.events(), before + 1);
        closeNextModal(false);
        button->click();
        QCOMPARE(edit->text(), QString("y*"));
    }

    void vibrationStandIn()
    {
        Fixture none(R"(<Item Id="V" ControlType="VXVIBRAT"/>)");
        // Without a Default the control has no value at all, which differs from a value of zero.
        QVERIFY(!none.control->value().isValid());
        Fixture f(R"(<Item Id="V" ControlType="VXVIBRAT" Default="3"/>)");
        QCOMPARE(v(f.control), QString("3"));
        QCOMPARE(static_cast<VXVIBRAT *>(f.control)->spinBox()->value(), 3);
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestMoreControls)
#include "tst_morecontrols.moc"
