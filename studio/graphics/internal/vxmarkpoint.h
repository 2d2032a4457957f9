/*
 * Keeps one point in image coordinates from parseGeometry for drawShape, which gets a painter but
 * no element to read it from.
 */
#pragma once
#include "studio_graphics_global.h"

// "point": a found point, drawn as a cross.

#include "vxvisionmarkbase.h"

#include <QLineF>
#include <QPolygonF>

class VXMarkPoint : public VXVisionMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkPoint(QObject *parent = nullptr);

    bool parseGeometry(const QRectF &rect, const VXVisionElement &element) override;
    void drawShape(QPainter *painter) override;

    QPointF point() const { return m_point; }

private:
    QPointF m_point;
};
