/*
 * Accepts an element with exactly one point and draws it as a cross with the id as its label.
 */
#include "vxmarkpoint.h"

#include <QPainter>

VXMarkPoint::VXMarkPoint(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkPoint::parseGeometry(const QRectF &, const VXVisionElement &element)
{
    const QVector<QPointF> &points = element.points;
    if (points.size() != 1)
        return false;
    m_point = points.first();
    return true;
}

void VXMarkPoint::drawShape(QPainter *painter)
{
    drawCross(painter, m_point);
    drawLabelAtPoint(painter, m_point, m_id);
}
