/*
 * Draws and drives a slider with two handles. The two values are the lasting state: layoutSlider
 * turns them into rectangles through valueToLead, and paintEvent runs it again before drawing, so
 * a size or colour setter need only store its value and call update. A press picks the handle or
 * bar under the pointer, later moves shift the rectangles directly in handleMove, and leadToValue
 * turns the new positions back into values for the next paint to lay out. Painting reads one set
 * of current brushes, which resetBrushes fills from the normal set and applyBrushes then overlays
 * with hover or press brushes.
 */
#include "doubleslider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

DoubleSlider::DoubleSlider(QWidget *parent)
    : QWidget(parent)
{
    // A QWidget subclass gets a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    // Without tracking, move events come only while a button is held, and the hover brushes could
    // not follow the pointer.
    setMouseTracking(true);
    const QBrush white(QColor(255, 255, 255));
    const QBrush blue(QColor(26, 71, 159));
    // Listed in the order of the Element enum: the two handle fills, track fill, range fill, the
    // two handle outlines, then the track and range outlines, which start with no brush.
    const QBrush defaults[ElementCount] = {white, white, QBrush(QColor(224, 224, 224)), blue,
                                           blue,  blue,  QBrush(Qt::NoBrush),         QBrush(Qt::NoBrush)};
    // The four sets start alike, so hovering or pressing changes nothing visible until a hover or
    // press brush is set.
    for (int i = 0; i < ElementCount; ++i)
        m_current[i] = m_normal[i] = m_hover[i] = m_press[i] = defaults[i];
    // The range goes first, because setRange moves both values to its ends and setValues clamps
    // against it. In the other order the values would end as 0 and 100.
    setRange(0, 100);
    setValues(10, 30);
}

