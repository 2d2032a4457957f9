/*
 * Combines one circle and one line band in a single shape. Creation runs in a fixed order of three
 * presses: the first sets the centre and its release the radius, the second sets the line's start,
 * and the release after the third sets its end and makes the shape valid. After that hitTest()
 * notes in m_activePart whether the line (1) or the circle (0) was hit, and editMove() changes
 * that part alone.
 */
#include "visionroipointline.h"

#include "visionroidisc.h"
#include "visionroiline.h"

#include <QPainter>

VisionROIPointLine::VisionROIPointLine(QObject *parent) : VisionROIBase(parent) { m_orientation = true; }

void VisionROIPointLine::setAttribute(const QString &name, const QVariant &value)
{
    VisionROIBase::setAttribute(name, value);
    m_line.rebuild(m_border, m_orientation);
}

void VisionROIPointLine::paint(QPainter *painter, bool selected)
{
    painter->save();
    painter->setPen(m_shapePen);
    painter->setBrush(Qt::NoBrush);
    if (m_hasPoint || m_pressCount > 0) {
        // The radius follows the hover position until the first release fixes it.
        const double r = m_hasPoint ? m_point.radius : QLineF(m_point.centre, m_hoverPos).length();
        painter->drawEllipse(m_point.centre, r, r);
        drawCross(painter, m_point.centre);
        if (selected) {
            if (m_valid)
                VisionROIDisc::paintHandles(painter, m_point);
            else
                drawHandle(painter, m_point.centre);
        }
    }
    if (m_valid) {
        // Selection is passed as false because the handles are drawn below, where the width handle
        // is round, unlike the one paintBand() would draw.
        VisionROILine::paintBand(this, painter, m_line, false);
        if (selected) {
            drawRoundHandle(painter, m_line.line.p1());
            drawRoundHandle(painter, m_line.line.p2());
            if (m_border)
                drawRoundHandle(painter, m_line.widthHandle);
        }
    } else if (m_pressCount >= 2) {
        painter->setPen(m_shapePen);
        painter->drawLine(m_line.line.p1(), m_hoverPos);
        drawRoundHandle(painter, m_line.line.p1());
    }
    painter->restore();
}

QString VisionROIPointLine::toString() const
{
    // A half-drawn shape yields a null string, so a circle without its line is not written out.
    if (!m_valid)
        return QString();
    const VXRoiLine line{m_line.line, m_line.width};
    return roiPointLineToString(&m_point, &line, m_border);
}

bool VisionROIPointLine::fromString(VisionGraphicsItem *item, const QVariant &value)
{
    const QString text = value.toString();
    VXRoiLine line;
    if (!finiteText(text) || !roiPointLineFromString(text, m_point, line, m_border))
        return false;
    m_line.line = line.line;
    m_line.width = line.width;
    m_line.rebuild(m_border, m_orientation);
    m_hasPoint = true;
    return finishRead(item);
}

int VisionROIPointLine::hitTest(const QPointF &pos)
{
    if (!m_valid)
        return HitNone;
    // The line is tried first, so it wins where it crosses the circle. A miss on both leaves
    // m_activePart unchanged.
    int code = m_line.hit(pos, m_border);
    if (code != HitNone) {
        m_activePart = 1;
        return code;
    }
    code = VisionROIDisc::hit(m_point, pos);
    if (code != HitNone)
        m_activePart = 0;
    return code;
}

void VisionROIPointLine::mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode)
{
    if (!m_valid) {
        ++m_pressCount;
        // The third press stores no point of its own; it only raises the count that lets its
        // release finish the line.
        if (m_pressCount == 1)
            m_point.centre = pos;
        else if (m_pressCount == 2)
            m_line.line.setP1(pos);
        // Moves the preview's loose end to the press, so that the circle or line starts there with
        // zero length.
        m_hoverPos = pos;
    }
    VisionROIBase::mousePress(item, pos, hitCode);
}

void VisionROIPointLine::editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d)
{
    if (m_activePart == 1) {
        m_line.edit(m_hitCode, pos, d);
        m_line.rebuild(m_border, m_orientation);
    } else if (m_activePart == 0) {
        VisionROIDisc::edit(item, m_point, m_hitCode, pos, d);
    }
}

void VisionROIPointLine::mouseRelease(VisionGraphicsItem *item, const QPointF &pos)
{
    if (!m_valid) {
        if (m_pressCount == 1 && !m_hasPoint) {
            const double r = QLineF(m_point.centre, pos).length();
            // A drag from (100, 100) to (130, 140) gives radius 50, taken if the circle passes
            // inImage(). A click or a drag of 5 or less keeps the radius m_point already has, and
            // the point still counts as placed.
            if (inImage(item, m_point.centre, r) && r > 5)
                m_point.radius = r;
            m_hasPoint = true;
        } else if (m_pressCount >= 3) {
            // The release after the second press matches neither branch, so the line's end waits
            // for the third.
            m_line.line.setP2(pos);
            m_line.width = 25;
            m_line.rebuild(m_border, m_orientation);
            m_valid = true;
        }
    }
    // Called last, so the base sees the final m_valid.
    VisionROIBase::mouseRelease(item, pos);
}
