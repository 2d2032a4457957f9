#include "vxmarktextex.h"

#include <QPainter>

VXMarkTextEx::VXMarkTextEx(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkTextEx::parseGeometry(const QRectF &, const QJsonObject &element)
{
    readJsonPoints(element, QStringLiteral("points"), m_points);
    return !m_points.isEmpty();
}

void VXMarkTextEx::drawShape(QPainter *painter)
{
    drawLabelAtFirstPoint(painter, m_points, m_id);
}
