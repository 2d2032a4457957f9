/*
 * Drives the spin boxes, the slider and the combined spin slider with synthetic wheel, key and
 * mouse input, then compares the values they hold. The first tests check that stray input leaves a
 * value alone, the next ones what happens to typed numbers beyond the range. The last three follow
 * a value through SpinSlider, where slider, spin box and end buttons have to stay in step. Windows
 * are shown and exposed before keys or clicks are sent.
 */
#include "sliderex.h"
#include "spinboxex.h"
#include "spinslider.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

class TstSpinSliders : public QObject
{
    Q_OBJECT
private slots:
    void wheelGoesToPage();
    void sliderExIgnoresKeys();
    void clamp_data();
    void clamp();
    void refuseOutOfRange_data();
    void refuseOutOfRange();
    void spinSliderScale();
    void spinSliderButtons();
    void unitLabel();
};

void TstSpinSliders::wheelGoesToPage()
{
    QScrollArea area;
    auto *content = new QWidget;
    auto *lay = new QVBoxLayout(content);
    auto *spin = new SpinBoxEx;
    spin->setRange(0, 100);
    spin->setValue(50);
    auto *dspin = new DoubleSpinBoxEx;
    dspin->setValue(5.5);
    auto *slider = new SliderEx;
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(40);
    lay->addWidget(spin);
    lay->addWidget(dspin);
    lay->addWidget(slider);
    // Makes the page far taller than the 200 px area, so the wheel would have something to scroll.
    lay->addSpacing(3000);
    area.setWidget(content);
    area.resize(200, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    for (QWidget *w : {static_cast<QWidget *>(spin), static_cast<QWidget *>(dspin),
                       static_cast<QWidget *>(slider)}) {
        const QPoint at = w->rect().center();
        // An angle delta of -120 is one notch of a common wheel, enough to step a standard spin
        // box or slider. Events are created accepted, so an unaccepted one shows that the widget
        // ignored it.
        QWheelEvent ev(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &ev);
        // Left unaccepted, so the window system's wheel goes on to the page under it.
        QVERIFY(!ev.isAccepted());
    }
    QCOMPARE(spin->value(), 50);
    QCOMPARE(dspin->value(), 5.5);
    QCOMPARE(slider->value(), 40);
}

void TstSpinSliders::sliderExIgnoresKeys()
{
    SliderEx s;
    s.setOrientation(Qt::Horizontal);
    s.setRange(0, 100);
    s.setValue(40);
    s.resize(200, 30);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QTest::keyClick(&s, Qt::Key_Right);
    QTest::keyClick(&s, Qt::Key_PageUp);
    // A standard slider would move its handle towards this click; here only setValue may change
    // the value.
    QTest::mouseClick(&s, Qt::LeftButton, Qt::NoModifier, QPoint(190, 15)); // beside the handle
    QCOMPARE(s.value(), 40);
    s.setValue(60);
    QCOMPARE(s.value(), 60);
}

void TstSpinSliders::clamp_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    // The keys arrive one by one: 2 and 25 are in range, 250 exceeds 100 and becomes 100.
    QTest::newRow("above max clamped") << true << "250" << 100;
    QTest::newRow("inside") << true << "50" << 50;
    // The box refuses the letter, so the 5 before it stands.
    QTest::newRow("not a number") << true << "5x" << 5;
    // The standard box rejects the third key because 250 is beyond the maximum, which leaves 25.
    QTest::newRow("flag off keeps standard") << false << "250" << 25;
}

void TstSpinSliders::clamp()
{
    QFETCH(bool, flag);
    QFETCH(QString, typed);
    QFETCH(int, value);
    SpinBoxEx spin;
    spin.m_clampToMaximum = flag;
    spin.setRange(0, 100);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    // Selected text is replaced by the first key; otherwise the digits would be added to the
    // initial 0.
    spin.findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(&spin, typed);
    QCOMPARE(spin.value(), value);
}

void TstSpinSliders::refuseOutOfRange_data()
{
    QTest::addColumn<bool>("isDouble");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("int above") << false << "99999" << true;
    QTest::newRow("int below") << false << "5" << true;
    QTest::newRow("int inside") << false << "65535" << false;
    QTest::newRow("double above") << true << "70000.5" << true;
    QTest::newRow("double inside") << true << "12.5" << false;
}

