/*
 * Handles a ring given by a centre, an outer radius m_radius1 and an inner radius m_radius2. A
 * press and release draw the outer circle, after which two handles to the right of the centre
 * change the radii and the band between the circles moves the whole. updatePath() derives both
 * circles and the band from these three values and must run after they change, because filling,
 * body hits and the exported outline use the derived paths.
 */
#include "vxgraphicsroiring.h"

#include "vxroistrings.h"

#include <QGraphicsItem>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Bounding square of a circle: centre (50, 50) and radius 10 give a square at (40, 40) with side
// 20.
QRectF around(const QPointF &c, double r) { return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r); }

} // namespace

VXGraphicsROIRing::VXGraphicsROIRing(QObject *parent) : VXGraphicsROIBase(parent) {}

// Assigning the paths along with the radii lets a copy be painted and hit without a new
// updatePath(). A member added later must be listed here too.
VXGraphicsROIRing::VXGraphicsROIRing(const VXGraphicsROIRing &other)
    : VXGraphicsROIBase(other),
      m_center(other.m_center),
      m_radius1(other.m_radius1),
      m_radius2(other.m_radius2),
      m_outerPath(other.m_outerPath),
      m_innerPath(other.m_innerPath),
      m_band(other.m_band)
{
}

VXGraphicsROIRing::~VXGraphicsROIRing() = default;

void VXGraphicsROIRing::updatePath()
{
    m_outerPath.emplace();
    m_outerPath->addEllipse(around(m_center, m_radius1));
    m_innerPath.reset();
    // An inner radius of 1 or less counts as no hole, and the band is then the full disc. The
    // reset above is what removes an earlier hole when the radius shrinks that far.
    if (m_radius2 > 1.0) {
        m_innerPath.emplace();
        m_innerPath->addEllipse(around(m_center, m_radius2));
    }
    m_band = m_innerPath ? m_outerPath->subtracted(*m_innerPath) : *m_outerPath;
}

void VXGraphicsROIRing::drawRing(QPainter *painter)
{
    painter->setPen(m_shapePen);
    if (!bValid) {
        // Before the release there is no radius yet, so the preview measures it from the centre to
        // the pointer.
        const double r = QLineF(m_center, m_hoverMovePos).length();
        painter->drawEllipse(around(m_center, r));
        painter->drawLine(m_center, QPointF(m_center.x() + r, m_center.y()));
        return;
    }
    if (m_outerPath) {
        // Only the band is filled, which keeps the picture visible through the hole; the two
        // circles are then outlined one by one.
        painter->fillPath(m_band, m_fillBrush);
        painter->drawPath(*m_outerPath);
    }
    if (m_innerPath)
        painter->drawPath(*m_innerPath);
    const QPointF tip(m_center.x() + m_radius1, m_center.y());
    painter->drawLine(QPointF(m_center.x() + m_radius2, m_center.y()), tip);
    drawArrowHead(painter, tip, 0.0);
}

void VXGraphicsROIRing::paint(QPainter *painter, bool selected)
{
    if (!m_enableShow)
        return;
    painter->save();
    drawRing(painter);
    if (selected) {
        if (bValid) {
            drawHandle(painter, QPointF(m_center.x() + m_radius1, m_center.y()), false, Qt::blue);
            drawHandle(painter, QPointF(m_center.x() + m_radius2, m_center.y()), false, Qt::blue);
        } else {
            drawHandle(painter, m_center, false, Qt::blue);
        }
    }
    painter->restore();
}

void VXGraphicsROIRing::paintLabel(QPainter *painter, const QString &text)
{
    if (m_enableShow)
        drawLabelText(painter, QPointF(m_center.x() + m_radius1, m_center.y()), text, 24.0);
}

QString VXGraphicsROIRing::toString() const
{
    // Two fixed zeros bring the text to the five parts that fromString() insists on, though it
    // reads just the first three.
    return QStringLiteral("%1|%2|%3|0|0")
        .arg(roiPointToString(m_center), roiNumberToString(m_radius1), roiNumberToString(m_radius2));
}

bool VXGraphicsROIRing::fromString(QGraphicsItem *item, const QVariant &value)
{
    const QStringList parts = value.toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    QPointF c;
    if (parts.size() != 5 || !roiStringToPoint(parts.at(0), c))
        return false;
    const double r1 = parts.at(1).toDouble();
    const double r2 = parts.at(2).toDouble();
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(r1) || !std::isfinite(r2))
        return false;
    m_center = c;
    m_radius1 = r1;
    m_radius2 = r2;
    bValid = true;
    updatePath();
    // A null rectangle asks QGraphicsItem to redraw its whole area.
    if (item)
        item->update(QRectF());
    return true;
}

