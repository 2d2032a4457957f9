/*
 * Draws and edits a ring-shaped band that can be opened into an arc. The first drag gives centre
 * and radius, and its release builds a closed ring with six handles. After that, hitTest turns a
 * pointer position into a handle code, and mouseMove uses that code to choose the edit. The handle
 * points and the radius, width and angle values describe the same band twice, so an edit must
 * update both before updatePath rebuilds the outline used for painting and hit testing. Angles run
 * counterclockwise on screen, as in QPainterPath, although y grows downwards.
 */
#include "vxgraphicsroiarc.h"

#include "graphicslogging.h"
#include "vxroistrings.h"

#include <QGraphicsItem>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double dist(const QPointF &a, const QPointF &b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// The arc has turned over when the width handle passed to the other side of the bend handle.
bool flipped(const QPointF &before, const QPointF &after)
{
    // Each quadrant owns one of its two border axes, so a nonzero direction falls in exactly one.
    // Only a jump to the opposite quadrant counts: (0,-5) to (0,5) goes from q4 to q2 and is a
    // flip.
    auto q1 = [](const QPointF &d) { return d.x() > 0 && d.y() >= 0; };
    auto q3 = [](const QPointF &d) { return d.x() < 0 && d.y() <= 0; };
    auto q4 = [](const QPointF &d) { return d.x() >= 0 && d.y() < 0; };
    auto q2 = [](const QPointF &d) { return d.x() <= 0 && d.y() > 0; };
    return (q1(before) && q3(after)) || (q3(before) && q1(after)) || (q4(before) && q2(after))
        || (q2(before) && q4(after));
}

} // namespace

VXGraphicsROIArc::VXGraphicsROIArc(QObject *parent) : VXGraphicsROIBase(parent) {}

// The cached path is copied as well, so the copy can be painted and hit without a call to
// updatePath.
VXGraphicsROIArc::VXGraphicsROIArc(const VXGraphicsROIArc &other)
    : VXGraphicsROIBase(other),
      m_center(other.m_center),
      m_pointA1(other.m_pointA1),
      m_pointA2(other.m_pointA2),
      m_pointR1(other.m_pointR1),
      m_pointR2(other.m_pointR2),
      m_pointW1(other.m_pointW1),
      m_pointW2(other.m_pointW2),
      m_radius(other.m_radius),
      m_width(other.m_width),
      m_defaultWidth(other.m_defaultWidth),
      m_startAngle(other.m_startAngle),
      m_angleLength(other.m_angleLength),
      m_path(other.m_path)
{
}

VXGraphicsROIArc::~VXGraphicsROIArc() = default;

// The ends of a ring share one point; the angle test also takes in an arc whose gap is under half
// a degree.
bool VXGraphicsROIArc::isFullRing() const { return m_pointR1 == m_pointR2 || m_angleLength > 359.5; }

// Keeps the direction from o to p and replaces the distance by d. A negative d lands on the far
// side of o, and p equal to o counts as pointing right.
QPointF VXGraphicsROIArc::pointTowards(const QPointF &p, const QPointF &o, double d)
{
    const double t = std::atan2(p.y() - o.y(), p.x() - o.x());
    return QPointF(o.x() + d * std::cos(t), o.y() + d * std::sin(t));
}

// Negates atan2, because y grows downwards, to get counterclockwise degrees above 0 and up to 360.
// A point straight above o has -90 and returns 90; one straight to the right returns 360, not 0.
double VXGraphicsROIArc::angleOfPoint(const QPointF &p, const QPointF &o)
{
    const double a = std::atan2(p.y() - o.y(), p.x() - o.x()) * 180.0 / kPi;
    qCDebug(lcGraphics) << "angleInDegrees=" << a;
    return a < 0 ? -a : 360.0 - a;
}

