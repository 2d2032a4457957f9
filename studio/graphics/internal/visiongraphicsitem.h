#pragma once
#include "studio_graphics_global.h"

// The picture of a vision image with its two overlays: the ROI kit (regions of the node being
// edited) and the mark kit (the last result's marks, always on top). Item coordinates are the
// picture's pixels; zooming and panning change the item's scale and position. Painting goes
// through a back and a front buffer, redrawn only after a change.

#include "vxmarkbase.h"

#include <QGraphicsItem>
#include <QImage>
#include <QObject>
#include <QPixmap>

class VisionMarkKit;
class VisionROIKit;

class STUDIO_GRAPHICS_TEST_EXPORT VisionGraphicsItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // Zoom modes: fit, in (x1.1), out (x0.9), fit again, one to one.
    enum ZoomMode { ZoomFit = 0, ZoomIn = 1, ZoomOut = 2, ZoomRefit = 3, ZoomActual = 4 };

    explicit VisionGraphicsItem(QGraphicsItem *parent = nullptr);
    ~VisionGraphicsItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setPixmap(const QPixmap &pixmap, const QSize &viewSize);
    void setPixmapWithResult(const QPixmap &pixmap, const QSize &viewSize, const VXMarkInfoMap &marks);
    // The same from an image, which the colour read-out then uses as it is.
    void setImageWithResult(const QImage &image, const QSize &viewSize, const VXMarkInfoMap &marks);
    bool showResult(const VXMarkInfoMap &marks);
    void fitToSize(const QSize &size);
    void zoom(int mode, bool reposition);
    // Buffers dirty, whole item repainted at the next paint.
    void refresh();
    // The marks changed too: their layer is drawn again at the next paint.
    void refreshMarks();

    void clearMarks();
    QStringList visibleMarkIds() const;
    void setVisibleMarkIds(const QStringList &ids);
    void setROIEditEnabled(bool enabled) { m_editEnabled = enabled; }
    bool isROIEditEnabled() const { return m_editEnabled; }
    bool setNode(const QString &nodeId);
    bool setROIAttributes(const QVariant &attributes);
    bool loadROIs(const QString &groupId, const QVariant &xml);
    bool roisXml(QString &out) const;
    bool roiInfo(const QString &nodeId, QMap<QString, QString> &info) const;
    void removeNodesExcept(const QStringList &nodeIds);
    bool removeNodeROIs(const QString &nodeId, const QString &roiType);
    bool restoreNodeState(const QString &nodeId);
    void resetROIEdit();
    void clearROIs();

    // The colour read-out of an image point: black off the picture, the gray value on a
    // gray picture.
    QColor colorAt(const QPointF &pos) const;

    QPixmap pixmap() const { return m_pixmap; }
    QImage image() const;
    double currentScale() const { return m_scale; }
    double fitScale() const { return m_fitScale; }
    bool isPanning() const { return m_panning; }
    VisionROIKit *roiKit() const { return m_roiKit; }
    VisionMarkKit *markKit() const { return m_markKit; }

signals:
    void scaleChanged(double scaleValue);
    void mouseClickEvent(QPointF pt);
    void mouseDClickEvent(QPointF pt);
    void hoverMoveEvent(QPointF pt, QColor color);
    void roiChanged(QString nodeId, QString changedId);
    void msgNotified(int type, QVariant message);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    void showPicture(const QPixmap &pixmap, const QImage &image, const QSize &viewSize);
    void applyScale(double scale);
    void centre();

    QPixmap m_pixmap;
    // The picture as an image too, for the hover read-out: made from the pixmap at the first
    // read-out (a camera stream that nobody hovers never pays for it), or given by the caller.
    mutable QImage m_image;
    mutable bool m_imageReady = false;
    mutable int m_gray = -1; // -1: not looked at yet
    double m_scale = 0.0;
    double m_fitScale = 0.0;
    bool m_editEnabled = true;
    bool m_panning = false;
    QPointF m_pressPos;
    QPointF m_panScenePos;
    VisionROIKit *m_roiKit;
    VisionMarkKit *m_markKit;
    QPixmap m_back;
    QPixmap m_front;
    bool m_dirty = false;
    // The marks drawn once onto a transparent layer of the picture's size, laid over the
    // picture and regions at each repaint: a region dragged over a thousand marks does not
    // draw them all again.
    QPixmap m_marksLayer;
    bool m_marksDirty = true;
};
