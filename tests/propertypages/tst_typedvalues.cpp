// Typed values on the page controls: nothing is reported while the user types; the finished
// edit (Return, the focus leaving, a pause) is reported once; steps are reported at once; a
// number outside the range is refused with the range shown; a device answer arriving while
// the user types leaves the typing alone.
#include "controltest.h"

#include "ipeditwidget.h"
#include "spinslider.h"
#include "toastlabel.h"
#include "vxcommoncontrols.h"
#include "vxconfig.h"
#include "vxeditcommit.h"
#include "vxi18nutil.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The widget a user types into, its text selected.
QWidget *typingTarget(Fixture &f, const QString &type)
{
    // Three of the controls are made of several widgets, so the keys go to one inner part: the
    // last octet of an address (index 3), the "To" box of a range, the number box beside a slider.
    // Other types are typed into directly.
    QWidget *target = nullptr;
    if (type == "Ipv4")
        target = f.find<IpEditWidget>()->field(3);
    else if (type == "RangeBox")
        target = f.find<QSpinBox>("To");
    else if (type == "SpinSlider")
        target = f.find<SpinSlider>()->spinBox();
    else
        target = f.control->widget();
    // Focus first, then the selection, so that the first key replaces the default: 3000 selected
    // and 4000 typed gives 4000, not a longer number. The page must be active by then, or the
    // focus is not really taken; callers wait for that before coming here.
    target->setFocus(Qt::MouseFocusReason);
    if (auto *box = qobject_cast<QAbstractSpinBox *>(target))
        box->selectAll();
    else if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->selectAll();
    return target;
}

// Collects toasts at any depth below the window and does not look at their visibility, so the size
// of the list is the number of toast widgets that exist at this moment. It says nothing of toasts
// already deleted.
QStringList toasts(QWidget *window)
{
    QStringList texts;
    for (ToastLabel *t : window->findChildren<ToastLabel *>())
        texts << t->text();
    return texts;
}

// Adds two neighbours to the control, one for each way of leaving it by mouse: a line edit that
// takes the focus and a button that does not. The base has already built the control when this
// constructor runs, so its widget can go into the layout.
struct PageFixture : Fixture
{
    QLineEdit *other = nullptr;
    // A tool button takes no focus: clicking it leaves the focus in the field.
    QToolButton *save = nullptr;
    // The control's value as the button's handler sees it. It is read inside the click, because a
    // check made afterwards would also pass if the edit were finished only after the handler had
    // run.
    QString valueAtClick;
    explicit PageFixture(const QString &xml) : Fixture(xml)
    {
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(control->widget());
        other = new QLineEdit(&page);
        layout->addWidget(other);
        save = new QToolButton(&page);
        save->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(save);
        QObject::connect(save, &QToolButton::clicked, save, [this] { valueAtClick = v(control); });
        // This only asks for activation. Each test that types waits with qWaitForWindowActive,
        // since focus changes depend on an active window.
        page.activateWindow();
    }
};

} // namespace

