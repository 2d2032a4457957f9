/*
 * Implements the rectangle and point areas: how they are painted, hit, dragged and written as
 * text. A shape starts out invalid and becomes valid when a drawing is released with enough extent
 * or when its text parses; painting, hit tests and dragging depend on that flag. A rectangle is
 * stored upright with an angle beside it, and the rotation is applied when it is painted or hit.
 * The path and the rotation handle are derived from the geometry, so rebuild() has to follow each
 * change before the repaint. The factory at the end makes shapes from a type code or from a full
 * "id#type#geometry" entry.
 */
#include "bcoderoishapes.h"

#include "bcodeimagewidget.h"
#include "imageviewgraphicslogging.h"
#include "vxroistrings.h"
#include "vxuihelper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsItem>
#include <QLineF>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

// Shapes read reader text, so a coordinate may be anything a double holds: cut to an int only
// through here, never by a plain conversion.
int cutToInt(double v)
{
    // NaN and infinity become 0, and values beyond the int range stop at its ends, since
    // converting them directly is undefined. Examples: -3.7 gives -3, and 1e12 gives the largest
    // int.
    if (!std::isfinite(v))
        return 0;
    const double t = std::trunc(v);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

// A rate that is not a positive number counts as missing.
double penRate(const char *name)
{
    // Without an application object there are no properties to read, so the rate counts as missing
    // too.
    const double r = QCoreApplication::instance() ? qApp->property(name).toDouble() : 0.0;
    return std::isfinite(r) && r > 0 ? r : 0.0;
}

bool sameName(const QString &name, const char *key) { return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0; }

// QPointF::toPoint's rounding (halves upward), kept in doubles.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

} // namespace

// ---- BCodeROIBase ----

BCodeROIBase::BCodeROIBase(QObject *parent)
    : QObject(parent), pen(Qt::red, 5), crossPen(Qt::red, 5), labelPen(Qt::green, 5),
      m_roiUUID(VXUIHelper::getRandString(6))
{
}

BCodeROIBase::~BCodeROIBase()
{
    qCDebug(lcImageViewGraphics) << "BCodeROIBase::~BCodeROIBase()...";
}

void BCodeROIBase::setAttribute(const QString &name, const QVariant &value)
{
    // A value that cannot be read as a bool is ignored and the old setting stays. Unknown names
    // are dropped without notice.
    if (!value.canConvert<bool>())
        return;
    if (sameName(name, "hasBorder"))
        hasBorder = value.toBool();
    else if (sameName(name, "hasDirectionArrow"))
        hasDirectionArrow = value.toBool();
}

QVariant BCodeROIBase::attribute(const QString &name) const
{
    if (sameName(name, "hasBorder"))
        return hasBorder;
    if (sameName(name, "hasDirectionArrow"))
        return hasDirectionArrow;
    // Unknown names give an invalid value. For a point this includes "bounding", which the
    // rectangle alone answers.
    return QVariant();
}

int BCodeROIBase::hitTest(const QPointF &) const { return HitNone; }

// The empty handlers let a shape override just the input it reacts to.
void BCodeROIBase::onMousePress(QGraphicsItem *, const QPointF &, int) {}

void BCodeROIBase::onMouseMove(QGraphicsItem *, const QPointF &) {}

void BCodeROIBase::onMouseRelease(QGraphicsItem *, const QPointF &) {}

void BCodeROIBase::onMouseDoubleClick(QGraphicsItem *, const QPointF &) {}

void BCodeROIBase::onHoverMove(QGraphicsItem *item, const QPointF &pos)
{
    hoverMovePos = pos;
    // The stored position shows only in the preview of an unfinished shape, so a finished one
    // needs no repaint.
    if (!bValid)
        repaint(item);
}

void BCodeROIBase::setRoiState(int state)
{
    m_roiState = state;
    // The red set by the constructor lasts until the first call. After that 1 is yellow, 2 is blue
    // and any other state is green; the cross pen of a point is not touched.
    pen.setColor(state == 1 ? QColor(Qt::yellow) : state == 2 ? QColor(Qt::blue) : QColor(Qt::green));
}

