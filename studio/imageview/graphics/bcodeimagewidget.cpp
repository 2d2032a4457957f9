/*
 * Shows a picture in a scene whose origin is the middle of the view, and lets the user zoom it,
 * pan it and edit areas on it. The widget forwards its calls to one item, which holds the pixmap,
 * scales and moves itself, and offers mouse input to the area kit before using it for panning.
 * Signals run the other way, from the area kit through the item to the widget. m_generation is
 * handed to the paint replay, so code that changes what is drawn has to raise it. Fitting sets
 * only the scale; centring is a separate step.
 */
#include "bcodeimagewidget.h"

#include "bcodemarkkit.h"
#include "bcodepaintreplay.h"
#include "bcoderoikit.h"
#include "bcoderoishapes.h"
#include "imageviewgraphicslogging.h"
#include "vxmarkdatastream.h"

#include <QCursor>
#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>

// ---- view ----------------------------------------------------------------------------------

BCodeGraphicsView::BCodeGraphicsView(QWidget *parent) : QGraphicsView(parent)
{
    setMouseTracking(true);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The picture is moved by the item, never by scrolling.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *del = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    // The shortcut fires while the view or a child such as its viewport has the focus, not when
    // another part of the window has it.
    del->setContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QShortcut::activated, this, [this] {
        // A shortcut carries no mouse position, so the cursor is asked for at this moment.
        // mapToScene expects viewport coordinates; without a frame these match the view's own.
        QPointF pos = mapToScene(mapFromGlobal(QCursor::pos()));
        emit delCurRoi(pos);
    });
    auto *delAll = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete), this);
    delAll->setContext(Qt::WidgetWithChildrenShortcut);
    connect(delAll, &QShortcut::activated, this, &BCodeGraphicsView::delAllRoi);
}

BCodeGraphicsView::~BCodeGraphicsView()
{
    qCDebug(lcImageViewGraphics) << "BCodeGraphicsView::~BCodeGraphicsView()...";
}

// ---- item ----------------------------------------------------------------------------------

BCodeGraphicsItem::BCodeGraphicsItem(QGraphicsItem *parent) : QObject(nullptr), QGraphicsItem(parent)
{
    // Without this Qt sends the item no hover events, and the pixel read-out would stay silent.
    setAcceptHoverEvents(true);
    m_markKit = new BCodeMarkKit(this, this);
    m_roiKit = new BCodeROIKit(this, this);
    m_replay = new BCodePaintReplay;
    connect(m_roiKit, &BCodeROIKit::roiChanged, this, &BCodeGraphicsItem::roiChanged);
    connect(m_roiKit, &BCodeROIKit::decodeImage, this, &BCodeGraphicsItem::decodeImage);
    // The area kit owns the context menu, but a click in it is answered by the mark kit, which
    // lets the user choose the result fields.
    connect(m_roiKit, &BCodeROIKit::contextMenuClicked, m_markKit, &BCodeMarkKit::OnContextMenuClicked);
}

BCodeGraphicsItem::~BCodeGraphicsItem()
{
    delete m_replay;
    // While the item is whole: the kits may still touch it as they go.
    delete m_roiKit;
    // The mark kit is also a QObject child of the item. Left to ~QObject it would go only after
    // the QGraphicsItem base, which is destroyed first; deleting it here also takes it off the
    // child list, so it is not deleted twice.
    delete m_markKit;
    qCDebug(lcImageViewGraphics) << "BCodeGraphicsItem::~BCodeGraphicsItem()...";
}

// In picture pixels, whatever the zoom, since setScale is applied outside the item's own
// coordinates. It follows m_pixmap, so a pixmap of another size must be announced with
// prepareGeometryChange first.
QRectF BCodeGraphicsItem::boundingRect() const { return QRectF(QPointF(0, 0), m_pixmap.size()); }

// Every scale change passes through here, so m_scale, the item's real scale and the signal agree.
// The signal is sent even when the value is the same as before.
void BCodeGraphicsItem::applyScale(double s)
{
    m_scale = s;
    setScale(s);
    emit scaleChanged(s);
}

void BCodeGraphicsItem::centre()
{
    // The scene origin is the middle of the view, so half the scaled size is taken off each way.
    // Insets shift the middle by half their difference: with 40 above, 20 below and a scaled
    // height of 400, y is (40 - 20 - 400) / 2 = -190, and the picture's middle lies 10 below the
    // origin.
    setPos(-m_pixmap.width() * m_scale / 2, (m_topInset - m_bottomInset - m_pixmap.height() * m_scale) / 2);
}

