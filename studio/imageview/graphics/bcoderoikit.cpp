/*
 * Keeps the code areas drawn over an image and turns mouse input into edits of them. A tool is set
 * first; until it is enabled, mouse editing stays closed. A press picks an existing area or starts
 * a new one as m_active, moves go to that shape, and the release puts it in the area list or
 * destroys it. The list order is the paint order and, for tool 3, the number shown on the area.
 * Changes made by the user are announced by roiChanged with an empty value, and the areas
 * themselves are read back through roiInfos().
 */
#include "bcoderoikit.h"

#include "bcodeimagewidget.h"
#include "bcodeareastrings.h"
#include "bcoderoishapes.h"
#include "imageviewgraphicslogging.h"
#include "vxsettings.h"

#include <QCursor>
#include <QDebug>
#include <QGraphicsItem>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>
#include <QtMath>

namespace {
constexpr int kNoHit = BCodeROIBase::HitNone;
// Held as the active hit while a new area is drawn, when no existing handle or inside was hit.
constexpr int kDrawing = -1;

// Inside, a corner or an edge: what the Delete key and the menu's delete entry act on (the
// rotation handle is left out).
bool isDeletableHit(int hit)
{
    // Rests on the enum order: the corner and edge codes have to lie between HitTopLeft and
    // HitBottom.
    return hit == BCodeROIBase::HitInside || (hit >= BCodeROIBase::HitTopLeft && hit <= BCodeROIBase::HitBottom);
}

QRectF boundingOf(const BCodeROIBase *shape)
{
    // Rectangles answer this attribute. A point falls through to the base class, which returns an
    // invalid value, so its bounds come out as an empty rectangle.
    return shape->attribute(QStringLiteral("bounding")).toRectF();
}

// Halves go upward for negative values too: 12.5 gives 13 and -2.5 gives -2.
int roundHalfUp(double v) { return int(qFloor(v + 0.5)); }
} // namespace

BCodeROIKit::BCodeROIKit(QGraphicsItem *item, QObject *parent) : QObject(parent), m_item(item)
{
    // Read once here, so a changed setting shows in the menu of the next kit, not of this one.
    m_decodeMenu = VXSettings::instance()->value(QStringLiteral("decode"), QStringLiteral("default"), false).toBool();
}

BCodeROIKit::~BCodeROIKit()
{
    // The shapes are children and go with the kit.
    m_areas.clear();
    qCDebug(lcImageViewGraphics) << "BCodeROIKit::~BCodeROIKit()...";
}

QString BCodeROIKit::toCodeAreaString(const QStringList &entries, int count)
{
    return BCodeAreaStrings::toCodeAreaString(entries, count);
}

bool BCodeROIKit::fromCodeAreaString(const QString &text, QStringList &entries)
{
    return BCodeAreaStrings::fromCodeAreaString(text, entries);
}

// Mouse editing needs a complete, enabled tool and is off in order mode, where a click has another
// meaning. The press, move, release, double-click and hover handlers ask here first.
bool BCodeROIKit::gateOpen() const
{
    return !m_orderMode && m_enabled && !m_toolId.isEmpty() && !m_roiShape.isEmpty();
}

void BCodeROIKit::repaint()
{
    if (auto *image = dynamic_cast<BCodeGraphicsItem *>(m_item))
        image->contentChanged();
    else if (m_item)
        m_item->update();
}

QSize BCodeROIKit::imageSize() const
{
    // With no item this is the invalid size of -1 by -1, which the tests for a size above 0 turn
    // away.
    return m_item ? m_item->boundingRect().size().toSize() : QSize();
}

// Limits a position to the last pixel inside the image: for a width of 640 starting at 0, x ends
// up between 0 and 639.
QPointF BCodeROIKit::clampToImage(const QPointF &pos) const
{
    if (!m_item)
        return pos;
    const QRectF r = m_item->boundingRect();
    QPointF p = pos;
    if (p.x() < r.left())
        p.setX(r.left());
    else if (p.x() > r.right() - 1)
        p.setX(r.right() - 1);
    if (p.y() < r.top())
        p.setY(r.top());
    else if (p.y() > r.bottom() - 1)
        p.setY(r.bottom() - 1);
    return p;
}