class TestTypedValues : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VXControlsMnt::instance()->registerDefaultControls();
        // The toasts' texts, from the studio's own table.
        VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
        QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")));
    }

    void finishedEditIsReportedOnce_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QString>("expected");
        const QString spin = R"(<Item Id="S" DisplayName="S" ControlType="SpinBox" Minimum="0" Maximum="65535" Default="3000"/>)";
        const QString dspin = R"(<Item Id="D" DisplayName="D" ControlType="DoubleSpinBox" Decimals="2" Maximum="1000" Default="1.5"/>)";
        const QString slider = R"(<Item Id="SS" DisplayName="SS" ControlType="SpinSlider" Minimum="0" Maximum="1000" Default="10"/>)";
        const QString line = R"(<Item Id="E" DisplayName="E" ControlType="LineEdit" Default="abc"/>)";
        const QString ip = R"(<Item Id="IP" DisplayName="IP" ControlType="Ipv4" Default="10.0.0.1"/>)";
        const QString range = R"(<Item Id="R" DisplayName="R" ControlType="RangeBox" Default="5|10"/>)";
        // Each of the six controls meets each of the four endings, 24 rows in all. A new control
        // type needs one more string and one more row in this loop.
        for (const QString finish : {"pause", "return", "focus", "click"}) {
            QTest::addRow("spin box, %s", qPrintable(finish)) << spin << "4000" << finish << "4000";
            QTest::addRow("double spin box, %s", qPrintable(finish)) << dspin << "12.5" << finish << "12.5";
            QTest::addRow("spin slider, %s", qPrintable(finish)) << slider << "375" << finish << "375";
            QTest::addRow("line edit, %s", qPrintable(finish)) << line << "xyz" << finish << "xyz";
            QTest::addRow("address octet, %s", qPrintable(finish)) << ip << "77" << finish << "10.0.0.77";
            QTest::addRow("range end, %s", qPrintable(finish)) << range << "50" << finish << "5|50";
        }
    }

    void finishedEditIsReportedOnce()
    {
        QFETCH(QString, xml);
        QFETCH(QString, typed);
        QFETCH(QString, finish);
        QFETCH(QString, expected);
        PageFixture f(xml);
        QVERIFY(QTest::qWaitForWindowActive(&f.page));
        QWidget *target = typingTarget(f, f.item->controlType);
        // A range reports whenever one of its boxes loses the focus, typed or not.
        const int base = f.events();
        // The keys go one at a time so that a half-typed value cannot be reported unnoticed: for
        // 4000 the count is checked after 4, 40, 400 and 4000.
        for (const QChar c : typed) {
            QTest::keyClicks(target, QString(c));
            QCOMPARE(f.events(), base);
        }
        if (finish == "return")
            QTest::keyClick(target, Qt::Key_Return);
        else if (finish == "focus")
            f.other->setFocus(Qt::MouseFocusReason);
        else if (finish == "click")
            QTest::mouseClick(f.save, Qt::LeftButton);
        if (finish == "click")
            QCOMPARE(f.valueAtClick, expected); // finished before the click acts
        // Only the pause may use up the idle time. The other endings get half of it, because with
        // a longer wait the idle timer could finish the edit itself and the row would pass without
        // Return, focus or click having done anything.
        if (finish == "pause")
            QTRY_COMPARE(f.events(), base + 1);
        else
            QTRY_COMPARE_WITH_TIMEOUT(f.events(), base + 1, VXEditCommit::idleMs() / 2);
        QCOMPARE(v(f.control), expected);
        // One more full idle period must add nothing. A timer still running after Return or a
        // focus change would show here as base + 2.
        QTest::qWait(VXEditCommit::idleMs() + 100);
        QCOMPARE(f.events(), base + 1);
        QVERIFY(!f.control->isTyping());
    }

    // Arrows and the slider are no typing: each step is reported at once.
    void stepsAreReportedAtOnce()
    {
        PageFixture f(R"(<Item Id="S" DisplayName="S" ControlType="SpinBox" Maximum="100" Default="7"/>)");
        QVERIFY(QTest::qWaitForWindowActive(&f.page));
        QWidget *spin = typingTarget(f, "SpinBox");
        QTest::keyClick(spin, Qt::Key_Up);
        // There is no waiting between key and check, so the report has to come from within the key
        // event. Two steps from 7 make two events and end at 9.
        QCOMPARE(f.events(), 1);
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(f.events(), 2);
        QCOMPARE(v(f.control), QString("9"));

        PageFixture s(R"(<Item Id="SS" DisplayName="SS" ControlType="SpinSlider" Minimum="0" Maximum="1000" Multiple="10" Default="10"/>)");
        // The slider counts in units of Multiple: position 37 times 10 is the value 370.
        s.find<SpinSlider>()->slider()->setValue(37);
        QCOMPARE(s.events(), 1);
        QCOMPARE(v(s.control), QString("370"));
    }

    void outOfRangeIsRefusedWithTheRange_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("range");
        QTest::newRow("spin box above")
            << R"(<Item Id="S" DisplayName="Scan" ControlType="SpinBox" Minimum="0" Maximum="65535" Default="3000"/>)"
            << "99999" << "0 to 65535";
        // 5 is also the start of allowed numbers such as 500, so it cannot be refused at the key
        // press, only when the edit is finished.
        QTest::newRow("spin box below")
            << R"(<Item Id="S" DisplayName="Scan" ControlType="SpinBox" Minimum="100" Maximum="65535" Default="3000"/>)"
            << "5" << "100 to 65535";
        QTest::newRow("spin slider above")
            << R"(<Item Id="SS" DisplayName="Scan" ControlType="SpinSlider" Minimum="0" Maximum="1000" Default="3000"/>)"
            << "5000" << "0 to 1000";
        // The item sets no limits of its own. The 5 in the expected range is the lower end of its
        // value 5|10, so the upper box may not go below the lower one.
        QTest::newRow("range end above")
            << R"(<Item Id="R" DisplayName="Scan" ControlType="RangeBox" Default="5|10"/>)" << "99999" << "5 to 9999";
        QTest::newRow("double above")
            << R"(<Item Id="D" DisplayName="Scan" ControlType="DoubleSpinBox" Decimals="1" Maximum="50" Default="3000"/>)"
            << "70.5" << "0 to 50";
    }

    void outOfRangeIsRefusedWithTheRange()
    {
        QFETCH(QString, xml);
        QFETCH(QString, typed);
        QFETCH(QString, range);
        // Both endings must refuse alike, Return and the idle pause. Each gets a new page, so the
        // toast of the first round is not counted in the second.
        for (const bool pause : {false, true}) {
            PageFixture f(xml);
            QVERIFY(QTest::qWaitForWindowActive(&f.page));
            const QString before = v(f.control);
            QWidget *target = typingTarget(f, f.item->controlType);
            const int base = f.events();
            QTest::keyClicks(target, typed);
            QCOMPARE(qobject_cast<QAbstractSpinBox *>(target)->text(), typed); // as typed, not clamped
            if (!pause)
                QTest::keyClick(target, Qt::Key_Return);
            QTRY_COMPARE(toasts(&f.page).size(), 1);
            const QString toast = toasts(&f.page).first();
            QVERIFY2(toast.contains(typed) && toast.contains(range) && toast.contains("Scan"), qPrintable(toast));
            // After a refusal by Return the idle time must not refuse the same text again, hence
            // still one toast. The value is compared with the one read before typing, not with the
            // XML, whose default may lie outside the limits.
            QTest::qWait(VXEditCommit::idleMs() + 100);
            QCOMPARE(f.events(), base);
            QCOMPARE(v(f.control), before);
            QCOMPARE(toasts(&f.page).size(), 1);
        }
    }

    // An answer for an older value (a refusal restoring the device's value) while the user
    // types a newer one: the typing stays, and its finish is reported even when it equals
    // the value reported last, which the device has not taken.
    void answerWhileTypingLeavesTheTyping()
    {
        PageFixture f(R"(<Item Id="S" DisplayName="S" ControlType="SpinBox" Maximum="65535" Default="3000"/>)");
        QVERIFY(QTest::qWaitForWindowActive(&f.page));
        auto *spin = qobject_cast<QSpinBox *>(typingTarget(f, "SpinBox"));
        QTest::keyClicks(spin, "7");
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(f.events(), 1);
        spin->selectAll();
        QTest::keyClicks(spin, "7");
        // The refusal is played by hand: the item gets the device's value and restoreValue is
        // called, as an answer would do it.
        f.item->value = QString("3000"); // the device refused 7
        f.control->restoreValue(false);
        QCOMPARE(spin->text(), QString("7"));
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(f.events(), 2);
        // Not typing, the same answer shows the device's value.
        f.control->restoreValue(false);
        QCOMPARE(spin->text(), QString("3000"));

        PageFixture e(R"(<Item Id="E" DisplayName="E" ControlType="LineEdit" Default="abc"/>)");
        QVERIFY(QTest::qWaitForWindowActive(&e.page));
        QWidget *edit = typingTarget(e, "LineEdit");
        QTest::keyClicks(edit, "new");
        e.item->value = QString("old");
        // The text survives with true as it does with false above, and restoring does not itself
        // count as a report: the events stay at 0 until Return.
        e.control->restoreValue(true);
        QCOMPARE(v(e.control), QString("new"));
        QCOMPARE(e.events(), 0);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(e.events(), 1);
    }

    // Moving between the octets of an address is no finish; leaving the address is.
    void addressOctetsAreOneEdit()
    {
        PageFixture f(R"(<Item Id="IP" DisplayName="IP" ControlType="Ipv4" Default="10.0.0.1"/>)");
        QVERIFY(QTest::qWaitForWindowActive(&f.page));
        auto *ip = f.find<IpEditWidget>();
        ip->field(2)->setFocus(Qt::MouseFocusReason);
        ip->field(2)->selectAll();
        QTest::keyClicks(ip->field(2), "168"); // three digits move the focus on
        QTRY_VERIFY(ip->field(3)->hasFocus());
        ip->field(3)->selectAll();
        QTest::keyClicks(ip->field(3), "5");
        // Lets queued focus handling run before counting. A report posted by the move from octet 2
        // to octet 3 would otherwise come after the check and be missed.
        QCoreApplication::processEvents();
        QCOMPARE(f.events(), 0);
        f.other->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(f.events(), 1);
        QCOMPARE(v(f.control), QString("10.0.168.5"));
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