// Signed turn from p to q, positive clockwise on screen, which is the sense rotatePoint uses. The
// wrap picks the short way round: from 170 to -170 degrees the raw difference is -340 and the
// result 20.
double VXGraphicsROIArc::angleBetween(const QPointF &p, const QPointF &q, const QPointF &o)
{
    double d = std::fmod(std::atan2(q.y() - o.y(), q.x() - o.x()) - std::atan2(p.y() - o.y(), p.x() - o.x()), 2 * kPi);
    if (d > kPi)
        d -= 2 * kPi;
    else if (d < -kPi)
        d += 2 * kPi;
    return d * 180.0 / kPi;
}

QPointF VXGraphicsROIArc::rotatePoint(const QPointF &o, const QPointF &p, double angle)
{
    const double r = angle * kPi / 180.0;
    const double dx = p.x() - o.x();
    const double dy = p.y() - o.y();
    return QPointF(o.x() + dx * std::cos(r) - dy * std::sin(r), o.y() + dx * std::sin(r) + dy * std::cos(r));
}

// Inverse of angleOfPoint on the outer circle: the minus sign turns the counterclockwise angle
// back into a y-down direction.
QPointF VXGraphicsROIArc::pointAtAngle(double angle) const
{
    const double r = -angle * kPi / 180.0;
    return QPointF(m_center.x() + m_radius * std::cos(r), m_center.y() + m_radius * std::sin(r));
}

