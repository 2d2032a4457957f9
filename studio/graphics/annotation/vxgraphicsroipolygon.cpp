/*
 * Collects clicked vertices in m_polygonPoints until a double click closes them into a valid
 * polygon, which can then be dragged by vertex or as a whole. While bValid is false, painting
 * shows an open line that follows the pointer; afterwards it shows the filled shape. Hit tests on
 * the body and the exported outline use a path derived from the vertices, so edits to a finished
 * polygon are followed by updatePath(). Text and JSON input is checked for vertex count and finite
 * coordinates before it replaces or extends the vertices.
 */
#include "vxgraphicsroipolygon.h"

#include "graphicslogging.h"
#include "vxroistrings.h"

#include <QGraphicsItem>
#include <QJsonArray>
#include <QPainter>

#include <cmath>

VXGraphicsROIPolygon::VXGraphicsROIPolygon(QObject *parent) : VXGraphicsROIBase(parent) {}

VXGraphicsROIPolygon::~VXGraphicsROIPolygon() = default;

void VXGraphicsROIPolygon::updatePath()
{
    m_polygonPath = QPainterPath();
    // The first vertex opens the path and the loop starts at 1, so an empty list skips both and
    // yields an empty path.
    if (!m_polygonPoints.isEmpty()) {
        m_polygonPath.moveTo(m_polygonPoints.first());
        for (int i = 1; i < m_polygonPoints.size(); ++i)
            m_polygonPath.lineTo(m_polygonPoints.at(i));
    }
    m_polygonPath.closeSubpath();
    m_hasPath = true;
}

void VXGraphicsROIPolygon::addPoint(QGraphicsItem *item, const QPointF &pos, bool finish)
{
    qCDebug(lcGraphics) << "VXGraphicsROIPolygon::addPoint" << pos << finish;
    // A position equal to the last vertex is dropped. This lets a double click on the spot of the
    // last press finish the shape without storing that vertex twice: presses at A, B and C, then a
    // double click at C, give three vertices.
    if ((m_polygonPoints.isEmpty() || m_polygonPoints.last() != pos) && m_polygonPoints.size() < MaxVertices)
        m_polygonPoints.append(pos);
    qCDebug(lcGraphics) << "polygonPoints" << m_polygonPoints.size();
    // With fewer than three vertices a finish request leaves the polygon open, and drawing goes
    // on.
    if (finish && m_polygonPoints.size() >= 3) {
        bValid = true;
        updatePath();
    }
    repaint(item);
}

void VXGraphicsROIPolygon::paint(QPainter *painter, bool selected)
{
    if (!m_enableShow)
        return;
    painter->save();
    painter->setPen(m_shapePen);
    painter->setBrush(m_fillBrush);
    if (!bValid) {
        painter->drawPolyline(m_polygonPoints);
        // Two lines through the pointer preview the closed shape: one from the first vertex, one
        // to the last. With a single vertex both would be the same line, so the second waits for
        // two.
        if (!m_polygonPoints.isEmpty())
            painter->drawLine(m_polygonPoints.first(), m_hoverMovePos);
        if (m_polygonPoints.size() >= 2)
            painter->drawLine(m_hoverMovePos, m_polygonPoints.last());
    } else {
        // Odd-even filling matches the default fill rule of QPainterPath, so a region that a
        // self-crossing outline leaves unfilled is also no body hit in hitTest().
        painter->drawPolygon(m_polygonPoints, Qt::OddEvenFill);
    }
    if (selected) {
        for (const QPointF &p : qAsConst(m_polygonPoints))
            drawHandle(painter, p, false, Qt::blue);
        if (m_showStartMark)
            drawHandle(painter, m_startPos, false, Qt::red);
    }
    painter->restore();
}

void VXGraphicsROIPolygon::paintLabel(QPainter *painter, const QString &text)
{
    if (m_enableShow && !m_polygonPoints.isEmpty())
        drawLabelText(painter, m_polygonPoints.first(), text, 24.0);
}

QString VXGraphicsROIPolygon::toString() const
{
    QStringList texts;
    for (const QPointF &p : m_polygonPoints)
        texts << roiPointToString(p);
    return texts.join(QLatin1Char('|'));
}

bool VXGraphicsROIPolygon::fromString(QGraphicsItem *item, const QVariant &value)
{
    const QStringList parts = value.toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() < 3)
        return false;
    // The count is checked before any part is parsed, so oversized text costs no more than the
    // split.
    if (parts.size() > MaxVertices) {
        qCDebug(lcGraphics) << "VXGraphicsROIPolygon::fromString refused" << parts.size() << "vertices";
        return false;
    }
    QPolygonF read;
    for (const QString &part : parts) {
        QPointF p;
        if (roiStringToPoint(part, p)) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return false;
            read.append(p);
        }
    }
    // Members change only from here on; the refusals above leave the present polygon as it was.
    m_polygonPoints = read;
    bValid = true;
    updatePath();
    repaint(item);
    return true;
}

