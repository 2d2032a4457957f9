/*
 * Edits a rectangle stored unrotated in m_rectItem together with an angle about its centre.
 * Painting turns the painter by rotation(), hit tests map the handles and the path into item
 * coordinates, and resizing maps the pointer back into the rectangle's own frame. hitTest() hands
 * out negative handle codes that come back through mousePress() and select the branch in
 * mouseMove(), so both lists must agree. updatePath() refreshes the path and the rotate anchor and
 * has to follow changes to m_rectItem.
 */
#include "vxgraphicsroirect.h"

#include "vxroistrings.h"
#include "vxuihelper.h"

#include <QGraphicsItem>
#include <QJsonArray>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

VXGraphicsROIRect::VXGraphicsROIRect(QObject *parent) : VXGraphicsROIBase(parent) {}

// Members are listed by hand here while assignment is defaulted, so a new member has to be added
// to this list or copies will start with its default value.
VXGraphicsROIRect::VXGraphicsROIRect(const VXGraphicsROIRect &other)
    : VXGraphicsROIBase(other),
      m_rotatable(other.m_rotatable),
      m_rotateAnchor(other.m_rotateAnchor),
      m_angle(other.m_angle),
      m_rectItem(other.m_rectItem),
      m_path(other.m_path)
{
}

VXGraphicsROIRect::~VXGraphicsROIRect() = default;

QTransform VXGraphicsROIRect::rotation() const { return roiRotationTransform(m_rectItem.center(), m_angle); }

void VXGraphicsROIRect::updatePath()
{
    const QPointF c = m_rectItem.center();
    // The anchor sits above the top edge by a quarter of the height: with top 100 and height 80
    // the centre is at 140, half of that distance is 20, and the anchor lands at y 80. It is
    // stored unrotated, like the path, so a change of angle alone leaves both unchanged.
    m_rotateAnchor = QPointF(c.x(), m_rectItem.top() - std::abs(m_rectItem.top() - c.y()) * 0.5);
    m_path.emplace();
    m_path->addRect(m_rectItem);
}

void VXGraphicsROIRect::paint(QPainter *painter, bool selected)
{
    if (!m_enableShow)
        return;
    painter->save();
    // Passing true combines the rotation with the transform already set on the painter; replacing
    // that would lose the item's placement in the view. What follows, handles included, is drawn
    // in unrotated coordinates.
    painter->setTransform(rotation(), true);
    painter->setPen(m_shapePen);
    if (bValid) {
        painter->setBrush(m_fillBrush);
        painter->drawRect(m_rectItem);
    } else {
        painter->setBrush(Qt::NoBrush);
        // Until the release, m_rectItem has only its top-left corner from the press, so the
        // opposite corner comes from the pointer.
        painter->drawRect(QRectF(m_rectItem.topLeft(), m_hoverMovePos));
    }
    if (selected)
        drawHandles(painter);
    painter->restore();
}

void VXGraphicsROIRect::drawHandles(QPainter *painter)
{
    drawHandle(painter, m_rectItem.topLeft(), false, Qt::blue);
    if (bValid) {
        const QRectF &r = m_rectItem;
        const QPointF c = r.center();
        if (m_rotatable) {
            painter->save();
            // The stem stops handleTolerance below the anchor's centre, so it does not run on to
            // the middle of the circle.
            painter->drawLine(QPointF(c.x(), r.top()),
                              QPointF(m_rotateAnchor.x(), m_rotateAnchor.y() + handleTolerance));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(m_rotateAnchor, handleSize / 2, handleSize / 2);
            painter->restore();
        }
        for (const QPointF &p : {r.topRight(), r.bottomLeft(), r.bottomRight(), QPointF(r.left(), c.y()),
                                 QPointF(c.x(), r.top()), QPointF(r.right(), c.y()), QPointF(c.x(), r.bottom())})
            drawHandle(painter, p, false, Qt::blue);
    }
    if (m_showStartMark)
        drawHandle(painter, m_startPos, false, Qt::red);
}

void VXGraphicsROIRect::paintLabel(QPainter *painter, const QString &text)
{
    if (!m_enableShow)
        return;
    const QPointF c = m_rectItem.center();
    // No rotation is applied here. The centre is the fixed point of the rotation, so that label
    // position holds at any angle.
    drawLabelText(painter, isOcrMode() ? QPointF(c.x(), m_rectItem.top()) : c, text, 24.0);
}

QString VXGraphicsROIRect::toString() const
{
    QString text = QStringLiteral("%1|%2").arg(roiPointToString(m_rectItem.topLeft()),
                                               roiPointToString(m_rectItem.bottomRight()));
    // The corners are written unrotated and the angle in the opposite sense: 30 is written from
    // 330, and fromString() turns 330 back into 30. The third part exists only for a rotatable
    // rectangle, and its presence is what makes fromString() set m_rotatable.
    if (m_rotatable)
        text = QStringLiteral("%1|%2").arg(text, roiAngleToString(VXUIHelper::normalizeAngle(360.0 - m_angle)));
    return text;
}

