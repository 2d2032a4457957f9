#pragma once

#include "studio_imageview_global.h"

// The barcode reader's image view on the quick-settings page: the picture with its code areas
// and result marks, a floating toolbar (save, auto save, actual size, full screen, image
// settings, play or stop, get image, trigger), the exposure slider and the thumbnail wall.

#include <QPointer>
#include <QWidget>

class BCodeImageViewPrivate;
class BCodeImageWall;
class BCodeImageWidget;
class FullScreenWidget;
class QToolButton;
class QVBoxLayout;
class VXDeviceCommand;

class STUDIO_IMAGEVIEW_EXPORT BCodeImageView : public QWidget
{
    Q_OBJECT
public:
    explicit BCodeImageView(QWidget *parent = nullptr);
    ~BCodeImageView() override;

    bool setDeviceCommand(QPointer<VXDeviceCommand> command);
    void loadDeviceImageSettings();
    void showImageWall(bool create, bool withToolBar);
    void clearImage();
    void fetchDecodeImage();
    void setViewEnabled(bool enabled);
    int wallWidth() const;

    BCodeImageViewPrivate *privateView() const { return m_private; }
    BCodeImageWidget *imageWidget() const;
    BCodeImageWall *imageWall() const { return m_wall; }
    FullScreenWidget *fullScreenHost() const { return m_fullScreen; }
    // The play or the stop button of the toolbar, whichever is shown; null without either.
    QToolButton *playButton() const;
    bool isLive() const;
    bool isMonitor() const;

signals:
    void OnSignalBarcodeImageViewPlay(bool bPlay);
    void OnSignalBarcodeImageWidgetMonitor(bool bMonitor, bool bMonitorFlag);
    void decodeResult(QString imageFile, bool decodeRes, QByteArray decodeData, int decodeTime);

public slots:
    void OnFullScreenRequested(bool state);
    void OnSlotBarcodeImageViewMonitor(bool bMonitor, bool bMonitorFlag);

private:
    BCodeImageWall *m_wall = nullptr;
    QVBoxLayout *m_sideLayout = nullptr;
    BCodeImageViewPrivate *m_private = nullptr;
    FullScreenWidget *m_fullScreen = nullptr;
};