void BCodeROIKit::setItemCursor(int hit)
{
    if (!m_item)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (hit) {
    case BCodeROIBase::HitTopLeft:
    case BCodeROIBase::HitBottomRight:
        shape = Qt::SizeFDiagCursor;
        break;
    case BCodeROIBase::HitTopRight:
    case BCodeROIBase::HitBottomLeft:
        shape = Qt::SizeBDiagCursor;
        break;
    case BCodeROIBase::HitLeft:
    case BCodeROIBase::HitRight:
        shape = Qt::SizeHorCursor;
        break;
    case BCodeROIBase::HitTop:
    case BCodeROIBase::HitBottom:
        shape = Qt::SizeVerCursor;
        break;
    case BCodeROIBase::HitRotate:
        shape = Qt::CrossCursor;
        break;
    case BCodeROIBase::HitInside:
        shape = Qt::SizeAllCursor;
        break;
    default:
        break;
    }
    m_item->setCursor(QCursor(shape));
}

// The kit becomes the parent, but the shape is not in m_areas yet. Until addShape() takes it,
// m_active is the pointer that leads to it. An unknown type code gives null.
BCodeROIBase *BCodeROIKit::createShape(int typeCode)
{
    return createBCodeROIShape(typeCode, this);
}

BCodeROIBase *BCodeROIKit::createShapeFromEntry(const QString &entry)
{
    return createBCodeROIShapeFromEntry(entry, m_item, this);
}

BCodeROIBase *BCodeROIKit::topmostAt(const QPointF &pos, bool deletable) const
{
    // Runs from the end because paint() draws from the start, so the area seen on top is found
    // first. With deletable set, an area hit on its rotation handle is passed over and one below
    // it may be returned.
    for (int i = m_areas.size() - 1; i >= 0; --i) {
        const int hit = m_areas.at(i)->hitTest(pos);
        if (deletable ? isDeletableHit(hit) : hit != kNoHit)
            return m_areas.at(i);
    }
    return nullptr;
}

// Every pointer the kit keeps into its shapes lets go before the shape dies.
void BCodeROIKit::destroyShape(BCodeROIBase *shape)
{
    if (!shape)
        return;
    // The argument is a copy of the pointer, so a caller may pass m_active or m_removeTarget
    // itself: the member is set to null here and the shape is still deleted below.
    m_areas.removeAll(shape);
    if (m_active == shape)
        m_active = nullptr;
    if (m_hovered == shape)
        m_hovered = nullptr;
    if (m_removeTarget == shape)
        m_removeTarget = nullptr;
    delete shape;
}

void BCodeROIKit::deleteAreas()
{
    // Loops over a copy, since destroyShape() takes entries out of m_areas while the loop runs.
    const QList<BCodeROIBase *> doomed = m_areas;
    for (BCodeROIBase *s : doomed)
        destroyShape(s);
}

void BCodeROIKit::deleteShapes()
{
    m_hovered = nullptr;
    // The active shape may be a drawing that is not in the list yet, which deleteAreas() would
    // miss. If it is listed, destroyShape() takes it out, so it is not deleted twice.
    destroyShape(m_active);
    deleteAreas();
    repaint();
}

void BCodeROIKit::closeTool()
{
    m_newShapeType = 0;
    m_hovered = nullptr;
    // An unfinished drawing belongs to the tool and goes with it. Listed areas stay, even the one
    // being edited, which just stops being active.
    if (m_active && !m_areas.contains(m_active))
        destroyShape(m_active);
    m_active = nullptr;
    m_leftPressed = false;
    m_activeHit = kNoHit;
    m_toolId.clear();
    m_roiShape.clear();
    m_maxCount = 0;
    m_enabled = false;
    repaint();
}

bool BCodeROIKit::setRoiTool(const QVariant &info)
{
    // Closing first also resets the limit and the enable flag, so a missing "maxCount" means no
    // limit and a missing "enable" leaves the tool switched off.
    closeTool();
    const QVariantMap map = info.toMap();
    m_toolId = map.value(QStringLiteral("toolId")).toString();
    m_roiShape = map.value(QStringLiteral("roiShape")).toString();
    if (m_toolId.isEmpty() || m_roiShape.isEmpty()) {
        m_toolId.clear();
        m_roiShape.clear();
        return false;
    }
    if (map.contains(QStringLiteral("maxCount")))
        m_maxCount = map.value(QStringLiteral("maxCount")).toInt();
    if (map.contains(QStringLiteral("enable")))
        m_enabled = map.value(QStringLiteral("enable")).toInt() == 1;
    // Any other shape name gives 0, which leaves existing areas editable but lets no new one be
    // drawn.
    m_newShapeType = m_roiShape == QLatin1String("rect")    ? BCodeROIBase::RectType
                     : m_roiShape == QLatin1String("point") ? BCodeROIBase::PointType
                                                            : 0;
    return true;
}

