/*
 * Accepts an element with exactly one point and a radius, refusing others, and draws it as a
 * circle with a cross, labelled with its id at the centre.
 */
#include "vxmarkcircle.h"

#include <QPainter>

VXMarkCircle::VXMarkCircle(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkCircle::parseGeometry(const QRectF &, const VXVisionElement &element)
{
    const QVector<QPointF> &points = element.points;
    if (points.size() != 1 || !element.hasRadius)
        return false;
    m_centre = points.first();
    m_radius = element.radius;
    return true;
}

void VXMarkCircle::drawShape(QPainter *painter)
{
    drawCircleWithCross(painter, m_centre, m_radius);
    drawLabelAtPoint(painter, m_centre, m_id);
}
