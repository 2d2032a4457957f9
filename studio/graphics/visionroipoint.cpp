/*
 * Paints circles with a cross at their centre, plus a preview circle while one is being drawn; the
 * constructor passes its arguments straight to VisionROICircle.
 */
#include "visionroipoint.h"

#include "visionroidisc.h"

#include <QPainter>

VisionROIPoint::VisionROIPoint(int code, const QString &name, int count, QObject *parent)
    : VisionROICircle(code, name, count, parent)
{
}

void VisionROIPoint::paint(QPainter *painter, bool selected)
{
    painter->save();
    painter->setPen(m_shapePen);
    painter->setBrush(Qt::NoBrush);
    for (const VXRoiCircle &c : qAsConst(m_circles)) {
        painter->drawEllipse(c.centre, c.radius, c.radius);
        drawCross(painter, c.centre);
        if (selected) {
            // Until the shape is valid, a selected circle shows a handle at its centre instead of
            // the full set.
            if (m_valid)
                VisionROIDisc::paintHandles(painter, c);
            else
                drawHandle(painter, c.centre);
        }
    }
    if (m_creating) {
        // The radius is asked for on each paint, so the preview follows the current
        // rubberRadius().
        const double r = rubberRadius();
        painter->setPen(m_shapePen);
        painter->drawEllipse(m_createCentre, r, r);
        drawCross(painter, m_createCentre);
    }
    paintSubLabels(painter);
    painter->restore();
}
