#include "vxmarkcircle.h"

#include <QPainter>

VXMarkCircle::VXMarkCircle(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkCircle::parseGeometry(const QRectF &, const QJsonObject &element)
{
    QVector<QPointF> points;
    readJsonPoints(element, QStringLiteral("points"), points);
    bool ok = false;
    const double r = element.value(QLatin1String("radius")).toVariant().toDouble(&ok);
    if (points.size() != 1 || !element.value(QLatin1String("radius")).isDouble() || !ok)
        return false;
    m_centre = points.first();
    m_radius = r;
    return true;
}

void VXMarkCircle::drawShape(QPainter *painter)
{
    drawCircleWithCross(painter, m_centre, m_radius);
    drawLabelAtPoint(painter, m_centre, m_id);
}
