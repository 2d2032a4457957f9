/*
 * Keeps a list of line segments, each with its own width and derived band, under border and arrow
 * flags that belong to the whole shape. While the shape is being drawn, an odd press opens a
 * segment and the release after an even press closes it; the second closed segment makes the shape
 * valid. hitTest then remembers the segment it found and mouseMove edits that one, so picking has
 * to come before a handle drag. Bands hold absolute coordinates and are rebuilt after a change of
 * line or width.
 */
#include "vxgraphicsroilines.h"

#include "graphicslogging.h"
#include "vxroistrings.h"

#include <QGraphicsItem>
#include <QJsonArray>
#include <QPainter>

#include <cmath>

VXGraphicsROILines::VXGraphicsROILines(QObject *parent) : VXGraphicsROIBase(parent) {}

VXGraphicsROILines::~VXGraphicsROILines() = default;

// Const because it writes only to the segment passed in, which need not be in the list yet.
void VXGraphicsROILines::rebuildSegment(LineInfo &info) const
{
    VXGraphicsROILine::buildBand(info.lineItem, info.borderWidth, m_hasBorder, m_hasDirectionArrow, info.band);
}

void VXGraphicsROILines::appendSegment(const QLineF &line, double width)
{
    LineInfo info;
    info.lineItem = line;
    if (width >= 1.0)
        info.borderWidth = width;
    rebuildSegment(info);
    m_lineInfos.append(info);
}

// Changes the painter's pen and brush without restoring them, so the callers wrap it in save and
// restore.
void VXGraphicsROILines::drawSegments(QPainter *painter, bool numbers)
{
    painter->setPen(m_shapePen);
    painter->setBrush(Qt::NoBrush);
    int n = 0;
    for (const LineInfo &info : qAsConst(m_lineInfos)) {
        ++n;
        if (m_hasBorder) {
            painter->drawPath(info.band.borderPath);
            if (m_hasDirectionArrow) {
                const double angle = 90.0 - info.lineItem.angle();
                drawArrowHead(painter, info.band.directionArrow.p1(), angle);
                drawArrowHead(painter, info.band.directionArrow.p2(), angle);
            }
        }
        if (numbers)
            drawLabelText(painter, info.lineItem.p2(), QString::number(n), 18.0);
    }
    // The open segment is not in the list; it runs from its start to the last hover position until
    // finishDrawing adds it.
    if (m_drawing)
        painter->drawLine(m_drawingLine.p1(), m_hoverMovePos);
}

void VXGraphicsROILines::drawHandles(QPainter *painter)
{
    for (const LineInfo &info : qAsConst(m_lineInfos)) {
        drawHandle(painter, info.lineItem.p1(), true, Qt::blue);
        drawHandle(painter, info.lineItem.p2(), true, Qt::blue);
        if (m_hasBorder)
            drawHandle(painter, info.band.borderAnchor, false, Qt::blue);
    }
    if (m_drawing)
        drawHandle(painter, m_drawingLine.p1(), true, Qt::blue);
}

void VXGraphicsROILines::paint(QPainter *painter, bool selected)
{
    if (!m_enableShow)
        return;
    painter->save();
    drawSegments(painter, true);
    if (selected)
        drawHandles(painter);
    painter->restore();
}

QString VXGraphicsROILines::segmentsText() const
{
    QStringList texts;
    // Each segment gives three fields. With the border off every width is written as 0, though the
    // segments keep their own, and reading the text back leaves the border off.
    for (const LineInfo &info : m_lineInfos)
        texts << QStringLiteral("%1|%2|%3").arg(roiPointToString(info.lineItem.p1()),
                                                roiPointToString(info.lineItem.p2()),
                                                roiNumberToString(m_hasBorder ? info.borderWidth : 0));
    return texts.join(QLatin1Char('|'));
}

QString VXGraphicsROILines::toString() const
{
    // A shape without segments writes its count alone, so that the text reads back.
    if (m_lineInfos.isEmpty())
        return QStringLiteral("0");
    return QStringLiteral("%1|%2").arg(m_lineInfos.size()).arg(segmentsText());
}

// Walks over triples of end, end and width: with 7 fields and first at 1 it reads at 1 and 4. An
// incomplete triple at the end would be passed over, so the callers check the number of fields
// beforehand.
bool VXGraphicsROILines::readSegments(const QStringList &parts, int first)
{
    for (int i = first; i + 2 < parts.size(); i += 3) {
        QPointF a;
        QPointF b;
        if (!roiStringToPoint(parts.at(i), a) || !roiStringToPoint(parts.at(i + 1), b))
            return false;
        const double w = parts.at(i + 2).toDouble();
        if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())
            || !std::isfinite(w))
            return false;
        // The border flag is the shape's, so one width below 1 turns it off for all segments.
        // Widths 30 and 0 leave no border, with 30 kept in the first segment and the default 25 in
        // the second.
        if (w < 1.0) {
            m_hasBorder = false;
            for (LineInfo &info : m_lineInfos)
                rebuildSegment(info);
        }
        appendSegment(QLineF(a, b), w);
    }
    return true;
}

