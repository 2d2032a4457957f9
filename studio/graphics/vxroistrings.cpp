/*
 * Converts region geometry to text and back in layers: numbers and points at the bottom, then one
 * writer and reader per shape, then a dispatch on the type name, then whole entries. Each level
 * has its own separator: a comma inside a point, "|" between fields, "#" between the parts of an
 * entry and ";" between entries. Readers report bad input by returning false. Code that works by
 * type name starts with roiGeometryForType, since the name and count it sets decide how the text
 * is read.
 */
#include "vxroistrings.h"

#include "vxuihelper.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QChar kFieldSep = QLatin1Char('|');

// Empty fields are kept so that positions stay fixed: "1,1||2" gives three fields. Even an empty
// text gives one field, so the size checks of the readers turn it down.
QStringList fields(const QString &text) { return text.split(kFieldSep, Qt::KeepEmptyParts); }

// The two-argument arg() replaces both markers in one pass, so a "%2" inside a is not expanded
// again.
QString pair(const QString &a, const QString &b) { return QStringLiteral("%1|%2").arg(a, b); }

QString circleText(const VXRoiCircle &c) { return pair(roiPointToString(c.centre), roiNumberToString(c.radius)); }

QString lineText(const VXRoiLine &l, bool hasBorder)
{
    return QStringLiteral("%1|%2|%3")
        .arg(roiPointToString(l.line.p1()), roiPointToString(l.line.p2()), roiNumberToString(hasBorder ? l.width : 0));
}

// The caller must have checked that at and at + 1 exist. A centre that does not parse leaves c as
// it was; a radius that is no number reads as 0.
bool readCircle(const QStringList &parts, int at, VXRoiCircle &c)
{
    QPointF centre;
    if (!roiStringToPoint(parts.at(at), centre))
        return false;
    c.centre = centre;
    c.radius = parts.at(at + 1).toDouble();
    return true;
}

// Both ends are parsed into locals first, so line changes only when both are good.
bool readLine(const QStringList &parts, int at, QLineF &line)
{
    QPointF start;
    QPointF end;
    if (!roiStringToPoint(parts.at(at), start) || !roiStringToPoint(parts.at(at + 1), end))
        return false;
    line = QLineF(start, end);
    return true;
}

} // namespace

QString roiNumberToString(double value) { return QString::number(value, 'g', 6); }

QString roiAngleToString(double degrees)
{
    // Strips the zeros at the end together with a point right before them. The match must reach
    // the end, so zeros before the point survive: "100.000" loses ".000" and gives "100", and
    // "0.000" gives "0".
    static const QRegularExpression trailing(QStringLiteral("(\\.){0,1}0+$"));
    return QString::number(degrees, 'f', 3).remove(trailing);
}

bool roiPointToString(const QPointF &point, QString &text)
{
    text = QStringLiteral("%1,%2").arg(roiNumberToString(point.x()), roiNumberToString(point.y()));
    return true;
}

QString roiPointToString(const QPointF &point)
{
    QString text;
    roiPointToString(point, text);
    return text;
}

bool roiStringToPoint(const QString &text, QPointF &point)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    point = QPointF(parts.at(0).toDouble(), parts.at(1).toDouble());
    return true;
}

QTransform roiRotationTransform(const QPointF &centre, double degrees)
{
    // QTransform applies the last added step first: a point is moved so the centre lies at the
    // origin, turned, then moved back. With centre (10,10) and 90 degrees, (20,10) becomes (10,0),
    // then (0,10), then (10,20).
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t;
}

QString roiCirclesToString(const QVector<VXRoiCircle> &circles)
{
    QStringList out;
    for (const VXRoiCircle &c : circles)
        out << circleText(c);
    return out.join(kFieldSep);
}

bool roiCirclesFromString(const QString &text, int count, QVector<VXRoiCircle> &circles)
{
    const QStringList parts = fields(text);
    // The division rounds down, so one field left over is tolerated: three fields still count as
    // one circle.
    if (count < 1 || parts.size() / 2 != count)
        return false;
    for (int i = 0; i < count; ++i) {
        VXRoiCircle c;
        if (!readCircle(parts, 2 * i, c))
            return false;
        // Circles are appended as they are read, so a false for the second one leaves the first in
        // the list.
        circles << c;
    }
    return true;
}

QString roiLinesToString(const QVector<VXRoiLine> &lines, bool hasBorder)
{
    QStringList out;
    for (const VXRoiLine &l : lines)
        out << lineText(l, hasBorder);
    return out.join(kFieldSep);
}

