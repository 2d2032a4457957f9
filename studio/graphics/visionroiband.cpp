/*
 * Holds the geometry of a line with an optional band around it and turns pointer hits into changes
 * of that line or band. rebuild derives the polygons and handle points from line and width, hit
 * reads them, and edit changes only line and width. After edit, hit goes on testing the old
 * outline until rebuild has run again.
 */
#include "visionroiband.h"

#include "visionroibase.h"
#include "vxroistrings.h"

void VisionROIBand::rebuild(bool border, bool orientation)
{
    // QLineF angles run counterclockwise on a y-down picture, hence 360 minus the angle for
    // turning the level rectangles.
    const QPointF c = line.center();
    const double half = line.length() / 2;
    const QTransform t = roiRotationTransform(c, 360 - line.angle());
    linePath = t.map(QPolygonF(QRectF(c.x() - half, c.y() - 5, 2 * half, 10)));
    bandPath.clear();
    widthHandle = orient1 = orient2 = QPointF();
    if (!border)
        return;
    bandPath = t.map(QPolygonF(QRectF(c.x() - half, c.y() - width, 2 * half, 2 * width)));
    widthHandle = t.map(QPointF(c.x() + half, c.y() - width));
    if (orientation) {
        orient1 = t.map(QPointF(c.x() - half, c.y() + width));
        orient2 = t.map(QPointF(c.x() + half, c.y() + width));
    }
}

int VisionROIBand::hit(const QPointF &pos, bool border) const
{
    // Both ends lie inside the body polygon, so they are tested first; otherwise HitBody would
    // hide them.
    if (VisionROIBase::near(pos, line.p1()))
        return VisionROIBase::HitLineStart;
    if (VisionROIBase::near(pos, line.p2()))
        return VisionROIBase::HitLineEnd;
    if (border && VisionROIBase::near(pos, widthHandle))
        return VisionROIBase::HitLineWidth;
    const QPolygonF &body = border ? bandPath : linePath;
    if (body.containsPoint(pos, Qt::OddEvenFill))
        return VisionROIBase::HitBody;
    return VisionROIBase::HitNone;
}

void VisionROIBand::edit(int code, const QPointF &p, const QPointF &d)
{
    switch (code) {
    case VisionROIBase::HitLineStart: line.setP1(p); break;
    case VisionROIBase::HitLineEnd: line.setP2(p); break;
    case VisionROIBase::HitLineWidth: width = QLineF(line.p2(), p).length(); break;
    case VisionROIBase::HitBody: line.translate(d); break;
    default: break;
    }
}
