/*
 * Drives a DoubleSlider with hand-made mouse events and checks the values, handle rectangles,
 * signals and brushes that result. The free helpers send each event straight to the slider, so its
 * handler has run by the time a helper returns and the test can read the state at once. Drag tests
 * take their start point from the slider's own rectangles and then compare values, which ties
 * pixels to units. Each test builds its own slider, so no state passes between them.
 */
#include "doubleslider.h"

#include <QMetaEnum>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {
void press(DoubleSlider &s, QPointF p)
{
    // At a press the left button is both the cause of the event and held down, so it stands in
    // both arguments. release() leaves it out of the second one, because the button is up by then.
    QMouseEvent ev(QEvent::MouseButtonPress, p, s.mapToGlobal(p.toPoint()), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&s, &ev);
}
// The default button set makes this a drag step, while Qt::NoButton makes it a hover. QApplication
// drops a buttonless move for a widget without mouse tracking, so the hover form has an effect
// only while the slider tracks the mouse.
void move(DoubleSlider &s, QPointF p, Qt::MouseButtons b = Qt::LeftButton)
{
    QMouseEvent ev(QEvent::MouseMove, p, s.mapToGlobal(p.toPoint()), Qt::NoButton, b,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(&s, &ev);
}
void release(DoubleSlider &s, QPointF p)
{
    QMouseEvent ev(QEvent::MouseButtonRelease, p, s.mapToGlobal(p.toPoint()), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&s, &ev);
}
void drag(DoubleSlider &s, QPointF from, QPointF to)
{
    press(s, from);
    // The stop halfway splits the distance over two moves, so the result has to add up across
    // events and not just for a single jump.
    move(s, (from + to) / 2);
    move(s, to);
    release(s, to);
}
} // namespace

class TstDoubleSlider : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void setRange();
    void setValuesClampsAndOrders_data();
    void setValuesClampsAndOrders();
    void firstHandleStopsAtSecond();
    void rangeBarKeepsLength();
    void overlappingHandles();
    void hoverColoursAfterRelease();
    void properties();
};

void TstDoubleSlider::defaults()
{
    DoubleSlider s;
    double a, b;
    s.getValues(a, b);
    QCOMPARE(a, 10.0);
    QCOMPARE(b, 30.0);
    QCOMPARE(s.minimum(), 0.0);
    QCOMPARE(s.maximum(), 100.0);
    QCOMPARE(s.slideWidth(), 12.0);
    QCOMPARE(s.backgroundRectColor().color(), QColor(224, 224, 224));
    QCOMPARE(s.backgroundRectBorderColor().style(), Qt::NoBrush);
}

void TstDoubleSlider::setRange()
{
    DoubleSlider s;
    s.resize(212, 30);
    QSignalSpy spy(&s, &DoubleSlider::UpdateFirstSeconded);
    // A range of zero length must change nothing and emit nothing. The valid range after it pulls
    // both values to its ends, so the defaults 10 and 30 become 10 and 110.
    s.setRange(5, 5);
    QCOMPARE(spy.count(), 0);
    s.setRange(10, 110);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 10.0);
    QCOMPARE(spy.at(0).at(1).toDouble(), 110.0);
    // The slider is not shown here, and Qt holds back a hidden widget's resize event until it is,
    // so the rectangles have to follow the current size without that event.
    QCOMPARE(s.firstHandleRect().left(), 0.0);
    QCOMPARE(s.secondHandleRect().right(), 212.0);
}

void TstDoubleSlider::setValuesClampsAndOrders_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<double>("wantFirst");
    QTest::addColumn<double>("wantSecond");
    QTest::newRow("inside") << 0.0 << 100.0 << 20.0 << 40.0 << 20.0 << 40.0;
    QTest::newRow("swapped") << 0.0 << 100.0 << 60.0 << 40.0 << 40.0 << 60.0;
    QTest::newRow("below and above") << 0.0 << 100.0 << -5.0 << 500.0 << 0.0 << 100.0;
    QTest::newRow("both above") << 0.0 << 100.0 << 150.0 << 120.0 << 100.0 << 100.0;
    // On a reversed range the first value is still the one nearer the minimum end: 20 and 80
    // between 100 and 0 come back as 80 and 20.
    QTest::newRow("reversed range") << 100.0 << 0.0 << 20.0 << 80.0 << 80.0 << 20.0;
    QTest::newRow("reversed clamp") << 100.0 << 0.0 << 120.0 << -3.0 << 100.0 << 0.0;
    QTest::newRow("equal") << 0.0 << 100.0 << 50.0 << 50.0 << 50.0 << 50.0;
}

