/*
 * Shows a picture in a graphics scene with editable regions and result marks over it, and handles
 * zooming and panning. Item coordinates are picture pixels; zoom lives in the item's scale and
 * m_scale. Changes set dirty flags, and the next paint composes picture, regions and marks into
 * m_back, swaps it with m_front and draws that. Mouse events go to the ROI kit first while editing
 * is enabled, and what it declines may pan the view.
 */
#include "visiongraphicsitem.h"

#include "visionmarkkit.h"
#include "visionroikit.h"
#include "vxsaferound.h"
#include "vxvisionsettings.h"

#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

VisionGraphicsItem::VisionGraphicsItem(QGraphicsItem *parent)
    : QObject(nullptr), QGraphicsItem(parent), m_roiKit(new VisionROIKit(this, this)),
      m_markKit(new VisionMarkKit(this, this))
{
    // Graphics items get no hover events by default; without this neither the colour readout nor
    // the ROI hover handling would run.
    setAcceptHoverEvents(true);
    connect(m_roiKit, &VisionROIKit::roiChanged, this, &VisionGraphicsItem::roiChanged);
    connect(m_roiKit, &VisionROIKit::msgNotified, this, &VisionGraphicsItem::msgNotified);
    // Verdict colours and the OK/NG border are read by the marks as they draw.
    connect(VXVisionSettings::instance(), &VXVisionSettings::settingChanged, this, &VisionGraphicsItem::refreshMarks);
}

VisionGraphicsItem::~VisionGraphicsItem()
{
    // The kits are children and go with the QObject part; they must not call back into a
    // half-destroyed item.
    delete m_roiKit;
    // Nulled at once, so the null checks throughout this file hold if deleting the other kit leads
    // back into the item.
    m_roiKit = nullptr;
    delete m_markKit;
    m_markKit = nullptr;
}

QRectF VisionGraphicsItem::boundingRect() const { return QRectF(QPointF(0, 0), QSizeF(m_pixmap.size())); }

void VisionGraphicsItem::refresh()
{
    // Must be set along with update(): a repaint without it just shows m_front again, with the old
    // content.
    m_dirty = true;
    update();
}

void VisionGraphicsItem::refreshMarks()
{
    // Separate from m_dirty so that a change to the regions alone can reuse the finished marks
    // layer.
    m_marksDirty = true;
    refresh();
}

void VisionGraphicsItem::applyScale(double scale)
{
    // The marks' texts and badge are drawn for the screen size: a new scale draws them anew.
    if (!qFuzzyCompare(this->scale(), scale))
        refreshMarks();
    // Changes only the item's transform. m_scale is left to the callers, and centre() and zoom()
    // calculate from it.
    setScale(scale);
    emit scaleChanged(scale);
}

void VisionGraphicsItem::centre()
{
    // Puts the picture's centre on the parent's origin: 800 x 600 at scale 0.5 covers 400 x 300,
    // so the position becomes (-200, -150).
    setPos(-QRectF(0, 0, m_pixmap.width() * m_scale, m_pixmap.height() * m_scale).center());
}

void VisionGraphicsItem::setPixmap(const QPixmap &pixmap, const QSize &viewSize)
{
    showPicture(pixmap, QImage(), viewSize);
}

void VisionGraphicsItem::setImageWithResult(const QImage &image, const QSize &viewSize, const VXMarkInfoMap &marks)
{
    const QPixmap pixmap = QPixmap::fromImage(image);
    // Passing the image along lets colorAt read its pixels without converting the pixmap back.
    showPicture(pixmap, image, viewSize);
    if (pixmap.width() >= 1 && pixmap.height() >= 1 && m_markKit)
        m_markKit->addResultMarks(boundingRect(), marks);
}

QImage VisionGraphicsItem::image() const
{
    // Converting a pixmap is costly, so it waits for the first request and is then kept until the
    // next picture.
    if (!m_imageReady) {
        m_image = m_pixmap.isNull() ? QImage() : m_pixmap.toImage();
        m_imageReady = true;
    }
    return m_image;
}

void VisionGraphicsItem::showPicture(const QPixmap &pixmap, const QImage &image, const QSize &viewSize)
{
    const bool sameSize = pixmap.size() == m_pixmap.size();
    // Has to come before m_pixmap changes, because boundingRect() is derived from it and the scene
    // needs the old area. A picture of the same size skips this and keeps the zoom, position and
    // buffers.
    if (!sameSize)
        prepareGeometryChange();
    m_pixmap = pixmap;
    m_image = image;
    m_imageReady = !image.isNull() || pixmap.isNull();
    // Negative means not yet examined; colorAt finds out on its first use.
    m_gray = -1;
    if (!sameSize) {
        m_marksDirty = true;
        m_marksLayer = QPixmap();
        if (pixmap.isNull()) {
            m_back = m_front = QPixmap();
        } else {
            m_back = QPixmap(pixmap.size());
            // A pixmap created by size has undefined pixels until it is filled.
            m_back.fill(Qt::transparent);
            m_front = QPixmap(pixmap.size());
            m_front.fill(Qt::transparent);
        }
        if (pixmap.width() >= 1 && pixmap.height() >= 1) {
            // The smaller ratio makes both sides fit: 2000 x 1000 in an 800 x 600 view gives
            // min(0.4, 0.6) = 0.4.
            m_fitScale = std::min(double(viewSize.width()) / pixmap.width(), double(viewSize.height()) / pixmap.height());
            applyScale(m_fitScale);
        }
        // Set before centre(), which reads it. An empty picture has no ratio and takes over the
        // previous fit scale.
        m_scale = m_fitScale;
        applyScale(m_scale);
        centre();
    }
    refresh();
}