void BCodeGraphicsItem::fitToView(const QSize &viewSize)
{
    // The margin also keeps the divisors above zero for a null pixmap. A 1270 x 950 picture in a
    // 640 x 480 view gives 640 / 1280 = 0.5 and 480 / 960 = 0.5; a top inset of 48 leaves 432 /
    // 960 = 0.45, and the smaller value wins.
    const double w = m_pixmap.width() + 10.0, h = m_pixmap.height() + 10.0;
    const double s = qMin(viewSize.width() / w, qMax(0, viewSize.height() - m_topInset - m_bottomInset) / h);
    m_fitScale = s;
    applyScale(s);
}

void BCodeGraphicsItem::setPixmap(const QPixmap &pixmap, const QSize &viewSize)
{
    contentChanged();
    // Compared before m_pixmap is replaced. A picture of the same size keeps the user's zoom and
    // pan, so a stream of equal frames does not jump; another size is fitted and centred.
    const bool resized = pixmap.size() != m_pixmap.size();
    if (resized)
        prepareGeometryChange();
    m_pixmap = pixmap;
    // Each mouse move reads a pixel straight from this copy, the colour QImage::pixel would
    // give. Opaque pixmaps are RGB32 already; only a see-through one is converted, once.
    m_pixels = pixmap.toImage();
    // colorAt reads four bytes per pixel as a QRgb, so only these two layouts may remain.
    if (m_pixels.format() != QImage::Format_RGB32 && m_pixels.format() != QImage::Format_ARGB32)
        m_pixels = m_pixels.convertToFormat(QImage::Format_ARGB32);
    m_pixelsSize = m_pixels.size();
    // Points into m_pixels and holds only until that image is replaced or altered, so size,
    // pointer and stride are always renewed together. For a null picture the size is empty, and
    // colorAt returns before using the pointer.
    m_pixelBits = m_pixels.constBits();
    m_pixelStride = m_pixels.bytesPerLine();
    if (resized) {
        fitToView(viewSize);
        applyScale(m_fitScale);
        centre();
    }
    update();
}

void BCodeGraphicsItem::setImage(const QPixmap &pixmap, const QSize &viewSize, const VXMarkMap &marks)
{
    ++m_generation;
    setPixmap(pixmap, viewSize);
    // A picture without pixels leaves the marks as they are; with one, setMarks replaces them, and
    // an empty map clears them.
    if (pixmap.width() >= 1 && pixmap.height() >= 1)
        m_markKit->setMarks(boundingRect(), marks);
}

// Modes 0 and 3 reuse the scale of the last fitToView, so that must have run for the present view
// size. An unknown mode keeps the scale but still sends scaleChanged.
void BCodeGraphicsItem::zoom(int mode, bool recentre)
{
    const double s = m_scale;
    double next = s;
    switch (mode) {
    case 0:
    case 3: next = m_fitScale; break;
    case 1: next = s * 1.1; break;
    case 2: next = s * 0.9; break;
    case 4: next = 1.0; break;
    default: break;
    }
    applyScale(next);
    if (!recentre)
        return;
    // A step of 10 percent changes the size by a tenth of the old one, so moving by a twentieth
    // keeps the centre in place. At scale 1 a width of 1000 grows to 1100, and the item moves 50
    // to the left. The old scale s is needed here, as applyScale has already changed m_scale.
    const QPointF step(m_pixmap.width() * s * 0.05, m_pixmap.height() * s * 0.05);
    if (mode == 1)
        moveBy(-step.x(), -step.y());
    else if (mode == 2)
        moveBy(step.x(), step.y());
    else if (mode == 0 || mode == 3 || mode == 4)
        centre();
}

void BCodeGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_pixmap.isNull())
        return;
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Both paths below share this one drawing routine, so a frame looks the same with or without
    // the replay. The order matters: marks cover the picture, and areas cover the marks.
    const auto draw = [this](QPainter *p) {
        p->drawPixmap(0, 0, m_pixmap);
        m_markKit->paint(p);
        m_roiKit->paint(p);
    };
    // Most frames repaint what the last one showed (the view repaints whole); the code areas'
    // wide strokes and the result texts are then written back instead of drawn again.
    if (!m_replayEnabled) {
        m_replay->clear();
        draw(painter);
        return;
    }
    m_replay->paint(painter, m_generation, draw);
}