// A range may run downward, such as 100 to 0; the minimum is then the larger number and still sits
// at the left or top. The old values are dropped, not rescaled, so setValues has to follow if
// anything but the two ends is wanted.
void DoubleSlider::setRange(double minimum, double maximum)
{
    // An empty range has no length to divide by in valueToLead, so it is refused: the old range
    // and values stay and no signal goes out.
    if (minimum == maximum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    m_first = minimum;
    m_second = maximum;
    layoutSlider();
    update();
    emit UpdateFirstSeconded(m_first, m_second);
}

// With a range of 100 to 0, the values 10 and 30 lie 90 and 70 away from the minimum, so they are
// swapped and the first becomes 30.
void DoubleSlider::setValues(double first, double second)
{
    // qBound needs the smaller limit first, and in a downward range that is m_maximum.
    const double lo = qMin(m_minimum, m_maximum);
    const double hi = qMax(m_minimum, m_maximum);
    first = qBound(lo, first, hi);
    second = qBound(lo, second, hi);
    // The first value is the one nearer the minimum, whichever way the range runs.
    if (qAbs(first - m_minimum) > qAbs(second - m_minimum))
        std::swap(first, second);
    m_first = first;
    m_second = second;
    // Laid out now as well as at the next paint, so that a slot on the signal, or a press before
    // that paint, finds the handles in their new places.
    layoutSlider();
    update();
    emit UpdateFirstSeconded(m_first, m_second);
}

void DoubleSlider::getValues(double &first, double &second) const
{
    first = m_first;
    second = m_second;
}

void DoubleSlider::setOptionValue(int decimals)
{
    m_decimals = decimals;
}

// Gives the left or top edge of a handle, not its centre. A handle 12 wide in a widget 212 wide
// can travel 200, so 10 in a range of 0 to 100 gives 20. In a downward range both differences are
// negative and the result still counts from the minimum's side.
double DoubleSlider::valueToLead(double value) const
{
    const double avail = (horizontal() ? width() - m_slideWidth : height() - m_slideHeight);
    if (m_maximum == m_minimum)
        return 0;
    return (value - m_minimum) / (m_maximum - m_minimum) * avail;
}

// The inverse of valueToLead: with 200 of travel and a range of 0 to 100, an edge at 50 gives 25.
double DoubleSlider::leadToValue(double lead) const
{
    const double avail = (horizontal() ? width() - m_slideWidth : height() - m_slideHeight);
    // A widget no longer than its handle leaves no travel, and dividing by it would give no usable
    // value.
    if (avail <= 0)
        return m_minimum;
    return m_minimum + (m_maximum - m_minimum) * (lead / avail);
}

// Rebuilds the four rectangles from the values, the handle size and the widget size. Whatever a
// drag did to the rectangles lasts only as far as it was also stored in m_first and m_second.
void DoubleSlider::layoutSlider()
{
    const double w = width(), h = height();
    if (horizontal()) {
        // The track is shortened by half a handle at each end, so a handle's centre runs exactly
        // from one end of it to the other.
        m_backgroundRect = QRectF(m_slideWidth / 2, (h - m_backgroundHeight) / 2, w - m_slideWidth,
                                  m_backgroundHeight);
        const double y = (h - m_slideHeight) / 2;
        m_leftRect = QRectF(valueToLead(m_first), y, m_slideWidth, m_slideHeight);
        m_rightRect = QRectF(valueToLead(m_second), y, m_slideWidth, m_slideHeight);
        // The bar joins the handle centres. With handles 12 wide at 20 and 60, it starts at 26 and
        // is 72 - 12 - 20 = 40 long, ending at 66.
        m_backgroundSlideRect = QRectF(m_leftRect.x() + m_slideWidth / 2,
                                       (h - m_backgroundHeight) / 2,
                                       m_rightRect.right() - m_slideWidth - m_leftRect.x(),
                                       m_backgroundSlideHeight);
    } else {
        m_backgroundRect = QRectF((w - m_backgroundHeight) / 2, m_slideHeight / 2,
                                  m_backgroundHeight, h - m_slideHeight);
        const double x = (w - m_slideWidth) / 2;
        m_leftRect = QRectF(x, valueToLead(m_first), m_slideWidth, m_slideHeight);
        m_rightRect = QRectF(x, valueToLead(m_second), m_slideWidth, m_slideHeight);
        m_backgroundSlideRect = QRectF((w - m_backgroundHeight) / 2,
                                       m_leftRect.y() + m_slideHeight / 2, m_backgroundHeight,
                                       m_rightRect.bottom() - m_slideHeight - m_leftRect.y());
    }
}

// Both handles have the same size, so this means the same position. Handles that only partly cover
// each other do not count.
bool DoubleSlider::handlesOverlap() const
{
    return m_leftRect == m_rightRect;
}

// Tests the rounded shape, not the rectangle. The radius is capped at half the side, so the
// default 8 on a 12 by 12 handle gives a circle of radius 6, and a point in the rectangle's corner
// misses.
bool DoubleSlider::hits(SelectStyle element, const QPointF &pos) const
{
    QPainterPath path;
    switch (element) {
    case LeftOrTopSelect:
        path.addRoundedRect(m_leftRect, m_slideRadius, m_slideRadius);
        break;
    case RightOrBottomSelect:
        path.addRoundedRect(m_rightRect, m_slideRadius, m_slideRadius);
        break;
    case BackgroundSlideSelect:
        path.addRoundedRect(m_backgroundSlideRect, m_backgroundRadius, m_backgroundRadius);
        break;
    default:
        return false;
    }
    return path.contains(pos);
}

// Has to run before applyBrushes, which replaces just one element's pair; without it the element
// highlighted earlier would keep its hover or press look.
void DoubleSlider::resetBrushes()
{
    for (int i = 0; i < ElementCount; ++i)
        m_current[i] = m_normal[i];
}

// Takes m_hover or m_press as the set and copies the fill and outline of one element. NotSelect
// changes nothing, so after resetBrushes the slider stays in its normal look.
void DoubleSlider::applyBrushes(SelectStyle element, const QBrush *set)
{
    switch (element) {
    case LeftOrTopSelect:
        m_current[FirstFill] = set[FirstFill];
        m_current[FirstOutline] = set[FirstOutline];
        break;
    case RightOrBottomSelect:
        m_current[SecondFill] = set[SecondFill];
        m_current[SecondOutline] = set[SecondOutline];
        break;
    case BackgroundSlideSelect:
        m_current[RangeFill] = set[RangeFill];
        m_current[RangeOutline] = set[RangeOutline];
        break;
    default:
        break;
    }
}

void DoubleSlider::mousePressEvent(QMouseEvent *e)
{
    const QPointF pos = e->localPos();
    m_pressed = true;
    m_lastX = pos.x();
    m_lastY = pos.y();
    // Distance from the outer edge of one handle to the outer edge of the other, both handles
    // included: 72 - 20 = 52 for handles 12 wide at 20 and 60. Dragging the bar keeps it fixed.
    m_span = horizontal() ? m_rightRect.right() - m_leftRect.left()
                          : m_rightRect.bottom() - m_leftRect.top();
    m_selected = NotSelect;
    // Two handles in one place cannot be told apart by position, so the one pressed last is taken
    // again, or the second if none was pressed yet.
    if (handlesOverlap() && hits(RightOrBottomSelect, pos)) {
        m_selected = m_lastSelected == NotSelect ? RightOrBottomSelect : m_lastSelected;
        m_lastSelected = m_selected;
    } else if (hits(RightOrBottomSelect, pos)) {
        m_selected = m_lastSelected = RightOrBottomSelect;
    } else if (hits(LeftOrTopSelect, pos)) {
        // The handles are tested before the bar because the bar reaches under them to their
        // centres.
        m_selected = m_lastSelected = LeftOrTopSelect;
    } else if (hits(BackgroundSlideSelect, pos)) {
        // m_lastSelected is left alone here, so it holds a handle or NotSelect, and dragging the
        // bar does not change which handle is drawn on top.
        m_selected = BackgroundSlideSelect;
    }
    resetBrushes();
    applyBrushes(m_selected, m_press);
    emit SliderPress();
    update();
}

void DoubleSlider::mouseMoveEvent(QMouseEvent *e)
{
    handleMove(e->localPos(), e->buttons());
}

// Has two separate jobs: with nothing held it picks the hover brushes, and with a handle or the
// bar held it drags. During a drag the first part is skipped, so the press brushes stay.
void DoubleSlider::handleMove(const QPointF &pos, Qt::MouseButtons)
{
    if (m_selected == NotSelect) {
        // For coinciding handles the one pressed last is highlighted, as it is the one a press
        // would take. Before any handle was pressed the brushes stay as they are.
        if (handlesOverlap() && hits(LeftOrTopSelect, pos)) {
            if (m_lastSelected != NotSelect) {
                resetBrushes();
                applyBrushes(m_lastSelected, m_hover);
            }
        } else if (hits(LeftOrTopSelect, pos)) {
            resetBrushes();
            applyBrushes(LeftOrTopSelect, m_hover);
        } else if (hits(RightOrBottomSelect, pos)) {
            resetBrushes();
            applyBrushes(RightOrBottomSelect, m_hover);
        } else if (hits(BackgroundSlideSelect, pos)) {
            resetBrushes();
            applyBrushes(BackgroundSlideSelect, m_hover);
        } else if (!m_pressed) {
            resetBrushes();
        }
    }

    if (m_minimum != m_maximum && m_selected != NotSelect) {
        const bool hor = horizontal();
        // Counted from the previous event, not from the press, so m_lastX and m_lastY must be
        // renewed at the end of each call or the same distance would be added again.
        const double delta = hor ? pos.x() - m_lastX : pos.y() - m_lastY;
        const double len = hor ? m_slideWidth : m_slideHeight;
        const double extent = hor ? width() : height();
        double first = hor ? m_leftRect.x() : m_leftRect.y();
        double second = hor ? m_rightRect.x() : m_rightRect.y();
        switch (m_selected) {
        case LeftOrTopSelect:
            // The first handle can reach the second but not pass it, which keeps the values in
            // order.
            first = qBound(0.0, first + delta, second);
            break;
        case RightOrBottomSelect:
            // With an extent of 212 and a handle of 12, a handle at 195 moved by 10 would end at
            // 217, so it stops at 200.
            if (second + len + delta > extent)
                second = extent - len;
            else
                second = qMax(first, second + delta);
            break;
        case BackgroundSlideSelect:
            // The handle in front is clamped and the other placed from m_span, so the gap survives
            // at the ends. With a span of 52, a first handle at 20 moved by -30 stops at 0 and the
            // second lands at 0 + 52 - 12 = 40.
            if (delta < 0) {
                first = qMax(0.0, first + delta);
                second = first + m_span - len;
            } else if (delta > 0) {
                second = qMin(extent - len, second + delta);
                first = second + len - m_span;
            }
            break;
        default:
            break;
        }
        if (hor) {
            m_leftRect.moveLeft(first);
            m_rightRect.moveLeft(second);
            // QRectF::setX moves the left edge and keeps the right one, which changes the width,
            // so the width has to be set afterwards.
            m_backgroundSlideRect.setX(first + len / 2);
            m_backgroundSlideRect.setWidth(m_rightRect.right() - len - first);
        } else {
            m_leftRect.moveTop(first);
            m_rightRect.moveTop(second);
            m_backgroundSlideRect.setY(first + len / 2);
            m_backgroundSlideRect.setHeight(m_rightRect.bottom() - len - first);
        }
        const double v1 = leadToValue(first);
        const double v2 = leadToValue(second);
        // Moves that leave both values as they were, such as pushing against an end, send no
        // signal. The fields are written before the signal, so a slot calling getValues reads the
        // new pair.
        if (v1 != m_first || v2 != m_second) {
            m_first = v1;
            m_second = v2;
            emit UpdateFirstSeconded(m_first, m_second);
        }
    }
    m_lastX = pos.x();
    m_lastY = pos.y();
    update();
}

void DoubleSlider::mouseReleaseEvent(QMouseEvent *e)
{
    m_pressed = false;
    // Cleared before handleMove runs, so that call only chooses the hover brushes for the release
    // point and cannot drag any further.
    m_selected = NotSelect;
    resetBrushes();
    handleMove(e->localPos(), e->buttons());
    emit SliderRelease();
    update();
}

void DoubleSlider::enterEvent(QEvent *)
{
}

void DoubleSlider::leaveEvent(QEvent *)
{
    // No move event arrives once the pointer is outside, so the hover brushes are taken off here.
    resetBrushes();
    update();
}

void DoubleSlider::resizeEvent(QResizeEvent *)
{
    // The rectangles are not touched here; paintEvent lays them out for the new size.
    update();
}

void DoubleSlider::paintEvent(QPaintEvent *)
{
    // Needed before any drawing, since a resize and the size setters only ask for a repaint.
    layoutSlider();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_current[TrackOutline], m_backgroundRectBorderWidth));
    p.setBrush(m_current[TrackFill]);
    p.drawRoundedRect(m_backgroundRect, m_backgroundRadius, m_backgroundRadius);
    p.setPen(QPen(m_current[RangeOutline], m_backgroundSlideRectBorderWidth));
    p.setBrush(m_current[RangeFill]);
    p.drawRoundedRect(m_backgroundSlideRect, m_backgroundRadius, m_backgroundRadius);

    // Outlines stay inside the widget: handles at an edge are drawn shifted inward.
    const double b = qMax(m_slideLeftBorderWidth, m_slideRightBorderWidth);
    // Works on a copy, so the stored rectangles, and with them the values, keep their true
    // position. With borders of 2 in a width of 212, a handle at 0 is drawn at 2 and one at 200 is
    // drawn at 198.
    auto inward = [&](QRectF r) {
        if (r.left() <= b)
            r.translate(b, 0);
        if (r.right() + b >= width() - 1)
            r.translate(-b, 0);
        if (r.top() <= b)
            r.translate(0, b);
        if (r.bottom() + b >= height() - 1)
            r.translate(0, -b);
        return r;
    };
    auto drawFirst = [&] {
        p.setPen(QPen(m_current[FirstOutline], m_slideLeftBorderWidth));
        p.setBrush(m_current[FirstFill]);
        p.drawRoundedRect(inward(m_leftRect), m_slideRadius, m_slideRadius);
    };
    auto drawSecond = [&] {
        p.setPen(QPen(m_current[SecondOutline], m_slideRightBorderWidth));
        p.setBrush(m_current[SecondFill]);
        p.drawRoundedRect(inward(m_rightRect), m_slideRadius, m_slideRadius);
    };
    // The handle pressed last lies on top.
    if (m_lastSelected == LeftOrTopSelect) {
        drawSecond();
        drawFirst();
    } else {
        drawFirst();
        drawSecond();
    }
}

