#pragma once

// STAND-IN for the barcode image widget: a graphics view that fits the picture with a 10-pixel
// margin, draws code areas as rectangles and the marks of the picture ("string" marks as text,
// "dataStream" marks through the data-stream mark; a left click selects a code). ROIs keep the value they are given; there is
// no mouse editing yet, so tests drive roiChanged through editRoiForTest. The image widget
// with its ROI kit and result marks replaces this file under the same names.

#include "bcoderesultoverlay.h"
#include "vxmarkbase.h"
#include "vxmarkdatastream.h"

#include <QGraphicsView>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QWidget>

class QGraphicsScene;
class VXDeviceCommand;
class BCodeImageItem;

using VXMarkMap = QMap<QString, QList<VXMarkInfo>>;

class BCodeImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BCodeImageWidget(QWidget *parent = nullptr);
    ~BCodeImageWidget() override;

    void setImage(const QPixmap &pixmap, const VXMarkMap &marks);
    void setImage(const QImage &image);
    QPixmap pixmap() const { return m_pixmap; }
    void clearImage();
    void clearMarks();
    void addMark(const VXMarkInfo &mark);
    QList<VXMarkInfo> marks() const { return m_marks; }
    const BCodeResultOverlay &overlay() const { return m_dataStream.overlay(); }
    const VXMarkDataStream &dataStreamMark() const { return m_dataStream; }

    // 0 or 3 fit, 1 zoom in by 1.1, 2 zoom out by 0.9, 4 one image pixel per screen pixel.
    void zoom(int mode);
    double scale() const { return m_scale; }

    // The tool map: "toolId", "roiType", "roiShape", "enable", "maxCount".
    bool setRoiTool(const QVariant &tool);
    QVariantMap roiTool() const { return m_tool; }
    void setROIEditable(bool editable);
    bool isROIEditable() const { return m_editable; }
    // A code-area text in shown-image pixels; an empty one clears the areas.
    bool setROIs(const QVariant &rois);
    // A rectangle in the single-area modes (1, 5, 6), the code-area text in mode 3.
    QVariant roiInfos() const;
    void clearROIs();
    QList<QRect> roiRects() const { return m_rects; }

    void setDeviceCommand(QPointer<VXDeviceCommand> command) { m_command = command; }

    // Test hook in place of a mouse edit: takes infos as the edited ROI and emits roiChanged.
    void editRoiForTest(const QVariant &infos);

signals:
    void scaleChanged(double scaleValue);
    void roiChanged(QString toolId, QVariant infos);
    void closed();
    void decodeImage(QStringList fileList);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    friend class BCodeImageItem;
    void applyScale();
    void chooseDecodeFiles();
    int toolMode() const { return m_tool.value(QStringLiteral("toolId")).toInt(); }

    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    BCodeImageItem *m_item = nullptr;
    QPixmap m_pixmap;
    QList<VXMarkInfo> m_marks;
    VXMarkDataStream m_dataStream;
    QVariantMap m_tool;
    bool m_editable = true;
    QString m_roiText;
    QList<QRect> m_rects;
    double m_scale = 0.0;
    int m_zoomMode = 0;
    QPointer<VXDeviceCommand> m_command;
};