void BCodeGraphicsItem::contentChanged()
{
    ++m_generation;
    update();
}

void BCodeGraphicsItem::setPaintReplayForTest(bool enabled)
{
    m_replayEnabled = enabled;
    m_replay->clear();
    contentChanged();
}

bool BCodeGraphicsItem::lastPaintReplayed() const { return m_replay->lastWasReplay(); }

void BCodeGraphicsItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    ++m_generation;
    const QPoint pt = clampToPixmap(event->pos());
    // Picks the signal, not the event handler of the same name, by its two arguments.
    emit hoverMoveEvent(pt, colorAt(pt));
    // Repaints the item itself while its tool is open.
    m_roiKit->hoverMoveEvent(event);
}

void BCodeGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    ++m_generation;
    emit mouseClickEvent(event->pos().toPoint());
    // The area kit goes first and returns true when it took the press; panning starts only when it
    // did not, or when Ctrl keeps the event from it. The click signal above has gone out in either
    // case.
    if (!(event->modifiers() & Qt::ControlModifier) && m_roiKit->mousePressEvent(event)) {
        update();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_pressPos = event->pos();
    setCursor(Qt::ClosedHandCursor);
    update();
}

void BCodeGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    ++m_generation;
    if (!(event->modifiers() & Qt::ControlModifier) && m_roiKit->mouseMoveEvent(event)) {
        update();
        return;
    }
    if (!m_dragging)
        return;
    // pressPos stays: the grabbed picture point follows the cursor.
    const QPointF d = event->pos() - m_pressPos;
    // The offset is in picture pixels, while moveBy works in scene units, hence the scale. Pressed
    // at x 100 and now at x 110 with scale 2, the item moves by 20, which brings pixel 100 back
    // under the cursor.
    moveBy(d.x() * m_scale, d.y() * m_scale);
}

void BCodeGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    ++m_generation;
    if (event->button() == Qt::LeftButton) {
        // Runs before the area kit can claim the release, so a result can be selected while an
        // area tool is open, and also at the end of a pan.
        m_markKit->onLeftRelease(event->pos());
        update();
    }
    if (!(event->modifiers() & Qt::ControlModifier) && m_roiKit->mouseReleaseEvent(event)) {
        update();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    setCursor(Qt::ArrowCursor);
}

void BCodeGraphicsItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    ++m_generation;
    emit mouseDClickEvent(event->pos().toPoint());
    if (!(event->modifiers() & Qt::ControlModifier) && m_roiKit->mouseDoubleClickEvent(event))
        update();
}

void BCodeGraphicsItem::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    const bool forward = event->delta() > 0;
    // Checked before the step, so the last step can end above 50: from 49 it goes to 53.9. Zooming
    // out is not limited here.
    if (forward && m_scale >= 50.0)
        return;
    const double s = m_scale;
    // Called without recentring, since the move below takes its place. At scale 1 with the cursor
    // on x 200, pixel 200 would slide to 220; moving the item by -20 puts it back.
    zoom(forward ? 1 : 2, false);
    // The picture point under the cursor stays under it.
    const QPointF p = event->pos() * s * 0.1;
    if (forward)
        moveBy(-p.x(), -p.y());
    else
        moveBy(p.x(), p.y());
}

void BCodeGraphicsItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    ++m_generation;
    m_roiKit->contextMenuEvent(event);
}

// The view reports scene coordinates, but areas are kept in picture pixels, so the point is mapped
// first.
void BCodeGraphicsItem::delCurRoi(QPointF &pos) { ++m_generation; m_roiKit->removeROIAt(mapFromScene(pos)); }

void BCodeGraphicsItem::delAllRoi() { ++m_generation; m_roiKit->removeAllROIs(); }

void BCodeGraphicsItem::clearMarks() { ++m_generation; m_markKit->clearMarks(); }
void BCodeGraphicsItem::addMark(const VXMarkInfo &mark) { ++m_generation; m_markKit->addMark(boundingRect(), mark); }