// Fits the circle through both ends and the bend handle. Members are written only after the checks
// have passed, so a failure leaves the previous circle in place; bend relies on this for the
// radius, which it does not restore itself.
bool VXGraphicsROIArc::circleThroughPoints()
{
    const QPointF &r1 = m_pointR1;
    const QPointF &r2 = m_pointR2;
    const QPointF &a1 = m_pointA1;
    const double d1 = dist(r2, r1);
    const double d2 = dist(a1, r1);
    const double d3 = dist(a1, r2);
    const double s = (d1 + d2 + d3) / 2;
    // Heron's formula for the squared triangle area. R1 (0,0), R2 (6,0) and A1 (0,8) have sides 6,
    // 8 and 10, so s is 12, area2 is 576, the radius is 480 / (4 * 24) = 5 and the centre (3,4).
    const double area2 = s * (s - d1) * (s - d2) * (s - d3);
    // 2P.(A1 - R1) = |A1|^2 - |R1|^2 and 2P.(R1 - R2) = |R1|^2 - |R2|^2.
    const double a11 = 2 * (a1.x() - r1.x()), a12 = 2 * (a1.y() - r1.y());
    const double a21 = 2 * (r1.x() - r2.x()), a22 = 2 * (r1.y() - r2.y());
    const double b1 = a1.x() * a1.x() + a1.y() * a1.y() - r1.x() * r1.x() - r1.y() * r1.y();
    const double b2 = r1.x() * r1.x() + r1.y() * r1.y() - r2.x() * r2.x() - r2.y() * r2.y();
    const double det = a11 * a22 - a12 * a21;
    // Points on one line have no area and no circle. The negated comparison also rejects NaN,
    // which area2 <= 0 would let through.
    if (!(area2 > 0) || det == 0)
        return false;
    const double radius = d1 * d2 * d3 / (4 * std::sqrt(area2));
    const QPointF centre((b1 * a22 - a12 * b2) / det, (a11 * b2 - b1 * a21) / det);
    if (!std::isfinite(radius) || !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return false;
    m_radius = radius;
    m_center = centre;
    return true;
}

// Cuts the inner disc out of a pie slice. It reads centre, radius, width and both angles, so it
// must run after the last change to any of them; the handle points play no part.
void VXGraphicsROIArc::updatePath()
{
    const QRectF square(m_center.x() - m_radius, m_center.y() - m_radius, 2 * m_radius, 2 * m_radius);
    QPainterPath sector;
    sector.moveTo(m_center);
    sector.arcTo(square, m_startAngle, m_angleLength);
    sector.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(square.adjusted(m_width, m_width, -m_width, -m_width));
    m_path = sector.subtracted(hole);
}

void VXGraphicsROIArc::drawArc(QPainter *painter)
{
    painter->setPen(m_shapePen);
    // Until the first drag is finished there is no band, so a preview circle through the hover
    // position is drawn instead.
    if (!bValid) {
        const double r = QLineF(m_center, m_hoverMovePos).length();
        painter->drawEllipse(m_center, r, r);
        painter->drawLine(m_center, QPointF(m_center.x() + r, m_center.y()));
        return;
    }
    if (m_path) {
        painter->setBrush(m_fillBrush);
        painter->drawPath(*m_path);
    }
    if (isFullRing()) {
        const double inner = m_radius - m_width;
        painter->drawLine(pointTowards(m_pointR1, m_center, inner), m_pointR1);
        painter->drawLine(pointTowards(m_pointR2, m_center, inner), m_pointR2);
    }
}

void VXGraphicsROIArc::drawHandles(QPainter *painter)
{
    if (!bValid) {
        drawHandle(painter, m_center, false, Qt::white);
        return;
    }
    // Blue handles change the curvature (A1) and the band width (A2). Red ones move an end freely
    // and refit the circle; yellow ones slide an end along the present circle.
    drawHandle(painter, m_pointA1, false, Qt::blue);
    drawHandle(painter, m_pointA2, false, Qt::blue);
    drawHandle(painter, m_pointR1, false, Qt::red);
    drawHandle(painter, m_pointR2, false, Qt::red);
    drawHandle(painter, m_pointW1, false, Qt::yellow);
    drawHandle(painter, m_pointW2, false, Qt::yellow);
}

void VXGraphicsROIArc::paint(QPainter *painter, bool selected)
{
    // Leaving before save() keeps save and restore paired.
    if (!m_enableShow)
        return;
    painter->save();
    drawArc(painter);
    if (selected)
        drawHandles(painter);
    painter->restore();
}

void VXGraphicsROIArc::paintLabel(QPainter *painter, const QString &text)
{
    if (m_enableShow)
        drawLabelText(painter, QPointF(m_center.x() + m_radius, m_center.y()), text, 24.0);
}

// The two zeros fill up the five fields that fromString demands.
QString VXGraphicsROIArc::toString() const
{
    return QStringLiteral("%1|%2|%3|0|0")
        .arg(roiPointToString(m_center), roiNumberToString(m_radius), roiNumberToString(m_width));
}

bool VXGraphicsROIArc::fromString(QGraphicsItem *item, const QVariant &value)
{
    const QStringList parts = value.toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    QPointF c;
    if (parts.size() != 5 || !roiStringToPoint(parts.at(0), c))
        return false;
    const double r = parts.at(1).toDouble();
    const double w = parts.at(2).toDouble();
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(r) || !std::isfinite(w))
        return false;
    m_center = c;
    m_radius = r;
    m_width = w;
    bValid = true;
    updatePath();
    if (item)
        item->update(QRectF());
    return true;
}

int VXGraphicsROIArc::hitTest(const QPointF &pos)
{
    if (!bValid)
        return HitNone;
    // The order is a contract with mouseMove: index 0 gives -39 for A1, index 5 gives -34 for W2.
    // Handles are tried before the body because they lie on or in the band. The first match wins,
    // so on a closed ring R1 is picked over R2.
    const QPointF *handles[] = {&m_pointA1, &m_pointA2, &m_pointR1, &m_pointR2, &m_pointW1, &m_pointW2};
    for (int i = 0; i < 6; ++i) {
        if (isNearPoint(*handles[i], pos))
            return -39 + i;
    }
    return m_path && m_path->contains(pos) ? HitBody : HitNone;
}

void VXGraphicsROIArc::mousePress(QGraphicsItem *, const QPointF &pos, int hitIndex)
{
    pressAtCentre(&m_center, pos, hitIndex);
}

