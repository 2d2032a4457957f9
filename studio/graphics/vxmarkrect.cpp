/*
 * Draws a rectangle from exactly two corner points and puts the id inside it at the top left; any
 * other number of points is refused.
 */
#include "vxmarkrect.h"

#include <QPainter>

VXMarkRect::VXMarkRect(QObject *parent) : VXVisionMarkBase(parent) {}

bool VXMarkRect::parseGeometry(const QRectF &, const VXVisionElement &element)
{
    const QVector<QPointF> &points = element.points;
    if (points.size() != 2)
        return false;
    m_rect = QRectF(points.at(0), points.at(1));
    m_label = m_id;
    return true;
}

void VXMarkRect::drawShape(QPainter *painter)
{
    painter->drawRect(m_rect);
    drawLabelInRect(painter, m_rect, m_label, Qt::AlignLeft | Qt::AlignTop);
}
