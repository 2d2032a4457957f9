/*
 * Reads the points in pairs, each pair a separate segment, so four points give two lines; an empty
 * or odd list is refused.
 */
#include "vxmarklines.h"

#include <QPainter>

VXMarkLines::VXMarkLines(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkLines::parseGeometry(const QRectF &, const VXVisionElement &element)
{
    const QVector<QPointF> &points = element.points;
    if (points.isEmpty() || points.size() % 2 != 0)
        return false;
    for (int i = 0; i + 1 < points.size(); i += 2)
        m_segments.append(QLineF(points.at(i), points.at(i + 1)));
    return true;
}

void VXMarkLines::drawShape(QPainter *painter)
{
    painter->drawLines(m_segments);
}