void VisionGraphicsItem::setPixmapWithResult(const QPixmap &pixmap, const QSize &viewSize, const VXMarkInfoMap &marks)
{
    setPixmap(pixmap, viewSize);
    // Comes after setPixmap, so boundingRect() already describes the new picture.
    if (pixmap.width() >= 1 && pixmap.height() >= 1 && m_markKit)
        m_markKit->addResultMarks(boundingRect(), marks);
}

bool VisionGraphicsItem::showResult(const VXMarkInfoMap &marks)
{
    if (!m_markKit || m_pixmap.width() < 1 || m_pixmap.height() < 1)
        return false;
    return m_markKit->addResultMarks(boundingRect(), marks);
}

void VisionGraphicsItem::fitToSize(const QSize &size)
{
    if (m_pixmap.width() == 0 || m_pixmap.height() == 0)
        return;
    m_fitScale = std::min(double(size.width()) / m_pixmap.width(), double(size.height()) / m_pixmap.height());
    // Drops whatever zoom was in force but does not move the item.
    applyScale(m_fitScale);
    m_scale = m_fitScale;
}

void VisionGraphicsItem::zoom(int mode, bool reposition)
{
    const double old = m_scale;
    double scale = old;
    switch (mode) {
    case ZoomFit:
    case ZoomRefit: scale = m_fitScale; break;
    case ZoomIn: scale = old * 1.1; break;
    case ZoomOut: scale = old * 0.9; break;
    case ZoomActual: scale = 1.0; break;
    default: break;
    }
    if (mode >= ZoomFit && mode <= ZoomActual)
        m_scale = scale;
    applyScale(scale);
    if (!reposition)
        return;
    const double w = m_pixmap.width();
    const double h = m_pixmap.height();
    switch (mode) {
    case ZoomFit:
    case ZoomRefit:
    case ZoomActual: centre(); break;
    // Growing by a tenth adds w * old * 0.1 to the width, and moving back by half of that keeps
    // the centre in place: 500 wide becomes 550 and shifts by -25. ZoomOut mirrors this.
    case ZoomIn: moveBy(-w * old * 0.05, -h * old * 0.05); break;
    case ZoomOut: moveBy(w * old * 0.05, h * old * 0.05); break;
    default: break;
    }
}

void VisionGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_dirty && !m_back.isNull()) {
        const QPainter::RenderHints hints =
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;
        // An opaque picture covers the whole buffer; only a translucent one needs it cleared.
        if (m_pixmap.isNull() || m_pixmap.hasAlphaChannel())
            m_back.fill(Qt::transparent);
        QPainter p(&m_back);
        p.setRenderHints(hints);
        if (!m_pixmap.isNull())
            p.drawPixmap(0, 0, m_pixmap);
        if (m_roiKit)
            m_roiKit->paint(&p);
        if (m_markKit && !m_markKit->marks().isEmpty()) {
            // The marks are drawn only when they, the scale or the size changed; otherwise the
            // kept layer is copied.
            if (m_marksDirty || m_marksLayer.size() != m_back.size()) {
                m_marksLayer = QPixmap(m_back.size());
                m_marksLayer.fill(Qt::transparent);
                QPainter layer(&m_marksLayer);
                layer.setRenderHints(hints);
                m_markKit->paint(&layer);
                m_marksDirty = false;
            }
            p.drawPixmap(0, 0, m_marksLayer);
        } else {
            m_marksLayer = QPixmap();
            // Marks that appear later then start with a fresh layer.
            m_marksDirty = true;
        }
        // The painter must let go of m_back before the buffers are swapped.
        p.end();
        std::swap(m_back, m_front);
        m_dirty = false;
    }
    if (!m_front.isNull())
        painter->drawPixmap(0, 0, m_front);
}

QColor VisionGraphicsItem::colorAt(const QPointF &pos) const
{
    const QImage picture = image();
    // The upper limit is the width itself, one past the last column. At width 100, -3 reads column
    // 0, while 99.6 rounds to 100 and gives black, as does an empty picture.
    const int x = std::min(std::max(vxRoundToInt(pos.x()), 0), picture.width());
    const int y = std::min(std::max(vxRoundToInt(pos.y()), 0), picture.height());
    if (x >= picture.width() || y >= picture.height())
        return QColor(Qt::black);
    if (m_gray < 0) {
        const QImage::Format f = picture.format();
        // isGrayscale() can be slow on large pictures, so the answer is kept for later calls.
        m_gray = f == QImage::Format_Grayscale8 || f == QImage::Format_Grayscale16 || picture.isGrayscale();
    }
    const QRgb px = picture.pixel(x, y);
    if (m_gray)
        return QColor(qRed(px), qRed(px), qRed(px), 255);
    return QColor::fromRgba(px);
}

void VisionGraphicsItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    const QPointF p = event->pos();
    const int x = std::min(std::max(vxRoundToInt(p.x()), 0), m_pixmap.width());
    const int y = std::min(std::max(vxRoundToInt(p.y()), 0), m_pixmap.height());
    // Emits the signal that shares this handler's name, whether or not editing is enabled.
    emit hoverMoveEvent(QPointF(x, y), colorAt(QPointF(x, y)));
    if (m_editEnabled && m_roiKit && m_roiKit->hoverMove(event))
        refresh();
}

void VisionGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    emit mouseClickEvent(event->pos());
    // Holding Ctrl bypasses the regions, so a left drag that starts on one pans the picture.
    if (!(event->modifiers() & Qt::ControlModifier) && m_editEnabled && m_roiKit && m_roiKit->mousePress(event)) {
        refresh();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_panning = true;
        m_pressPos = event->pos();
        m_panScenePos = event->scenePos();
        setCursor(Qt::ClosedHandCursor);
    }
}

void VisionGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_editEnabled && m_roiKit && m_roiKit->mouseMove(event)) {
        refresh();
        return;
    }
    if (m_panning) {
        // The step on the scene: the picture point under the press stays under the pointer,
        // also when several moves arrive before the item's new place is mapped.
        const QPointF step = event->scenePos() - m_panScenePos;
        m_panScenePos = event->scenePos();
        moveBy(step.x(), step.y());
    }
}

void VisionGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_editEnabled && m_roiKit && m_roiKit->mouseRelease(event)) {
        refresh();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_panning = false;
        setCursor(Qt::ArrowCursor);
    }
}

void VisionGraphicsItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    emit mouseDClickEvent(event->pos());
    if (m_editEnabled && m_roiKit && m_roiKit->mouseDoubleClick(event))
        refresh();
}

void VisionGraphicsItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (m_editEnabled && m_roiKit && m_roiKit->contextMenu(event))
        refresh();
}

void VisionGraphicsItem::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    const bool forward = event->delta() > 0;
    // Tested before the step, so a scale just under 50 can still grow once, to just under 55.
    if (forward && m_scale >= 50.0)
        return;
    const double old = m_scale;
    zoom(forward ? ZoomIn : ZoomOut, false);
    const QPointF p = event->pos();
    const double k = forward ? -0.1 : 0.1;
    // Keeps the picture point under the pointer still: at x = 200 and scale 0.5 it lies 100 from
    // the item's origin, zooming in makes that 110, and the item moves by -10. The factor must
    // match the 1.1 and 0.9 in zoom().
    moveBy(p.x() * old * k, p.y() * old * k);
}

void VisionGraphicsItem::clearMarks()
{
    if (m_markKit)
        m_markKit->clear();
}

QStringList VisionGraphicsItem::visibleMarkIds() const { return m_markKit ? m_markKit->visibleMarkIds() : QStringList(); }

void VisionGraphicsItem::setVisibleMarkIds(const QStringList &ids)
{
    if (m_markKit)
        m_markKit->setVisibleMarkIds(ids);
}

// Like the ROI calls below, this forwards to the kit. Without a kit those returning bool answer
// false, leaving output arguments untouched, and the others do nothing.
bool VisionGraphicsItem::setNode(const QString &nodeId) { return m_roiKit && m_roiKit->setNode(nodeId); }

bool VisionGraphicsItem::setROIAttributes(const QVariant &attributes)
{
    return m_roiKit && m_roiKit->setROIAttributes(attributes);
}

bool VisionGraphicsItem::loadROIs(const QString &groupId, const QVariant &xml)
{
    return m_roiKit && m_roiKit->loadROIs(groupId, xml);
}

bool VisionGraphicsItem::roisXml(QString &out) const { return m_roiKit && m_roiKit->roisXml(out); }

bool VisionGraphicsItem::roiInfo(const QString &nodeId, QMap<QString, QString> &info) const
{
    return m_roiKit && m_roiKit->roiInfo(nodeId, info);
}

void VisionGraphicsItem::removeNodesExcept(const QStringList &nodeIds)
{
    if (m_roiKit)
        m_roiKit->removeNodesExcept(nodeIds);
}

bool VisionGraphicsItem::removeNodeROIs(const QString &nodeId, const QString &roiType)
{
    return m_roiKit && m_roiKit->removeNodeROIs(nodeId, roiType);
}

bool VisionGraphicsItem::restoreNodeState(const QString &nodeId)
{
    return m_roiKit && m_roiKit->restoreNodeState(nodeId);
}

void VisionGraphicsItem::resetROIEdit()
{
    if (m_roiKit)
        m_roiKit->resetEditState();
}

void VisionGraphicsItem::clearROIs()
{
    if (m_roiKit)
        m_roiKit->clearAll();
}