const BCodeResultOverlay &BCodeGraphicsItem::overlay() const
{
    for (VXMarkBase *mark : m_markKit->marks())
        if (auto *results = qobject_cast<VXMarkDataStream *>(mark))
            return results->overlay();
    // Gives the returned reference something lasting to refer to when there is no result mark.
    static const BCodeResultOverlay none;
    return none;
}
bool BCodeGraphicsItem::setROIs(const QVariant &rois) { ++m_generation; return m_roiKit->setROIs(rois); }
QVariant BCodeGraphicsItem::roiInfos() const { return m_roiKit->roiInfos(); }
void BCodeGraphicsItem::clearROIs() { ++m_generation; m_roiKit->clearROIs(); }
bool BCodeGraphicsItem::setRoiTool(const QVariant &tool) { ++m_generation; return m_roiKit->setRoiTool(tool); }
void BCodeGraphicsItem::setROIEditable(bool editable) { ++m_generation; m_roiKit->setEditable(editable); }
bool BCodeGraphicsItem::isROIEditable() const { return m_roiKit->isEditable(); }

QVariantMap BCodeGraphicsItem::roiTool() const
{
    return {{QStringLiteral("toolId"), m_roiKit->toolId()},
            {QStringLiteral("roiShape"), m_roiKit->roiShape()},
            {QStringLiteral("maxCount"), m_roiKit->maxCount()},
            {QStringLiteral("enable"), m_roiKit->isEnabled() ? 1 : 0}};
}

QList<QRect> BCodeGraphicsItem::roiRects() const
{
    // Both far edges as the code-area text carries them (x2, y2 of "x1,y1|x2,y2").
    QList<QRect> rects;
    for (const BCodeROIBase *shape : m_roiKit->areas()) {
        const QRectF b = shape->attribute(QStringLiteral("bounding")).toRectF();
        // This QRect constructor counts both corners as inside: a bounding box from (10, 20) to
        // (30, 40) gives a rectangle 21 wide and 21 high.
        rects.append(QRect(b.topLeft().toPoint(), b.bottomRight().toPoint()));
    }
    return rects;
}

void BCodeGraphicsItem::editRoiForTest(const QVariant &infos)
{
    ++m_generation;
    if (infos.type() == QVariant::Rect) {
        const QRect r = infos.toRect();
        // QRect's right and bottom are the last pixels inside, as the text wants them: a rectangle
        // at (10, 20) of 30 x 40 becomes "1S0I10L20T39R59B".
        m_roiKit->setROIs(QStringLiteral("1S0I%1L%2T%3R%4B").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()));
    } else {
        m_roiKit->setROIs(infos);
    }
    // Carries an empty text instead of the areas; a receiver reads them through roiInfos.
    emit roiChanged(m_roiKit->toolId(), QVariant(QString()));
}

void BCodeGraphicsItem::setDeviceCommand(QPointer<VXDeviceCommand> command)
{
    ++m_generation;
    m_deviceCommand = command;
    m_roiKit->setDeviceCommand(command);
}

// ---- widget --------------------------------------------------------------------------------

BCodeImageWidget::BCodeImageWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BCodeImageWidget"));
    setMouseTracking(true);
    const int w = width(), h = height();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_scene = new QGraphicsScene(this);
    m_scene->setObjectName(QStringLiteral("vx_bcode_imagescene"));
    // Centred on the origin, so a picture placed at -size * scale / 2 is centred in the view.
    m_scene->setSceneRect(-(w / 2), -(h / 2), w, h);
    m_scene->setBackgroundBrush(QBrush(Qt::black));
    m_view = new BCodeGraphicsView(this);
    m_view->setObjectName(QStringLiteral("vx_bcode_graphicsview"));
    m_view->resize(w, h);
    m_view->setScene(m_scene);
    m_view->setFocus();
    m_item = new BCodeGraphicsItem();
    // Runs before the connections below, so this first scale is not announced by the widget.
    m_item->fitToView(QSize(w, h));
    connect(m_item, &BCodeGraphicsItem::scaleChanged, this, &BCodeImageWidget::scaleChanged);
    connect(m_item, &BCodeGraphicsItem::mouseClickEvent, this, &BCodeImageWidget::mouseClickEvent);
    connect(m_item, &BCodeGraphicsItem::mouseDClickEvent, this, &BCodeImageWidget::mouseDClickEvent);
    connect(m_item, qOverload<QPoint, QColor>(&BCodeGraphicsItem::hoverMoveEvent), this,
            &BCodeImageWidget::hoverMoveEvent);
    connect(m_item, &BCodeGraphicsItem::roiChanged, this, &BCodeImageWidget::roiChanged);
    connect(m_item, &BCodeGraphicsItem::decodeImage, this, &BCodeImageWidget::decodeImage);
    // From here the scene owns the item, and the widget owns the scene, so the destructor deletes
    // neither by hand.
    m_scene->addItem(m_item);
    // The position is a reference to a local variable of the sender, so the slot has to run before
    // emit returns, as a direct connection does; a queued one would not work.
    connect(m_view, &BCodeGraphicsView::delCurRoi, m_item, &BCodeGraphicsItem::delCurRoi);
    connect(m_view, &BCodeGraphicsView::delAllRoi, m_item, &BCodeGraphicsItem::delAllRoi);
    lay->addWidget(m_view);
    setMinimumSize(160, 120);
}

