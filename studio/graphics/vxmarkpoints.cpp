/*
 * Draws a cross at each point of the element, with a single id label for them all, and refuses an
 * empty list.
 */
#include "vxmarkpoints.h"

#include <QPainter>

VXMarkPoints::VXMarkPoints(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkPoints::parseGeometry(const QRectF &, const VXVisionElement &element)
{
    m_points += element.points;
    return !m_points.isEmpty();
}

void VXMarkPoints::drawShape(QPainter *painter)
{
    for (const QPointF &p : qAsConst(m_points))
        drawCross(painter, p);
    drawLabelAtFirstPoint(painter, m_points, m_id);
}