// Property accessors and setters.

DoubleSlider::OrientationState DoubleSlider::slideOrientationState() const { return m_orientation; }
DoubleSlider::SliderStyles DoubleSlider::sliderStyle() const { return m_style; }
DoubleSlider::SliderDataTypes DoubleSlider::sliderDataType() const { return m_dataType; }

// A number outside the enum is dropped without a signal, so horizontal() has just two cases to
// tell apart. The immediate layout lets a press before the next paint test the handles along the
// new axis.
void DoubleSlider::setSlideOrientationState(OrientationState value)
{
    if (value != SliderHorizontal && value != SliderVertical)
        return;
    m_orientation = value;
    emit SlideOrientationStateChanged(value);
    layoutSlider();
    update();
}

void DoubleSlider::setSliderStyle(SliderStyles value)
{
    if (value != SliderRect && value != SliderRound)
        return;
    m_style = value;
    emit SliderStyleChanged(value);
    update();
}

void DoubleSlider::setSliderDataType(SliderDataTypes value)
{
    if (value != QREALTYPE && value != QDATETIMETYPE)
        return;
    m_dataType = value;
    emit SliderDataTypeChanged(value);
}

// The indexes 0 to 7 in the brush accessors are positions in the Element enum. Each getter returns
// the brush stored for its state, which need not be the one on screen.
QBrush DoubleSlider::slideLeftColor() const { return m_normal[0]; }
QBrush DoubleSlider::hoverSlideLeftColor() const { return m_hover[0]; }
QBrush DoubleSlider::pressSlideLeftColor() const { return m_press[0]; }
// Writing m_current as well makes the brush show at the next paint. It also replaces a hover or
// press brush showing on this element until the brushes are next chosen.
void DoubleSlider::setSlideLeftColor(const QBrush &value)
{
    m_normal[0] = value;
    m_current[0] = value;
    update();
}
// m_current is not written, so a handle already under the pointer takes the new brush when the
// next move chooses the hover brushes.
void DoubleSlider::setHoverSlideLeftColor(const QBrush &value)
{
    m_hover[0] = value;
    update();
}
// Takes effect at the next press, when applyBrushes copies it.
void DoubleSlider::setPressSlideLeftColor(const QBrush &value)
{
    m_press[0] = value;
    update();
}
QBrush DoubleSlider::slideRightColor() const { return m_normal[1]; }
QBrush DoubleSlider::hoverSlideRightColor() const { return m_hover[1]; }
QBrush DoubleSlider::pressSlideRightColor() const { return m_press[1]; }
void DoubleSlider::setSlideRightColor(const QBrush &value)
{
    m_normal[1] = value;
    m_current[1] = value;
    update();
}
void DoubleSlider::setHoverSlideRightColor(const QBrush &value)
{
    m_hover[1] = value;
    update();
}
void DoubleSlider::setPressSlideRightColor(const QBrush &value)
{
    m_press[1] = value;
    update();
}
QBrush DoubleSlider::backgroundRectColor() const { return m_normal[2]; }
QBrush DoubleSlider::hoverBackgroundRectColor() const { return m_hover[2]; }
QBrush DoubleSlider::pressBackgroundRectColor() const { return m_press[2]; }
void DoubleSlider::setBackgroundRectColor(const QBrush &value)
{
    m_normal[2] = value;
    m_current[2] = value;
    update();
}
void DoubleSlider::setHoverBackgroundRectColor(const QBrush &value)
{
    m_hover[2] = value;
    update();
}
void DoubleSlider::setPressBackgroundRectColor(const QBrush &value)
{
    m_press[2] = value;
    update();
}
QBrush DoubleSlider::backgroundSlideRectColor() const { return m_normal[3]; }
QBrush DoubleSlider::hoverBackgroundSlideRectColor() const { return m_hover[3]; }
QBrush DoubleSlider::pressBackgroundSlideRectColor() const { return m_press[3]; }
void DoubleSlider::setBackgroundSlideRectColor(const QBrush &value)
{
    m_normal[3] = value;
    m_current[3] = value;
    update();
}
void DoubleSlider::setHoverBackgroundSlideRectColor(const QBrush &value)
{
    m_hover[3] = value;
    update();
}
void DoubleSlider::setPressBackgroundSlideRectColor(const QBrush &value)
{
    m_press[3] = value;
    update();
}
QBrush DoubleSlider::slideLeftBorderColor() const { return m_normal[4]; }
QBrush DoubleSlider::hoverSlideLeftBorderColor() const { return m_hover[4]; }
QBrush DoubleSlider::pressSlideLeftBorderColor() const { return m_press[4]; }
// Index 4 is FirstOutline, which applyBrushes copies together with FirstFill at 0.
void DoubleSlider::setSlideLeftBorderColor(const QBrush &value)
{
    m_normal[4] = value;
    m_current[4] = value;
    update();
}
void DoubleSlider::setHoverSlideLeftBorderColor(const QBrush &value)
{
    m_hover[4] = value;
    update();
}
void DoubleSlider::setPressSlideLeftBorderColor(const QBrush &value)
{
    m_press[4] = value;
    update();
}
QBrush DoubleSlider::slideRightBorderColor() const { return m_normal[5]; }
QBrush DoubleSlider::hoverSlideRightBorderColor() const { return m_hover[5]; }
QBrush DoubleSlider::pressSlideRightBorderColor() const { return m_press[5]; }
void DoubleSlider::setSlideRightBorderColor(const QBrush &value)
{
    m_normal[5] = value;
    m_current[5] = value;
    update();
}
void DoubleSlider::setHoverSlideRightBorderColor(const QBrush &value)
{
    m_hover[5] = value;
    update();
}
void DoubleSlider::setPressSlideRightBorderColor(const QBrush &value)
{
    m_press[5] = value;
    update();
}
QBrush DoubleSlider::backgroundRectBorderColor() const { return m_normal[6]; }
QBrush DoubleSlider::hoverBackgroundRectBorderColor() const { return m_hover[6]; }
QBrush DoubleSlider::pressBackgroundRectBorderColor() const { return m_press[6]; }
// Index 6 starts as Qt::NoBrush, so the track has no visible outline until a brush is set,
// whatever its border width.
void DoubleSlider::setBackgroundRectBorderColor(const QBrush &value)
{
    m_normal[6] = value;
    m_current[6] = value;
    update();
}
void DoubleSlider::setHoverBackgroundRectBorderColor(const QBrush &value)
{
    m_hover[6] = value;
    update();
}
void DoubleSlider::setPressBackgroundRectBorderColor(const QBrush &value)
{
    m_press[6] = value;
    update();
}
QBrush DoubleSlider::backgroundSlideRectBorderColor() const { return m_normal[7]; }
QBrush DoubleSlider::hoverBackgroundSlideRectBorderColor() const { return m_hover[7]; }
QBrush DoubleSlider::pressBackgroundSlideRectBorderColor() const { return m_press[7]; }
void DoubleSlider::setBackgroundSlideRectBorderColor(const QBrush &value)
{
    m_normal[7] = value;
    m_current[7] = value;
    update();
}
void DoubleSlider::setHoverBackgroundSlideRectBorderColor(const QBrush &value)
{
    m_hover[7] = value;
    update();
}
void DoubleSlider::setPressBackgroundSlideRectBorderColor(const QBrush &value)
{
    m_press[7] = value;
    update();
}
int DoubleSlider::backgroundRadius() const { return m_backgroundRadius; }
void DoubleSlider::setBackgroundRadius(int value)
{
    m_backgroundRadius = value;
    update();
}
int DoubleSlider::slideRadius() const { return m_slideRadius; }
// Changes where a handle can be grabbed as well as its look, since hits builds its shape from the
// same radius.
void DoubleSlider::setSlideRadius(int value)
{
    m_slideRadius = value;
    update();
}
double DoubleSlider::slideWidth() const { return m_slideWidth; }
// The handle rectangles keep the old width until the next paint lays them out. The values stay,
// but the travel changes, so the handles may shift.
void DoubleSlider::setSlideWidth(double value)
{
    m_slideWidth = value;
    emit SlideWidthChanged(value);
    update();
}
double DoubleSlider::slideHeight() const { return m_slideHeight; }
void DoubleSlider::setSlideHeight(double value)
{
    m_slideHeight = value;
    emit SlideHeightChanged(value);
    update();
}
double DoubleSlider::backgroundHeight() const { return m_backgroundHeight; }
void DoubleSlider::setBackgroundHeight(double value)
{
    m_backgroundHeight = value;
    update();
}
double DoubleSlider::backgroundSlideHeight() const { return m_backgroundSlideHeight; }
void DoubleSlider::setBackgroundSlideHeight(double value)
{
    m_backgroundSlideHeight = value;
    update();
}
double DoubleSlider::slideLeftBorderWidth() const { return m_slideLeftBorderWidth; }
// A wider border also moves handles at an edge further inward, because paintEvent shifts both by
// the larger of the two handle border widths.
void DoubleSlider::setSlideLeftBorderWidth(double value)
{
    m_slideLeftBorderWidth = value;
    update();
}
double DoubleSlider::slideRightBorderWidth() const { return m_slideRightBorderWidth; }
void DoubleSlider::setSlideRightBorderWidth(double value)
{
    m_slideRightBorderWidth = value;
    update();
}
double DoubleSlider::backgroundRectBorderWidth() const { return m_backgroundRectBorderWidth; }
void DoubleSlider::setBackgroundRectBorderWidth(double value)
{
    m_backgroundRectBorderWidth = value;
    update();
}
double DoubleSlider::backgroundSlideRectBorderWidth() const { return m_backgroundSlideRectBorderWidth; }
void DoubleSlider::setBackgroundSlideRectBorderWidth(double value)
{
    m_backgroundSlideRectBorderWidth = value;
    update();
}
