/*
 * Checks three widgets through their public calls and through simulated mouse input: a tool button
 * whose icon follows a state number, a slider with one circle per state, and an on/off switch with
 * a sliding knob. Each test builds fresh widgets, so nothing carries over to the next. Tests that
 * click a widget or read its picture show it first and wait until it is exposed, then compare
 * state, signal counts or single pixels. The expected coordinates follow from the sizes set in the
 * same test.
 */
#include "statebutton.h"
#include "stateslider.h"
#include "togglebutton.h"

#include "uikit_testutil.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Records presses that reach it from a child.
class PressSink : public QWidget
{
public:
    int presses = 0;

protected:
    // The event arrives accepted and is not handed to the base class, so a press counted here
    // travels no further up the parent chain.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};
} // namespace

// QTest runs the private slots in the order declared, so a new test must be listed here to run.
// Q_OBJECT in a .cpp file needs the .moc include at the end, without which linking fails.
class TstStateControls : public QObject
{
    Q_OBJECT
private slots:
    void stateButtonIcons();
    void stateButtonPassesPresses();
    void sliderGeometry();
    void sliderNotesAndSignals();
    void sliderClicks();
    void sliderProgressMode();
    void toggleFromCode();
    void toggleClick();
    void toggleNotClickable();
    void toggleSharedStyle();
};

void TstStateControls::stateButtonIcons()
{
    TestPictures pics;
    const QString ok = pics.make("ok", Qt::green), err = pics.make("err", Qt::red);
    StateButton b;
    // The first path belongs to state 0, the second to state 1.
    b.setStateInfo(ok, err);
    QCOMPARE(b.currentIconPath(), ok);
    b.setState(1);
    QCOMPARE(b.currentIconPath(), err);
    QCOMPARE(iconColor(b.icon()), QColor(Qt::red));
    b.setState(3); // no icon for 3: state 0's
    QCOMPARE(b.currentIconPath(), ok);
    QCOMPARE(b.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

void TstStateControls::stateButtonPassesPresses()
{
    PressSink parent;
    auto *b = new StateButton(&parent);
    b->setText("Camera");
    b->resize(60, 40);
    parent.resize(100, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy clicked(b, &QToolButton::clicked);
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseDClick(b, Qt::LeftButton);
    // The button neither clicks nor stays pressed; its presses go on to the parent.
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!b->isDown());
    // A lower bound, because the double click sends presses of its own and their number does not
    // matter.
    QVERIFY(parent.presses >= 1);
}

void TstStateControls::sliderGeometry()
{
    StateSlider s;
    s.resize(300, 60);
    s.setStates({"Low", "Mid", "High"});
    QCOMPARE(s.currentIndex(), 0);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.grab();
    // The outer circles lie 16 pixels from the edges, at 16 and 300 - 16 = 284. The middle one is
    // half-way, at 16 + 268 / 2 = 150.
    QCOMPARE(s.circleCenter(0), QPoint(16, 45));
    QCOMPARE(s.circleCenter(1), QPoint(150, 45));
    QCOMPARE(s.circleCenter(2), QPoint(284, 45));
    QCOMPARE(s.sizeHint(), QSize(300, 60));
    QCOMPARE(s.minimumSizeHint(), QSize(60, 40));
    StateSlider empty;
    empty.grab(); // no states: nothing painted, no trouble
    QVERIFY(empty.currentState().isEmpty());
}

void TstStateControls::sliderNotesAndSignals()
{
    StateSlider s;
    s.setStates({"A", "B", "C"});
    // Two notes for three states: a list of the wrong length is dropped whole, not matched up as
    // far as it goes.
    s.setNotes({"only two", "notes"});
    QVERIFY(s.notes().isEmpty());
    s.setDefaultNote("default");
    QSignalSpy spy(&s, &StateSlider::selectchanged);
    s.setIndex(1);
    QCOMPARE(spy.count(), 1);
    // Argument 1 of the signal is the state's text and argument 2 its note. With no notes set, the
    // default note stands in.
    QCOMPARE(spy.at(0).at(2).toString(), QString("default"));
    s.setNotes({"n0", "n1", "n2"});
    s.setIndex(1); // already current
    s.setIndex(7); // beyond the last state
    s.setIndex(-1);
    QCOMPARE(spy.count(), 1);
    s.setState("C");
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1).toString(), QString("C"));
    QCOMPARE(spy.at(1).at(2).toString(), QString("n2"));
    s.setState("missing");
    // The second argument silences the signal: the state becomes A while the count stays at 2.
    s.setState("A", true);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(s.currentState(), QString("A"));
    // New states drop notes and the default note and select the first without a signal.
    s.setStates({"X", "Y"});
    QCOMPARE(s.currentIndex(), 0);
    QVERIFY(s.notes().isEmpty());
    QCOMPARE(spy.count(), 2);
}

