#pragma once

// A circle or point sub-shape of a vision ROI: hit test, edit by handle or body, handles.

#include "vxroistrings.h"

class QPainter;
class VisionGraphicsItem;

struct VisionROIDisc
{
    static int hit(const VXRoiCircle &c, const QPointF &pos);
    // Handles -46..-43 set the radius (at least 16, kept inside); the body moves by d.
    static void edit(const VisionGraphicsItem *item, VXRoiCircle &c, int code, const QPointF &p, const QPointF &d);
    static void paintHandles(QPainter *painter, const VXRoiCircle &c);
    static QRectF box(const VXRoiCircle &c);
};
