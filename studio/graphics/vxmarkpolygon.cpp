/*
 * Collects an element's points into one polygon and draws it with the id as label at its first
 * vertex; an element without points is refused.
 */
#include "vxmarkpolygon.h"

#include <QPainter>

VXMarkPolygon::VXMarkPolygon(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkPolygon::parseGeometry(const QRectF &, const VXVisionElement &element)
{
    const QVector<QPointF> &points = element.points;
    if (points.isEmpty())
        return false;
    m_polygon += QPolygonF(points);
    return true;
}

void VXMarkPolygon::drawShape(QPainter *painter)
{
    painter->drawPolygon(m_polygon, Qt::OddEvenFill);
    if (!m_polygon.isEmpty())
        drawLabelAtPoint(painter, m_polygon.first(), m_id);
}
