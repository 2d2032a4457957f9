/*
 * Holds one line with two ends and a border width, and derives from them the paths used for
 * painting, picking and the outline. Drawing takes two clicks: the first press fixes the start,
 * the second release fixes the end and makes the shape valid. After that mousePress stores a code
 * as returned by hitTest, and mouseMove uses it to decide what to change. The derived band is in
 * absolute coordinates, so a change of the line or the width has to be followed by updatePath.
 */
#include "vxgraphicsroiline.h"

#include "vxroistrings.h"

#include <QGraphicsItem>
#include <QPainter>

#include <cmath>

// Lays both rectangles out horizontally about the line's centre and then turns them onto the line.
// For a line from (0,0) to (0,100) and width 25 the centre is (0,50), the angle 270 and the turn
// 90 degrees, which puts the anchor at (25,100) and the arrow points at (-25,0) and (-25,100).
void VXGraphicsROILine::buildBand(const QLineF &line, double width, bool border, bool arrows, Band &band)
{
    const QPointF c = line.center();
    const double h = line.length() * 0.5;
    QTransform t;
    t.translate(c.x(), c.y());
    // QLineF measures its angle counter-clockwise while a positive turn is clockwise with y
    // pointing down, hence 360 minus the angle. The three calls act on a point in reverse order:
    // centre to origin, turn, and back.
    t.rotate(360.0 - line.angle());
    t.translate(-c.x(), -c.y());
    QPainterPath hit;
    hit.addRect(QRectF(QPointF(c.x() - h, c.y() - 5.0), QPointF(c.x() + h, c.y() + 5.0)));
    band.linePath = t.map(hit);
    // Without the border the old outline, anchor and arrow points stay in band, so readers have to
    // check the border flag before using them.
    if (!border)
        return;
    QPainterPath outline;
    outline.addRect(QRectF(QPointF(c.x() - h, c.y() - width), QPointF(c.x() + h, c.y() + width)));
    band.borderPath = t.map(outline);
    band.borderAnchor = t.map(QPointF(c.x() + h, c.y() - width));
    if (arrows)
        band.directionArrow = QLineF(t.map(QPointF(c.x() - h, c.y() + width)), t.map(QPointF(c.x() + h, c.y() + width)));
}

VXGraphicsROILine::VXGraphicsROILine(QObject *parent) : VXGraphicsROIBase(parent) {}

VXGraphicsROILine::~VXGraphicsROILine() = default;

void VXGraphicsROILine::updatePath()
{
    buildBand(m_lineItem, m_borderWidth, m_hasBorder, m_hasDirectionArrow, m_band);
    // Until this is set hitTest finds no body and outlinePath is empty.
    m_hasPaths = true;
}

void VXGraphicsROILine::paint(QPainter *painter, bool selected)
{
    if (!m_enableShow)
        return;
    painter->save();
    painter->setPen(m_shapePen);
    painter->setBrush(Qt::NoBrush);
    // The second end is not fixed yet, so the line runs to the last hover position.
    if (!bValid) {
        painter->drawLine(m_lineItem.p1(), m_hoverMovePos);
    } else if (!m_hasBorder) {
        painter->drawLine(m_lineItem);
    } else {
        if (m_hasPaths)
            painter->drawPath(m_band.borderPath);
        if (m_hasDirectionArrow) {
            // Square to the line: 90 for one running left to right, whose own angle is 0.
            const double angle = 90.0 - m_lineItem.angle();
            drawArrowHead(painter, m_band.directionArrow.p1(), angle);
            drawArrowHead(painter, m_band.directionArrow.p2(), angle);
        }
    }
    if (selected) {
        drawHandle(painter, m_lineItem.p1(), true, Qt::blue);
        if (bValid) {
            drawHandle(painter, m_lineItem.p2(), true, Qt::blue);
            if (m_hasBorder)
                drawHandle(painter, m_band.borderAnchor, false, Qt::blue);
        }
    }
    painter->restore();
}

void VXGraphicsROILine::paintLabel(QPainter *painter, const QString &text)
{
    if (m_enableShow)
        drawLabelText(painter, m_lineItem.p2(), text, 24.0);
}

QString VXGraphicsROILine::toString() const
{
    // The width is written as 0 while the border is off, which fromString reads back as no border.
    return QStringLiteral("%1|%2|%3")
        .arg(roiPointToString(m_lineItem.p1()), roiPointToString(m_lineItem.p2()),
             roiNumberToString(m_hasBorder ? m_borderWidth : 0));
}

bool VXGraphicsROILine::fromString(QGraphicsItem *item, const QVariant &value)
{
    // Everything is parsed and checked before the first member changes, so a refused text leaves
    // the line as it was. Fields after the third are ignored.
    const QStringList parts = value.toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    QPointF a;
    QPointF b;
    if (parts.size() < 3 || !roiStringToPoint(parts.at(0), a) || !roiStringToPoint(parts.at(1), b))
        return false;
    // A width that is no number reads as 0 and so turns the border off below, while nan and inf do
    // parse and need the finite check.
    const double w = parts.at(2).toDouble();
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())
        || !std::isfinite(w))
        return false;
    m_lineItem = QLineF(a, b);
    m_borderWidth = w;
    if (w < 1.0)
        m_hasBorder = false;
    bValid = true;
    updatePath();
    repaint(item);
    return true;
}

