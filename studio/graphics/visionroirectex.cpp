/*
 * Draws rectangular regions over an image and lets the mouse create, move, resize and turn them.
 * Press and release add one box per drag until there are m_count of them; only then does m_valid
 * go true and hitTest begin to answer. From there hitTest leaves the index of the box it found in
 * m_active, and editMove hands that box to edit. Each box holds an unrotated rect plus an angle,
 * while paint and hitTest mostly read points cached from them, so a change to either needs a
 * rebuild. Text goes in and out through fromString and toString.
 */
#include "visionroirectex.h"

#include "vxsaferound.h"
#include "vxuihelper.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

// Derives the cached points from rect and angle, so it has to run after either of them or the
// rotatable flag changes; otherwise the box is drawn and hit at its old place.
void VisionROIRectEx::Box::rebuild(bool rotatable)
{
    const QTransform t = roiRotationTransform(rect.center(), angle);
    // Clockwise from the top left; hitTest pairs these indexes with its cornerCodes table, so both
    // must keep the same order.
    corners[0] = t.map(rect.topLeft());
    corners[1] = t.map(rect.topRight());
    corners[2] = t.map(rect.bottomRight());
    corners[3] = t.map(rect.bottomLeft());
    const QPointF c = rect.center();
    // Left, top, right, bottom, as in the middleCodes table of hitTest; paint also relies on index
    // 1 being the top one for the line to the rotate handle.
    middles[0] = t.map(QPointF(rect.left(), c.y()));
    middles[1] = t.map(QPointF(c.x(), rect.top()));
    middles[2] = t.map(QPointF(rect.right(), c.y()));
    middles[3] = t.map(QPointF(c.x(), rect.bottom()));
    hasRotateHandle = rotatable;
    // The handle stands 36 above the top edge before turning: with the top at 100 and the centre
    // at x 50 it is (50, 64), then turned with the box.
    rotateHandle = rotatable ? t.map(QPointF(c.x(), rect.top() - 36)) : QPointF();
    outline = QPolygonF({corners[0], corners[1], corners[2], corners[3], corners[0]});
}

VisionROIRectEx::VisionROIRectEx(int code, const QString &name, int count, QObject *parent)
    : VisionROIBase(parent), m_code(code), m_name(name), m_count(count)
{
    m_orientation = true;
}

QString VisionROIRectEx::infoText() const
{
    // One line of text can describe only one box, so several boxes, or an unfinished region, give
    // an empty string.
    if (!m_valid || m_boxes.size() != 1)
        return QString();
    const Box &b = m_boxes.first();
    // As QRectF::toRect rounds it, without overflowing on outside coordinates.
    const int left = vxRoundToInt(b.rect.left());
    const int top = vxRoundToInt(b.rect.top());
    // Width and height are differences of rounded edges, so they agree with the L and T shown:
    // edges 10.4 and 20.6 give 10 and 21, hence W 11. The subtraction is in 64 bits because two
    // int edges can lie further apart than an int can hold.
    QString text = QStringLiteral("L:%1  T:%2  W:%3  H:%4")
                       .arg(left)
                       .arg(top)
                       .arg(qint64(vxRoundToInt(b.rect.right())) - left)
                       .arg(qint64(vxRoundToInt(b.rect.bottom())) - top);
    if (m_rotatable)
        text += QStringLiteral("  \u03b8:%1\u00b0").arg(vxFloorToInt(b.angle));
    return text;
}

void VisionROIRectEx::setAttribute(const QString &name, const QVariant &value)
{
    bool on = false;
    if (name.compare(QLatin1String("Rotatable"), Qt::CaseInsensitive) == 0) {
        // A value that boolValue cannot read leaves both flags as they were.
        if (boolValue(value, on))
            m_rotatable = m_orientation = on;
    } else {
        VisionROIBase::setAttribute(name, value);
    }
    // The rotate handle depends on m_rotatable, so existing boxes are refreshed; switching it off
    // drops the handle but keeps each box's angle.
    for (Box &b : m_boxes)
        b.rebuild(m_rotatable);
}

