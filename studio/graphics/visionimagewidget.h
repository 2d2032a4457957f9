#pragma once
#include "studio_graphics_global.h"

// The image surface of every vision screen: one scene, one view and one item showing a camera
// picture with the last result's marks over it, zoomed with the wheel, panned with a drag
// (Ctrl+drag over a region), and the regions of interest of the node being edited drawn on
// it. A thin front over the item and its two kits.

#include "vxmarkbase.h"
#include "vxroihost.h"

#include <QImage>
#include <QMap>
#include <QStringList>

class QGraphicsScene;
class VisionGraphicsItem;
class VisionGraphicsView;

class STUDIO_GRAPHICS_EXPORT VisionImageWidget : public VXROIHost
{
    Q_OBJECT
public:
    explicit VisionImageWidget(QWidget *parent = nullptr);
    ~VisionImageWidget() override;

    void setImageData(const QByteArray &data, const VXMarkInfoMap &marks = VXMarkInfoMap());
    void setImage(const QImage &image, const VXMarkInfoMap &marks = VXMarkInfoMap());
    void showResult(const VXMarkInfoMap &marks);
    void clearImage();
    void clearMarks() override;
    QStringList visibleMarkIds() const;
    void setVisibleMarkIds(const QStringList &ids);
    void zoom(int mode);
    void setROIEditEnabled(bool enabled) override;
    bool setNode(const QString &nodeId) override;
    bool setROIAttributes(const QVariant &attributes) override;
    bool loadROIs(const QString &groupId, const QVariant &xml);
    bool roisXml(QString &out) const;
    bool roiInfo(const QString &nodeId, QMap<QString, QString> &info) const;
    void removeNodesExcept(const QStringList &nodeIds);
    bool removeNodeROIs(const QString &nodeId, const QString &roiType = QString());
    bool restoreNodeState(const QString &nodeId);
    void resetROIEdit() override;
    void clearROIs();

    VisionGraphicsView *view() const { return m_view; }
    VisionGraphicsItem *item() const { return m_item; }

signals:
    void scaleChanged(double scaleValue);
    void hoverMoveEvent(QPointF pt, QColor color);
    void msgNotified(int type, QVariant message);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QGraphicsScene *m_scene;
    VisionGraphicsView *m_view;
    VisionGraphicsItem *m_item;
};