// The handles are tried before the body they lie on, and the first end wins when both are within
// reach. mouseMove switches on the same codes 1, 2 and 3.
int VXGraphicsROILine::hitTest(const QPointF &pos)
{
    if (!bValid)
        return HitNone;
    if (isNearPoint(m_lineItem.p1(), pos))
        return 1;
    if (isNearPoint(m_lineItem.p2(), pos))
        return 2;
    if (m_hasBorder && isNearPoint(m_band.borderAnchor, pos))
        return 3;
    if (!m_hasPaths)
        return HitNone;
    return (m_hasBorder ? m_band.borderPath : m_band.linePath).contains(pos) ? HitBody : HitNone;
}

void VXGraphicsROILine::mousePress(QGraphicsItem *, const QPointF &pos, int hitIndex)
{
    m_curHitIndex = hitIndex;
    m_lastPos = m_currPos = pos;
    if (bValid)
        return;
    // Only the first press sets the start; the second is just counted, which lets mouseRelease
    // finish the line.
    if (m_mousePressCount == 0) {
        m_lineItem.setP1(pos);
        m_hoverMovePos = pos;
    }
    ++m_mousePressCount;
}

void VXGraphicsROILine::mouseMove(QGraphicsItem *item, const QPointF &pos)
{
    if (followWhileDrawing(item, pos))
        return;
    const QPointF step = stepTo(pos);
    switch (m_curHitIndex) {
    case 1: m_lineItem.setP1(pos); break;
    case 2: m_lineItem.setP2(pos); break;
    case 3:
        // The distance from the second end counts in any direction: with that end at (100,50) a
        // cursor at (130,90) gives a width of 50.
        if (m_hasBorder)
            m_borderWidth = QLineF(m_lineItem.p2(), pos).length();
        break;
    case HitBody:
    // A drag that started on no handle moves the whole line just as its body does.
    case HitNone: m_lineItem.translate(step); break;
    default: break;
    }
    updatePath();
    repaint(item);
}

void VXGraphicsROILine::mouseRelease(QGraphicsItem *item, const QPointF &pos)
{
    // The end is taken where the button comes up in the second click, not where it went down. The
    // release of the first click finds a count of 1 and only resets the hit code.
    if (!bValid && m_mousePressCount == 2) {
        bValid = true;
        m_lineItem.setP2(pos);
        updatePath();
        if (item)
            item->update();
    }
    m_curHitIndex = HitNone;
}

void VXGraphicsROILine::moveBy(QGraphicsItem *item, const QPointF &delta)
{
    if (!bValid)
        return;
    m_lineItem.translate(delta);
    updatePath();
    repaint(item);
}

QJsonObject VXGraphicsROILine::toLabelMeShape() const
{
    // The line's own ends: the arrow points go stale while the border is off.
    return labelMe(QStringLiteral("line"), QJsonArray{pointArray(m_lineItem.p1()), pointArray(m_lineItem.p2())});
}

QJsonObject VXGraphicsROILine::toJson() const
{
    QJsonObject o = VXGraphicsROIBase::toJson();
    o.insert(QStringLiteral("mousePressCount"), m_mousePressCount);
    o.insert(QStringLiteral("lineItem1X"), m_lineItem.p1().x());
    o.insert(QStringLiteral("lineItem1Y"), m_lineItem.p1().y());
    o.insert(QStringLiteral("lineItem2X"), m_lineItem.p2().x());
    o.insert(QStringLiteral("lineItem2Y"), m_lineItem.p2().y());
    o.insert(QStringLiteral("directionArrow1X"), m_band.directionArrow.p1().x());
    o.insert(QStringLiteral("directionArrow1Y"), m_band.directionArrow.p1().y());
    o.insert(QStringLiteral("directionArrow2X"), m_band.directionArrow.p2().x());
    o.insert(QStringLiteral("directionArrow2Y"), m_band.directionArrow.p2().y());
    o.insert(QStringLiteral("borderWidth"), m_borderWidth);
    o.insert(QStringLiteral("borderAnchorX"), m_band.borderAnchor.x());
    o.insert(QStringLiteral("borderAnchorY"), m_band.borderAnchor.y());
    return o;
}

bool VXGraphicsROILine::fromJson(const QJsonObject &obj)
{
    double n[12];
    // n follows the order of the names. The line's own members are set only after both reads have
    // succeeded.
    if (!VXGraphicsROIBase::fromJson(obj)
        || !readNumbers(obj,
                        {"mousePressCount", "lineItem1X", "lineItem1Y", "lineItem2X", "lineItem2Y", "directionArrow1X",
                         "directionArrow1Y", "directionArrow2X", "directionArrow2Y", "borderWidth", "borderAnchorX",
                         "borderAnchorY"},
                        n))
        return false;
    m_mousePressCount = obj.value(QLatin1String("mousePressCount")).toInt();
    m_lineItem = QLineF(n[1], n[2], n[3], n[4]);
    m_band.directionArrow = QLineF(n[5], n[6], n[7], n[8]);
    m_borderWidth = n[9];
    m_band.borderAnchor = QPointF(n[10], n[11]);
    // Has to come after the assignments: it builds the paths from the new ends and width. With the
    // border on it also replaces the anchor just read, and with arrows as well the arrow points;
    // otherwise the values read stay.
    updatePath();
    return true;
}

QPainterPath VXGraphicsROILine::outlinePath() const
{
    if (!m_hasPaths)
        return QPainterPath();
    return m_hasBorder ? m_band.borderPath : m_band.linePath;
}
