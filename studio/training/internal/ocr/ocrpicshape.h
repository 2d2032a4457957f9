#pragma once

#include <QList>
#include <QPointF>
#include <QString>

// One character region the camera found on an OCR picture.
struct OCRPicShape
{
    QList<QPointF> points;
    QString shapeType; // "rect" for an axis-aligned rectangle, else the camera's "shape_type"
    QString label;
};