bool VXGraphicsROIRect::fromString(QGraphicsItem *item, const QVariant &value)
{
    const QStringList parts = value.toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    QPointF a;
    QPointF b;
    if (parts.size() < 2 || !roiStringToPoint(parts.at(0), a) || !roiStringToPoint(parts.at(1), b))
        return false;
    const double turn = parts.size() >= 3 ? parts.at(2).toDouble() : 0.0;
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())
        || !std::isfinite(turn))
        return false;
    // All numbers have been checked as finite by now, so refused text has changed nothing.
    m_rectItem = QRectF(a, b);
    if (parts.size() >= 3) {
        m_angle = VXUIHelper::normalizeAngle(360.0 - turn);
        m_rotatable = true;
    } else {
        m_rotatable = false;
    }
    bValid = true;
    updatePath();
    repaint(item);
    return true;
}

void VXGraphicsROIRect::setAttribute(const QString &name, const QVariant &value)
{
    if (name == QLatin1String("rotatable")) {
        if (value.canConvert<bool>())
            m_rotatable = value.toBool();
        // The name is used up here even if the value cannot become a bool; the base never gets to
        // see it.
        return;
    }
    VXGraphicsROIBase::setAttribute(name, value);
}

int VXGraphicsROIRect::hitTest(const QPointF &pos)
{
    if (!bValid || !m_path)
        return HitNone;
    const QTransform r = rotation();
    const QRectF &q = m_rectItem;
    const QPointF c = q.center();
    const struct
    {
        int code;
        QPointF point;
    } handles[] = {{-50, q.topLeft()},
                   {-49, q.topRight()},
                   {-47, q.bottomLeft()},
                   {-48, q.bottomRight()},
                   {-46, QPointF(q.left(), c.y())},
                   {-45, QPointF(q.right(), c.y())},
                   {-44, QPointF(c.x(), q.top())},
                   {-43, QPointF(c.x(), q.bottom())}};
    // The order decides overlaps: corners come first, then edge middles, then the rotate anchor
    // and last the body. On a small rectangle a corner therefore wins over an edge. The points are
    // mapped by the rotation because pos is in item coordinates.
    for (const auto &h : handles) {
        if (isNearPoint(r.map(h.point), pos))
            return h.code;
    }
    if (m_rotatable && isNearPoint(r.map(m_rotateAnchor), pos))
        return -42;
    return r.map(*m_path).contains(pos) ? HitBody : HitNone;
}

void VXGraphicsROIRect::mousePress(QGraphicsItem *, const QPointF &pos, int hitIndex)
{
    m_lastPos = m_currPos = pos;
    m_curHitIndex = hitIndex;
    if (!bValid) {
        m_rectItem.setTopLeft(pos);
        m_hoverMovePos = m_startPos = pos;
    }
}

