/*
 * Shows one picture as a scene item, zooms and pans it, and caches its painted layer. While
 * m_roiEditing is set, pointer events are offered to the ROI kit first; what it does not take pans
 * the picture or opens the picture's own menu. m_fitScale is the scale that fits the view and
 * m_curScale the one in force; a zoom step changes the cross pen and the shape sizes against the
 * scale, so lines keep about the same width on screen. Both kits paint over the picture, and their
 * generation() values tell paint() when the cached layer is stale.
 */
#include "vxgraphicsimageitem.h"

#include "graphicslogging.h"
#include "vxgraphicsroikit.h"
#include "vxnotifier.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPainter>

#include <cmath>

using VXText::tr_;

// Counts zoom-out steps for all items together, running from 0 to 40 and then starting over.
int VXGraphicsImageItem::zoomOutCount = 0;

namespace {

// Pulls a width that has drifted to within 0.01 of the default back to exactly 3.0: 2.995 becomes
// 3.0, while 2.97, the result of one step in and one out, stays.
double snappedCross(double width) { return (width > 2.99 && width < 3.01) ? 3.0 : width; }

} // namespace

VXGraphicsImageItem::VXGraphicsImageItem(QGraphicsItem *parentItem, QObject *parent)
    : QObject(parent), QGraphicsItem(parentItem), m_crossPen(QColor(Qt::darkRed), 3.0)
{
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    m_roiKit = new VXGraphicsROIKit(this, this);
    // The kit's signals are passed on as the item's own, so outside code connects to the item
    // alone.
    connect(m_roiKit, &VXGraphicsROIKit::roiChanged, this, &VXGraphicsImageItem::roiChanged);
    connect(m_roiKit, &VXGraphicsROIKit::showMarkIcon, this, &VXGraphicsImageItem::showMarkIcon);
    connect(m_roiKit, &VXGraphicsROIKit::addImageROILabel, this, &VXGraphicsImageItem::addImageROILabel);
    connect(m_roiKit, &VXGraphicsROIKit::addImageROILabels, this, &VXGraphicsImageItem::addImageROILabels);
    connect(m_roiKit, &VXGraphicsROIKit::removeImageROILabel, this, &VXGraphicsImageItem::removeImageROILabel);
    connect(m_roiKit, &VXGraphicsROIKit::removeImageROILabels, this, &VXGraphicsImageItem::removeImageROILabels);
    connect(m_roiKit, &VXGraphicsROIKit::forwardROILabel, this, &VXGraphicsImageItem::forwardROILabel);
    connect(m_roiKit, &VXGraphicsROIKit::backwardROILabel, this, &VXGraphicsImageItem::backwardROILabel);
    connect(m_roiKit, &VXGraphicsROIKit::cleanAllROILabel, this, &VXGraphicsImageItem::cleanAllROILabel);
    connect(m_roiKit, &VXGraphicsROIKit::scrollToROILabel, this, &VXGraphicsImageItem::scrollToROILabel);
    connect(m_roiKit, &VXGraphicsROIKit::scrollToROILabels, this, &VXGraphicsImageItem::scrollToROILabels);
    connect(m_roiKit, &VXGraphicsROIKit::showOCRTemplet, this, &VXGraphicsImageItem::showOCRTemplet);
    // These run the other way: emitting the item's signal drives the kit.
    connect(this, &VXGraphicsImageItem::forwardOper, m_roiKit, &VXGraphicsROIKit::forwardOper);
    connect(this, &VXGraphicsImageItem::backwardOper, m_roiKit, &VXGraphicsROIKit::backwardOper);
    connect(this, &VXGraphicsImageItem::cleanAllROI, m_roiKit, &VXGraphicsROIKit::cleanAllROI);
    connect(this, &VXGraphicsImageItem::setROIGraphicsText, m_roiKit, &VXGraphicsROIKit::setROIGraphicsText);
    m_markKit = new VXGraphicsMarkKit(this, this);
}

VXGraphicsImageItem::~VXGraphicsImageItem() = default;

