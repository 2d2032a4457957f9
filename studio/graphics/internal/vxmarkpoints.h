/*
 * Holds the whole set of points in one mark, so they share a single style and id instead of being
 * one mark each.
 */
#pragma once
#include "studio_graphics_global.h"

// "points": a set of points, a cross at each.

#include "vxvisionmarkbase.h"

#include <QLineF>
#include <QPolygonF>

class VXMarkPoints : public VXVisionMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkPoints(QObject *parent = nullptr);

    bool parseGeometry(const QRectF &rect, const VXVisionElement &element) override;
    void drawShape(QPainter *painter) override;

    QVector<QPointF> points() const { return m_points; }

private:
    QVector<QPointF> m_points;
};
