/*
 * Keeps one marked position in m_point and a circle of radius 10 built around it by rebuild(). The
 * circle serves as hit area, selection outline and exported outline, so a change to m_point needs
 * a rebuild() before the circle is used again. A press places a new point, the release makes it
 * valid, and from then on a drag or moveBy() shifts it.
 */
#include "vxgraphicsroipoint.h"

#include "vxroistrings.h"

#include <QGraphicsItem>
#include <QJsonArray>
#include <QPainter>

#include <cmath>

VXGraphicsROIPoint::VXGraphicsROIPoint(QObject *parent) : VXGraphicsROIBase(parent) {}

VXGraphicsROIPoint::~VXGraphicsROIPoint() = default;

void VXGraphicsROIPoint::rebuild()
{
    // Starting from an empty path matters: adding to the old one would leave the circle of the
    // previous position as a second hit area.
    m_pointPath = QPainterPath();
    m_pointPath.addEllipse(m_point, 10.0, 10.0);
    m_hasPath = true;
}

void VXGraphicsROIPoint::paint(QPainter *painter, bool selected)
{
    if (!m_enableShow)
        return;
    painter->save();
    painter->setPen(m_shapePen);
    if (bValid) {
        painter->save();
        painter->setPen(m_markPen);
        const double x = m_point.x();
        const double y = m_point.y();
        // Truncation puts the stroke ends on whole coordinates: a point at (12.7, 8.3) gives a
        // horizontal stroke from (8, 8) to (16, 8) and a vertical one from (12, 4) to (12, 12).
        painter->drawLine(QPointF(std::trunc(x - 4.0), std::trunc(y)), QPointF(std::trunc(x + 4.0), std::trunc(y)));
        painter->drawLine(QPointF(std::trunc(x), std::trunc(y - 4.0)), QPointF(std::trunc(x), std::trunc(y + 4.0)));
        painter->restore();
    }
    if (selected && m_hasPath) {
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(m_pointPath);
    }
    painter->restore();
}

void VXGraphicsROIPoint::paintLabel(QPainter *painter, const QString &text)
{
    if (m_enableShow)
        drawLabelText(painter, m_point, text, 24.0);
}

QString VXGraphicsROIPoint::toString() const { return roiPointToString(m_point); }

bool VXGraphicsROIPoint::fromString(QGraphicsItem *item, const QVariant &value)
{
    QPointF p;
    // The text is read into a local, so a refusal, also for infinite or NaN coordinates, leaves
    // the old point and its circle in place.
    if (!roiStringToPoint(value.toString(), p) || !std::isfinite(p.x()) || !std::isfinite(p.y()))
        return false;
    bValid = true;
    m_point = p;
    rebuild();
    repaint(item);
    return true;
}

int VXGraphicsROIPoint::hitTest(const QPointF &pos)
{
    if (!bValid || !m_hasPath)
        return HitNone;
    return m_pointPath.contains(pos) ? HitBody : HitNone;
}

void VXGraphicsROIPoint::mousePress(QGraphicsItem *, const QPointF &pos, int hitIndex)
{
    m_curHitIndex = hitIndex;
    if (!bValid)
        m_point = pos;
}

void VXGraphicsROIPoint::mouseMove(QGraphicsItem *item, const QPointF &pos)
{
    if (!bValid)
        return;
    // The point jumps to the pointer instead of moving by a step, so a grab 6 units off centre
    // shifts it by 6 at the first move.
    if (m_curHitIndex == HitBody)
        m_point = pos;
    rebuild();
    repaint(item);
}

void VXGraphicsROIPoint::mouseRelease(QGraphicsItem *item, const QPointF &)
{
    // The release position is ignored: a new point stays where the press put it, since mouseMove()
    // does nothing until bValid is set.
    if (!bValid) {
        bValid = true;
        rebuild();
        if (item)
            item->update();
    }
    m_curHitIndex = HitNone;
}

void VXGraphicsROIPoint::moveBy(QGraphicsItem *item, const QPointF &delta)
{
    if (!bValid)
        return;
    m_point += delta;
    rebuild();
    repaint(item);
}

QJsonObject VXGraphicsROIPoint::toLabelMeShape() const
{
    QJsonArray points;
    points.append(pointArray(m_point));
    return labelMe(QStringLiteral("point"), points);
}

QJsonObject VXGraphicsROIPoint::toJson() const
{
    QJsonObject o = VXGraphicsROIBase::toJson();
    o.insert(QStringLiteral("pointX"), m_point.x());
    o.insert(QStringLiteral("pointY"), m_point.y());
    return o;
}

bool VXGraphicsROIPoint::fromJson(const QJsonObject &obj)
{
    double n[2];
    if (!VXGraphicsROIBase::fromJson(obj) || !readNumbers(obj, {"pointX", "pointY"}, n))
        return false;
    m_point = QPointF(n[0], n[1]);
    rebuild();
    return true;
}

QPainterPath VXGraphicsROIPoint::outlinePath() const
{
    return m_hasPath ? m_pointPath : QPainterPath();
}