void VisionROIRectEx::paint(QPainter *painter, bool selected)
{
    painter->save();
    painter->setPen(m_shapePen);
    painter->setBrush(Qt::NoBrush);
    for (const Box &b : qAsConst(m_boxes)) {
        painter->drawPolygon(b.outline);
        if (m_orientation) {
            const QLineF left(b.corners[0], b.corners[3]);
            const QLineF right(b.corners[1], b.corners[2]);
            // QLineF counts angles counter-clockwise, so 360 minus it gives the clockwise angle.
            // The side of an unturned box runs straight down, 270 for QLineF, and is passed as 90.
            drawArrow(painter, left.center(), 360 - left.angle());
            drawArrow(painter, right.center(), 360 - right.angle());
        }
        if (selected) {
            for (const QPointF &p : b.corners)
                drawHandle(painter, p);
            for (const QPointF &p : b.middles)
                drawHandle(painter, p);
            if (b.hasRotateHandle) {
                painter->setPen(m_shapePen);
                painter->drawLine(b.middles[1], b.rotateHandle);
                painter->drawEllipse(b.rotateHandle, 8, 8);
            }
        }
    }
    if (m_creating) {
        painter->setPen(m_shapePen);
        // The drag may go in any direction from the first corner, and normalized() keeps width and
        // height from being negative.
        painter->drawRect(QRectF(m_createCorner, m_hoverPos).normalized());
        drawHandle(painter, m_createCorner);
    }
    // Numbers follow the list order, which is also the order toString writes, and start at 1.
    if (m_count > 1)
        for (int i = 0; i < m_boxes.size(); ++i)
            drawLabel(painter, m_boxes.at(i).rect.topLeft(), QString::number(i + 1), 18);
    painter->restore();
}

void VisionROIRectEx::paintLabel(QPainter *painter, const QString &text)
{
    if (m_boxes.size() == 1)
        drawRectLabel(painter, m_boxes.first().rect, text, 28);
}

QString VisionROIRectEx::toString() const
{
    QVector<VXRoiRect> rects;
    for (const Box &b : m_boxes)
        rects.append(VXRoiRect{b.rect, b.angle, b.hasRotateHandle});
    return roiRectsToString(rects);
}

bool VisionROIRectEx::fromString(VisionGraphicsItem *item, const QVariant &value)
{
    const QString text = value.toString();
    QVector<VXRoiRect> rects;
    bool rotatable = false;
    // The text is read into locals first, so a refused text changes neither the flags nor the
    // boxes.
    if (!finiteText(text) || !roiRectsFromString(text, m_count, rects, rotatable))
        return false;
    m_rotatable = m_orientation = rotatable;
    for (const VXRoiRect &r : qAsConst(rects)) {
        Box b;
        b.rect = r.rect;
        b.angle = r.angle;
        b.rebuild(m_rotatable);
        m_boxes.append(b);
    }
    return finishRead(item);
}

// Besides returning the code it stores the box index in m_active, which a miss leaves unchanged.
// Boxes are tried in list order, so where two overlap the earlier one wins, even with its body
// against a handle of the later one.
int VisionROIRectEx::hitTest(const QPointF &pos)
{
    if (!m_valid)
        return HitNone;
    static const int cornerCodes[4] = {HitTopLeft, HitTopRight, HitBottomRight, HitBottomLeft};
    static const int middleCodes[4] = {HitLeft, HitTop, HitRight, HitBottom};
    for (int i = 0; i < m_boxes.size(); ++i) {
        const Box &b = m_boxes.at(i);
        int code = HitNone;
        // Within a box the handles are tried before the body, since they lie on or near the
        // outline and the body would otherwise swallow them.
        for (int k = 0; k < 4 && code == HitNone; ++k)
            if (near(pos, b.corners[k]))
                code = cornerCodes[k];
        for (int k = 0; k < 4 && code == HitNone; ++k)
            if (near(pos, b.middles[k]))
                code = middleCodes[k];
        if (code == HitNone && b.hasRotateHandle && near(pos, b.rotateHandle))
            code = HitRotate;
        if (code == HitNone && b.outline.containsPoint(pos, Qt::OddEvenFill))
            code = HitBody;
        if (code != HitNone) {
            m_active = i;
            return code;
        }
    }
    return HitNone;
}

