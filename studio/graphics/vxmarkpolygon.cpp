#include "vxmarkpolygon.h"

#include <QPainter>

VXMarkPolygon::VXMarkPolygon(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkPolygon::parseGeometry(const QRectF &, const QJsonObject &element)
{
    QVector<QPointF> points;
    if (!readJsonPoints(element, QStringLiteral("points"), points))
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
