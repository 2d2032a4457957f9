/*
 * Keeps one segment between parsing and drawing, since drawShape is not given the element and can
 * work only from what parseGeometry stored.
 */
#pragma once
#include "studio_graphics_global.h"

// "line": a found line: start and end.

#include "vxvisionmarkbase.h"

#include <QLineF>
#include <QPolygonF>

class VXMarkLine : public VXVisionMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkLine(QObject *parent = nullptr);

    bool parseGeometry(const QRectF &rect, const VXVisionElement &element) override;
    void drawShape(QPainter *painter) override;

    QLineF line() const { return m_line; }

private:
    QLineF m_line;
};