// Item coordinates are picture pixels; the zoom lives in the item's scale and does not show here.
QRectF VXGraphicsImageItem::boundingRect() const { return QRectF(QPointF(0, 0), QSizeF(m_pixmap.size())); }

void VXGraphicsImageItem::setCrossWidth(double width)
{
    m_crossPenWidth = width;
    m_crossPen.setWidthF(width);
}

void VXGraphicsImageItem::placeCentred()
{
    // The scale works from the item's top left corner, so the centre is found by hand: 800 x 600
    // at 0.5 covers 400 x 300 and goes to (-200, -150), which puts its centre on the parent's
    // origin.
    const QRectF scaled(0, 0, m_pixmap.width() * m_curScale, m_pixmap.height() * m_curScale);
    setPos(-scaled.center());
}

void VXGraphicsImageItem::setPixmap(const QPixmap &pixmap, const QSize &viewSize,
                                    const QMap<QString, QVector<MarkRecord>> &marks)
{
    // A picture of the same size keeps zoom, position and line widths, so a stream of equal frames
    // does not jump. Another size starts over at the fitted scale.
    if (pixmap.size() == m_pixmap.size()) {
        prepareGeometryChange();
        m_pixmap = pixmap;
        m_roiKit->setPixmap(pixmap);
    } else {
        prepareGeometryChange();
        m_pixmap = pixmap;
        m_roiKit->setPixmap(pixmap);
        // An empty picture would divide by zero; it keeps the former m_fitScale, which is then
        // applied below.
        if (pixmap.width() != 0 && pixmap.height() != 0) {
            // The smaller ratio makes both sides fit: 1600 x 900 in a view of 800 x 600 gives
            // min(0.5, 0.67) = 0.5.
            m_fitScale = qMin(double(viewSize.width()) / pixmap.width(), double(viewSize.height()) / pixmap.height());
            setScale(m_fitScale);
            emit scaleChanged(m_fitScale);
        }
        setCrossWidth(3.0);
        m_roiKit->resetShapeSizes();
        m_curScale = m_fitScale;
        setScale(m_curScale);
        emit scaleChanged(m_fitScale);
        placeCentred();
    }
    // An empty picture leaves the old marks in the kit; they do not show, since paint() returns
    // early on a null pixmap.
    if (m_markKit && pixmap.width() > 0 && pixmap.height() > 0)
        m_markKit->setMarks(boundingRect(), marks);
    update();
}

void VXGraphicsImageItem::clearImage() { setPixmap(QPixmap(), QSize(0, 0), {}); }

void VXGraphicsImageItem::fitToSize(const QSize &viewSize)
{
    if (m_pixmap.isNull() || m_pixmap.width() == 0 || m_pixmap.height() == 0)
        return;
    // Only the scale is fitted again; position, cross pen and shape sizes stay, unlike for a
    // picture of new size in setPixmap().
    m_fitScale = qMin(double(viewSize.width()) / m_pixmap.width(), double(viewSize.height()) / m_pixmap.height());
    setScale(m_fitScale);
    emit scaleChanged(m_fitScale);
    m_curScale = m_fitScale;
}