void VXGraphicsROIArc::mouseRelease(QGraphicsItem *, const QPointF &pos)
{
    qCDebug(lcGraphics) << "mouseReleaseEvent";
    // Only the release that ends the first drag builds the geometry. Centre (0,0) and a release 11
    // away give width 10, R1 and R2 at (11,0), W1 and W2 at (6,0), A1 at (-11,0) and A2 at (-1,0),
    // around a hole of radius 1.
    if (!bValid) {
        const double r = QLineF(m_center, pos).length();
        const QPointF &c = m_center;
        m_radius = r;
        m_width = m_defaultWidth = r - 1.0;
        m_pointR1 = m_pointR2 = QPointF(c.x() + r, c.y());
        m_pointW1 = m_pointW2 = QPointF(c.x() + 1.0 + (r - 1.0) / 2, c.y());
        m_pointA1 = QPointF(c.x() - r, c.y());
        m_pointA2 = QPointF(c.x() - 1.0, c.y());
        // A click without a drag has no radius, so the arc stays invalid.
        bValid = pos != m_center;
        updatePath();
    }
    m_curHitIndex = HitNone;
}

// A shift changes neither radius, width nor angles, so these points are enough. The cached path
// holds absolute coordinates, so the caller must rebuild it.
void VXGraphicsROIArc::moveAll(const QPointF &d)
{
    for (QPointF *p : {&m_center, &m_pointA1, &m_pointA2, &m_pointR1, &m_pointR2, &m_pointW1, &m_pointW2})
        *p += d;
}

// Puts A2 on the inner edge and W1 and W2 in the middle of the band: radius 20 and width 8 give
// distances 12 and 16 from the centre. A1, R1, R2, radius and width must be final before the call.
void VXGraphicsROIArc::placeBandHandles()
{
    const double inner = m_radius - m_width;
    m_pointA2 = pointTowards(m_pointA1, m_center, std::abs(inner));
    m_pointW1 = pointTowards(m_pointR1, m_center, m_width * 0.5 + inner);
    m_pointW2 = pointTowards(m_pointR2, m_center, m_width * 0.5 + inner);
}

// Fits the band into a changed radius, with m_defaultWidth as the width to return to. With both
// widths at 10, shrinking the radius from 15 to 8 gives width 7. Growing to 20 then brings back 10
// after a bend, but keeps 7 when ends is set, because the default was lowered too.
void VXGraphicsROIArc::applyWidthRule(double previousRadius, bool ends)
{
    const double n = m_radius;
    if (previousRadius > n) {
        if (m_width + 1.0 > n) {
            m_width = n - 1.0;
            if (ends)
                m_defaultWidth = n - 1.0;
        } else {
            m_width = m_defaultWidth;
        }
    } else {
        m_width = m_defaultWidth >= n ? n - 1.0 : m_defaultWidth;
    }
    qCDebug(lcGraphics) << "width=" << m_width << ",defaultWidth=" << m_defaultWidth;
}