int VXGraphicsROIRing::hitTest(const QPointF &pos)
{
    if (!bValid)
        return HitNone;
    // The handles are tested before the circles, so the part of a handle outside the ring can be
    // grabbed too. The outer one comes first: when both radii are equal, it is taken and can be
    // pulled outwards.
    if (isNearPoint(QPointF(m_center.x() + m_radius1, m_center.y()), pos))
        return -41;
    if (isNearPoint(QPointF(m_center.x() + m_radius2, m_center.y()), pos))
        return -40;
    if (!m_outerPath || !m_outerPath->contains(pos))
        return HitNone;
    // With radii 50 and 20, a click 35 from the centre hits the body, while one at 10 falls
    // through the hole.
    return !m_innerPath || !m_innerPath->contains(pos) ? HitBody : HitNone;
}

void VXGraphicsROIRing::mousePress(QGraphicsItem *, const QPointF &pos, int hitIndex)
{
    pressAtCentre(&m_center, pos, hitIndex);
}

void VXGraphicsROIRing::mouseMove(QGraphicsItem *item, const QPointF &pos)
{
    if (!bValid) {
        m_hoverMovePos = pos;
    } else {
        m_currPos = pos;
        const QPointF step = m_currPos - m_lastPos;
        m_lastPos = m_currPos;
        switch (m_curHitIndex) {
        // Only the horizontal distance counts, as the handles lie on a level line through the
        // centre. The outer radius cannot drop below the inner one: with the centre at x 100, an
        // inner radius of 30 and the pointer at 120, the result is 30, not 20, provided
        // minResizeSize is no larger.
        case -41: m_radius1 = std::max({pos.x() - m_center.x(), minResizeSize, m_radius2}); break;
        // The inner radius stays between 0 and the outer one: a pointer left of the centre gives
        // 0, and one beyond the outer circle gives m_radius1.
        case -40: m_radius2 = std::min(std::max(pos.x() - m_center.x(), 0.0), m_radius1); break;
        case HitBody: m_center += step; break;
        default: break;
        }
        updatePath();
    }
    repaint(item);
}

void VXGraphicsROIRing::mouseRelease(QGraphicsItem *, const QPointF &pos)
{
    if (!bValid) {
        // The release sets the outer radius alone; m_radius2 keeps its value.
        m_radius1 = QLineF(m_center, pos).length();
        bValid = true;
        updatePath();
    }
    m_curHitIndex = HitNone;
}

void VXGraphicsROIRing::moveBy(QGraphicsItem *item, const QPointF &delta)
{
    if (!bValid)
        return;
    m_center += delta;
    updatePath();
    repaint(item);
}

QJsonObject VXGraphicsROIRing::toLabelMeShape() const
{
    // Radii are expressed as points: centre (100, 80) with radii 50 and 20 is written as (100,
    // 80), (150, 80), (120, 80).
    return labelMe(QStringLiteral("ring"), QJsonArray{pointArray(m_center),
                                                      pointArray(QPointF(m_center.x() + m_radius1, m_center.y())),
                                                      pointArray(QPointF(m_center.x() + m_radius2, m_center.y()))});
}

QJsonObject VXGraphicsROIRing::toJson() const
{
    QJsonObject o = VXGraphicsROIBase::toJson();
    o.insert(QStringLiteral("centerX"), m_center.x());
    o.insert(QStringLiteral("centerY"), m_center.y());
    o.insert(QStringLiteral("radius1"), m_radius1);
    o.insert(QStringLiteral("radius2"), m_radius2);
    return o;
}

bool VXGraphicsROIRing::fromJson(const QJsonObject &obj)
{
    double n[4];
    if (!VXGraphicsROIBase::fromJson(obj) || !readNumbers(obj, {"centerX", "centerY", "radius1", "radius2"}, n))
        return false;
    // The indexes follow the order of the key list above, so the two must be changed together.
    m_center = QPointF(n[0], n[1]);
    m_radius1 = n[2];
    m_radius2 = n[3];
    updatePath();
    return true;
}

QPainterPath VXGraphicsROIRing::outlinePath() const
{
    // The hole is not part of the outline, and before the first updatePath() the path is empty.
    return m_band;
}
