#include "bcodeimagewidget.h"

#include "vxi18nutil.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

// Draws the picture, then its code areas and marks in the picture's own pixels.
class BCodeImageItem : public QGraphicsItem
{
public:
    explicit BCodeImageItem(BCodeImageWidget *owner) : m_owner(owner) {}
    void geometryWillChange() { prepareGeometryChange(); }
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_owner->m_pixmap.size()); }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QPixmap &pm = m_owner->m_pixmap;
        if (pm.isNull())
            return;
        p->drawPixmap(0, 0, pm);
        QPen area(QColor(255, 170, 0));
        area.setCosmetic(true);
        area.setWidth(2);
        p->setPen(area);
        p->setBrush(Qt::NoBrush);
        for (const QRect &r : m_owner->m_rects)
            p->drawRect(QRectF(r.left(), r.top(), r.width(), r.height()));
        // Result positions are already in the picture's pixels.
        m_owner->m_dataStream.paint(p);
        QFont f = p->font();
        f.setPixelSize(qMax(12, pm.height() / 40));
        p->setFont(f);
        p->setPen(Qt::yellow);
        int y = f.pixelSize() + 4;
        for (const VXMarkInfo &m : m_owner->m_marks) {
            if (m.valid && m.type == QLatin1String("string")) {
                p->drawText(QPointF(6, y), QString::fromUtf8(m.data));
                y += f.pixelSize() + 4;
            }
        }
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            QGraphicsItem::mousePressEvent(e);
    }
    // A left click into a code shows that code's lines alone.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) {
            m_owner->m_dataStream.setSelectionPoint(e->pos());
            update();
        }
    }

private:
    BCodeImageWidget *m_owner;
};

BCodeImageWidget::BCodeImageWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BCodeImageWidget"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_scene = new QGraphicsScene(this);
    m_scene->setObjectName(QStringLiteral("vx_bcode_imagescene"));
    m_scene->setBackgroundBrush(Qt::black);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("vx_bcode_graphicsview"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(Qt::black);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_item = new BCodeImageItem(this);
    m_scene->addItem(m_item);
    lay->addWidget(m_view);
    setMinimumSize(160, 120);
}

BCodeImageWidget::~BCodeImageWidget() { emit closed(); }

void BCodeImageWidget::setImage(const QPixmap &pixmap, const VXMarkMap &marks)
{
    const bool sameSize = !m_pixmap.isNull() && pixmap.size() == m_pixmap.size();
    m_item->geometryWillChange();
    m_pixmap = pixmap;
    m_marks.clear();
    m_dataStream.overlay().reset();
    if (!pixmap.isNull()) {
        for (const QList<VXMarkInfo> &list : marks)
            for (const VXMarkInfo &m : list)
                addMark(m);
    }
    m_scene->setSceneRect(m_item->boundingRect());
    // A picture of the same size keeps the user's zoom.
    if (!sameSize)
        m_zoomMode = 0;
    applyScale();
}

void BCodeImageWidget::setImage(const QImage &image) { setImage(QPixmap::fromImage(image), VXMarkMap()); }

void BCodeImageWidget::clearImage()
{
    m_item->geometryWillChange();
    m_pixmap = QPixmap();
    m_scene->setSceneRect(QRectF());
    applyScale();
}

void BCodeImageWidget::clearMarks()
{
    m_marks.clear();
    m_dataStream.overlay().reset();
    m_item->update();
}

void BCodeImageWidget::addMark(const VXMarkInfo &mark)
{
    if (!mark.valid)
        return;
    m_marks.append(mark);
    if (mark.type == QLatin1String("dataStream"))
        m_dataStream.parse(m_item->boundingRect(), mark.data);
    m_item->update();
}

void BCodeImageWidget::zoom(int mode)
{
    m_zoomMode = mode;
    applyScale();
}

void BCodeImageWidget::applyScale()
{
    double s = 0.0;
    if (!m_pixmap.isNull()) {
        const double fit = qMax(0.0, qMin((m_view->viewport()->width() - 20.0) / m_pixmap.width(),
                                          (m_view->viewport()->height() - 20.0) / m_pixmap.height()));
        switch (m_zoomMode) {
        case 1: s = (m_scale > 0 ? m_scale : fit) * 1.1; break;
        case 2: s = (m_scale > 0 ? m_scale : fit) * 0.9; break;
        case 4: s = 1.0; break;
        default: s = fit; break;
        }
    }
    m_scale = s;
    m_view->setTransform(QTransform::fromScale(s, s));
    m_view->centerOn(m_item);
    m_item->update();
    emit scaleChanged(s);
}

void BCodeImageWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_zoomMode != 4)
        m_zoomMode = 0;
    applyScale();
}

bool BCodeImageWidget::setRoiTool(const QVariant &tool)
{
    m_tool = tool.toMap();
    return true;
}

void BCodeImageWidget::setROIEditable(bool editable) { m_editable = editable; }

bool BCodeImageWidget::setROIs(const QVariant &rois)
{
    m_rects.clear();
    m_roiText = rois.toString();
    static const QRegularExpression entry(
        QStringLiteral("(\\d+)I(\\d+)L(\\d+)T(\\d+)R(\\d+)B"), QRegularExpression::CaseInsensitiveOption);
    const int s = m_roiText.indexOf(QLatin1Char('S'));
    if (s >= 0) {
        auto it = entry.globalMatch(m_roiText, s + 1);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // Right and bottom are inclusive.
            m_rects.append(QRect(QPoint(m.captured(2).toInt(), m.captured(3).toInt()),
                                 QPoint(m.captured(4).toInt(), m.captured(5).toInt())));
        }
    }
    m_item->update();
    return true;
}

QVariant BCodeImageWidget::roiInfos() const
{
    if (toolMode() == 3)
        return m_roiText;
    return m_rects.isEmpty() ? QVariant() : QVariant(m_rects.first());
}

void BCodeImageWidget::clearROIs()
{
    m_rects.clear();
    m_roiText.clear();
    m_item->update();
}

void BCodeImageWidget::editRoiForTest(const QVariant &infos)
{
    if (infos.type() == QVariant::Rect) {
        m_rects = {infos.toRect()};
        const QRect r = infos.toRect();
        m_roiText = QStringLiteral("1S0I%1L%2T%3R%4B").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
        m_item->update();
    } else {
        setROIs(infos);
    }
    emit roiChanged(m_tool.value(QStringLiteral("toolId")).toString(), infos);
}

void BCodeImageWidget::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu menu(this);
    menu.addAction(VXI18nUtil::translate(QStringLiteral("#IDS_LoadDecodeImage")), this,
                   &BCodeImageWidget::chooseDecodeFiles);
    menu.exec(e->globalPos());
}

void BCodeImageWidget::chooseDecodeFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, VXI18nUtil::translate(QStringLiteral("#IDS_LoadDecodeImage")), QString(),
        QStringLiteral("Images (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG *.png *.PNG)"));
    if (!files.isEmpty())
        emit decodeImage(files);
}