void VXGraphicsROIArc::bend(const QPointF &pos)
{
    const double previousRadius = m_radius;
    if (isFullRing()) {
        // Ends that are a fraction of a degree apart are merged first. That shared point stays
        // fixed and A1 follows the pointer as the opposite end of a diameter: R1 (10,0) and pos
        // (-6,0) give centre (2,0) and radius 8.
        m_pointR1 = m_pointR2;
        m_angleLength = 360.0;
        m_pointA1 = pos;
        m_center = (m_pointR1 + m_pointA1) / 2;
        m_radius = QLineF(m_center, m_pointA1).length();
        applyWidthRule(previousRadius, false);
        const double inner = m_radius - m_width;
        m_pointA2 = pointTowards(m_pointA1, m_center, inner);
        m_pointW1 = pointTowards(m_pointR1, m_center, m_width * 0.5 + inner);
        m_pointW2 = pointTowards(m_pointR2, m_center, m_width * 0.5 + inner);
        m_startAngle = angleOfPoint(m_pointR1, m_center);
        m_angleLength = angleOfPoint(m_pointR2, m_center) - m_startAngle;
        // Equal ends give a difference of 0, which here means the whole circle, so the test
        // includes 0.
        if (m_angleLength <= 0)
            m_angleLength += 360.0;
        return;
    }
    const QPointF oldA1 = m_pointA1;
    const QPointF oldA2 = m_pointA2;
    const QPointF oldCenter = m_center;
    const QPointF mid = (m_pointR1 + m_pointR2) / 2;
    const QPointF chord = m_pointR2 - m_pointR1;
    // A1 may move only along the perpendicular bisector of the chord, which keeps it halfway
    // between the ends. For R1 (0,0), R2 (4,2) and pos (1,8), mid is (2,1), n is (-2,4), t is 30 /
    // 20 = 1.5 and A1 becomes (-1,7).
    if (qFuzzyIsNull(chord.y())) {
        m_pointA1 = QPointF(mid.x(), pos.y());
    } else if (qFuzzyIsNull(chord.x())) {
        m_pointA1 = QPointF(pos.x(), mid.y());
    } else {
        // The bisector runs through mid along the chord's normal.
        const QPointF n(-chord.y(), chord.x());
        const double t = ((pos.x() - mid.x()) * n.x() + (pos.y() - mid.y()) * n.y()) / (n.x() * n.x() + n.y() * n.y());
        m_pointA1 = mid + n * t;
    }
    qCDebug(lcGraphics) << "A1 pointA1=" << m_pointA1;
    // A bend handle on the chord leaves no circle: the arc keeps its shape, as the end drags do.
    if (!circleThroughPoints()) {
        m_pointA1 = oldA1;
        m_center = oldCenter;
        return;
    }
    applyWidthRule(previousRadius, false);
    placeBandHandles();
    m_startAngle = angleOfPoint(m_pointR1, m_center);
    m_angleLength = angleOfPoint(m_pointR2, m_center) - m_startAngle;
    if (m_angleLength < 0)
        m_angleLength += 360.0;
    // Once A1 has crossed the chord, the arc is the other part of the circle. Start 300 and length
    // 100 become start 400, the same direction as 40, and length 260. Swapping the ends and their
    // band handles keeps R1 at the start angle.
    if (flipped(oldA2 - oldA1, m_pointA2 - m_pointA1)) {
        m_startAngle += m_angleLength;
        m_angleLength = 360.0 - m_angleLength;
        std::swap(m_pointR1, m_pointR2);
        std::swap(m_pointW1, m_pointW2);
    }
    qCDebug(lcGraphics) << "startAngle=" << m_startAngle << "angleLength=" << m_angleLength;
}