void VisionROIRectEx::mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode)
{
    if (!m_valid) {
        ++m_pressCount;
        // Both points start at the press, so the preview has no size until the hover position
        // moves.
        m_createCorner = m_hoverPos = pos;
        m_creating = true;
    }
    VisionROIBase::mousePress(item, pos, hitCode);
}

// Applies one mouse step to a box: p is the position, used for turning, and d the movement, used
// for moving and resizing. A step that cannot be kept is dropped whole.
void VisionROIRectEx::edit(const VisionGraphicsItem *item, Box &box, const QPointF &p, const QPointF &d)
{
    const Box before = box;
    const double a = qDegreesToRadians(box.angle);
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    switch (m_hitCode) {
    case HitRotate:
        // The angle is measured clockwise from straight up, where the handle sits at angle 0: a
        // position level with the centre and 10 to its right gives atan2(10, 0), which is 90
        // degrees.
        box.angle = VXUIHelper::normalizeAngle(
            qRadiansToDegrees(std::atan2(p.x() - box.rect.center().x(), box.rect.center().y() - p.y())));
        break;
    case HitBody: box.rect.translate(keepInside(item, box.rect, d)); break;
    case HitTopLeft:
    case HitTopRight:
    case HitBottomRight:
    case HitBottomLeft:
    case HitLeft:
    case HitRight:
    case HitTop:
    case HitBottom: {
        // Turns the step back into the box's own axes, so a handle follows its side at any angle.
        // At 90 degrees a step of (0, 5) becomes (5, 0) and changes the width.
        const QPointF f(cs * d.x() + sn * d.y(), cs * d.y() - sn * d.x());
        const int c = m_hitCode;
        const bool left = c == HitTopLeft || c == HitBottomLeft || c == HitLeft;
        const bool right = c == HitTopRight || c == HitBottomRight || c == HitRight;
        const bool top = c == HitTopLeft || c == HitTopRight || c == HitTop;
        const bool bottom = c == HitBottomLeft || c == HitBottomRight || c == HitBottom;
        const double dx = (left || right) ? f.x() : 0;
        const double dy = (top || bottom) ? f.y() : 0;
        const double w = box.rect.width() + (left ? -dx : right ? dx : 0);
        const double h = box.rect.height() + (top ? -dy : bottom ? dy : 0);
        // Nothing has been written to the box yet, so returning here leaves it as it was.
        if (w < 16 || h < 16)
            return;
        // The centre moves by half the frame step turned back, so the far side stays.
        const QPointF shift(cs * dx / 2 - sn * dy / 2, sn * dx / 2 + cs * dy / 2);
        const QPointF centre = box.rect.center() + shift;
        // For an unturned box with centre x 50 and width 40, a step of 10 on the right handle
        // gives centre 55 and width 50; the left edge stays at 30.
        box.rect = QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
        break;
    }
    default: return;
    }
    // Must come before the check below, which tests the turned corners and not the plain rect.
    box.rebuild(m_rotatable);
    const QRectF image = imageRect(item);
    for (const QPointF &corner : box.corners)
        if (corner.x() < image.left() || corner.x() > image.right() || corner.y() < image.top()
            || corner.y() > image.bottom()) {
            // The copy holds the cached points too, so no second rebuild is needed.
            box = before;
            return;
        }
}

void VisionROIRectEx::editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d)
{
    // m_active comes from the last hit and the list may not hold that index.
    if (m_active >= 0 && m_active < m_boxes.size())
        edit(item, m_boxes[m_active], pos, d);
}

void VisionROIRectEx::mouseRelease(VisionGraphicsItem *item, const QPointF &pos)
{
    if (!m_valid && m_creating) {
        const QRectF r = QRectF(m_createCorner, pos).normalized();
        // One side longer than 5 is enough: a drag of 2 by 40 makes a box, a click that slips by 3
        // by 4 does not.
        if (r.width() > 5 || r.height() > 5) {
            Box b;
            b.rect = r;
            b.rebuild(m_rotatable);
            m_boxes.append(b);
        }
        m_creating = false;
        // With m_count 2 the first release leaves the region unfinished, so the next press starts
        // another box.
        m_valid = m_boxes.size() == m_count;
    }
    VisionROIBase::mouseRelease(item, pos);
}
