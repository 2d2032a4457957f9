#pragma once

// A line sub-shape of a vision ROI with its band of half-thickness width, the width handle
// and the two orientation points, all turned with the line.

#include <QLineF>
#include <QPolygonF>

class QPainter;

struct VisionROIBand
{
    QLineF line;
    double width = 25;
    QPolygonF linePath; // +-5 px about the line
    QPolygonF bandPath; // +-width about the line
    QPointF widthHandle;
    QPointF orient1;
    QPointF orient2;

    void rebuild(bool border, bool orientation);
    int hit(const QPointF &pos, bool border) const;
    void edit(int code, const QPointF &p, const QPointF &d);
};