void VXGraphicsROIRect::mouseMove(QGraphicsItem *item, const QPointF &pos)
{
    if (followWhileDrawing(item, pos))
        return;
    m_currPos = pos;
    const QPointF d = m_currPos - m_lastPos;
    // The inverse rotation brings the pointer into the rectangle's frame, where p is the position
    // and e the step since the last event. Both points must be mapped before m_lastPos is
    // overwritten below, or e would be zero.
    const QTransform back = roiRotationTransform(m_rectItem.center(), -m_angle);
    const QPointF p = back.map(m_currPos);
    const QPointF e = p - back.map(m_lastPos);
    m_lastPos = m_currPos;

    QRectF &r = m_rectItem;
    const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    int startCorner = -1;
    for (int i = 0; i < 4; ++i) {
        // Finds the corner that carries the start mark before the resize moves it, so the mark can
        // be put back on the same corner afterwards. Adding 1 is needed because qFuzzyCompare()
        // does not work for comparisons with zero.
        if (qFuzzyCompare(corners[i].x() + 1, m_startPos.x() + 1) && qFuzzyCompare(corners[i].y() + 1, m_startPos.y() + 1)) {
            startCorner = i;
            break;
        }
    }
    const double m = minResizeSize;
    switch (m_curHitIndex) {
    case -50:
        // Each axis is tested separately, so a corner drag that has reached the minimum width can
        // still change the height. With the right edge at 100, the left edge follows the pointer
        // up to 100 - m and then stays.
        if (r.right() - p.x() >= m) r.setLeft(p.x());
        if (r.bottom() - p.y() >= m) r.setTop(p.y());
        break;
    case -49:
        if (p.x() - r.left() >= m) r.setRight(p.x());
        if (r.bottom() - p.y() >= m) r.setTop(p.y());
        break;
    case -48:
        if (p.x() - r.left() >= m) r.setRight(p.x());
        if (p.y() - r.top() >= m) r.setBottom(p.y());
        break;
    case -47:
        if (r.right() - p.x() >= m) r.setLeft(p.x());
        if (p.y() - r.top() >= m) r.setBottom(p.y());
        break;
    case -46:
        if (r.right() - p.x() >= m) r.setLeft(r.left() + e.x());
        break;
    case -45:
        if (p.x() - r.left() >= m) r.setRight(p.x());
        break;
    case -44:
        if (r.bottom() - p.y() >= m) r.setTop(r.top() + e.y());
        break;
    case -43:
        if (p.y() - r.top() >= m) r.setBottom(r.bottom() + e.y());
        break;
    case -42:
        // QLineF::angle() runs counter-clockwise from the right, whereas 0 here means the handle
        // points up. A pointer straight above the centre gives 90 - 90 = 0, one to the right gives
        // 90 - 0 = 90. It takes pos rather than p, since p already has the current angle removed.
        m_angle = VXUIHelper::normalizeAngle(90.0 - QLineF(r.center(), pos).angle());
        break;
    case HitBody:
        // The unrotated step d is right here: shifting the rectangle shifts its centre, and the
        // rotation follows the centre.
        m_rectItem.translate(clampedStep(item, m_rectItem, d));
        break;
    default:
        break;
    }
    if (startCorner >= 0) {
        const QPointF now[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
        m_startPos = now[startCorner];
    }
    updatePath();
    repaint(item);
}

void VXGraphicsROIRect::mouseRelease(QGraphicsItem *, const QPointF &pos)
{
    if (!bValid) {
        m_rectItem.setBottomRight(pos);
        // A drag may run in any direction: from (100, 80) to (40, 20) gives width and height -60,
        // which becomes a 60 by 60 rectangle at (40, 20).
        m_rectItem = m_rectItem.normalized();
        // One long side is enough: 30 by 3 is accepted, while 4 by 4 leaves bValid false and the
        // next press starts over.
        if (m_rectItem.width() > 5.0 || m_rectItem.height() > 5.0)
            bValid = true;
        updatePath();
    }
    m_curHitIndex = HitNone;
}

void VXGraphicsROIRect::moveBy(QGraphicsItem *item, const QPointF &delta)
{
    if (!bValid)
        return;
    m_rectItem.translate(clampedStep(item, m_rectItem, delta));
    updatePath();
    repaint(item);
}

QJsonObject VXGraphicsROIRect::toLabelMeShape() const
{
    const QRectF &r = m_rectItem;
    return labelMe(QStringLiteral("polygon"), QJsonArray{pointArray(r.topLeft()), pointArray(r.topRight()),
                                                         pointArray(r.bottomRight()), pointArray(r.bottomLeft())});
}

void VXGraphicsROIRect::setShapeStyle(int style)
{
    VXGraphicsROIBase::setShapeStyle(style);
    // Other styles leave m_rotatable alone, so going back from style 2 does not switch rotation on
    // again.
    if (style == 2)
        m_rotatable = false;
}

void VXGraphicsROIRect::setPoints(const QPolygonF &points)
{
    if (points.size() < 4)
        return;
    m_startPos = points.first();
    m_currPos = m_lastPos = m_hoverMovePos = points.last();
    m_showStartMark = true;
    bValid = true;
    m_rotatable = false;
    // The corners are reduced to their bounding rectangle: (10, 10), (50, 12), (50, 30), (10, 28)
    // become a 40 by 20 rectangle at (10, 10).
    m_rectItem = points.boundingRect();
    updatePath();
}

QJsonObject VXGraphicsROIRect::toJson() const
{
    QJsonObject o = VXGraphicsROIBase::toJson();
    o.insert(QStringLiteral("rotatable"), m_rotatable);
    o.insert(QStringLiteral("rotateAnchorX"), m_rotateAnchor.x());
    o.insert(QStringLiteral("rotateAnchorY"), m_rotateAnchor.y());
    o.insert(QStringLiteral("angle"), m_angle);
    o.insert(QStringLiteral("rectItemX"), m_rectItem.x());
    o.insert(QStringLiteral("rectItemY"), m_rectItem.y());
    o.insert(QStringLiteral("rectItemW"), m_rectItem.width());
    o.insert(QStringLiteral("rectItemH"), m_rectItem.height());
    return o;
}

bool VXGraphicsROIRect::fromJson(const QJsonObject &obj)
{
    if (!VXGraphicsROIBase::fromJson(obj) || !obj.contains(QLatin1String("rotatable")))
        return false;
    double n[7];
    // The values land in n in the order of the keys. Both anchor keys must be readable, but
    // updatePath() derives the anchor anew from the rectangle.
    if (!readNumbers(obj, {"rotateAnchorX", "rotateAnchorY", "angle", "rectItemX", "rectItemY", "rectItemW", "rectItemH"},
                     n))
        return false;
    m_rotatable = obj.value(QLatin1String("rotatable")).toBool();
    m_angle = VXUIHelper::normalizeAngle(n[2]);
    m_rectItem = QRectF(n[3], n[4], n[5], n[6]);
    updatePath();
    return true;
}

QPainterPath VXGraphicsROIRect::outlinePath() const
{
    return m_path ? rotation().map(*m_path) : QPainterPath();
}
