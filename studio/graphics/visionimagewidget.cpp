/*
 * Builds the scene, view and item that show one picture, then passes calls down to the item and
 * the item's signals up to its own listeners. Pictures, marks, zoom and region edits all take this
 * path, and the widget adds its current size where the item has to fit a picture. The forwarding
 * methods do nothing, or return false or an empty list, when there is no item.
 */
#include "visionimagewidget.h"

#include "visiongraphicsitem.h"
#include "visiongraphicsview.h"

#include <QGraphicsScene>
#include <QPixmap>
#include <QVBoxLayout>

VisionImageWidget::VisionImageWidget(QWidget *parent) : VXROIHost(parent)
{
    setAttribute(Qt::WA_PaintOnScreen, false);
    // Qt then skips erasing behind the widget, which relies on the view covering all of it; the
    // zero layout margins and spacing below see to that.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scene = new QGraphicsScene(this);
    m_scene->setObjectName(QStringLiteral("vx_vision_graphicsscene"));
    // The origin sits in the middle of the scene: a 640 x 480 widget gives a rectangle from (-320,
    // -240) to (320, 240). It is set here once; later resizes go to the item only.
    m_scene->setSceneRect(-width() / 2.0, -height() / 2.0, width(), height());
    m_scene->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));
    m_view = new VisionGraphicsView(this);
    m_view->setObjectName(QStringLiteral("vx_vision_graphicsview"));
    m_view->resize(m_scene->sceneRect().size().toSize());
    m_view->setScene(m_scene);
    m_view->setFocus();
    m_item = new VisionGraphicsItem;
    m_item->fitToSize(size());
    connect(m_item, &VisionGraphicsItem::scaleChanged, this, &VisionImageWidget::scaleChanged);
    connect(m_item, &VisionGraphicsItem::mouseClickEvent, this, &VisionImageWidget::mouseClickEvent);
    connect(m_item, &VisionGraphicsItem::mouseDClickEvent, this, &VisionImageWidget::mouseDClickEvent);
    // The name is overloaded, so the signal taking a point and a colour has to be picked by its
    // argument types.
    connect(m_item, QOverload<QPointF, QColor>::of(&VisionGraphicsItem::hoverMoveEvent), this,
            &VisionImageWidget::hoverMoveEvent);
    connect(m_item, &VisionGraphicsItem::roiChanged, this, &VisionImageWidget::roiChanged);
    connect(m_item, &VisionGraphicsItem::msgNotified, this, &VisionImageWidget::msgNotified);
    // The scene owns the item from here on, which is why it was created without a parent.
    m_scene->addItem(m_item);
    layout->addWidget(m_view);
}

VisionImageWidget::~VisionImageWidget()
{
    // Sent while the item still exists, so a directly connected slot can still read regions or
    // marks from it.
    emit closed();
    // The item's kits call back into it while they go; take it out of the scene first.
    if (m_item) {
        // Taking the item out hands ownership back to the caller, so it has to be deleted here.
        // The scene, a child of this widget, goes later with the QObject base.
        m_scene->removeItem(m_item);
        delete m_item;
        m_item = nullptr;
    }
}

void VisionImageWidget::setImageData(const QByteArray &data, const VXMarkInfoMap &marks)
{
    if (!m_item)
        return;
    QPixmap pixmap;
    // Bytes that can't be decoded leave the pixmap null, and it still goes to the item together
    // with the marks.
    pixmap.loadFromData(data);
    m_item->setPixmapWithResult(pixmap, size(), marks);
}

void VisionImageWidget::setImage(const QImage &image, const VXMarkInfoMap &marks)
{
    if (m_item)
        m_item->setImageWithResult(image, size(), marks);
}

void VisionImageWidget::showResult(const VXMarkInfoMap &marks)
{
    if (m_item)
        m_item->showResult(marks);
}

void VisionImageWidget::clearImage()
{
    if (m_item)
        m_item->setPixmap(QPixmap(), size());
}

void VisionImageWidget::clearMarks()
{
    if (m_item)
        m_item->clearMarks();
}

// An empty list also stands for no choice made, in which case the mark kit paints every id.
QStringList VisionImageWidget::visibleMarkIds() const { return m_item ? m_item->visibleMarkIds() : QStringList(); }

void VisionImageWidget::setVisibleMarkIds(const QStringList &ids)
{
    if (m_item)
        m_item->setVisibleMarkIds(ids);
}

void VisionImageWidget::zoom(int mode)
{
    if (m_item)
        m_item->zoom(mode, true);
}

void VisionImageWidget::setROIEditEnabled(bool enabled)
{
    if (m_item)
        m_item->setROIEditEnabled(enabled);
}

bool VisionImageWidget::setNode(const QString &nodeId) { return m_item && m_item->setNode(nodeId); }

bool VisionImageWidget::setROIAttributes(const QVariant &attributes)
{
    return m_item && m_item->setROIAttributes(attributes);
}

bool VisionImageWidget::loadROIs(const QString &groupId, const QVariant &xml)
{
    return m_item && m_item->loadROIs(groupId, xml);
}

bool VisionImageWidget::roisXml(QString &out) const { return m_item && m_item->roisXml(out); }

bool VisionImageWidget::roiInfo(const QString &nodeId, QMap<QString, QString> &info) const
{
    return m_item && m_item->roiInfo(nodeId, info);
}

void VisionImageWidget::removeNodesExcept(const QStringList &nodeIds)
{
    if (m_item)
        m_item->removeNodesExcept(nodeIds);
}

bool VisionImageWidget::removeNodeROIs(const QString &nodeId, const QString &roiType)
{
    return m_item && m_item->removeNodeROIs(nodeId, roiType);
}

bool VisionImageWidget::restoreNodeState(const QString &nodeId) { return m_item && m_item->restoreNodeState(nodeId); }

void VisionImageWidget::resetROIEdit()
{
    if (m_item)
        m_item->resetROIEdit();
}

void VisionImageWidget::clearROIs()
{
    if (m_item)
        m_item->clearROIs();
}

void VisionImageWidget::resizeEvent(QResizeEvent *event)
{
    if (m_item) {
        // The item learns the new size before the refit is asked for, so the order of these two
        // calls matters.
        m_item->fitToSize(size());
        m_item->zoom(VisionGraphicsItem::ZoomRefit, true);
    }
    VXROIHost::resizeEvent(event);
}
