/*
 * Draws, resizes, moves and stores a circle given by centre and radius. The press fixes the
 * centre, moves stretch a rubber band kept in m_hoverMovePos, and the release turns it into a
 * valid circle if it is large enough and inside the item. Afterwards hitTest names a handle or the
 * body, mousePress keeps that code and mouseMove acts on it until the release clears it. Painting,
 * hit testing and outlinePath read the cached path, so each change of centre or radius must be
 * followed by updatePath.
 */
#include "vxgraphicsroicircle.h"

#include "vxroistrings.h"

#include <QGraphicsItem>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QRectF around(const QPointF &c, double r) { return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r); }

// Tests the circle's bounding square. Without an item there is no border to respect, so everything
// fits.
bool inside(QGraphicsItem *item, const QRectF &r) { return !item || item->boundingRect().contains(r); }

} // namespace

VXGraphicsROICircle::VXGraphicsROICircle(QObject *parent) : VXGraphicsROIBase(parent) {}

VXGraphicsROICircle::VXGraphicsROICircle(const VXGraphicsROICircle &other)
    : VXGraphicsROIBase(other),
      m_center(other.m_center),
      m_radius(other.m_radius),
      m_path(other.m_path)
{
}

VXGraphicsROICircle::~VXGraphicsROICircle() = default;

void VXGraphicsROICircle::updatePath()
{
    // Starts from an empty path; otherwise the former ellipse would stay in it beside the new one.
    m_path.emplace();
    m_path->addEllipse(around(m_center, m_radius));
}

void VXGraphicsROICircle::paint(QPainter *painter, bool selected)
{
    if (!m_enableShow)
        return;
    painter->save();
    painter->setPen(m_shapePen);
    if (!bValid) {
        // m_radius is not set yet while drawing, so the radius comes from the last accepted hover
        // position.
        const double r = QLineF(m_center, m_hoverMovePos).length();
        painter->drawEllipse(around(m_center, r));
        painter->drawLine(m_center, QPointF(m_center.x() + r, m_center.y()));
    } else {
        if (m_path) {
            painter->setBrush(m_fillBrush);
            painter->drawPath(*m_path);
        }
        painter->drawLine(m_center, QPointF(m_center.x() + m_radius, m_center.y()));
    }
    if (selected) {
        if (bValid) {
            const QPointF &c = m_center;
            const double r = m_radius;
            // Left, top, right and bottom points, the same four that hitTest checks. An unfinished
            // circle shows just its centre.
            for (const QPointF &p : {QPointF(c.x() - r, c.y()), QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y()),
                                     QPointF(c.x(), c.y() + r)})
                drawHandle(painter, p, false, Qt::blue);
        } else {
            drawHandle(painter, m_center, false, Qt::blue);
        }
    }
    painter->restore();
}

void VXGraphicsROICircle::paintLabel(QPainter *painter, const QString &text)
{
    if (m_enableShow)
        drawLabelText(painter, QPointF(m_center.x() + m_radius, m_center.y()), text, 24.0);
}

QString VXGraphicsROICircle::toString() const
{
    return QStringLiteral("%1|%2").arg(roiPointToString(m_center), roiNumberToString(m_radius));
}

bool VXGraphicsROICircle::fromString(QGraphicsItem *item, const QVariant &value)
{
    const QStringList parts = value.toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    QPointF c;
    // Text is parsed and checked in full before any member changes, so a refusal leaves the old
    // circle intact. Success makes the shape valid at once, with no drawing phase.
    if (parts.size() != 2 || !roiStringToPoint(parts.at(0), c))
        return false;
    const double r = parts.at(1).toDouble();
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(r))
        return false;
    m_center = c;
    m_radius = r;
    bValid = true;
    updatePath();
    if (item)
        item->update(QRectF());
    return true;
}

int VXGraphicsROICircle::hitTest(const QPointF &pos)
{
    if (!bValid)
        return HitNone;
    const QPointF &c = m_center;
    const double r = m_radius;
    // Handles are tested before the body because their zones reach into the circle, where the body
    // would otherwise win and no resize could start from inside.
    if (isNearPoint(QPointF(c.x() - r, c.y()), pos))
        return -46;
    if (isNearPoint(QPointF(c.x() + r, c.y()), pos))
        return -45;
    if (isNearPoint(QPointF(c.x(), c.y() - r), pos))
        return -44;
    if (isNearPoint(QPointF(c.x(), c.y() + r), pos))
        return -43;
    return m_path && m_path->contains(pos) ? HitBody : HitNone;
}