void TstDoubleSlider::setValuesClampsAndOrders()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(double, wantFirst);
    QFETCH(double, wantSecond);
    DoubleSlider s;
    s.setRange(min, max);
    // The spy is made after setRange(), which can emit the same signal and would spoil the count
    // of one.
    QSignalSpy spy(&s, &DoubleSlider::UpdateFirstSeconded);
    s.setValues(first, second);
    double a, b;
    s.getValues(a, b);
    QCOMPARE(a, wantFirst);
    QCOMPARE(b, wantSecond);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), wantFirst);
    QCOMPARE(spy.at(0).at(1).toDouble(), wantSecond);
}

void TstDoubleSlider::firstHandleStopsAtSecond()
{
    DoubleSlider s;
    s.resize(212, 30); // 200 px of travel: 2 px per unit
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.setValues(10, 30);
    QSignalSpy pressSpy(&s, &DoubleSlider::SliderPress);
    QSignalSpy releaseSpy(&s, &DoubleSlider::SliderRelease);
    const QPointF first = s.firstHandleRect().center();
    // 150 px are 75 units, so the pull aims at 85. The first handle must stop at the second one's
    // 30, neither passing it nor pushing it along.
    drag(s, first, first + QPointF(150, 0));
    double a, b;
    s.getValues(a, b);
    QCOMPARE(a, 30.0);
    QCOMPARE(b, 30.0);
    QCOMPARE(pressSpy.count(), 1);
    QCOMPARE(releaseSpy.count(), 1);
    // lastPressed() keeps its answer after the release; overlappingHandles() depends on that
    // memory.
    QCOMPARE(s.lastPressed(), DoubleSlider::LeftOrTopSelect);
}

void TstDoubleSlider::rangeBarKeepsLength()
{
    DoubleSlider s;
    s.resize(212, 30);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.setValues(40, 60);
    const QPointF mid = s.rangeRect().center();
    drag(s, mid, mid + QPointF(40, 0)); // 20 units right
    double a, b;
    s.getValues(a, b);
    QCOMPARE(a, 60.0);
    QCOMPARE(b, 80.0);
    const QPointF mid2 = s.rangeRect().center();
    // The pull asks for 200 units where only 20 are left. When the second value stops at 100 the
    // first must stop at 80 too, or the range would shrink.
    drag(s, mid2, mid2 + QPointF(400, 0)); // against the end stop
    s.getValues(a, b);
    QCOMPARE(b, 100.0);
    QCOMPARE(a, 80.0);
    const QPointF mid3 = s.rangeRect().center();
    drag(s, mid3, mid3 - QPointF(600, 0));
    s.getValues(a, b);
    // QCOMPARE allows doubles a relative error, which is nothing against 0.0, so the value must
    // land exactly on the limit.
    QCOMPARE(a, 0.0);
    QCOMPARE(b, 20.0);
}

void TstDoubleSlider::overlappingHandles()
{
    DoubleSlider s;
    s.resize(212, 30);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.setValues(50, 50);
    const QPointF c = s.firstHandleRect().center();
    press(s, c);
    QCOMPARE(s.dragTarget(), DoubleSlider::RightOrBottomSelect); // none pressed yet: the second
    release(s, c);
    // Drag the first apart, then put it back on top: a press now takes the first again.
    s.setValues(20, 50);
    // These 2 px serve only to record a press on the first handle, and setValues() must leave that
    // record alone. Both handles then return to 50, so the point c taken earlier is their centre
    // again.
    drag(s, s.firstHandleRect().center(), s.firstHandleRect().center() + QPointF(2, 0));
    s.setValues(50, 50);
    press(s, c);
    QCOMPARE(s.dragTarget(), DoubleSlider::LeftOrTopSelect);
    move(s, c - QPointF(20, 0));
    release(s, c - QPointF(20, 0));
    double a, b;
    s.getValues(a, b);
    QCOMPARE(a, 40.0);
    QCOMPARE(b, 50.0);
}