BCodeImageWidget::~BCodeImageWidget()
{
    // Sent while the view, scene and item still exist; the QWidget base destroys them after this
    // body.
    emit closed();
    qCDebug(lcImageViewGraphics) << "BCodeImageWidget::~BCodeImageWidget()...";
}

void BCodeImageWidget::setImage(const QPixmap &pixmap, const VXMarkMap &marks) { m_item->setImage(pixmap, size(), marks); }
// Passes no marks, so a picture that has pixels also clears the earlier ones.
void BCodeImageWidget::setImage(const QImage &image) { setImage(QPixmap::fromImage(image), VXMarkMap()); }
QPixmap BCodeImageWidget::pixmap() const { return m_item->pixmap(); }
// The next picture with pixels differs in size from the null one and is therefore fitted again;
// the earlier zoom does not come back.
void BCodeImageWidget::clearImage() { m_item->setPixmap(QPixmap(), QSize(0, 0)); }
void BCodeImageWidget::clearMarks() { m_item->clearMarks(); }
void BCodeImageWidget::addMark(const VXMarkInfo &mark) { m_item->addMark(mark); }
const BCodeResultOverlay &BCodeImageWidget::overlay() const { return m_item->overlay(); }
void BCodeImageWidget::zoom(int mode) { m_item->zoom(mode, true); }
double BCodeImageWidget::scale() const { return m_item->currentScale(); }
int BCodeImageWidget::topInset() const { return m_item->topInset(); }
int BCodeImageWidget::bottomInset() const { return m_item->bottomInset(); }

void BCodeImageWidget::setInsets(int top, int bottom)
{
    // Compared after clamping, as the item stores them: -5 counts as 0, and equal bands return
    // early, which keeps the user's zoom and pan.
    if (qMax(0, top) == m_item->topInset() && qMax(0, bottom) == m_item->bottomInset())
        return;
    m_item->setInsets(top, bottom);
    m_item->fitToView(size());
    m_item->zoom(3, true);
    m_view->centerOn(0, 0);
}
bool BCodeImageWidget::setRoiTool(const QVariant &tool) { return m_item->setRoiTool(tool); }
QVariantMap BCodeImageWidget::roiTool() const { return m_item->roiTool(); }
void BCodeImageWidget::setROIEditable(bool editable) { m_item->setROIEditable(editable); }
bool BCodeImageWidget::isROIEditable() const { return m_item->isROIEditable(); }
bool BCodeImageWidget::setROIs(const QVariant &rois) { return m_item->setROIs(rois); }
QVariant BCodeImageWidget::roiInfos() const { return m_item->roiInfos(); }
void BCodeImageWidget::clearROIs() { m_item->clearROIs(); }
QList<QRect> BCodeImageWidget::roiRects() const { return m_item->roiRects(); }
void BCodeImageWidget::editRoiForTest(const QVariant &infos) { m_item->editRoiForTest(infos); }

void BCodeImageWidget::setDeviceCommand(QPointer<VXDeviceCommand> command)
{
    m_deviceCommand = command;
    m_item->setDeviceCommand(command);
}

void BCodeImageWidget::resizeEvent(QResizeEvent *e)
{
    // Every resize fits and centres the picture again, dropping the user's zoom and pan.
    m_item->fitToView(e->size());
    // fitToView leaves the position alone; mode 3 takes the scale just computed and centres the
    // picture.
    m_item->zoom(3, true);
    QWidget::resizeEvent(e);
    m_view->centerOn(0, 0);
}