void BCodeROIKit::clearROIs()
{
    deleteShapes();
    closeTool();
}

bool BCodeROIKit::setROIs(const QVariant &codeAreas)
{
    // The old areas go before the new text is read, so they are lost even when it does not parse
    // and false is returned. An invalid value is a plain request to clear. Entries that give no
    // shape are skipped, and no roiChanged is sent for areas set from outside.
    deleteShapes();
    if (!codeAreas.isValid()) {
        repaint();
        return true;
    }
    QStringList entries;
    if (!fromCodeAreaString(codeAreas.toString(), entries))
        return false;
    for (const QString &entry : qAsConst(entries))
        if (BCodeROIBase *shape = createShapeFromEntry(entry))
            m_areas.append(shape);
    repaint();
    return true;
}

void BCodeROIKit::setDeviceCommand(QPointer<VXDeviceCommand> command) { m_deviceCommand = command; }

// While this is off, paint() draws nothing and presses are refused, but the areas are kept.
void BCodeROIKit::setEditable(bool editable)
{
    m_editable = editable;
    repaint();
}

bool BCodeROIKit::addShape(BCodeROIBase *shape)
{
    // A listed shape is an existing area whose edit has just ended: it counts as a change and is
    // not checked against the limit.
    if (m_areas.contains(shape)) {
        emit roiChanged(m_toolId, QVariant(QString()));
        return true;
    }
    // A limit of 0 or less means none. With a limit of 4 and 4 areas listed, the new shape is
    // refused and stays the caller's to destroy.
    if (m_maxCount > 0 && m_areas.size() >= m_maxCount)
        return false;
    m_areas.append(shape);
    emit roiChanged(m_toolId, QVariant(QString()));
    return true;
}

// Tool 3 falls back to one area over the whole image when a deletion has emptied the list. It is
// appended without a signal, so the callers emit roiChanged once, after this, and receivers find
// the final list.
void BCodeROIKit::ensureDefaultArea()
{
    if (m_toolId != QLatin1String("3") || !m_areas.isEmpty())
        return;
    const QSize s = imageSize();
    // The corners are the first and last pixel: an image of 640 by 480 gives "0#rect#0,0|639,479".
    if (BCodeROIBase *shape = createShapeFromEntry(QStringLiteral("0#rect#0,0|%1,%2").arg(s.width() - 1).arg(s.height() - 1)))
        m_areas.append(shape);
}

bool BCodeROIKit::isDefaultArea(BCodeROIBase *shape) const
{
    // Only the first entry can be the whole-image area, because ensureDefaultArea() puts it into
    // an empty list.
    if (m_toolId != QLatin1String("3") || !shape || m_areas.isEmpty() || m_areas.first() != shape)
        return false;
    if (m_areas.size() != 1 && m_areas.size() != 5)
        return false;
    const QSize s = imageSize();
    const QRectF b = boundingOf(shape);
    qCDebug(lcImageViewGraphics) << "BCodeROIKit::isDefaultArea image" << s << "area" << b;
    // The record ends on the last pixel, so the area is one short of the image: 639 / 640 is about
    // 0.998 and passes. Width and height must both pass; the position is not looked at.
    return s.width() > 0 && s.height() > 0 && b.width() / s.width() >= 0.99 && b.height() / s.height() >= 0.99;
}

// Removes the whole-image area once the user has made one of their own. If the first area is
// itself the one being edited, it stays; this works because mouseReleaseEvent() clears m_active
// after this call.
void BCodeROIKit::dropDefaultArea()
{
    if (m_toolId != QLatin1String("3") || m_areas.isEmpty() || m_areas.first() == m_active)
        return;
    const QSize s = imageSize();
    if (s.width() <= 0 || s.height() <= 0)
        return;
    const QRectF b = boundingOf(m_areas.first());
    if (b.width() / s.width() > 0.99 && b.height() / s.height() > 0.99)
        destroyShape(m_areas.first());
}