bool VXGraphicsROILines::fromString(QGraphicsItem *item, const QVariant &value)
{
    const QStringList parts = value.toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    // The split keeps empty parts and so yields at least one, which makes first() valid even for
    // an empty text.
    const int n = parts.first().toInt();
    // The segments read are added to those already there, so the limit applies to the sum.
    // Checking n alone first keeps the sum and the 3 * n below from overflowing.
    if (n < 0 || n > MaxSegments || m_lineInfos.size() + n > MaxSegments) {
        qCDebug(lcGraphics) << "VXGraphicsROILines::fromString refused" << n << "segments";
        return false;
    }
    // The count must match the fields exactly: 2 segments need 7, and a lone "0" gives a valid
    // shape without segments.
    if (parts.size() != 3 * n + 1 || !readSegments(parts, 1))
        return false;
    bValid = true;
    repaint(item);
    return true;
}

// Besides returning the code it sets m_currentSegment, which mouseMove relies on. Segments are
// tried in list order and the first match wins, so the body of an earlier segment hides a handle
// of a later one where they overlap.
int VXGraphicsROILines::hitTest(const QPointF &pos)
{
    if (!bValid)
        return HitNone;
    m_currentSegment = -1;
    for (int i = 0; i < m_lineInfos.size(); ++i) {
        const LineInfo &info = m_lineInfos.at(i);
        int code = HitNone;
        if (isNearPoint(info.lineItem.p1(), pos))
            code = 1;
        else if (isNearPoint(info.lineItem.p2(), pos))
            code = 2;
        else if (m_hasBorder && isNearPoint(info.band.borderAnchor, pos))
            code = 3;
        else if ((m_hasBorder ? info.band.borderPath : info.band.linePath).contains(pos))
            code = HitBody;
        if (code != HitNone) {
            m_currentSegment = i;
            return code;
        }
    }
    return HitNone;
}

void VXGraphicsROILines::startDrawing(const QPointF &pos)
{
    // A segment already open keeps its start.
    if (m_drawing)
        return;
    m_drawing = true;
    // The second end is a placeholder until finishDrawing sets it; painting uses the hover
    // position instead, which starts at the press so that no stray line shows.
    m_drawingLine = QLineF(pos, QPointF());
    m_hoverMovePos = pos;
}

void VXGraphicsROILines::finishDrawing(const QPointF &pos)
{
    m_drawingLine.setP2(pos);
    // A width of 0 asks appendSegment for the default.
    appendSegment(m_drawingLine, 0.0);
    m_drawing = false;
}

void VXGraphicsROILines::mousePress(QGraphicsItem *, const QPointF &pos, int hitIndex)
{
    m_lastPos = m_currPos = pos;
    m_curHitIndex = hitIndex;
    if (bValid)
        return;
    ++m_mousePressCount;
    // Presses 1 and 3 open a segment. Presses 2 and 4 are only counted here, and the release that
    // follows closes it.
    if (m_mousePressCount % 2 == 1)
        startDrawing(pos);
}

void VXGraphicsROILines::mouseMove(QGraphicsItem *item, const QPointF &pos)
{
    if (followWhileDrawing(item, pos))
        return;
    const QPointF step = stepTo(pos);
    if (m_curHitIndex == HitBody) {
        // The whole shape goes with its body, or a copy and a group move would tear it apart.
        for (LineInfo &info : m_lineInfos) {
            info.lineItem.translate(step);
            rebuildSegment(info);
        }
    } else if (m_currentSegment >= 0 && m_currentSegment < m_lineInfos.size()) {
        // Only the segment picked by hitTest changes. Its ends go straight to the cursor, while
        // the width becomes the cursor's distance from the second end in any direction.
        LineInfo &info = m_lineInfos[m_currentSegment];
        switch (m_curHitIndex) {
        case 1: info.lineItem.setP1(pos); break;
        case 2: info.lineItem.setP2(pos); break;
        case 3:
            if (m_hasBorder)
                info.borderWidth = QLineF(info.lineItem.p2(), pos).length();
            break;
        default: break;
        }
        rebuildSegment(info);
    }
    repaint(item);
}

