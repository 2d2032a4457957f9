/*
 * Builds a scene, a view and one picture item, then passes most work on: calls go down to m_item,
 * and its signals come back up through connections made in the constructor. The widget's own state
 * is m_imagePath, which gates loading, saving, selecting and removing ROIs, so loadImageFile or
 * setImagePath has to supply a path before those calls do anything. Keys reach the item through
 * shortcuts or the key event overrides, and a resize refits the picture.
 */
#include "vximageviewwidget.h"

#include "graphicslogging.h"
#include "vxgraphicsimageitem.h"
#include "vxgraphicsimageview.h"

#include <QFile>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

VXImageViewWidget::VXImageViewWidget(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_scene = new QGraphicsScene(this);
    m_scene->setObjectName(QStringLiteral("vx_graphics_imagescene"));
    const int w = width();
    const int h = height();
    // Puts the origin in the middle with integer halving: at 101 by 50 the rectangle starts at
    // (-50, -25) and reaches 51 on the right.
    m_scene->setSceneRect(-(w / 2), -(h / 2), w, h);
    m_scene->setBackgroundBrush(QBrush(Qt::black));

    m_view = new VXGraphicsImageView(this);
    m_view->setObjectName(QStringLiteral("vx_graphics_imageview"));
    m_view->resize(w, h);
    m_view->setScene(m_scene);
    m_view->setFocus(Qt::OtherFocusReason);

    // Has neither a parent item nor a parent object: addItem below hands it to the scene, a child
    // of this widget, which deletes it.
    m_item = new VXGraphicsImageItem(nullptr, nullptr);
    // Runs before the connections below, so a signal raised by this first fit is not forwarded.
    m_item->fitToSize(size());

    auto shortcut = [this](const QKeySequence &keys) {
        auto *s = new QShortcut(keys, this);
        // Focus may sit in the child view, so children count too; the default window-wide context
        // would make two of these widgets in one window compete for the same keys.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        return s;
    };
    m_copyShortcut = shortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_pasteShortcut = shortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    m_prevShortcut = shortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    m_nextShortcut = shortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(m_copyShortcut, &QShortcut::activated, this, &VXImageViewWidget::copyGraphicses);
    connect(m_pasteShortcut, &QShortcut::activated, this, &VXImageViewWidget::parseGraphicses);
    // Signal to signal: no picture is loaded here, so stepping is left to whoever listens.
    connect(m_prevShortcut, &QShortcut::activated, this, &VXImageViewWidget::prevImage);
    connect(m_nextShortcut, &QShortcut::activated, this, &VXImageViewWidget::nextImage);

    VXGraphicsImageItem *i = m_item;
    connect(i, &VXGraphicsImageItem::scaleChanged, this, &VXImageViewWidget::scaleChanged);
    connect(i, &VXGraphicsImageItem::mouseClickEvent, this, &VXImageViewWidget::mouseClickEvent);
    connect(i, &VXGraphicsImageItem::mouseDClickEvent, this, &VXImageViewWidget::mouseDClickEvent);
    // The item has a signal and a protected event handler of this name; qOverload picks the
    // signal.
    connect(i, qOverload<QPointF, QColor>(&VXGraphicsImageItem::hoverMoveEvent), this, &VXImageViewWidget::hoverMoveEvent);
    connect(i, &VXGraphicsImageItem::roiChanged, this, &VXImageViewWidget::roiChanged);
    connect(i, &VXGraphicsImageItem::addImageROILabel, this, &VXImageViewWidget::addImageROILabel);
    connect(i, &VXGraphicsImageItem::addImageROILabels, this, &VXImageViewWidget::addImageROILabels);
    connect(i, &VXGraphicsImageItem::removeImageROILabel, this, &VXImageViewWidget::removeImageROILabel);
    connect(i, &VXGraphicsImageItem::removeImageROILabels, this, &VXImageViewWidget::removeImageROILabels);
    connect(i, &VXGraphicsImageItem::forwardROILabel, this, &VXImageViewWidget::forwardROILabel);
    connect(i, &VXGraphicsImageItem::backwardROILabel, this, &VXImageViewWidget::backwardROILabel);
    connect(i, &VXGraphicsImageItem::cleanAllROILabel, this, &VXImageViewWidget::cleanAllROILabel);
    connect(i, &VXGraphicsImageItem::scrollToROILabel, this, &VXImageViewWidget::scrollToROILabel);
    connect(i, &VXGraphicsImageItem::scrollToROILabels, this, &VXImageViewWidget::scrollToROILabels);
    connect(i, &VXGraphicsImageItem::showOCRTemplet, this, &VXImageViewWidget::showOCRTemplet);
    connect(i, &VXGraphicsImageItem::showMarkIcon, this, &VXImageViewWidget::showMarkIcon);
    // From here the direction turns: emitting the widget's signal emits the item's signal of the
    // same name.
    connect(this, &VXImageViewWidget::forwardOper, i, &VXGraphicsImageItem::forwardOper);
    connect(this, &VXImageViewWidget::backwardOper, i, &VXGraphicsImageItem::backwardOper);
    connect(this, &VXImageViewWidget::cleanAllROI, i, &VXGraphicsImageItem::cleanAllROI);
    connect(this, &VXImageViewWidget::setROIGraphicsText, i, &VXGraphicsImageItem::setROIGraphicsText);

    m_scene->addItem(m_item);
    layout->addWidget(m_view);
}