// hasBorder is only ever switched off here, so the caller sets its starting value. One flag serves
// all the lines: a single width below 1 turns it off for the whole shape.
bool roiLinesFromString(const QString &text, int count, QVector<VXRoiLine> &lines, bool &hasBorder)
{
    const QStringList parts = fields(text);
    if (count < 1 || parts.size() / 3 != count)
        return false;
    for (int i = 0; i < count; ++i) {
        VXRoiLine l;
        if (!readLine(parts, 3 * i, l.line))
            return false;
        // For "0,0|10,0|0" the border goes off while l.width stays at its default 25, so a border
        // switched on later has a usable width.
        const double width = parts.at(3 * i + 2).toDouble();
        if (width < 1)
            hasBorder = false;
        // A band of one pixel is a real width (the line of a point-and-line keeps it too).
        if (width >= 1)
            l.width = width;
        lines << l;
    }
    return true;
}

QString roiPointLineToString(const VXRoiCircle *point, const VXRoiLine *line, bool hasBorder)
{
    // A half-built shape gives an empty text, which roiPointLineFromString refuses because it is
    // not five fields.
    if (!point || !line)
        return QString();
    return pair(circleText(*point), lineText(*line, hasBorder));
}

bool roiPointLineFromString(const QString &text, VXRoiCircle &point, VXRoiLine &line, bool &hasBorder)
{
    const QStringList parts = fields(text);
    if (parts.size() != 5)
        return false;
    // Point and line go into locals first, so a text that fails to parse changes none of the
    // outputs.
    VXRoiCircle p;
    QLineF l;
    if (!readCircle(parts, 0, p) || !readLine(parts, 2, l))
        return false;
    point = p;
    line.line = l;
    line.width = parts.at(4).toDouble();
    if (line.width < 1)
        hasBorder = false;
    return true;
}

QString roiPolygonToString(const QPolygonF &polygon)
{
    QStringList out;
    for (const QPointF &p : polygon)
        out << roiPointToString(p);
    return out.join(kFieldSep);
}

// Success depends on the number of fields, not on the vertices kept: "x|1,1|2,2" returns true with
// two vertices. With fewer than three fields the old polygon stays.
bool roiPolygonFromString(const QString &text, QPolygonF &polygon)
{
    const QStringList parts = fields(text);
    if (parts.size() < 3)
        return false;
    polygon.clear();
    for (const QString &part : parts) {
        QPointF p;
        if (roiStringToPoint(part, p))
            polygon << p;
    }
    return true;
}

QString roiRectsToString(const QVector<VXRoiRect> &rects)
{
    QStringList out;
    for (const VXRoiRect &r : rects) {
        QString s = pair(roiPointToString(r.rect.topLeft()), roiPointToString(r.rect.bottomRight()));
        // The record holds a clockwise angle and the text a counter-clockwise one, so 30 goes out
        // as 360 - 30 = 330. The reader applies the same step, which turns 330 back into 30.
        if (r.rotatable)
            s += kFieldSep + roiAngleToString(VXUIHelper::normalizeAngle(360.0 - r.angle));
        out << s;
    }
    return out.join(kFieldSep);
}

bool roiRectsFromString(const QString &text, int count, QVector<VXRoiRect> &rects, bool &rotatable)
{
    const QStringList parts = fields(text);
    // This check also protects the division by count below.
    if (count < 1)
        return false;
    // The field count tells the two layouts apart: six fields for two rectangles give 3 each, with
    // an angle, while four fields give 2 each, without one. All rectangles of one text are read
    // with the same layout.
    const int per = parts.size() / count;
    if (per != 2 && per != 3)
        return false;
    rotatable = per == 3;
    for (int i = 0; i < count; ++i) {
        QPointF topLeft;
        QPointF bottomRight;
        if (!roiStringToPoint(parts.at(per * i), topLeft) || !roiStringToPoint(parts.at(per * i + 1), bottomRight))
            return false;
        VXRoiRect r;
        r.rect = QRectF(topLeft, bottomRight);
        r.rotatable = rotatable;
        if (rotatable)
            r.angle = VXUIHelper::normalizeAngle(360.0 - parts.at(per * i + 2).toDouble());
        rects << r;
    }
    return true;
}

QString roiRingToString(const VXRoiRing &ring)
{
    return QStringLiteral("%1|%2|%3|0|0")
        .arg(roiPointToString(ring.centre), roiNumberToString(ring.outer), roiNumberToString(ring.inner));
}

// All five fields must be there, but the last two are not looked at; roiRingToString writes them
// as 0 whatever was read.
bool roiRingFromString(const QString &text, VXRoiRing &ring)
{
    const QStringList parts = fields(text);
    if (parts.size() != 5)
        return false;
    QPointF centre;
    if (!roiStringToPoint(parts.at(0), centre))
        return false;
    ring.centre = centre;
    ring.outer = parts.at(1).toDouble();
    ring.inner = parts.at(2).toDouble();
    return true;
}