void VXGraphicsROIArc::moveEnd(const QPointF &pos, bool first)
{
    QPointF &moved = first ? m_pointR1 : m_pointR2;
    const QPointF other = first ? m_pointR2 : m_pointR1;
    // Ends that nearly touch leave no usable chord, so such a step is ignored.
    if (std::abs(pos.x() - other.x()) < 0.5 && std::abs(pos.y() - other.y()) < 0.5)
        return;
    const double previousRadius = m_radius;
    const QPointF oldCenter = m_center;
    const QPointF oldA1 = m_pointA1;
    const QPointF oldMoved = moved;
    const double chordLength = QLineF(m_pointR1, m_pointR2).length();
    // e is where the end would lie if the chord only turned and kept its length. This splits the
    // drag into a turn, applied to A1 about the fixed end, and a stretch from e to pos.
    const QPointF e = pointTowards(pos, other, chordLength);
    QPointF a;
    if (m_pointR1 == m_pointR2) {
        // A closed ring has no chord to turn. A1 keeps its distance from the shared point and is
        // set a quarter turn counterclockwise from the drag direction, which puts it beside the
        // new chord.
        a = rotatePoint(other, m_pointA1, angleOfPoint(m_pointA1, other) - (angleOfPoint(pos, other) + 90));
    } else {
        const double t = angleBetween(moved, e, other);
        a = t != 0 ? rotatePoint(other, m_pointA1, t) : m_pointA1;
    }
    // Half the stretch keeps A1 over the middle of the chord at the same height. With the fixed
    // end at (0,0), the moved end going from (4,0) to (0,6) and A1 at (2,-2), e is (0,4), the turn
    // gives (2,2) and the stretch (2,3).
    m_pointA1 = a + (pos - e) * 0.5;
    moved = pos;
    qCDebug(lcGraphics) << (first ? "R1 currPos=" : "R2 currPos=") << pos << "lengthR1R2=" << chordLength
                        << "new pointA1=" << m_pointA1;
    // The handles were moved before the fit, so they have to go back for points and circle to
    // agree again.
    if (!circleThroughPoints()) {
        m_center = oldCenter;
        m_radius = previousRadius;
        m_pointA1 = oldA1;
        moved = oldMoved;
        return;
    }
    applyWidthRule(previousRadius, true);
    m_startAngle = angleOfPoint(m_pointR1, m_center);
    m_angleLength = angleOfPoint(m_pointR2, m_center) - m_startAngle;
    if (m_angleLength < 0) {
        m_angleLength += 360.0;
    } else if (m_angleLength > 0) {
        // A1 halves the arc, so the two angles add up to the sweep that passes through it: ends
        // 130 degrees to either side give 260.
        const double around = std::abs(angleBetween(m_pointR1, m_pointA1, m_center))
            + std::abs(angleBetween(m_pointR2, m_pointA1, m_center));
        if (around >= 180 && m_angleLength < 180)
            m_angleLength = 360.0 - m_angleLength;
    }
    placeBandHandles();
}

void VXGraphicsROIArc::mouseMove(QGraphicsItem *item, const QPointF &pos)
{
    if (followWhileDrawing(item, pos))
        return;
    m_currPos = pos;
    const QPointF step = m_currPos - m_lastPos;
    const QPointF previous = m_lastPos;
    // m_lastPos moves on even if the chosen edit ignores this step; previous keeps the old
    // position for the width drag.
    m_lastPos = m_currPos;
    switch (m_curHitIndex) {
    case HitBody:
        moveAll(step);
        break;
    case -35:
    case -34: {
        double end;
        if (m_curHitIndex == -35) {
            // The end slides along the circle: only the pointer's direction from the centre
            // counts, while centre, radius and width stay as they are.
            m_pointR1 = pointTowards(pos, m_center, m_radius);
            m_pointW1 = pointTowards(m_pointR1, m_center, (m_radius - m_width) + m_width * 0.5);
            m_startAngle = angleOfPoint(pos, m_center);
            end = angleOfPoint(m_pointW2, m_center);
        } else {
            m_pointR2 = pointTowards(pos, m_center, m_radius);
            m_pointW2 = pointTowards(m_pointR2, m_center, (m_radius - m_width) + m_width * 0.5);
            end = angleOfPoint(m_pointW2, m_center);
        }
        m_angleLength = end - m_startAngle;
        // An arc across the zero direction gives a negative difference: start 350 and end 20 give
        // -330, so length 30, with A1 at 365, the same direction as 5.
        if (m_angleLength < 0)
            m_angleLength += 360.0;
        m_pointA1 = pointAtAngle(m_startAngle + m_angleLength * 0.5);
        m_pointA2 = pointTowards(m_pointA1, m_center, std::abs(m_radius - m_width));
        break;
    }
    case -38: {
        // Moving towards the centre widens the band by the distance gained: from 20 to 17 away,
        // width 10 becomes 13. A step that would leave the range from 1 to the radius is dropped.
        const double w = QLineF(m_center, previous).length() - QLineF(m_center, pos).length() + m_width;
        if (w >= 1.0 && w <= m_radius) {
            m_defaultWidth = m_width;
            m_width = w;
            placeBandHandles();
        }
        break;
    }
    case -39:
        bend(pos);
        break;
    case -37:
    case -36:
        moveEnd(pos, m_curHitIndex == -37);
        break;
    default:
        break;
    }
    // The edit helpers leave the cached path stale, so it is rebuilt here for every case.
    updatePath();
    repaint(item);
}

