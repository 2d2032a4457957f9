#pragma once
#include "studio_graphics_global.h"

// "polygon": a found outline, filled when the style says so.

#include "vxvisionmarkbase.h"

#include <QLineF>
#include <QPolygonF>

class VXMarkPolygon : public VXVisionMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkPolygon(QObject *parent = nullptr);

    bool parseGeometry(const QRectF &rect, const VXVisionElement &element) override;
    void drawShape(QPainter *painter) override;

    QPolygonF polygon() const { return m_polygon; }

private:
    QPolygonF m_polygon;
};
