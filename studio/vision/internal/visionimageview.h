#pragma once

// The image pane of a smart camera's run view: decodes pushed images off the GUI thread,
// shows each with its result marks, keeps the recent ones in the image wall, and offers a
// floating toolbar (display settings, actual size, save image, get image).

#include "studio_vision_global.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class VisionImageWidget;
class VisionImageViewPrivate;
class VisionImageWall;
class VXDeviceConnector;

class STUDIO_VISION_TEST_EXPORT VisionImageView : public QWidget
{
    Q_OBJECT
public:
    explicit VisionImageView(QWidget *parent = nullptr);
    ~VisionImageView() override;

    void initView(bool withWall, bool withToolbar);
    void clear();
    void setWallVisible(bool visible);
    VisionImageWall *imageWall() const { return m_wall; }
    VisionImageWidget *imageWidget() const;
    VisionImageViewPrivate *viewPrivate() const { return m_d; }
    bool setDevice(QPointer<VXDeviceConnector> connector);

public slots:
    void appendImage(QString img_type, QByteArray img_data, QByteArray ext_data, int st);
    void appendImage(QString img_type, QByteArray img_data, QByteArray ext_data, QMap<QString, QString> statistics);
    void showImage(QByteArray byteDataImage, QByteArray byteDataExt, QMap<QString, QString> statistics);
    void showImage(QByteArray byteDataImage, QByteArray byteDataExt);
    void showExtInfo(QByteArray byteDataExt, QMap<QString, QString> statistics);

signals:
    void updateImage();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    VisionImageWall *m_wall = nullptr;
    QHBoxLayout *m_layout = nullptr;
    VisionImageViewPrivate *m_d = nullptr;
};