void BCodeROIKit::moveInOrder(const QPointF &pos)
{
    if (m_toolId != QLatin1String("3") && m_areas.size() <= 1)
        return;
    BCodeROIBase *shape = topmostAt(pos, false);
    if (!shape)
        return;
    // Taken out before it is put back, so the bound below is the shortened list. With A, B, C,
    // clicking C, B, A gives C A B, then C B A, and the third click leaves that order and wraps
    // the counter to 0.
    m_areas.removeOne(shape);
    m_areas.insert(qBound(0, m_nextOrder, m_areas.size()), shape);
    if (++m_nextOrder >= m_areas.size())
        m_nextOrder = 0;
    emit roiChanged(m_toolId, QVariant(QString()));
    repaint();
}

bool BCodeROIKit::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_editable || !event)
        return false;
    if (gateOpen()) {
        if (event->button() == Qt::RightButton) {
            if (!m_active)
                return false;
            // A right press during a drawing cancels it. destroyShape() clears m_active, so the
            // moves and the release that follow find nothing to act on. With no active shape the
            // press is left unhandled.
            if (!m_active->isValid())
                destroyShape(m_active);
            return true;
        }
        if (event->button() != Qt::LeftButton)
            return false;
        m_leftPressed = true;
        m_pressPos = clampToImage(event->pos());
        if (!m_active) {
            // Topmost area first, as in topmostAt(), but written out because the hit code is
            // needed as well and the inside of the whole-image area must let the search go on.
            for (int i = m_areas.size() - 1; i >= 0; --i) {
                BCodeROIBase *shape = m_areas.at(i);
                const int hit = shape->hitTest(m_pressPos);
                if (hit == kNoHit)
                    continue;
                // The whole-image area resizes by its handles but does not move.
                if (hit == BCodeROIBase::HitInside && isDefaultArea(shape))
                    continue;
                m_active = shape;
                m_activeHit = hit;
                break;
            }
        }
        if (!m_active && m_newShapeType != 0) {
            m_activeHit = kDrawing;
            // Only the multi-area tool draws new areas; the others edit the ones they got.
            if (m_toolId == QLatin1String("3")) {
                // Unlike createShapeFromEntry(), this does not set pen and handle sizes, so
                // applyScale() has to follow.
                m_active = createShape(m_newShapeType);
                if (m_active)
                    m_active->applyScale();
            }
        }
        if (!m_active)
            return false;
        setItemCursor(m_activeHit);
        // For a listed area the hit code selects what the drag changes. A new shape is not valid
        // yet and takes the position as its starting point.
        m_active->onMousePress(m_item, m_pressPos, m_activeHit);
        return true;
    }
    // Order mode: left clicks number the areas in click order. A right click only opens the
    // menu (which ends the mode) and moves nothing.
    if (m_orderMode && event->button() == Qt::LeftButton)
        moveInOrder(event->pos());
    return false;
}

bool BCodeROIKit::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The press must have been accepted here; a drag begun elsewhere has no active shape.
    if (!gateOpen() || !event || !m_leftPressed || !m_active)
        return false;
    m_active->onMouseMove(m_item, clampToImage(event->pos()));
    return true;
}

bool BCodeROIKit::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!gateOpen() || !event || event->button() != Qt::LeftButton)
        return false;
    m_leftPressed = false;
    if (!m_active)
        return false;
    BCodeROIBase *shape = m_active;
    shape->onMouseRelease(m_item, clampToImage(event->pos()));
    if (shape->isValid()) {
        // Runs before addShape() so that the whole-image area no longer counts against the limit
        // when the new area is added.
        if (!isDefaultArea(shape))
            dropDefaultArea();
        if (addShape(shape))
            m_activeHit = kNoHit;
        else
            destroyShape(shape); // beyond the limit: it vanishes without a message
    } else {
        destroyShape(shape); // did not grow enough to be an area
    }
    // Cleared last, since dropDefaultArea() compares against it. The shape now lives in m_areas or
    // is gone.
    m_active = nullptr;
    setItemCursor(kNoHit);
    return true;
}

bool BCodeROIKit::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!gateOpen() || !event)
        return false;
    if (event->button() == Qt::LeftButton && m_active)
        setItemCursor(kNoHit);
    return true;
}

