/*
 * Reads the geometry and draws it in two steps: drawShape receives only a painter, so
 * parseGeometry has to leave the centre and radius in the members for it.
 */
#pragma once
#include "studio_graphics_global.h"

// "circle": a found circle: one point and a "radius".

#include "vxvisionmarkbase.h"

#include <QLineF>
#include <QPolygonF>

class STUDIO_GRAPHICS_TEST_EXPORT VXMarkCircle : public VXVisionMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkCircle(QObject *parent = nullptr);

    bool parseGeometry(const QRectF &rect, const VXVisionElement &element) override;
    void drawShape(QPainter *painter) override;

    QPointF centre() const { return m_centre; }
    double radius() const { return m_radius; }

private:
    QPointF m_centre;
    double m_radius = 0;
};
