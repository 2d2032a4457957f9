/*
 * Shows only the element's id, as text at the first point; an element without points is refused.
 */
#include "vxmarktextex.h"

#include <QPainter>

VXMarkTextEx::VXMarkTextEx(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkTextEx::parseGeometry(const QRectF &, const VXVisionElement &element)
{
    m_points += element.points;
    return !m_points.isEmpty();
}

void VXMarkTextEx::drawShape(QPainter *painter)
{
    drawLabelAtFirstPoint(painter, m_points, m_id);
}
