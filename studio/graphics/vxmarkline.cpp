/*
 * Accepts an element with exactly two points and draws the line between them, with the id as a
 * label at the first point.
 */
#include "vxmarkline.h"

#include <QPainter>

VXMarkLine::VXMarkLine(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkLine::parseGeometry(const QRectF &, const VXVisionElement &element)
{
    const QVector<QPointF> &points = element.points;
    if (points.size() != 2)
        return false;
    m_line = QLineF(points.at(0), points.at(1));
    return true;
}

void VXMarkLine::drawShape(QPainter *painter)
{
    painter->drawLine(m_line);
    drawLabelAtPoint(painter, m_line.p1(), m_id);
}
