#pragma once
#include "studio_graphics_global.h"
#include "vxgraphicsmarkkit.h"

#include <QGraphicsItem>
#include <QImage>
#include <QObject>
#include <QPen>
#include <QPixmap>

class VXGraphicsROIKit;

// One training picture in the annotation view: drawn at its own origin, scaled and moved for
// zoom and pan, with the ROI kit editing the shapes in its coordinates (image pixels) and the
// mark kit drawing results over them. Reports the colour under the mouse.
class STUDIO_GRAPHICS_TEST_EXPORT VXGraphicsImageItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // Zoom-out steps of all items; every fourth widens the pens a little more.
    static int zoomOutCount;
    // The item's scale never grows past this by the wheel.
    static constexpr double MaxWheelScale = 50.0;

    explicit VXGraphicsImageItem(QGraphicsItem *parentItem = nullptr, QObject *parent = nullptr);
    ~VXGraphicsImageItem() override;

    void setPixmap(const QPixmap &pixmap, const QSize &viewSize, const QMap<QString, QVector<MarkRecord>> &marks);
    void clearImage();
    void fitToSize(const QSize &viewSize);
    void zoom(int mode, bool recentre);
    void setImagePath(const QString &path);
    bool setNode(const QString &node);
    bool setROIAttributes(const QVariant &attributes);
    void clearROIs();
    void copySelectedROIs();
    void removeROI(const QString &uuid);
    void deleteSelectedROIs();
    void loadImageROIs(const QString &path);
    void saveImageROIs(const QString &path);
    void selectROI(const QString &uuid);
    bool setMultiSelect(bool on);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    const QPixmap &pixmap() const { return m_pixmap; }
    double curScale() const { return m_curScale; }
    double fitScale() const { return m_fitScale; }
    double crossPenWidth() const { return m_crossPenWidth; }
    QString imagePath() const { return m_imagePath; }
    VXGraphicsROIKit *roiKit() const { return m_roiKit; }
    VXGraphicsMarkKit *markKit() const { return m_markKit; }
    // The colour of the picture at an item position: grey pictures give (v, v, v).
    QColor colorAt(const QPointF &pos) const;

public slots:
    void OnMenuActionTriggered(bool checked = false);

signals:
    void scaleChanged(double scaleValue);
    void mouseClickEvent(QPointF pt);
    void mouseDClickEvent(QPointF pt);
    void hoverMoveEvent(QPointF pt, QColor color);
    void roiChanged(QString groupId, QString changedId);
    void forwardOper();
    void backwardOper();
    void cleanAllROI();
    void showMarkIcon(bool isShow);
    void addImageROILabel(QString uuid);
    void addImageROILabels(QStringList roiTextList, QStringList uuidList);
    void removeImageROILabel(QString uuid);
    void removeImageROILabels(QStringList uuidList);
    void forwardROILabel();
    void backwardROILabel();
    void cleanAllROILabel();
    void setROIGraphicsText(QString uuid, QString text);
    void scrollToROILabel(QString uuid);
    void scrollToROILabels(QStringList uuidList);
    void showOCRTemplet(QString uuid);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    // What the picture, the listed shapes and the marks looked like when last drawn, in device
    // pixels: a hover or a rubber band repaints from it instead of drawing every shape again.
    struct Layer
    {
        QImage image;
        QRect deviceRect;
        QTransform transform;
        qint64 pixmapKey = 0;
        quint64 shapes = 0;
        quint64 marks = 0;
    };
    void paintLayer(QPainter *painter);
    void placeCentred();
    void setCrossWidth(double width);

    QPixmap m_pixmap;
    double m_curScale = 0;
    double m_fitScale = 0;
    bool m_roiEditing = true;
    bool m_panning = false;
    QPointF m_panPressPos;
    VXGraphicsROIKit *m_roiKit = nullptr;
    VXGraphicsMarkKit *m_markKit = nullptr;
    QPen m_crossPen;
    double m_crossPenWidth = 3.0;
    QPointF m_hoverPos;
    QString m_imagePath;
    Layer m_layer;
};