int roiShapeCount(const QString &typeName)
{
    // The names here must match those in familyOf: a name known only here would get a geometry
    // that can be neither written nor read.
    static const QHash<QString, int> counts{
        {QStringLiteral("circle"), 1},     {QStringLiteral("circle_circle"), 2}, {QStringLiteral("line"), 1},
        {QStringLiteral("line_line"), 2},  {QStringLiteral("point"), 1},         {QStringLiteral("rect"), 1},
        {QStringLiteral("point_line"), 0}, {QStringLiteral("polygon"), 0},       {QStringLiteral("ring"), 0},
    };
    return counts.value(typeName, -1);
}

VXRoiGeometry roiGeometryForType(const QString &typeName)
{
    VXRoiGeometry g;
    const int count = roiShapeCount(typeName);
    // The empty typeName left here leads to Family::None, so later writing gives an empty text and
    // reading gives false.
    if (count < 0)
        return g;
    g.typeName = typeName;
    g.count = count;
    // Rectangles are drawn rotatable unless their text says otherwise.
    g.rotatable = typeName == QLatin1String("rect");
    return g;
}

namespace {

// Groups the type names that share one text layout, so a "point" is written and read as a circle
// with its radius.
enum class Family { None, Circle, Line, PointLine, Polygon, Rect, Ring };

Family familyOf(const QString &typeName)
{
    if (typeName == QLatin1String("circle") || typeName == QLatin1String("circle_circle")
        || typeName == QLatin1String("point"))
        return Family::Circle;
    if (typeName == QLatin1String("line") || typeName == QLatin1String("line_line"))
        return Family::Line;
    if (typeName == QLatin1String("point_line"))
        return Family::PointLine;
    if (typeName == QLatin1String("polygon"))
        return Family::Polygon;
    if (typeName == QLatin1String("rect"))
        return Family::Rect;
    if (typeName == QLatin1String("ring"))
        return Family::Ring;
    return Family::None;
}

} // namespace

// For rectangles the rotatable flag of each record decides whether an angle is written, not
// g.rotatable.
QString roiGeometryToString(const VXRoiGeometry &g)
{
    switch (familyOf(g.typeName)) {
    case Family::Circle:
        return roiCirclesToString(g.circles);
    case Family::Line:
        return roiLinesToString(g.lines, g.hasBorder);
    case Family::PointLine:
        // A missing point or line is passed as null, which makes the result empty instead of
        // calling first() on an empty list.
        return roiPointLineToString(g.circles.isEmpty() ? nullptr : &g.circles.first(),
                                    g.lines.isEmpty() ? nullptr : &g.lines.first(), g.hasBorder);
    case Family::Polygon:
        return roiPolygonToString(g.polygon);
    case Family::Rect:
        return roiRectsToString(g.rects);
    case Family::Ring:
        return roiRingToString(g.ring);
    case Family::None:
        break;
    }
    return QString();
}

// Circles, lines and rectangles are appended to what g already holds, while point_line, polygon
// and ring replace it. Start from a fresh geometry, or a second read doubles the appended shapes.
bool roiGeometryFromString(const QString &text, VXRoiGeometry &g)
{
    switch (familyOf(g.typeName)) {
    case Family::Circle:
        return roiCirclesFromString(text, g.count, g.circles);
    case Family::Line:
        return roiLinesFromString(text, g.count, g.lines, g.hasBorder);
    case Family::PointLine: {
        // value(0) gives a default record when the list is empty, so a fresh geometry works too.
        // The lists are replaced only after a successful read.
        VXRoiCircle point = g.circles.value(0);
        VXRoiLine line = g.lines.value(0);
        if (!roiPointLineFromString(text, point, line, g.hasBorder))
            return false;
        g.circles = {point};
        g.lines = {line};
        return true;
    }
    case Family::Polygon:
        return roiPolygonFromString(text, g.polygon);
    case Family::Rect:
        return roiRectsFromString(text, g.count, g.rects, g.rotatable);
    case Family::Ring:
        return roiRingFromString(text, g.ring);
    case Family::None:
        break;
    }
    return false;
}

QString roiEntryString(const QString &id, const QString &typeName, const QString &params)
{
    return QStringLiteral("%1#%2#%3").arg(id, typeName, params);
}

// None of the three parts may contain "#": one more makes four parts and the entry is refused.
// "r1#circle#5,5|3" splits into "r1", "circle" and "5,5|3"; the outputs stay untouched on false.
bool roiSplitEntry(const QString &entry, QString &id, QString &typeName, QString &params)
{
    const QStringList parts = entry.split(QLatin1Char('#'), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return false;
    id = parts.at(0);
    typeName = parts.at(1);
    params = parts.at(2);
    return true;
}

QString roiJoinEntries(const QStringList &entries) { return entries.join(QLatin1Char(';')); }

// Empty entries are dropped, so a ";" at the end or a doubled one adds nothing. An id or parameter
// text holding ";" would be cut in two.
QStringList roiSplitEntries(const QString &text) { return text.split(QLatin1Char(';'), Qt::SkipEmptyParts); }