void TstDoubleSlider::hoverColoursAfterRelease()
{
    DoubleSlider s;
    s.resize(212, 30);
    s.setHoverSlideRightColor(QBrush(Qt::yellow));
    s.setPressSlideRightColor(QBrush(Qt::red));
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    const QPointF c = s.secondHandleRect().center();
    press(s, c);
    QCOMPARE(s.currentBrush(1).color(), QColor(Qt::red));
    // The pointer is still over the handle when the button goes up, so the brush goes from pressed
    // to hover; only the move away brings back the normal white.
    release(s, c);
    QCOMPARE(s.currentBrush(1).color(), QColor(Qt::yellow));
    move(s, QPointF(205, 2), Qt::NoButton); // away from every element
    QCOMPARE(s.currentBrush(1).color(), QColor(Qt::white));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&s, &leave);
    QCOMPARE(s.currentBrush(1).color(), QColor(Qt::white));
}

void TstDoubleSlider::properties()
{
    DoubleSlider s;
    QSignalSpy w(&s, &DoubleSlider::SlideWidthChanged);
    QSignalSpy o(&s, &DoubleSlider::SlideOrientationStateChanged);
    QVERIFY(s.setProperty("SlideWidth", 20.0));
    QCOMPARE(w.count(), 1);
    QCOMPARE(s.slideWidth(), 20.0);
    s.setSlideOrientationState(DoubleSlider::SliderVertical);
    QCOMPARE(o.count(), 1);
    s.resize(30, 220);
    // With 20 px handles on a height of 220, values at both limits must put the outer edges of the
    // handles at 0 and 220.
    s.setValues(0, 100);
    QCOMPARE(s.firstHandleRect().top(), 0.0);
    QCOMPARE(s.secondHandleRect().bottom(), 220.0);
    QVERIFY(s.setProperty("SlideLeftColor", QBrush(Qt::green)));
    QCOMPARE(s.currentBrush(0).color(), QColor(Qt::green));
    // No pointer is over the slider, so storing a hover colour must not alter the brush in use.
    QVERIFY(s.setProperty("HoverSlideLeftColor", QBrush(Qt::blue)));
    QCOMPARE(s.currentBrush(0).color(), QColor(Qt::green));
    // Every colour and size a style sheet may set reads back as set.
    const QMetaObject *meta = s.metaObject();
    // A meta-object numbers inherited properties first, so starting at QWidget's count leaves just
    // those added below it.
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.isEnumType()) {
            // Each key reads back; a number that is none of them leaves the property as it was.
            const QMetaEnum keys = p.enumerator();
            // Counting down makes the first key the last one written, which is the value expected
            // to survive the bad number.
            for (int k = keys.keyCount() - 1; k >= 0; --k) {
                QVERIFY2(p.write(&s, keys.value(k)), p.name());
                QCOMPARE(p.read(&s).toInt(), keys.value(k));
            }
            p.write(&s, 3 + i);
            QVERIFY2(p.read(&s).toInt() == keys.value(0), p.name());
            continue;
        }
        // Adding i gives the properties of one type different values, so a getter that returns a
        // neighbour's field is caught. 4.5 + i is exact in a double, so the comparison needs no
        // tolerance.
        QVariant value;
        if (p.userType() == qMetaTypeId<QBrush>())
            value = QBrush(QColor::fromRgb(0x10 + i, 0x20, 0x30));
        else if (p.userType() == QMetaType::Int)
            value = 3 + i;
        else if (p.userType() == QMetaType::Double)
            value = 4.5 + i;
        else
            continue;
        QVERIFY2(p.write(&s, value), p.name());
        QVERIFY2(p.read(&s) == value, p.name());
    }
    // A style sheet's qproperty reaches what is painted.
    DoubleSlider styled;
    styled.setStyleSheet("DoubleSlider { qproperty-SlideRightColor: #ff8000; }");
    // Qt writes qproperty values while polishing a widget; this forces that step without showing
    // the slider.
    styled.ensurePolished();
    QCOMPARE(styled.currentBrush(1).color(), QColor(0xff, 0x80, 0x00));
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstDoubleSlider)
#include "tst_doubleslider.moc"