void VXGraphicsROICircle::mousePress(QGraphicsItem *, const QPointF &pos, int hitIndex)
{
    pressAtCentre(&m_center, pos, hitIndex);
}

void VXGraphicsROICircle::mouseMove(QGraphicsItem *item, const QPointF &pos)
{
    if (!bValid) {
        const double r = QLineF(m_center, pos).length();
        // A radius that would leave the item is not stored, so the band stays at the last size
        // that fitted.
        if (inside(item, around(m_center, r))) {
            m_hoverMovePos = pos;
            if (item)
                item->update();
        }
        return;
    }
    const QPointF step = stepTo(pos);
    // Zero stands for no resize: it fails the minimum below when the body is dragged or nothing
    // was hit.
    double candidate = 0.0;
    switch (m_curHitIndex) {
    // The radius is the signed distance from the centre along the handle's axis. For the left
    // handle with the centre at x = 50, pos 20 gives 30, while pos 60 gives -10, which is refused,
    // so the circle never turns inside out.
    case -46: candidate = m_center.x() - pos.x(); break;
    case -45: candidate = pos.x() - m_center.x(); break;
    case -44: candidate = m_center.y() - pos.y(); break;
    case -43: candidate = pos.y() - m_center.y(); break;
    case HitBody: m_center += clampedStep(item, around(m_center, m_radius), step); break;
    default: break;
    }
    // A candidate too small or reaching outside leaves the radius as it was.
    if (candidate >= minResizeSize && inside(item, around(m_center, candidate)))
        m_radius = candidate;
    updatePath();
    repaint(item);
}

void VXGraphicsROICircle::mouseRelease(QGraphicsItem *item, const QPointF &pos)
{
    if (!bValid) {
        double r = QLineF(m_center, pos).length();
        // If the release point makes the circle too large, the last hover position is tried. It is
        // checked again below, since hoverMove stores positions without this test.
        if (!inside(item, around(m_center, r)))
            r = QLineF(m_center, m_hoverMovePos).length();
        // A click without a drag gives radius 0 and leaves the shape not valid; the radius must
        // exceed 5.
        if (inside(item, around(m_center, r)) && r > 5.0) {
            m_radius = r;
            bValid = true;
        }
        updatePath();
    }
    // Ends the drag, so later moves match no handle and not the body.
    m_curHitIndex = HitNone;
}

void VXGraphicsROICircle::moveBy(QGraphicsItem *item, const QPointF &delta)
{
    if (!bValid)
        return;
    m_center += clampedStep(item, around(m_center, m_radius), delta);
    updatePath();
    repaint(item);
}

QJsonObject VXGraphicsROICircle::toLabelMeShape() const
{
    // The circle form of the format: centre and a point on the circle.
    return labelMe(QStringLiteral("circle"),
                   QJsonArray{pointArray(m_center), pointArray(QPointF(m_center.x() + m_radius, m_center.y()))});
}

QJsonObject VXGraphicsROICircle::toJson() const
{
    QJsonObject o = VXGraphicsROIBase::toJson();
    o.insert(QStringLiteral("centerX"), m_center.x());
    o.insert(QStringLiteral("centerY"), m_center.y());
    o.insert(QStringLiteral("radius"), m_radius);
    return o;
}

bool VXGraphicsROICircle::fromJson(const QJsonObject &obj)
{
    double n[3];
    // The base keys are read first, so its state may already be set when the circle's own keys are
    // refused. The shape must then be dropped, not used.
    if (!VXGraphicsROIBase::fromJson(obj) || !readNumbers(obj, {"centerX", "centerY", "radius"}, n))
        return false;
    m_center = QPointF(n[0], n[1]);
    m_radius = n[2];
    updatePath();
    return true;
}

QPainterPath VXGraphicsROICircle::outlinePath() const
{
    return m_path ? *m_path : QPainterPath();
}