void BCodeROIBase::setRoiUUID(const QString &text)
{
    // An empty id keeps the random one from the constructor, so a shape is not left without an id.
    if (!text.isEmpty())
        m_roiUUID = text;
}

// Writes the form createBCodeROIShapeFromEntry() reads, such as "0#rect#0,0|639,479". That reader
// wants exactly three fields, so an id containing '#' would not read back.
QString BCodeROIBase::toEntryString() const
{
    return QStringLiteral("%1#%2#%3").arg(m_roiUUID, typeName(), toString());
}

void BCodeROIBase::applyScale()
{
    // The property names must match the ones set on the application letter for letter, including
    // the spelling of the second.
    const double wr = penRate("penWidthRate");
    const double hr = penRate("penHeighRate");
    // The larger rate governs font, handles and pens, while label offsets follow their own axis.
    // With rates of 2 and 1.5 the font is 56, handles are 32 with a half of 16, pens are 10 wide,
    // and the rectangle's label offset is 32 by 72. Without rates all sizes are 0, and Qt draws a
    // pen of width 0 as one pixel.
    const double m = qMax(wr, hr);
    fontSize = 28 * m;
    pointLabelOffsetX = cutToInt(16 * wr);
    pointLabelOffsetY = cutToInt(8 * hr);
    rectLabelOffsetX = cutToInt(16 * wr);
    rectLabelOffsetY = cutToInt(48 * hr);
    handleSize = cutToInt(16 * m);
    handleHalf = cutToInt(8 * m);
    pen.setWidthF(5 * m);
    labelPen.setWidthF(5 * m);
}

// The image item is told that its content changed; any other item gets a plain update, and null is
// accepted.
void BCodeROIBase::repaint(QGraphicsItem *item)
{
    if (auto *image = dynamic_cast<BCodeGraphicsItem *>(item))
        image->contentChanged();
    else if (item)
        item->update();
}

namespace {
void drawLabelAt(QPainter *painter, double x, double y, double fontSize, const QPen &labelPen, const QString &text)
{
    // Saved and restored so that the label's font and pen do not leak into what is painted next.
    painter->save();
    QFont font = painter->font();
    // A zero size (no pen rates yet) keeps the painter's font rather than warn on each paint.
    if (fontSize > 0) {
        font.setPointSizeF(fontSize);
        painter->setFont(font);
    }
    painter->setPen(labelPen);
    painter->drawText(QPoint(cutToInt(x), cutToInt(y)), text);
    painter->restore();
}
} // namespace

// ---- BCodeROIRect ----

BCodeROIRect::BCodeROIRect(QObject *parent) : BCodeROIBase(parent) { rebuild(); }

BCodeROIRect::~BCodeROIRect()
{
    qCDebug(lcImageViewGraphics) << "BCodeROIRect::~BCodeROIRect()...";
}

// Turns about the centre of the upright rectangle. m_angle runs clockwise, the opposite of the
// angle written in the text.
QTransform BCodeROIRect::rotation() const { return roiRotationTransform(m_bounding.center(), m_angle); }

QPolygonF BCodeROIRect::rotatedOutline() const { return rotation().map(QPolygonF(m_bounding)); }

// Refreshes what is derived from m_bounding. Both results are in the upright frame and still have
// to go through rotation() when used. Without this call after a change, hit tests would use the
// old rectangle.
void BCodeROIRect::rebuild()
{
    m_rotateHandle = QPointF(m_bounding.center().x(), m_bounding.top() - kRotateHandleDistance);
    m_path = QPainterPath();
    m_path.addRect(m_bounding);
}