// A number outside the range stays as typed; interpreted, the box keeps its value and says so.
void TstSpinSliders::refuseOutOfRange()
{
    QFETCH(bool, isDouble);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    SpinBoxEx ispin;
    DoubleSpinBoxEx dspin;
    // Both boxes are set up alike and only the chosen one is shown and typed into, so one body
    // serves both types.
    QAbstractSpinBox *box = isDouble ? static_cast<QAbstractSpinBox *>(&dspin) : &ispin;
    ispin.m_clampToMaximum = true; // the refusal wins over the clamp
    ispin.m_refuseOutOfRange = dspin.m_refuseOutOfRange = true;
    ispin.setRange(10, 65535);
    dspin.setRange(10, 65535);
    ispin.setValue(40);
    dspin.setValue(40);
    QSignalSpy irefused(&ispin, &SpinBoxEx::outOfRange);
    QSignalSpy drefused(&dspin, &DoubleSpinBoxEx::outOfRange);
    // With tracking off the number is not committed key by key, so the raw text can be checked
    // before Return interprets it.
    box->setKeyboardTracking(false);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    box->selectAll();
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed);
    QTest::keyClick(box, Qt::Key_Return);
    QSignalSpy &spy = isDouble ? drefused : irefused;
    QCOMPARE(spy.count(), refused ? 1 : 0);
    if (refused) {
        // The signal carries the text as typed, while the box goes back to the value 40 and
        // rewrites its text from it.
        QCOMPARE(spy.first().at(0).toString(), typed);
        QCOMPARE(isDouble ? dspin.value() : ispin.value(), 40.0);
        QCOMPARE(box->text(), QString(isDouble ? "40.00" : "40"));
    } else {
        // The double box shows two decimals, so an accepted 12.5 reads 12.50 after Return; whole
        // numbers stay as typed.
        QCOMPARE(box->text(), typed.contains('.') ? typed + "0" : typed);
    }
}

void TstSpinSliders::spinSliderScale()
{
    SpinSlider s;
    s.setMinimum(0);
    s.setMaximum(1000);
    s.setSliderMultiplier(10);
    // The slider works in units of the multiplier: 0 to 1000 divided by 10 gives 0 to 100.
    QCOMPARE(s.slider()->minimum(), 0);
    QCOMPARE(s.slider()->maximum(), 100);
    // Zero and negative multipliers are refused and the 10 stays, so the scale never divides by
    // zero.
    s.setSliderMultiplier(0);
    s.setSliderMultiplier(-3);
    QCOMPARE(s.sliderMultiplier(), 10);
    QSignalSpy spy(&s, &SpinSlider::valueChanged);
    s.slider()->setValue(37);
    QCOMPARE(s.value(), 370);
    QCOMPARE(spy.last().at(0).toInt(), 370);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.spinBox()->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(s.spinBox(), "375");
    // 375 / 10 puts the slider at 37. That move must not be written back as 37 * 10 = 370, or the
    // typed last digit would be lost.
    QCOMPARE(s.value(), 375);
    QCOMPARE(s.slider()->value(), 37);
    QCOMPARE(s.property("value").toInt(), 375);
    s.setShowTicks(true);
    QVERIFY(s.showTicks());
    QCOMPARE(s.slider()->tickPosition(), QSlider::TicksBelow);
}

void TstSpinSliders::spinSliderButtons()
{
    SpinSlider s;
    s.setMinimum(-5);
    s.setMaximum(20);
    // The end buttons show the limits as their text and have to follow each change of the range.
    QCOMPARE(s.minButton()->text(), QString("-5"));
    QCOMPARE(s.maxButton()->text(), QString("20"));
    // Enabled right after construction whatever the value.
    QVERIFY(s.minButton()->isEnabled() && s.maxButton()->isEnabled());
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // A click jumps to the limit and disables that button, since it has nothing left to do;
    // leaving the limit enables it again.
    QTest::mouseClick(s.maxButton(), Qt::LeftButton);
    QCOMPARE(s.value(), 20);
    QVERIFY(!s.maxButton()->isEnabled());
    QVERIFY(s.minButton()->isEnabled());
    QTest::mouseClick(s.minButton(), Qt::LeftButton);
    QCOMPARE(s.value(), -5);
    QVERIFY(!s.minButton()->isEnabled());
    QVERIFY(s.maxButton()->isEnabled());
}

void TstSpinSliders::unitLabel()
{
    SpinSlider s;
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // isVisible is true only if the parents are shown too, so the window comes first and the
    // label's own state is what is tested.
    QVERIFY(!s.unitLabel()->isVisible());
    s.setUnitText("ms");
    QVERIFY(s.unitLabel()->isVisible());
    QCOMPARE(s.unitText(), QString("ms"));
    s.setUnitText(QString());
    QVERIFY(!s.unitLabel()->isVisible());
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstSpinSliders)
#include "tst_spinsliders.moc"
