/*
 * Builds a polygon from one vertex per press, then lets the user drag single vertices or the whole
 * body. Presses never close it; finishCreate() does, once there are three vertices. Hit codes
 * double as vertex indices: hitTest() returns the index of the vertex hit, and editMove() uses it
 * to address the same vertex.
 */
#include "visionroipolygon.h"

#include "graphicslogging.h"
#include "vxroistrings.h"

#include <QPainter>

VisionROIPolygon::VisionROIPolygon(QObject *parent) : VisionROIBase(parent) {}

void VisionROIPolygon::paint(QPainter *painter, bool selected)
{
    painter->save();
    painter->setPen(m_shapePen);
    if (m_valid) {
        painter->setBrush(m_colorState == 1 ? QBrush(QColor(40, 42, 48, 200)) : QBrush(Qt::NoBrush));
        // The odd-even rule matches hitTest(), so holes in a self-crossing outline are neither
        // filled nor hit.
        painter->drawPolygon(m_vertices, Qt::OddEvenFill);
        if (selected)
            for (const QPointF &p : qAsConst(m_vertices))
                drawHandle(painter, p);
    } else if (!m_vertices.isEmpty()) {
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(m_vertices);
        // These two lines join the hover position to both ends, showing the outline as it would
        // close with a vertex there.
        painter->drawLine(m_vertices.first(), m_hoverPos);
        painter->drawLine(m_hoverPos, m_vertices.last());
    }
    painter->restore();
}

void VisionROIPolygon::paintLabel(QPainter *painter, const QString &text)
{
    if (m_valid && !m_vertices.isEmpty())
        drawLabel(painter, m_vertices.first(), text, 28);
}

QString VisionROIPolygon::toString() const { return roiPolygonToString(m_vertices); }

bool VisionROIPolygon::fromString(VisionGraphicsItem *item, const QVariant &value)
{
    const QString text = value.toString();
    // Counted before parsing, so an oversized text costs no parse. Bars separate one more piece
    // than their number: with a limit of 4, three bars pass and four are refused.
    if (text.count(QLatin1Char('|')) >= kMaxVertices) {
        qCWarning(lcGraphics) << "VisionROIPolygon: more than" << kMaxVertices << "vertices refused";
        return false;
    }
    if (!finiteText(text) || !roiPolygonFromString(text, m_vertices))
        return false;
    return finishRead(item);
}

int VisionROIPolygon::hitTest(const QPointF &pos)
{
    if (!m_valid)
        return HitNone;
    // Vertices come before the body, since a handle overlaps the inside and could otherwise not be
    // grabbed there.
    for (int i = 0; i < m_vertices.size(); ++i)
        if (near(pos, m_vertices.at(i)))
            return i;
    if (m_vertices.containsPoint(pos, Qt::OddEvenFill))
        return HitBody;
    return HitNone;
}

void VisionROIPolygon::mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode)
{
    // A second press on the same spot, as in a double click, adds no duplicate vertex.
    if (!m_valid && (m_vertices.isEmpty() || m_vertices.last() != pos)) {
        m_vertices.append(pos);
        m_hoverPos = pos;
        qCDebug(lcGraphics) << "VisionROIPolygon::addPoint" << pos << "polygonPoints" << m_vertices.size();
    }
    VisionROIBase::mousePress(item, pos, hitCode);
}

void VisionROIPolygon::editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d)
{
    // Indices are checked first, so HitBody has to stay outside the range of valid ones.
    if (m_hitCode >= 0 && m_hitCode < m_vertices.size())
        m_vertices[m_hitCode] = pos;
    else if (m_hitCode == HitBody)
        m_vertices.translate(keepInside(item, m_vertices.boundingRect(), d));
}

void VisionROIPolygon::finishCreate(VisionGraphicsItem *item, const QPointF &)
{
    // With fewer than three vertices creation simply goes on, and the points set so far are kept.
    if (m_valid || m_vertices.size() < 3)
        return;
    m_valid = true;
    repaint(item);
}
