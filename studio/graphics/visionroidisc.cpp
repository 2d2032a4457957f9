/*
 * Provides the hit test, resizing, moving and handles for one circle, without any state of its
 * own. hit returns a code for the pointer position and edit takes that code back to decide what a
 * drag changes. The circle belongs to the caller and is changed in place.
 */
#include "visionroidisc.h"

#include "visionroibase.h"

#include <QLineF>

int VisionROIDisc::hit(const VXRoiCircle &c, const QPointF &pos)
{
    const QPointF o = c.centre;
    const double r = c.radius;
    // The handles reach 8 px to both sides of the outline, so they are tested before the body and
    // can be grabbed from outside the circle.
    if (VisionROIBase::near(pos, QPointF(o.x() - r, o.y())))
        return VisionROIBase::HitLeft;
    if (VisionROIBase::near(pos, QPointF(o.x() + r, o.y())))
        return VisionROIBase::HitRight;
    if (VisionROIBase::near(pos, QPointF(o.x(), o.y() - r)))
        return VisionROIBase::HitTop;
    if (VisionROIBase::near(pos, QPointF(o.x(), o.y() + r)))
        return VisionROIBase::HitBottom;
    if (QLineF(o, pos).length() <= r)
        return VisionROIBase::HitBody;
    return VisionROIBase::HitNone;
}

QRectF VisionROIDisc::box(const VXRoiCircle &c)
{
    return QRectF(c.centre.x() - c.radius, c.centre.y() - c.radius, 2 * c.radius, 2 * c.radius);
}

void VisionROIDisc::edit(const VisionGraphicsItem *item, VXRoiCircle &c, int code, const QPointF &p, const QPointF &d)
{
    // Stays negative unless a handle sets it. Only the handle's own axis counts: with the centre
    // at x = 100, the left handle dragged to x = 60 gives 40, and a drag past the centre gives a
    // negative radius.
    double r = -1;
    switch (code) {
    case VisionROIBase::HitLeft: r = c.centre.x() - p.x(); break;
    case VisionROIBase::HitRight: r = p.x() - c.centre.x(); break;
    case VisionROIBase::HitTop: r = c.centre.y() - p.y(); break;
    case VisionROIBase::HitBottom: r = p.y() - c.centre.y(); break;
    case VisionROIBase::HitBody: c.centre += VisionROIBase::keepInside(item, box(c), d); return;
    default: return;
    }
    // A radius that is too small or leaves the picture is ignored and the old one stays. At 16 the
    // handles end 8 px from the centre, so the middle can still be grabbed to move the circle.
    if (r >= 16 && VisionROIBase::inImage(item, c.centre, r))
        c.radius = r;
}

void VisionROIDisc::paintHandles(QPainter *painter, const VXRoiCircle &c)
{
    const QPointF o = c.centre;
    const double r = c.radius;
    for (const QPointF &p : {QPointF(o.x() - r, o.y()), QPointF(o.x() + r, o.y()), QPointF(o.x(), o.y() - r),
                             QPointF(o.x(), o.y() + r)})
        VisionROIBase::drawHandle(painter, p);
}
