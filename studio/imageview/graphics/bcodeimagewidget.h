#pragma once

#include "studio_imageview_graphics_global.h"

// The drawing surface of a reader's live image: a plain widget holding a scene, a view and one
// image item. The item shows the picture in its own pixels ((0, 0) is the top-left pixel),
// fits it with a 10-pixel margin, zooms, pans, reads out the pixel under the mouse, draws the
// result marks and the code areas above them, and hands mouse input to the area editor.
// Holding Ctrl bypasses area editing: the left button always pans.

#include "bcoderesultoverlay.h"
#include "vxmarkbase.h"

#include <QColor>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QWidget>

class QGraphicsScene;
class VXDeviceCommand;
class BCodeROIKit;
class BCodeMarkKit;
class BCodePaintReplay;

// Result id to the mark descriptions of that result, as the mark kit takes them.
using VXMarkMap = VXMarkInfoMap;

// The view: antialiased, full repaints, and the Delete / Shift+Delete keys for the areas.
class STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT BCodeGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit BCodeGraphicsView(QWidget *parent = nullptr);
    ~BCodeGraphicsView() override;

signals:
    // pos in scene coordinates: the cursor when Delete was pressed.
    void delCurRoi(QPointF &pos);
    void delAllRoi();
};

class STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT BCodeGraphicsItem
    : public QObject
    , public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    explicit BCodeGraphicsItem(QGraphicsItem *parent = nullptr);
    ~BCodeGraphicsItem() override;

    void setImage(const QPixmap &pixmap, const QSize &viewSize, const VXMarkMap &marks);
    void setPixmap(const QPixmap &pixmap, const QSize &viewSize);
    QPixmap pixmap() const { return m_pixmap; }
    // Scale that fits the picture plus a 10-pixel margin into viewSize less the top band;
    // the position stays.
    void fitToView(const QSize &viewSize);
    // Bands at the top and the bottom of the view that a fitted picture keeps clear (a tool
    // bar and a tip float there); centring then uses the view between them.
    void setInsets(int top, int bottom)
    {
        m_topInset = qMax(0, top);
        m_bottomInset = qMax(0, bottom);
    }
    int topInset() const { return m_topInset; }
    int bottomInset() const { return m_bottomInset; }
    // 0 and 3 fit, 1 zooms in by 1.1, 2 out by 0.9, 4 is one picture pixel per scene unit;
    // recentre places the picture (0, 3, 4 centred; 1, 2 about its centre).
    void zoom(int mode, bool recentre);
    double currentScale() const { return m_scale; }
    double fitScale() const { return m_fitScale; }
    bool isDragging() const { return m_dragging; }

    void clearMarks();
    void addMark(const VXMarkInfo &mark);
    BCodeMarkKit *markKit() const { return m_markKit; }
    // The results of the first result mark; empty without one.
    const BCodeResultOverlay &overlay() const;

    bool setROIs(const QVariant &rois);
    QVariant roiInfos() const;
    void clearROIs();
    bool setRoiTool(const QVariant &tool);
    QVariantMap roiTool() const;
    void setROIEditable(bool editable);
    bool isROIEditable() const;
    // Each area's rectangle with its far edges inclusive, as the code-area text carries them.
    QList<QRect> roiRects() const;
    // Test hook in place of a mouse edit: infos (a rectangle or a code-area text) become the
    // areas and roiChanged is sent.
    void editRoiForTest(const QVariant &infos);
    BCodeROIKit *roiKit() const { return m_roiKit; }
    void setDeviceCommand(QPointer<VXDeviceCommand> command);

    // Whatever the picture, its marks or its areas show changed: the next frame is drawn anew.
    void contentChanged();
    // Test doors: every frame drawn, and whether the last frame was written back.
    void setPaintReplayForTest(bool enabled);
    bool lastPaintReplayed() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The nearest picture pixel to an item position, clamped into the picture.
    QPoint clampToPixmap(const QPointF &pos) const
    {
        const QPoint p = pos.toPoint();
        return QPoint(qMax(0, qMin(p.x(), m_pixelsSize.width() - 1)), qMax(0, qMin(p.y(), m_pixelsSize.height() - 1)));
    }
    // The colour of a picture pixel, opaque; black outside the picture or without one. Read on
    // every mouse move, so straight from the kept copy.
    QColor colorAt(const QPoint &pt) const
    {
        if (uint(pt.x()) >= uint(m_pixelsSize.width()) || uint(pt.y()) >= uint(m_pixelsSize.height()))
            return QColor(QColor::Rgb, 0xffff, 0, 0, 0);
        const QRgb c = reinterpret_cast<const QRgb *>(m_pixelBits + pt.y() * m_pixelStride)[pt.x()];
        return QColor(QColor::Rgb, 0xffff, ushort(qRed(c) * 0x101), ushort(qGreen(c) * 0x101), ushort(qBlue(c) * 0x101));
    }

