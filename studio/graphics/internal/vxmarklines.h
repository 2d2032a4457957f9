/*
 * Keeps independent segments rather than a joined path: four points a, b, c, d make the two
 * segments a-b and c-d, with nothing between b and c.
 */
#pragma once
#include "studio_graphics_global.h"

// "lines": line segments: the points taken in pairs.

#include "vxvisionmarkbase.h"

#include <QLineF>
#include <QPolygonF>

class STUDIO_GRAPHICS_TEST_EXPORT VXMarkLines : public VXVisionMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkLines(QObject *parent = nullptr);

    bool parseGeometry(const QRectF &rect, const VXVisionElement &element) override;
    void drawShape(QPainter *painter) override;

    QVector<QLineF> segments() const { return m_segments; }

private:
    QVector<QLineF> m_segments;
};
