#pragma once
#include "studio_graphics_global.h"

// "rect": a found rectangle from its top-left and bottom-right points, its id inside.

#include "vxvisionmarkbase.h"

#include <QLineF>
#include <QPolygonF>

class STUDIO_GRAPHICS_TEST_EXPORT VXMarkRect : public VXVisionMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkRect(QObject *parent = nullptr);

    bool parseGeometry(const QRectF &rect, const VXVisionElement &element) override;
    void drawShape(QPainter *painter) override;

    QRectF rect() const { return m_rect; }
    QString label() const { return m_label; }

private:
    QRectF m_rect;
    QString m_label;
};