void BCodeROIRect::paint(QPainter *painter, bool highlighted)
{
    painter->save();
    // An upright rectangle's edges lie on the pixel grid: antialiasing them costs most of a
    // frame with many areas and changes nothing a user can see.
    if (qFuzzyIsNull(std::fmod(m_angle, 90.0)))
        painter->setRenderHint(QPainter::Antialiasing, false);
    // Added on top of the painter's present transform, so the item's own scaling and position
    // still apply.
    painter->setTransform(rotation(), true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A drawing has just its first corner until the release, so the preview runs from there to the
    // last cursor position.
    if (bValid)
        painter->drawRect(m_bounding);
    else
        painter->drawRect(QRectF(m_bounding.topLeft(), hoverMovePos));
    if (highlighted) {
        const auto handle = [&](const QPointF &c) {
            painter->fillRect(QRectF(c.x() - handleSize / 2.0, c.y() - handleSize / 2.0, handleSize, handleSize),
                              Qt::cyan);
        };
        handle(m_bounding.topLeft());
        // The other handles need a finished rectangle; while drawing, the starting corner alone is
        // marked.
        if (bValid) {
            const QRectF &b = m_bounding;
            if (rotatable) {
                // The stem ends half a handle below the handle's centre, on the rim of the circle
                // and not inside it.
                painter->drawLine(QPointF(b.center().x(), b.top()),
                                  QPointF(m_rotateHandle.x(), m_rotateHandle.y() + handleHalf));
                painter->drawEllipse(m_rotateHandle, handleSize / 2.0, handleSize / 2.0);
            }
            handle(b.topRight());
            handle(b.bottomLeft());
            handle(b.bottomRight());
            handle(QPointF(b.left(), b.center().y()));
            handle(QPointF(b.center().x(), b.top()));
            handle(QPointF(b.right(), b.center().y()));
            handle(QPointF(b.center().x(), b.bottom()));
        }
    }
    painter->restore();
}

void BCodeROIRect::drawLabel(QPainter *painter, const QString &text)
{
    // Placed from the upright top left corner, so the label stays level and does not turn with the
    // rectangle.
    drawLabelAt(painter, m_bounding.left() + rectLabelOffsetX, m_bounding.top() + rectLabelOffsetY, fontSize, labelPen,
                text);
}

QString BCodeROIRect::toString() const
{
    // The angle is a third field, written for rotatable rectangles alone; its presence is what
    // makes the rectangle rotatable when read back. A clockwise angle of 30 is written as 330.
    QString text = QStringLiteral("%1|%2").arg(roiPointToString(m_bounding.topLeft()),
                                              roiPointToString(m_bounding.bottomRight()));
    // Written counter-clockwise, as the reader and the vision shapes keep angles.
    if (rotatable)
        text += QLatin1Char('|') + roiAngleToString(VXUIHelper::normalizeAngle(360 - m_angle));
    return text;
}

bool BCodeROIRect::fromString(QGraphicsItem *item, const QVariant &value)
{
    const QStringList parts = value.toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    QPointF first;
    QPointF second;
    // Both corners are parsed into locals first, so a failure leaves the shape as it was.
    if (parts.size() < 2 || !roiStringToPoint(parts.at(0), first) || !roiStringToPoint(parts.at(1), second))
        return false;
    m_bounding = QRectF(first, second);
    if (parts.size() >= 3) {
        // Turns the written counter-clockwise angle back: 330 becomes 30. Text that is no number
        // reads as 0.
        m_angle = VXUIHelper::normalizeAngle(360 - parts.at(2).toDouble());
        rotatable = true;
    } else {
        rotatable = false;
    }
    bValid = true;
    rebuild();
    repaint(item);
    return true;
}

void BCodeROIRect::setAttribute(const QString &name, const QVariant &value)
{
    if (sameName(name, "rotatable")) {
        if (value.canConvert<bool>())
            rotatable = value.toBool();
        return;
    }
    BCodeROIBase::setAttribute(name, value);
}

QVariant BCodeROIRect::attribute(const QString &name) const
{
    if (sameName(name, "rotatable"))
        return rotatable;
    // This is the rectangle before rotation. It can be read by name but not set: setAttribute()
    // passes the name to the base class, which ignores it.
    if (sameName(name, "bounding"))
        return m_bounding;
    return BCodeROIBase::attribute(name);
}

// Tests the handles before the inside, because they overlap it and could not be grabbed otherwise.
// An unfinished rectangle cannot be hit.
int BCodeROIRect::hitTest(const QPointF &pos) const
{
    if (!bValid)
        return HitNone;
    const QTransform rot = rotation();
    const QRectF &b = m_bounding;
    const auto near = [&](const QPointF &ref) {
        // The handle is turned with the rectangle, but the distance is measured along the image
        // axes. With a handleHalf of 8, a position up to 8 pixels away in both x and y counts as a
        // hit.
        const QPointF d = rot.map(ref) - pos;
        return std::abs(d.x()) <= handleHalf && std::abs(d.y()) <= handleHalf;
    };
    const struct
    {
        QPointF ref;
        int code;
    } handles[] = {
        {b.topLeft(), HitTopLeft},
        {b.topRight(), HitTopRight},
        {b.bottomLeft(), HitBottomLeft},
        {b.bottomRight(), HitBottomRight},
        {QPointF(b.left(), b.center().y()), HitLeft},
        {QPointF(b.right(), b.center().y()), HitRight},
        {QPointF(b.center().x(), b.top()), HitTop},
        {QPointF(b.center().x(), b.bottom()), HitBottom},
    };
    // The first match wins, so on a rectangle so small that handles overlap, a corner is taken
    // before an edge.
    for (const auto &h : handles) {
        if (near(h.ref))
            return h.code;
    }
    if (rotatable && near(m_rotateHandle))
        return HitRotate;
    if (rot.map(m_path).contains(pos))
        return HitInside;
    return HitNone;
}

void BCodeROIRect::onMousePress(QGraphicsItem *, const QPointF &pos, int hit)
{
    lastPos = pos;
    curHitIndex = hit;
    currPos = pos;
    // A new rectangle takes its first corner here. The preview corner is set to the same place, so
    // it does not start from an older cursor position.
    if (!bValid) {
        m_bounding.setTopLeft(pos);
        hoverMovePos = pos;
    }
}

void BCodeROIRect::onMouseMove(QGraphicsItem *item, const QPointF &pos)
{
    if (!bValid) {
        hoverMovePos = pos;
        repaint(item);
        return;
    }
    currPos = pos;
    QPointF d = currPos - lastPos;
    // Turns the cursor back into the upright frame, where the edges can be compared directly. At
    // 90 degrees clockwise, dragging 10 pixels down on the image is a move of 10 to the right in
    // that frame.
    const QTransform back = roiRotationTransform(m_bounding.center(), -m_angle);
    const QPointF r0 = back.map(lastPos);
    const QPointF r1 = back.map(currPos);
    const QPointF rd = r1 - r0;
    // The movement is counted from one event to the next, so the reference point moves on even
    // when an edge was held back.
    lastPos = currPos;

    QRectF &b = m_bounding;
    // Each coordinate of a corner is limited on its own: the edge that would make a side
    // shorter than kMinSide stops, the other one still follows the cursor.
    const bool leftOk = b.right() - r1.x() >= kMinSide;
    // Measured from the opposite edge, which stays where it is during the drag.
    const bool rightOk = r1.x() - b.left() >= kMinSide;
    const bool topOk = b.bottom() - r1.y() >= kMinSide;
    const bool bottomOk = r1.y() - b.top() >= kMinSide;
    switch (curHitIndex) {
    case HitTopLeft:
        if (leftOk)
            b.setLeft(r1.x());
        if (topOk)
            b.setTop(r1.y());
        break;
    case HitTopRight:
        if (rightOk)
            b.setRight(r1.x());
        if (topOk)
            b.setTop(r1.y());
        break;
    case HitBottomLeft:
        if (leftOk)
            b.setLeft(r1.x());
        if (bottomOk)
            b.setBottom(r1.y());
        break;
    case HitBottomRight:
        if (rightOk)
            b.setRight(r1.x());
        if (bottomOk)
            b.setBottom(r1.y());
        break;
    case HitLeft:
        // The left and top edges stop at 0 and stay on whole pixels.
        if (leftOk)
            b.setLeft(std::trunc(qMax(0.0, b.left() + rd.x())));
        break;
    case HitRight:
        if (rightOk)
            b.setRight(r1.x());
        break;
    case HitTop:
        if (topOk)
            b.setTop(std::trunc(qMax(0.0, b.top() + rd.y())));
        break;
    case HitBottom:
        if (bottomOk)
            b.setBottom(b.bottom() + rd.y());
        break;
    // With the cursor straight to the right of the centre, QLineF gives 0 and the result is 90, a
    // quarter turn clockwise from the handle's place at the top.
    case HitRotate:
        // QLineF::angle counts counter-clockwise with y down: straight above the centre is 90.
        m_angle = VXUIHelper::normalizeAngle(90 - QLineF(b.center(), pos).angle());
        break;
    case HitInside:
        if (item) {
            // An axis that would leave the image does not move in this step; the other may.
            const QRectF image = item->boundingRect();
            // Corners read from text may come in any order, so the limits are checked on a
            // normalized copy.
            const QRectF n = b.normalized();
            // Only a step outward is checked, so an area already past the border can still be
            // moved back. With the border at 640 and the area's right edge at 635, a step of 10 is
            // dropped whole, not shortened to 5.
            if ((d.x() > 0 && n.right() + d.x() > image.right()) || (d.x() < 0 && n.left() + d.x() < image.left()))
                d.setX(0);
            if ((d.y() > 0 && n.bottom() + d.y() > image.bottom()) || (d.y() < 0 && n.top() + d.y() < image.top()))
                d.setY(0);
        }
        // Uses the movement on the image and not the turned one, because a shift is the same at
        // any angle. The size does not change.
        b.moveTo(b.left() + d.x(), b.top() + d.y());
        break;
    default:
        break;
    }
    rebuild();
    repaint(item);
}

void BCodeROIRect::onMouseRelease(QGraphicsItem *item, const QPointF &pos)
{
    if (!bValid) {
        // Sets the second corner and then normalizes, so a drawing may be dragged in any
        // direction.
        m_bounding.setBottomRight(pos);
        m_bounding = m_bounding.normalized();
        // As QRectF::toRect sees it: both rounded edges must differ.
        const double intWidth = roundHalfUp(m_bounding.right()) - roundHalfUp(m_bounding.left());
        const double intHeight = roundHalfUp(m_bounding.bottom()) - roundHalfUp(m_bounding.top());
        // One side longer than 5 is enough, provided neither side vanishes after rounding. On
        // whole pixels, 6 by 1 is accepted while 5 by 5 and 6 by 0 are not; the kit then destroys
        // the shape.
        bValid = (m_bounding.width() > 5 || m_bounding.height() > 5) && intWidth != 0 && intHeight != 0;
        rebuild();
        repaint(item);
    }
    curHitIndex = HitNone;
}

void BCodeROIRect::setRoiState(int state)
{
    BCodeROIBase::setRoiState(state);
    // Takes away the rotation handle and the angle field in the text. A later call with another
    // state does not bring them back.
    if (state == 2)
        rotatable = false;
}

// ---- BCodeROIPoint ----

BCodeROIPoint::BCodeROIPoint(QObject *parent) : BCodeROIBase(parent) {}

BCodeROIPoint::~BCodeROIPoint()
{
    qCDebug(lcImageViewGraphics) << "BCodeROIPoint::~BCodeROIPoint()...";
}

void BCodeROIPoint::rebuild()
{
    m_path = QPainterPath();
    // One circle serves as the hit area and as the outline shown when the point is highlighted.
    m_path.addEllipse(m_position, kHitRadius, kHitRadius);
}

void BCodeROIPoint::paint(QPainter *painter, bool highlighted)
{
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (bValid) {
        painter->setPen(crossPen);
        // The cross has a fixed reach of 4 pixels and does not follow applyScale(). Each end is
        // cut on its own: with x at 10.7 it runs from 6 to 14.
        const double x = m_position.x();
        const double y = m_position.y();
        painter->drawLine(QPoint(cutToInt(x - 4), cutToInt(y)), QPoint(cutToInt(x + 4), cutToInt(y)));
        painter->drawLine(QPoint(cutToInt(x), cutToInt(y - 4)), QPoint(cutToInt(x), cutToInt(y + 4)));
        painter->setPen(pen);
    }
    // The path is empty until the first rebuild(), so a point still being placed shows nothing.
    if (highlighted && !m_path.isEmpty())
        painter->drawPath(m_path);
    painter->restore();
}

void BCodeROIPoint::drawLabel(QPainter *painter, const QString &text)
{
    drawLabelAt(painter, m_position.x() + pointLabelOffsetX, m_position.y() + pointLabelOffsetY, fontSize, labelPen,
                text);
}

QString BCodeROIPoint::toString() const { return roiPointToString(m_position); }

bool BCodeROIPoint::fromString(QGraphicsItem *item, const QVariant &value)
{
    QPointF p;
    // Text that does not parse leaves position and validity as they were.
    if (!roiStringToPoint(value.toString(), p))
        return false;
    m_position = p;
    bValid = true;
    rebuild();
    repaint(item);
    return true;
}

int BCodeROIPoint::hitTest(const QPointF &pos) const
{
    if (!bValid)
        return HitNone;
    // A point has no handles, so the whole circle counts as inside and leads to a move.
    return m_path.contains(pos) ? HitInside : HitNone;
}

void BCodeROIPoint::onMousePress(QGraphicsItem *, const QPointF &pos, int hit)
{
    curHitIndex = hit;
    // A new point is placed where the button goes down. An existing one stays put on the press, so
    // a click without a move does not shift it.
    if (!bValid)
        m_position = pos;
}

void BCodeROIPoint::onMouseMove(QGraphicsItem *item, const QPointF &pos)
{
    // A new point ignores the drag until it is released, so it stays at the press position.
    if (!bValid || curHitIndex != HitInside)
        return;
    // The centre jumps to the cursor; the distance between the press and the centre is not kept.
    m_position = pos;
    rebuild();
    repaint(item);
}

void BCodeROIPoint::onMouseRelease(QGraphicsItem *item, const QPointF &)
{
    // The release position is not used. A point has no size to check, so a new one becomes valid
    // at once.
    if (!bValid) {
        bValid = true;
        rebuild();
        repaint(item);
    }
    curHitIndex = HitNone;
}

// ---- factory ----

BCodeROIBase *createBCodeROIShape(int typeCode, QObject *parent)
{
    switch (typeCode) {
    case BCodeROIBase::RectType:
        return new BCodeROIRect(parent);
    case BCodeROIBase::PointType:
        return new BCodeROIPoint(parent);
    // Covers the 0 that stands for an unknown type name.
    default:
        return nullptr;
    }
}

BCodeROIBase *createBCodeROIShapeFromEntry(const QString &entry, QGraphicsItem *item, QObject *parent)
{
    const QStringList parts = entry.split(QLatin1Char('#'), Qt::KeepEmptyParts);
    // Empty fields are kept when splitting, so "#point#100,50" still has three parts; its empty id
    // leaves the random one in place. More or fewer parts give null.
    if (parts.size() != 3)
        return nullptr;
    const QString &type = parts.at(1);
    // Type names must match exactly, upper and lower case included.
    const int code = type == QLatin1String("rect")    ? BCodeROIBase::RectType
                     : type == QLatin1String("point") ? BCodeROIBase::PointType
                                                      : 0;
    BCodeROIBase *shape = createBCodeROIShape(code, parent);
    if (!shape)
        return nullptr;
    shape->setRoiUUID(parts.at(0));
    shape->applyScale();
    if (!shape->fromString(item, QVariant(parts.at(2)))) {
        // The shape already has a parent, which would keep it until the parent goes, so it is
        // deleted here.
        delete shape;
        return nullptr;
    }
    return shape;
}
