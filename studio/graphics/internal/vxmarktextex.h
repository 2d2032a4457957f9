#pragma once
#include "studio_graphics_global.h"

// "zqkit_text": a text at its first point: the element's id.

#include "vxvisionmarkbase.h"

#include <QLineF>
#include <QPolygonF>

class VXMarkTextEx : public VXVisionMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkTextEx(QObject *parent = nullptr);

    bool parseGeometry(const QRectF &rect, const VXVisionElement &element) override;
    void drawShape(QPainter *painter) override;

    QVector<QPointF> points() const { return m_points; }

private:
    QVector<QPointF> m_points;
};