bool BCodeROIKit::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!gateOpen() || !event)
        return false;
    m_hovered = nullptr;
    int hit = kNoHit;
    // During a drag with the left button nothing counts as hovered, so other areas do not light up
    // under the cursor.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        // While an unfinished shape is active, the position goes to it to move its preview, and
        // listed areas are not tested.
        if (!m_active || m_active->isValid()) {
            for (int i = m_areas.size() - 1; i >= 0; --i) {
                const int h = m_areas.at(i)->hitTest(event->pos());
                if (h != kNoHit) {
                    m_hovered = m_areas.at(i);
                    hit = h;
                    break;
                }
            }
        } else {
            m_active->onHoverMove(m_item, event->pos());
        }
    }
    setItemCursor(hit);
    repaint();
    return false;
}

void BCodeROIKit::paint(QPainter *painter)
{
    if (!m_editable || !painter)
        return;
    const bool numbered = m_toolId == QLatin1String("3");
    for (int i = 0; i < m_areas.size(); ++i) {
        BCodeROIBase *shape = m_areas.at(i);
        // The active shape is skipped here and painted after the loop, so it lies above the others
        // with its handles shown. Its label is still drawn in the loop if it is listed.
        if (shape != m_active)
            shape->paint(painter, !m_orderMode && m_enabled && shape == m_hovered);
        shape->drawLabel(painter, numbered ? QString::number(i + 1) : QString());
    }
    if (m_active)
        m_active->paint(painter, true);
}

void BCodeROIKit::removeROIAt(const QPointF &pos)
{
    // Deleting a single area belongs to tool 3 and is off in order mode. For other tools this call
    // just repaints.
    if (m_toolId == QLatin1String("3") && !m_orderMode) {
        if (BCodeROIBase *shape = topmostAt(pos, true)) {
            destroyShape(shape);
            ensureDefaultArea();
            emit roiChanged(m_toolId, QVariant(QString()));
        }
    }
    repaint();
}

void BCodeROIKit::removeAllROIs()
{
    // An empty list sends no signal, since nothing changes.
    if (m_areas.isEmpty())
        return;
    deleteAreas();
    ensureDefaultArea();
    emit roiChanged(m_toolId, QVariant(QString()));
    repaint();
}

// The form of the answer depends on the tool: a rectangle in percent, a code-area text, or a
// rectangle in pixels. An invalid value means there is no usable answer, for example when a tool
// that reports one area holds none or several.
QVariant BCodeROIKit::roiInfos() const
{
    if (m_toolId == QLatin1String("1")) {
        const QRectF r = m_item ? m_item->boundingRect() : QRectF();
        if (m_areas.size() != 1 || r.width() <= 0 || r.height() <= 0)
            return QVariant();
        QRectF b = boundingOf(m_areas.first());
        // An edge closer to the border than one percent snaps to it. At a width of 640 the margin
        // is 6.4, so a left edge at 5 becomes 0 and a right edge at 639 becomes 640, which then
        // reads as 100 percent.
        const double tx = r.width() / 100, ty = r.height() / 100;
        if (b.left() < tx)
            b.setLeft(0);
        if (b.top() < ty)
            b.setTop(0);
        if (r.width() - b.right() < tx)
            b.setRight(r.width());
        if (r.height() - b.bottom() < ty)
            b.setBottom(r.height());
        // Filled edge by edge, so right() and bottom() hold the percentages themselves. For the
        // full image right() is 100 while QRect::width() says 101, so read the edges and not the
        // size.
        QRect percent;
        percent.setLeft(roundHalfUp(100 * b.left() / r.width()));
        percent.setTop(roundHalfUp(100 * b.top() / r.height()));
        percent.setRight(roundHalfUp(100 * b.right() / r.width()));
        percent.setBottom(roundHalfUp(100 * b.bottom() / r.height()));
        qCDebug(lcImageViewGraphics)
            << "BCodeROIKit::roiInfos image" << r << "area" << b << "percent" << percent;
        return percent;
    }
    if (m_toolId == QLatin1String("3")) {
        QStringList entries;
        for (const BCodeROIBase *shape : m_areas) {
            if (!shape->isValid())
                continue;
            const QString entry = shape->toEntryString();
            qCDebug(lcImageViewGraphics) << "data=" << entry;
            entries.append(entry);
        }
        // Without a limit the header counts the areas: a header of 0 would not read back.
        return toCodeAreaString(entries, m_maxCount > 0 ? m_maxCount : -1);
    }
    if (m_toolId == QLatin1String("5") || m_toolId == QLatin1String("6")) {
        if (m_areas.size() != 1)
            return QVariant();
        return boundingOf(m_areas.first()).toRect();
    }
    return QVariant();
}