void TstStateControls::sliderClicks()
{
    StateSlider s;
    s.resize(300, 60);
    s.setStates({"Low", "Mid", "High"});
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.grab();
    QSignalSpy spy(&s, &StateSlider::selectchanged);
    QTest::mouseClick(&s, Qt::LeftButton, Qt::NoModifier, QPoint(284, 45));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(s.currentState(), QString("High"));
    // x = 80 is 64 pixels from the first circle and 70 from the second, so the click hits neither
    // and the nearest one is not chosen.
    QTest::mouseClick(&s, Qt::LeftButton, Qt::NoModifier, QPoint(80, 45)); // between circles
    QCOMPARE(spy.count(), 1);
    QTest::mouseMove(&s, QPoint(150, 45));
    QCOMPARE(s.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&s, QPoint(80, 10));
    QCOMPARE(s.cursor().shape(), Qt::ArrowCursor);
}

void TstStateControls::sliderProgressMode()
{
    StateSlider s;
    s.resize(300, 60);
    s.setStates({"1", "2", "3"});
    // Type 2 only displays progress: clicks select nothing and the hand cursor stays away, but
    // code can still set the index.
    s.setStateType(2);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.grab();
    QSignalSpy spy(&s, &StateSlider::selectchanged);
    QTest::mouseClick(&s, Qt::LeftButton, Qt::NoModifier, QPoint(284, 45));
    QCOMPARE(spy.count(), 0);
    QTest::mouseMove(&s, QPoint(150, 45));
    QCOMPARE(s.cursor().shape(), Qt::ArrowCursor);
    // Current 0: the bar reaches half-way to the next circle (x = 16 + 67 = 83).
    s.setAutoFillBackground(true);
    QImage img = grabImage(&s);
    const QColor bar(255, 104, 124);
    // 75 lies before the bar's end at 83, and 100 beyond it.
    QCOMPARE(img.pixelColor(75, 45), bar);
    QVERIFY(img.pixelColor(100, 45) != bar);
    s.setIndex(2, true);
    img = grabImage(&s);
    QCOMPARE(img.pixelColor(250, 45), bar);
}

void TstStateControls::toggleFromCode()
{
    ToggleButton t;
    t.resize(80, 28);
    QSignalSpy changed(&t, &ToggleButton::checkedChanged);
    // Without user data "1" means on, and a text that does not match, such as "yes", means off.
    t.setChecked(QString("1"));
    QVERIFY(t.isChecked());
    // Changes from code put the knob at its end at once, with no animation to wait for.
    QCOMPARE(t.knobPosition(), t.onPosition());
    t.setChecked(QString("yes"));
    QVERIFY(!t.isChecked());
    QCOMPARE(t.knobPosition(), 0);
    // The first value stands for off, the second for on; from here texts are matched against
    // these.
    t.setUserData("off", "on");
    t.setChecked(QString("on"));
    QVERIFY(t.isChecked());
    QCOMPARE(t.currentUserData(), QString("on"));
    // None of the three calls above emits: setChecked from code is silent.
    QCOMPARE(changed.count(), 0);
    QVERIFY(!t.isAnimating());
}

void TstStateControls::toggleClick()
{
    ToggleButton t;
    t.resize(80, 28);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QStringList order;
    connect(&t, &ToggleButton::checkedChanged, this, [&](bool c) { order << QString("changed %1").arg(c); });
    connect(&t, &ToggleButton::checkedClick, this, [&](bool c) { order << QString("click %1").arg(c); });
    QTest::mouseClick(&t, Qt::LeftButton);
    // A click emits checkedChanged before checkedClick, so a click handler already finds the new
    // state.
    QCOMPARE(order, QStringList({"changed 1", "click 1"}));
    QVERIFY(t.isChecked());
    // A click, unlike setChecked, slides the knob, so its position is final only after the
    // animation.
    QTRY_VERIFY(!t.isAnimating());
    QCOMPARE(t.knobPosition(), 40); // style 0: width - width / 2
    QTest::mouseClick(&t, Qt::LeftButton);
    QTRY_VERIFY(!t.isAnimating());
    QCOMPARE(t.knobPosition(), 0);
}

void TstStateControls::toggleNotClickable()
{
    ToggleButton t;
    t.setClickable(false);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QSignalSpy changed(&t, &ToggleButton::checkedChanged);
    QTest::mouseClick(&t, Qt::LeftButton);
    QVERIFY(!t.isChecked());
    QCOMPARE(changed.count(), 0);
}

void TstStateControls::toggleSharedStyle()
{
    ToggleButton t;
    applyToggleButtonStyle(nullptr);
    applyToggleButtonStyle(&t);
    QCOMPARE(t.buttonStyle(), ToggleButton::ButtonStyle_CircleIn);
    QCOMPARE(t.space(), 4);
    QCOMPARE(t.rectRadius(), 16);
    t.resize(80, 28);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    // Off: knob circle of diameter 20 at x = 4; on: at x = 56, on the blue capsule.
    QImage img = grabImage(&t);
    // These are the knob's two centres, 4 + 10 = 14 and 56 + 10 = 66. While off, the second shows
    // the grey capsule.
    QCOMPARE(img.pixelColor(14, 14), QColor(Qt::white));
    QCOMPARE(img.pixelColor(66, 14), QColor(204, 204, 204));
    t.setChecked(true);
    img = grabImage(&t);
    QCOMPARE(img.pixelColor(66, 14), QColor(Qt::white));
    QCOMPARE(img.pixelColor(14, 14), QColor(12, 52, 132));
    QCOMPARE(img.pixelColor(0, 0), t.palette().window().color()); // outside the capsule
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstStateControls)
#include "tst_statecontrols.moc"
