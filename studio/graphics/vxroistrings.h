#pragma once
#include "studio_graphics_global.h"

// The text form of regions of interest: numbers, points, angles, the parameter string of each
// shape type and the "id#type#params" entries joined by ";". The functions work on plain
// geometry records so that every ROI family (vision shapes, code areas, annotations) writes a
// point the same way and the shapes only hold and draw what they read.

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVector>

// 'g' with 6 significant digits, as QString::arg gives it: 1234.5678 -> "1234.57",
// 7654321 -> "7.65432e+06".
STUDIO_GRAPHICS_TEST_EXPORT QString roiNumberToString(double value);
// Three decimals with trailing zeros and a dangling point dropped: 30 -> "30", 12.5 -> "12.5".
STUDIO_GRAPHICS_EXPORT QString roiAngleToString(double degrees);

// "x,y"; always true.
STUDIO_GRAPHICS_EXPORT bool roiPointToString(const QPointF &point, QString &text);
STUDIO_GRAPHICS_EXPORT QString roiPointToString(const QPointF &point);
// Exactly one comma; numbers that are not numbers read as 0. The output is untouched on false.
STUDIO_GRAPHICS_EXPORT bool roiStringToPoint(const QString &text, QPointF &point);

// Maps p to c + R(angle)(p - c): clockwise on screen (y down) for a positive angle.
STUDIO_GRAPHICS_EXPORT QTransform roiRotationTransform(const QPointF &centre, double degrees);

// A circle or a point sub-shape: centre and radius.
struct STUDIO_GRAPHICS_EXPORT VXRoiCircle
{
    QPointF centre;
    double radius = 25;
};

// A line with a band of half-thickness width around it.
struct STUDIO_GRAPHICS_EXPORT VXRoiLine
{
    QLineF line;
    double width = 25;
};

// An unrotated rectangle and its clockwise screen angle about its centre; rotatable when it
// has a rotation handle, which is when its angle is part of the text.
struct STUDIO_GRAPHICS_EXPORT VXRoiRect
{
    QRectF rect;
    double angle = 0;
    bool rotatable = false;
};

struct STUDIO_GRAPHICS_EXPORT VXRoiRing
{
    QPointF centre;
    double outer = 0;
    double inner = 0;
};

// Circles ("circle", "circle_circle") and points ("point") write "centre|radius" per sub-shape.
STUDIO_GRAPHICS_TEST_EXPORT QString roiCirclesToString(const QVector<VXRoiCircle> &circles);
// Reads exactly count sub-shapes (parts / 2 must equal count) and appends them.
STUDIO_GRAPHICS_TEST_EXPORT bool roiCirclesFromString(const QString &text, int count, QVector<VXRoiCircle> &circles);

// "start|end|width" per sub-shape; width 0 while the border is off.
STUDIO_GRAPHICS_TEST_EXPORT QString roiLinesToString(const QVector<VXRoiLine> &lines, bool hasBorder);
// A width below 1 switches the border off; a width of 1 or more is taken, a smaller one leaves
// the sub-shape's default.
STUDIO_GRAPHICS_TEST_EXPORT bool roiLinesFromString(const QString &text, int count, QVector<VXRoiLine> &lines,
                                               bool &hasBorder);

// "point|radius|start|end|width"; empty unless both parts are there.
STUDIO_GRAPHICS_TEST_EXPORT QString roiPointLineToString(const VXRoiCircle *point, const VXRoiLine *line, bool hasBorder);
// Exactly five parts; the width is taken as written, below 1 it switches the border off.
STUDIO_GRAPHICS_TEST_EXPORT bool roiPointLineFromString(const QString &text, VXRoiCircle &point, VXRoiLine &line,
                                                   bool &hasBorder);

STUDIO_GRAPHICS_TEST_EXPORT QString roiPolygonToString(const QPolygonF &polygon);
// At least three parts; replaces the vertices with every part that reads as a point.
STUDIO_GRAPHICS_TEST_EXPORT bool roiPolygonFromString(const QString &text, QPolygonF &polygon);

// "topLeft|bottomRight" per sub-shape, with "|angle" (counter-clockwise, 360 - angle) when
// rotatable.
STUDIO_GRAPHICS_TEST_EXPORT QString roiRectsToString(const QVector<VXRoiRect> &rects);
// Two or three fields per rectangle (parts / count); three make the shape rotatable.
STUDIO_GRAPHICS_TEST_EXPORT bool roiRectsFromString(const QString &text, int count, QVector<VXRoiRect> &rects,
                                               bool &rotatable);

// "centre|outer|inner|0|0".
STUDIO_GRAPHICS_TEST_EXPORT QString roiRingToString(const VXRoiRing &ring);
STUDIO_GRAPHICS_TEST_EXPORT bool roiRingFromString(const QString &text, VXRoiRing &ring);

// The geometry of one ROI of any type, for code that handles ROIs by type name.
struct STUDIO_GRAPHICS_TEST_EXPORT VXRoiGeometry
{
    QString typeName;
    int count = 1;          // sub-shapes of circle, point, line and rect types
    bool hasBorder = true;  // lines
    bool rotatable = false; // rects
    QVector<VXRoiCircle> circles; // circle, point, and the point of "point_line"
    QVector<VXRoiLine> lines;     // line, and the line of "point_line"
    QVector<VXRoiRect> rects;
    QPolygonF polygon;
    VXRoiRing ring;
};

// Sub-shape count of a type name: 1 or 2 for the counted types, 0 for the fixed ones
// ("point_line", "polygon", "ring"), -1 for names without a shape ("sector", "lines", ...).
STUDIO_GRAPHICS_TEST_EXPORT int roiShapeCount(const QString &typeName);
// A geometry of that type with its count, or typeName empty for names without a shape.
STUDIO_GRAPHICS_TEST_EXPORT VXRoiGeometry roiGeometryForType(const QString &typeName);
STUDIO_GRAPHICS_TEST_EXPORT QString roiGeometryToString(const VXRoiGeometry &geometry);
// Reads into the geometry by its type name; false for names without a shape.
STUDIO_GRAPHICS_TEST_EXPORT bool roiGeometryFromString(const QString &text, VXRoiGeometry &geometry);

// "id#type#params", and back: exactly three parts.
STUDIO_GRAPHICS_TEST_EXPORT QString roiEntryString(const QString &id, const QString &typeName, const QString &params);
STUDIO_GRAPHICS_TEST_EXPORT bool roiSplitEntry(const QString &entry, QString &id, QString &typeName, QString &params);
STUDIO_GRAPHICS_TEST_EXPORT QString roiJoinEntries(const QStringList &entries);
STUDIO_GRAPHICS_TEST_EXPORT QStringList roiSplitEntries(const QString &text);
