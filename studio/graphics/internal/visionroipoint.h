#pragma once
#include "studio_graphics_global.h"

// "point": a point with a radius, made and edited as a circle, drawn with a centre cross.

#include "visionroicircle.h"

class STUDIO_GRAPHICS_TEST_EXPORT VisionROIPoint : public VisionROICircle
{
    Q_OBJECT
public:
    VisionROIPoint(int code, const QString &name, int count, QObject *parent = nullptr);

    void paint(QPainter *painter, bool selected) override;
};