int VXGraphicsROIPolygon::hitTest(const QPointF &pos)
{
    if (!bValid)
        return HitNone;
    for (int i = 0; i < m_polygonPoints.size(); ++i) {
        // The vertex index itself is the hit code, and mouseMove() uses it to address the vertex.
        // Vertices are tried before the body, and where two lie close together the lower index
        // wins.
        if (isNearPoint(m_polygonPoints.at(i), pos))
            return i;
    }
    return m_hasPath && m_polygonPath.contains(pos) ? HitBody : HitNone;
}

void VXGraphicsROIPolygon::mousePress(QGraphicsItem *item, const QPointF &pos, int hitIndex)
{
    m_curHitIndex = hitIndex;
    m_lastPos = m_currPos = pos;
    if (bValid)
        return;
    qCDebug(lcGraphics) << "VXGraphicsROIPolygon..." << pos << hitIndex;
    // This must come before addPoint(), which fills the list and would make the test for the first
    // click fail.
    if (m_polygonPoints.isEmpty())
        m_startPos = pos;
    addPoint(item, pos, false);
    m_hoverMovePos = pos;
}

void VXGraphicsROIPolygon::mouseMove(QGraphicsItem *item, const QPointF &pos)
{
    const QPointF step = stepTo(pos);
    // A dragged vertex takes the pointer position directly, while a body drag passes its step
    // through clampedStep() with the bounding rectangle of all vertices.
    if (m_curHitIndex >= 0 && m_curHitIndex < m_polygonPoints.size()) {
        m_polygonPoints[m_curHitIndex] = pos;
    } else if (m_curHitIndex == HitBody) {
        m_polygonPoints.translate(clampedStep(item, m_polygonPoints.boundingRect(), step));
    } else {
        if (!bValid) {
            m_hoverMovePos = pos;
            if (item)
                item->update();
        }
        return;
    }
    // The start mark is tied to vertex 0 and has to follow when that vertex or the whole body
    // moves.
    if (!m_polygonPoints.isEmpty())
        m_startPos = m_polygonPoints.first();
    updatePath();
    repaint(item);
}

void VXGraphicsROIPolygon::mouseRelease(QGraphicsItem *, const QPointF &) { m_curHitIndex = HitNone; }

void VXGraphicsROIPolygon::mouseDoubleClick(QGraphicsItem *item, const QPointF &)
{
    if (!bValid)
        addPoint(item, m_currPos, true);
}

void VXGraphicsROIPolygon::moveBy(QGraphicsItem *item, const QPointF &delta)
{
    if (!bValid)
        return;
    m_polygonPoints.translate(clampedStep(item, m_polygonPoints.boundingRect(), delta));
    updatePath();
    repaint(item);
}

QJsonObject VXGraphicsROIPolygon::toLabelMeShape() const
{
    QJsonArray points;
    for (const QPointF &p : m_polygonPoints)
        points.append(pointArray(p));
    return labelMe(QStringLiteral("polygon"), points);
}

QJsonObject VXGraphicsROIPolygon::toJson() const
{
    QJsonObject o = VXGraphicsROIBase::toJson();
    // fromJson() goes by the length of the array, not by this number.
    o.insert(QStringLiteral("pointCount"), m_polygonPoints.size());
    QJsonArray points;
    for (const QPointF &p : m_polygonPoints)
        points.append(QJsonObject{{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}});
    o.insert(QStringLiteral("polygonPoints"), points);
    return o;
}

bool VXGraphicsROIPolygon::fromJson(const QJsonObject &obj)
{
    if (!obj.value(QLatin1String("polygonPoints")).isArray())
        return false;
    const QJsonArray points = obj.value(QLatin1String("polygonPoints")).toArray();
    // The vertices read are appended to those already held, so the limit applies to the sum: 65530
    // held and 10 read make 65540, which is refused.
    if (m_polygonPoints.size() + points.size() > MaxVertices) {
        qCDebug(lcGraphics) << "VXGraphicsROIPolygon::fromJson refused" << points.size() << "vertices";
        return false;
    }
    QPolygonF read;
    for (const QJsonValue &v : points) {
        const QJsonObject p = v.toObject();
        const double x = p.value(QLatin1String("x")).toDouble();
        const double y = p.value(QLatin1String("y")).toDouble();
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        read.append(QPointF(x, y));
    }
    // The base state is read only after all coordinates have passed, and the vertices are extended
    // only once the base has accepted the object.
    if (!VXGraphicsROIBase::fromJson(obj))
        return false;
    m_polygonPoints += read;
    updatePath();
    return true;
}

void VXGraphicsROIPolygon::setPoints(const QPolygonF &points)
{
    m_polygonPoints = points;
    if (!points.isEmpty()) {
        // These positions end up as if the points had been clicked in order: the start at the
        // first, the pointer at the last.
        m_startPos = points.first();
        m_currPos = m_lastPos = m_hoverMovePos = points.last();
    }
    m_showStartMark = true;
    bValid = true;
    updatePath();
}

QPainterPath VXGraphicsROIPolygon::outlinePath() const
{
    return m_hasPath ? m_polygonPath : QPainterPath();
}