// Emitted before the QWidget destructor deletes the children, so a directly connected receiver can
// still reach the view and item.
VXImageViewWidget::~VXImageViewWidget() { emit closed(); }

// Adds the stored path, so a listener knows which picture the request concerns.
void VXImageViewWidget::showMarkIcon(bool isShow) { emit showMarkIconSignal(m_imagePath, isShow); }

void VXImageViewWidget::copyGraphicses()
{
    qCDebug(lcGraphics) << "copyGraphicses";
    m_item->copySelectedROIs();
}

void VXImageViewWidget::parseGraphicses()
{
    // Copies are made in place by Ctrl+C; there is no clipboard of shapes to paste from.
    qCDebug(lcGraphics) << "parseGraphicses";
}

void VXImageViewWidget::clearImage() { m_item->clearImage(); }
void VXImageViewWidget::clearROIs() { m_item->clearROIs(); }

// Leaves m_imagePath as it was, so the ROI calls keep using the path set last.
void VXImageViewWidget::setImage(const QImage &image) { m_item->setPixmap(QPixmap::fromImage(image), size(), {}); }

void VXImageViewWidget::loadImageFile(const QString &path)
{
    // Stored before the file is opened, so imagePath() gives the new path even when reading or
    // decoding fails and setPixmap is skipped.
    m_imagePath = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.isReadable())
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    QPixmap pixmap;
    // With no format given, Qt detects it from the data, not from the file's suffix.
    if (pixmap.loadFromData(bytes))
        m_item->setPixmap(pixmap, size(), {});
}

void VXImageViewWidget::setImagePath(const QString &path)
{
    m_imagePath = path;
    m_item->setImagePath(path);
}

void VXImageViewWidget::loadImageROIs()
{
    if (!m_imagePath.isEmpty())
        m_item->loadImageROIs(m_imagePath);
}

void VXImageViewWidget::saveImageROIs()
{
    if (!m_imagePath.isEmpty())
        m_item->saveImageROIs(m_imagePath);
}

void VXImageViewWidget::selectROI(const QString &uuid)
{
    // The path is only a gate here; the item gets the uuid alone.
    if (!m_imagePath.isEmpty())
        m_item->selectROI(uuid);
}

void VXImageViewWidget::removeROI(const QString &uuid)
{
    if (!m_imagePath.isEmpty())
        m_item->removeROI(uuid);
}

bool VXImageViewWidget::setNode(const QString &node) { return m_item && m_item->setNode(node); }

bool VXImageViewWidget::setROIAttributes(const QVariant &attributes)
{
    return m_item && m_item->setROIAttributes(attributes);
}

void VXImageViewWidget::zoom(int mode) { m_item->zoom(mode, true); }

void VXImageViewWidget::keyPressEvent(QKeyEvent *event)
{
    // Qt reports modifiers as they stand after the event, so pressing Ctrl alone already carries
    // ControlModifier. The comparison is exact: with Shift also held, the key goes to the base
    // class.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Control) {
        qCDebug(lcGraphics) << "Only Ctrl key is pressed";
        m_item->setMultiSelect(true);
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        qCDebug(lcGraphics) << "del key is pressed";
        m_item->deleteSelectedROIs();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VXImageViewWidget::keyReleaseEvent(QKeyEvent *event)
{
    // By the same rule Ctrl is already gone from the modifiers on its own release, hence
    // NoModifier.
    if (event->key() == Qt::Key_Control && event->modifiers() == Qt::NoModifier) {
        qCDebug(lcGraphics) << "Ctrl key is released";
        m_item->setMultiSelect(false);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void VXImageViewWidget::focusInEvent(QFocusEvent *event)
{
    qCDebug(lcGraphics) << "VXImageViewWidget::focusInEvent";
    QWidget::focusInEvent(event);
}

void VXImageViewWidget::focusOutEvent(QFocusEvent *event)
{
    qCDebug(lcGraphics) << "VXImageViewWidget::focusOutEvent";
    QWidget::focusOutEvent(event);
}

void VXImageViewWidget::resizeEvent(QResizeEvent *event)
{
    // m_item stays null until the constructor creates it.
    if (m_item) {
        m_item->fitToSize(event->size());
        m_item->zoom(3, true);
    }
    QWidget::resizeEvent(event);
}