void VXGraphicsROIArc::moveBy(QGraphicsItem *item, const QPointF &delta)
{
    if (!bValid)
        return;
    moveAll(delta);
    updatePath();
    repaint(item);
}

// R1, R2 and A1 fix the circle and the side of the chord on which the arc lies.
QJsonObject VXGraphicsROIArc::toLabelMeShape() const
{
    return labelMe(QStringLiteral("arc"), QJsonArray{pointArray(m_center), pointArray(m_pointR1),
                                                     pointArray(m_pointR2), pointArray(m_pointA1)});
}

// Derived points and angles are stored too, so fromJson can restore them without fitting a circle.
// The key names must match the list there.
QJsonObject VXGraphicsROIArc::toJson() const
{
    QJsonObject o = VXGraphicsROIBase::toJson();
    const struct
    {
        const char *x;
        const char *y;
        QPointF p;
    } points[] = {{"centerX", "centerY", m_center},   {"pointA1X", "pointA1Y", m_pointA1},
                  {"pointA2X", "pointA2Y", m_pointA2}, {"pointR1X", "pointR1Y", m_pointR1},
                  {"pointR2X", "pointR2Y", m_pointR2}, {"pointW1X", "pointW1Y", m_pointW1},
                  {"pointW2X", "pointW2Y", m_pointW2}};
    for (const auto &p : points) {
        o.insert(QLatin1String(p.x), p.p.x());
        o.insert(QLatin1String(p.y), p.p.y());
    }
    o.insert(QStringLiteral("radius"), m_radius);
    o.insert(QStringLiteral("width"), m_width);
    o.insert(QStringLiteral("defaultWidth"), m_defaultWidth);
    o.insert(QStringLiteral("startAngle"), m_startAngle);
    o.insert(QStringLiteral("angleLength"), m_angleLength);
    return o;
}

bool VXGraphicsROIArc::fromJson(const QJsonObject &obj)
{
    double n[19];
    if (!VXGraphicsROIBase::fromJson(obj)
        || !readNumbers(obj,
                        {"centerX", "centerY", "pointA1X", "pointA1Y", "pointA2X", "pointA2Y", "pointR1X", "pointR1Y",
                         "pointR2X", "pointR2Y", "pointW1X", "pointW1Y", "pointW2X", "pointW2Y", "radius", "width",
                         "defaultWidth", "startAngle", "angleLength"},
                        n))
        return false;
    // Key list, this array and the indices below must keep the same order: R2 is entry 4 and takes
    // n[8] and n[9], and the plain values start at n[14].
    QPointF *points[] = {&m_center, &m_pointA1, &m_pointA2, &m_pointR1, &m_pointR2, &m_pointW1, &m_pointW2};
    for (int i = 0; i < 7; ++i)
        *points[i] = QPointF(n[2 * i], n[2 * i + 1]);
    m_radius = n[14];
    m_width = n[15];
    m_defaultWidth = n[16];
    m_startAngle = n[17];
    m_angleLength = n[18];
    // The path is not stored, so it is rebuilt from the restored values.
    updatePath();
    return true;
}

// Returns an empty path as long as no outline has been built.
QPainterPath VXGraphicsROIArc::outlinePath() const
{
    return m_path ? *m_path : QPainterPath();
}