void VXGraphicsImageItem::zoom(int mode, bool recentre)
{
    // The scale before the step, which the shift at the end is worked out from.
    const double s0 = m_curScale;
    switch (mode) {
    case 0:
    case 3:
    case 4:
        // Mode 4 shows one picture pixel per scene unit; 0 and 3 go back to the fitted scale.
        m_curScale = mode == 4 ? 1.0 : m_fitScale;
        setCrossWidth(3.0);
        m_roiKit->resetShapeSizes();
        break;
    case 1:
        m_curScale = s0 * 1.1;
        // The pen width is in picture pixels, so it shrinks as the scale grows: 1.1 * 0.9 = 0.99
        // of the former width on screen.
        setCrossWidth(snappedCross(m_crossPenWidth * 0.9));
        m_roiKit->scaleShapeSizes(0.9);
        break;
    case 2: {
        m_curScale = s0 * 0.9;
        // A plain step out also gives 0.9 * 1.1 = 0.99, so the lines would slowly thin out; the
        // larger factor at counts 4, 8 and so on up to 40 makes up for that.
        const double f = (zoomOutCount != 0 && zoomOutCount % 4 == 0) ? 1.2 : 1.1;
        setCrossWidth(snappedCross(m_crossPenWidth * f));
        m_roiKit->scaleShapeSizes(f);
        if (++zoomOutCount >= 41)
            zoomOutCount = 0;
        break;
    }
    default:
        break;
    }
    setScale(m_curScale);
    emit scaleChanged(m_curScale);
    if (!recentre)
        return;
    const double w = m_pixmap.width();
    const double h = m_pixmap.height();
    // A step changes the size by a tenth and half of it is taken back on each side: a width of
    // 1000 at scale 1.0 grows by 100 and moves left by 50, so the picture's centre stays put.
    if (mode == 0 || mode == 3 || mode == 4)
        placeCentred();
    else if (mode == 1)
        QGraphicsItem::moveBy(-w * s0 * 0.05, -h * s0 * 0.05);
    else if (mode == 2)
        QGraphicsItem::moveBy(w * s0 * 0.05, h * s0 * 0.05);
}

void VXGraphicsImageItem::setImagePath(const QString &path)
{
    m_imagePath = path;
    m_roiKit->setImagePath(path);
}

bool VXGraphicsImageItem::setNode(const QString &node) { return m_roiKit && m_roiKit->setNode(node); }

bool VXGraphicsImageItem::setROIAttributes(const QVariant &attributes)
{
    return m_roiKit && m_roiKit->setROIAttributes(attributes);
}

void VXGraphicsImageItem::clearROIs()
{
    if (m_roiKit)
        m_roiKit->clearROIs();
}

void VXGraphicsImageItem::copySelectedROIs() { m_roiKit->copySelectedROIs(); }
void VXGraphicsImageItem::removeROI(const QString &uuid) { m_roiKit->removeROI(uuid); }
void VXGraphicsImageItem::deleteSelectedROIs() { m_roiKit->deleteSelectedROIs(); }
void VXGraphicsImageItem::loadImageROIs(const QString &path) { m_roiKit->loadImageROIs(path); }
void VXGraphicsImageItem::saveImageROIs(const QString &path) { m_roiKit->saveImageROIs(path); }
void VXGraphicsImageItem::selectROI(const QString &uuid) { m_roiKit->selectROI(uuid); }

bool VXGraphicsImageItem::setMultiSelect(bool on)
{
    m_roiKit->setMultiSelect(on);
    return on;
}

// Used for both direct drawing and the cached layer, so the two look alike. The order puts the
// shapes over the picture and the marks on top.
void VXGraphicsImageItem::paintLayer(QPainter *painter)
{
    painter->drawPixmap(0, 0, m_pixmap);
    if (m_roiKit)
        m_roiKit->paintShapes(painter);
    if (m_markKit)
        m_markKit->paint(painter);
}

void VXGraphicsImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_pixmap.isNull())
        return;
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QTransform t = painter->worldTransform();
    QPaintDevice *device = painter->device();
    // Only a scaled and moved picture is kept; anything else is drawn as it comes.
    const QRect visible = device ? t.mapRect(boundingRect()).toAlignedRect() & QRect(0, 0, device->width(), device->height())
                                 : QRect();
    // Transform types are ordered, so this sends rotated, sheared and projected views to direct
    // drawing.
    if (t.type() > QTransform::TxScale || visible.isEmpty()) {
        paintLayer(painter);
    } else {
        const quint64 shapes = m_roiKit ? m_roiKit->generation() : 0;
        const quint64 marks = m_markKit ? m_markKit->generation() : 0;
        // Pointer moves repaint the item often, and with an unchanged key they reuse the layer. A
        // change of shapes or marks shows up only if it alters the kit's generation().
        if (m_layer.image.isNull() || m_layer.deviceRect != visible || m_layer.transform != t
            || m_layer.pixmapKey != m_pixmap.cacheKey() || m_layer.shapes != shapes || m_layer.marks != marks) {
            const qreal dpr = device->devicePixelRatioF();
            // The layer is made in physical pixels: 400 x 300 at a ratio of 2 needs 800 x 600, and
            // the ratio set on the image draws it back at 400 x 300.
            m_layer.image = QImage(visible.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            m_layer.image.setDevicePixelRatio(dpr);
            // A new QImage holds undefined pixels.
            m_layer.image.fill(Qt::transparent);
            QPainter p(&m_layer.image);
            p.setRenderHints(painter->renderHints());
            p.setFont(painter->font());
            // Qt applies the left transform first: t maps to the device, then the shift brings the
            // visible corner to the image's (0, 0).
            p.setWorldTransform(t * QTransform::fromTranslate(-visible.x(), -visible.y()));
            paintLayer(&p);
            m_layer.deviceRect = visible;
            m_layer.transform = t;
            m_layer.pixmapKey = m_pixmap.cacheKey();
            m_layer.shapes = shapes;
            m_layer.marks = marks;
        }
        painter->save();
        // The layer is already in device coordinates; with the item's transform in place it would
        // be scaled a second time.
        painter->resetTransform();
        painter->drawImage(visible.topLeft(), m_layer.image);
        painter->restore();
    }
    if (!m_roiKit)
        return;
    // The cross follows the pointer and is drawn outside the layer, as is the active shape below;
    // otherwise each move would rebuild the layer.
    if (m_roiKit->currentShapeType() == 2) {
        painter->save();
        painter->setPen(m_crossPen);
        const int x = int(m_hoverPos.x());
        const int y = int(m_hoverPos.y());
        painter->drawLine(QPointF(x, 0), QPointF(x, m_pixmap.height()));
        painter->drawLine(QPointF(0, y), QPointF(m_pixmap.width(), y));
        painter->restore();
    }
    m_roiKit->paintActive(painter);
}

QColor VXGraphicsImageItem::colorAt(const QPointF &pos) const
{
    // Copies one pixel before the conversion, because this runs on every hover move and converting
    // the whole picture would be slow.
    const QImage image = m_pixmap.copy(QRect(qRound(pos.x()), qRound(pos.y()), 1, 1)).toImage();
    if (image.isNull())
        return QColor(Qt::black);
    if (image.isGrayscale()) {
        // One byte per pixel in this format, so the first byte is the grey value.
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        const int v = grey.constBits()[0];
        return QColor(v, v, v, 255);
    }
    QColor c = image.pixelColor(0, 0);
    c.setAlpha(255);
    return c;
}

void VXGraphicsImageItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // A menu shown by the kit for a shape replaces the picture's menu.
    if (m_roiEditing && m_roiKit && m_roiKit->contextMenuEvent(event))
        return;
    if (m_pixmap.isNull())
        return;
    // Outside every shape the picture's own menu: save it plain or with its results.
    QMenu menu;
    menu.setObjectName(QStringLiteral("annotation_image_menu"));
    const struct
    {
        const char *key;
        const char *data;
    } entries[] = {{"#IDS_SaveImage", "SAVE_IMAGE"}, {"#IDS_SaveResult", "SAVE_RESULT"}};
    for (const auto &e : entries) {
        QAction *a = menu.addAction(tr_(e.key));
        // The slot reads this key to choose what to save, so the choice does not depend on the
        // translated text.
        a->setData(QLatin1String(e.data));
        a->setObjectName(QString::fromLatin1(e.data).toLower());
        connect(a, &QAction::triggered, this, &VXGraphicsImageItem::OnMenuActionTriggered);
    }
    // Blocks until the menu closes, so the local menu outlives the triggered slot.
    menu.exec(event->screenPos());
}

void VXGraphicsImageItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!m_roiKit)
        return;
    m_hoverPos = event->pos();
    update();
    // Emits the signal of the same name, told apart by its arguments.
    emit hoverMoveEvent(event->pos(), colorAt(event->pos()));
    if (m_roiEditing && m_roiKit->hoverMoveEvent(event))
        update();
}

void VXGraphicsImageItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_roiKit)
        return;
    emit mouseClickEvent(event->pos());
    if (m_roiEditing && m_roiKit->mousePressEvent(event)) {
        update();
        return;
    }
    // The base class is not called, so the event stays accepted and the item receives the moves
    // and the release that follow.
    if (event->button() == Qt::LeftButton) {
        m_panning = true;
        m_panPressPos = event->pos();
        setCursor(Qt::ClosedHandCursor);
    }
}

void VXGraphicsImageItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_roiKit)
        return;
    // Hover events do not arrive while a button is held, so the cross position is kept up to date
    // here.
    m_hoverPos = event->pos();
    update();
    if (m_roiEditing && m_roiKit->mouseMoveEvent(event)) {
        update();
        return;
    }
    if (m_panning) {
        // Both points are in picture pixels, so the scale turns the difference into parent units:
        // 10 pixels at 0.5 move the item by 5. The press position is not updated, because after
        // each move the grabbed pixel is under the pointer again.
        const QPointF d = (event->pos() - m_panPressPos) * m_curScale;
        QGraphicsItem::moveBy(d.x(), d.y());
    }
}

void VXGraphicsImageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_roiKit)
        return;
    if (m_roiEditing && m_roiKit->mouseReleaseEvent(event)) {
        update();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_panning = false;
        setCursor(Qt::ArrowCursor);
    }
}

void VXGraphicsImageItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_roiKit)
        return;
    emit mouseDClickEvent(event->pos());
    if (m_roiEditing && m_roiKit->mouseDoubleClickEvent(event))
        update();
}

void VXGraphicsImageItem::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    const bool in = event->delta() > 0;
    // Checked before the step, so the last one can end up to a tenth above the limit. Zooming out
    // has no limit here.
    if (in && m_curScale >= MaxWheelScale)
        return;
    const double s0 = m_curScale;
    // No recentring, since the shift below holds the point under the pointer instead.
    zoom(in ? 1 : 2, false);
    const QPointF p = event->pos();
    const double k = in ? -0.1 : 0.1;
    // A point 200 pixels in at scale 1.0 lies at 220 after a step in, so the item moves back by
    // 20; a step out brings it to 180 and the item moves forward by 20.
    QGraphicsItem::moveBy(p.x() * s0 * k, p.y() * s0 * k);
}

void VXGraphicsImageItem::OnMenuActionTriggered(bool)
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString kind = action->data().toString();
    qCDebug(lcGraphics) << "VXGraphicsImageItem::OnMenuActionTriggered..." << action->text() << kind;
    QWidget *parent = nullptr;
    if (scene() && !scene()->views().isEmpty())
        parent = scene()->views().first();
    const QStringList names = VXUIHelper::showFileDialog(QStringLiteral("savefile"), action->text(),
                                                         QStringLiteral("Bitmap (*.bmp)"), parent);
    // A cancelled dialog gives no name, and then nothing is saved.
    if (names.size() != 1)
        return;
    QString name = names.first();
    if (!name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        name += QLatin1String(".bmp");
    QImage image = m_pixmap.toImage();
    if (kind == QLatin1String("SAVE_RESULT")) {
        // Gives the painter a 32-bit colour image to draw the marks on, whatever format toImage()
        // returned. The ROI shapes are not drawn into the saved result.
        image = image.convertToFormat(QImage::Format_RGB32);
        // The marks were laid out on the item's rectangle, so they are drawn in its frame.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        m_markKit->paint(&painter);
    } else if (kind == QLatin1String("SAVE_IMAGE")) {
        // The plain picture is written as 8-bit grey, even when the pixmap has colour.
        image = image.convertToFormat(QImage::Format_Grayscale8);
    }
    if (!image.save(name, "BMP"))
        VXNotifier::toast(tr_("#IDS_SaveImage_Failed"));
}