signals:
    void scaleChanged(double scaleValue);
    void mouseClickEvent(QPoint pt);
    void mouseDClickEvent(QPoint pt);
    void hoverMoveEvent(QPoint pt, QColor color);
    void roiChanged(QString toolId, QVariant infos);
    void decodeImage(QStringList fileList);

public slots:
    void delCurRoi(QPointF &pos);
    void delAllRoi();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    void applyScale(double s);
    void centre();

    QPixmap m_pixmap;
    double m_scale = 0.0;
    double m_fitScale = 0.0;
    int m_topInset = 0;
    int m_bottomInset = 0;
    bool m_dragging = false;
    QPointF m_pressPos;
    BCodeMarkKit *m_markKit = nullptr;
    BCodeROIKit *m_roiKit = nullptr;
    BCodePaintReplay *m_replay = nullptr;
    bool m_replayEnabled = true;
    quint64 m_generation = 0;
    QPointer<VXDeviceCommand> m_deviceCommand;
    // The pixel read-out reads this copy: the same colour as the pixmap, no copy per move.
    QImage m_pixels;
    QSize m_pixelsSize;
    const uchar *m_pixelBits = nullptr;
    qsizetype m_pixelStride = 0;
};

using BCodeImageItem = BCodeGraphicsItem;

class STUDIO_IMAGEVIEW_GRAPHICS_EXPORT BCodeImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BCodeImageWidget(QWidget *parent = nullptr);
    ~BCodeImageWidget() override;

    void setImage(const QPixmap &pixmap, const VXMarkMap &marks);
    void setImage(const QImage &image);
    QPixmap pixmap() const;
    // A null picture with a 0 x 0 view: scale 0, nothing drawn; marks and areas stay.
    void clearImage();
    void clearMarks();
    void addMark(const VXMarkInfo &mark);
    // The results of the first result mark; empty without one.
    const BCodeResultOverlay &overlay() const;

    void zoom(int mode);
    double scale() const;
    // Keeps bands at the top and the bottom of the view clear of a fitted picture; new bands
    // fit it again.
    void setInsets(int top, int bottom);
    int topInset() const;
    int bottomInset() const;

    // The tool map: "toolId", "roiType", "roiShape", "enable", "maxCount"; roiTool gives back
    // what the area editor holds.
    bool setRoiTool(const QVariant &tool);
    QVariantMap roiTool() const;
    void setROIEditable(bool editable);
    bool isROIEditable() const;
    // A code-area text in shown-image pixels; an empty one clears the areas.
    bool setROIs(const QVariant &rois);
    // The areas in the form of the current tool.
    QVariant roiInfos() const;
    // Deletes the areas and closes the tool.
    void clearROIs();
    QList<QRect> roiRects() const;

    void setDeviceCommand(QPointer<VXDeviceCommand> command);

    void editRoiForTest(const QVariant &infos);

    BCodeGraphicsItem *item() const { return m_item; }
    BCodeGraphicsView *view() const { return m_view; }

signals:
    void scaleChanged(double scaleValue);
    void mouseClickEvent(QPoint pt);
    void mouseDClickEvent(QPoint pt);
    void hoverMoveEvent(QPoint pt, QColor color);
    void roiChanged(QString toolId, QVariant infos);
    void closed();
    void decodeImage(QStringList fileList);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    BCodeGraphicsItem *m_item = nullptr;
    QPointer<VXDeviceCommand> m_deviceCommand;
    QGraphicsScene *m_scene = nullptr;
    BCodeGraphicsView *m_view = nullptr;
};
