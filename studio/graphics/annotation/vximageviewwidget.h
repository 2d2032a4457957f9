#pragma once
#include "studio_graphics_global.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QGraphicsScene;
class QShortcut;
class VXGraphicsImageItem;
class VXGraphicsImageView;

// The annotation view model training places wherever a picture is annotated: a scene, its view
// and one picture item, a small forwarding interface to the item and its ROI kit, keys and
// shortcuts turned into kit operations and picture steps, and the item's signals under its own
// name. The per-picture ROI operations act only while a picture path is set.
class STUDIO_GRAPHICS_EXPORT VXImageViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXImageViewWidget(QWidget *parent = nullptr);
    ~VXImageViewWidget() override;

    void clearImage();
    void clearROIs();
    void setImage(const QImage &image);
    void loadImageFile(const QString &path);
    void setImagePath(const QString &path);
    void loadImageROIs();
    void saveImageROIs();
    void selectROI(const QString &uuid);
    void removeROI(const QString &uuid);
    bool setNode(const QString &node);
    bool setROIAttributes(const QVariant &attributes);
    void zoom(int mode);

    QString imagePath() const { return m_imagePath; }
    VXGraphicsImageItem *item() const { return m_item; }
    VXGraphicsImageView *view() const { return m_view; }

public slots:
    void showMarkIcon(bool isShow);

signals:
    void scaleChanged(double scaleValue);
    void mouseClickEvent(QPointF pt);
    void mouseDClickEvent(QPointF pt);
    void hoverMoveEvent(QPointF pt, QColor color);
    void roiChanged(QString nodeId, QString changedId);
    void closed();
    void forwardOper();
    void backwardOper();
    void cleanAllROI();
    void showMarkIconSignal(QString filepath, bool isShow);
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
    void prevImage();
    void nextImage();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void copyGraphicses();
    void parseGraphicses();

private:
    VXGraphicsImageView *m_view = nullptr;
    VXGraphicsImageItem *m_item = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QString m_imagePath;
    QShortcut *m_copyShortcut = nullptr;
    QShortcut *m_pasteShortcut = nullptr;
    QShortcut *m_prevShortcut = nullptr;
    QShortcut *m_nextShortcut = nullptr;
};
