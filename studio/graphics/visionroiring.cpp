/*
 * Handles a ring-shaped region given by a centre and an outer and inner radius, all kept in
 * m_ring. One drag creates it: the press sets the centre and the release the outer radius, after
 * which hitTest and editMove take over. Both handles lie on the horizontal line to the right of
 * the centre, and painting, hit testing and editing all depend on that placement.
 */
#include "visionroiring.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>

VisionROIRing::VisionROIRing(QObject *parent) : VisionROIBase(parent) { m_orientation = true; }

void VisionROIRing::paint(QPainter *painter, bool selected)
{
    painter->save();
    painter->setPen(m_shapePen);
    painter->setBrush(Qt::NoBrush);
    const QPointF c = m_ring.centre;
    if (m_valid) {
        painter->drawEllipse(c, m_ring.outer, m_ring.outer);
        // A freshly drawn ring has inner radius 0 and shows as a single circle.
        if (m_ring.inner > 1)
            painter->drawEllipse(c, m_ring.inner, m_ring.inner);
        painter->drawLine(QPointF(c.x() + m_ring.inner, c.y()), QPointF(c.x() + m_ring.outer, c.y()));
        drawArrow(painter, QPointF(c.x() + m_ring.outer, c.y()), 0);
        if (selected) {
            drawHandle(painter, QPointF(c.x() + m_ring.outer, c.y()));
            drawHandle(painter, QPointF(c.x() + m_ring.inner, c.y()));
        }
    } else if (m_creating) {
        // While dragging, m_ring.outer is not set yet, so the preview takes its radius from the
        // hover position.
        const double r = QLineF(c, m_hoverPos).length();
        painter->drawEllipse(c, r, r);
        painter->drawLine(c, QPointF(c.x() + r, c.y()));
        drawHandle(painter, c);
    }
    painter->restore();
}

void VisionROIRing::paintLabel(QPainter *painter, const QString &text)
{
    if (m_valid)
        drawLabel(painter, QPointF(m_ring.centre.x() + m_ring.outer, m_ring.centre.y()), text, 28);
}

bool VisionROIRing::fromString(VisionGraphicsItem *item, const QVariant &value)
{
    const QString text = value.toString();
    if (!finiteText(text) || !roiRingFromString(text, m_ring))
        return false;
    return finishRead(item);
}

int VisionROIRing::hitTest(const QPointF &pos)
{
    if (!m_valid)
        return HitNone;
    const QPointF c = m_ring.centre;
    // The outer handle is tried first, so when both radii are equal it can still be grabbed and
    // the ring widened.
    if (near(pos, QPointF(c.x() + m_ring.outer, c.y())))
        return HitOuter;
    if (near(pos, QPointF(c.x() + m_ring.inner, c.y())))
        return HitInner;
    const double d = QLineF(c, pos).length();
    // Only the band counts as body: with radii 20 and 50 a distance of 50 hits, while 20 or less
    // is in the hole and misses.
    if (d <= m_ring.outer && d > m_ring.inner)
        return HitBody;
    return HitNone;
}

void VisionROIRing::mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode)
{
    if (!m_valid) {
        m_ring.centre = m_hoverPos = pos;
        m_creating = true;
    }
    VisionROIBase::mousePress(item, pos, hitCode);
}

void VisionROIRing::editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d)
{
    // Only the horizontal distance sets a radius, since both handles are level with the centre.
    const double dx = pos.x() - m_ring.centre.x();
    switch (m_hitCode) {
    // The outer radius stops at the inner one and never goes below 16: with inner 30, a dx of 20
    // gives 30.
    case HitOuter: m_ring.outer = std::max(dx, std::max(16.0, m_ring.inner)); break;
    // Kept between 0 and the outer radius, so dragging left of the centre gives 0.
    case HitInner: m_ring.inner = std::min(std::max(dx, 0.0), m_ring.outer); break;
    case HitBody: m_ring.centre += d; break;
    default: break;
    }
}

void VisionROIRing::mouseRelease(VisionGraphicsItem *item, const QPointF &pos)
{
    if (!m_valid && m_creating) {
        // A release 3 across and 4 down from the centre gives radius 5.
        m_ring.outer = QLineF(m_ring.centre, pos).length();
        m_ring.inner = 0;
        m_creating = false;
        m_valid = true;
    }
    VisionROIBase::mouseRelease(item, pos);
}