void VXGraphicsROILines::mouseRelease(QGraphicsItem *item, const QPointF &pos)
{
    if (!bValid) {
        // The release of an opening click has an odd count and leaves the segment open, so the end
        // comes from the second click's release.
        if (m_mousePressCount % 2 == 0 && m_drawing) {
            finishDrawing(pos);
            if (m_lineInfos.size() == 2)
                bValid = true;
        }
        if (item)
            item->update();
    }
    m_curHitIndex = HitNone;
}

void VXGraphicsROILines::moveBy(QGraphicsItem *item, const QPointF &delta)
{
    if (!bValid)
        return;
    for (LineInfo &info : m_lineInfos) {
        info.lineItem.translate(delta);
        rebuildSegment(info);
    }
    repaint(item);
}

QJsonObject VXGraphicsROILines::labelMeOf(const QString &shapeType) const
{
    QJsonArray points;
    // The ends are strung together in list order, so two segments give four points and each pair
    // belongs to one segment.
    for (const LineInfo &info : m_lineInfos) {
        points.append(pointArray(info.lineItem.p1()));
        points.append(pointArray(info.lineItem.p2()));
    }
    return labelMe(shapeType, points);
}

QJsonObject VXGraphicsROILines::toLabelMeShape() const { return labelMeOf(QStringLiteral("lines")); }

QJsonObject VXGraphicsROILines::toJson() const
{
    QJsonObject o = VXGraphicsROIBase::toJson();
    o.insert(QStringLiteral("mousePressCount"), m_mousePressCount);
    QJsonArray infos;
    // Only the line and the width are written; fromJson rebuilds the bands from them.
    for (const LineInfo &info : m_lineInfos) {
        QJsonObject e;
        e.insert(QStringLiteral("lineItemX1"), info.lineItem.p1().x());
        e.insert(QStringLiteral("lineItemY1"), info.lineItem.p1().y());
        e.insert(QStringLiteral("lineItemX2"), info.lineItem.p2().x());
        e.insert(QStringLiteral("lineItemY2"), info.lineItem.p2().y());
        e.insert(QStringLiteral("borderWidth"), info.borderWidth);
        infos.append(e);
    }
    o.insert(QStringLiteral("lineInfos"), infos);
    return o;
}

bool VXGraphicsROILines::fromJson(const QJsonObject &obj)
{
    if (!obj.contains(QLatin1String("mousePressCount")) || !obj.value(QLatin1String("lineInfos")).isArray())
        return false;
    const QJsonArray infos = obj.value(QLatin1String("lineInfos")).toArray();
    if (infos.size() > MaxSegments) {
        qCDebug(lcGraphics) << "VXGraphicsROILines::fromJson refused" << infos.size() << "segments";
        return false;
    }
    // Segments are collected here first, so a bad one is refused before the shape's own list
    // changes.
    QList<LineInfo> read;
    for (const QJsonValue &v : infos) {
        const QJsonObject e = v.toObject();
        const double x1 = e.value(QLatin1String("lineItemX1")).toDouble();
        const double y1 = e.value(QLatin1String("lineItemY1")).toDouble();
        const double x2 = e.value(QLatin1String("lineItemX2")).toDouble();
        const double y2 = e.value(QLatin1String("lineItemY2")).toDouble();
        // A missing width reads as 25, and one below 1 leaves the default as well. Unlike in
        // readSegments, it does not touch the border flag.
        const double w = e.value(QLatin1String("borderWidth")).toDouble(25.0);
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || !std::isfinite(w))
            return false;
        LineInfo info;
        info.lineItem = QLineF(x1, y1, x2, y2);
        if (w >= 1.0)
            info.borderWidth = w;
        read.append(info);
    }
    const double count = obj.value(QLatin1String("mousePressCount")).toDouble();
    if (!std::isfinite(count) || !VXGraphicsROIBase::fromJson(obj))
        return false;
    // A double outside the range of int has no defined conversion, so the count is limited first:
    // 2.7 becomes 2 and 1e12 becomes 1000000000.
    m_mousePressCount = int(std::trunc(qBound(-1e9, count, 1e9)));
    // An open segment is dropped and the picked index cleared, as neither belongs to the state
    // just read.
    m_drawing = false;
    m_currentSegment = -1;
    for (LineInfo &info : read) {
        // Bands are built only now, so that they follow the shape's flags as they stand after the
        // base has been read.
        rebuildSegment(info);
        m_lineInfos.append(info);
    }
    return true;
}

QPainterPath VXGraphicsROILines::outlinePath() const
{
    QPainterPath out;
    // Uses the same path per segment as hitTest does for the body, joined as separate subpaths.
    for (const LineInfo &info : m_lineInfos)
        out.addPath(m_hasBorder ? info.band.borderPath : info.band.linePath);
    return out;
}
