#pragma once

#include "studio_imageview_global.h"

// The inside of BCodeImageView: the image widget, the floating parts over it, the requests
// to the reader and the reader's code areas.

#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class BCodeImageWall;
class BCodeImageWidget;
class QLabel;
class SliderEx;
class ToolButtonEx;
class VXDeviceCommand;

// Code-area texts ("<count>S" then "<i>I<l>L<t>T<r>R<b>B" entries) between device pixels and
// the shown picture at the given rates (shown pixels per device pixel). Towards the device an
// entry equal to the conversion of deviceAreas' entry at its place goes back as that entry.
// Empty for unusable input or rates.
STUDIO_IMAGEVIEW_TEST_EXPORT QString convertCodeAreas(const QString &areas, bool toDevice, double rateW,
    double rateH, int deviceWidth, int deviceHeight, const QString &deviceAreas = QString());
// The header of an image's extension data: its six-letter command and its "F" field; false
// without a "#".
STUDIO_IMAGEVIEW_TEST_EXPORT bool imageExtensionHeader(
    const QByteArray &ext, QByteArray &command, QString &f);

// What a fetch job hands from the command thread to the view. Jobs hold it by shared pointer,
// so a job that ends after the view is gone writes into memory that still exists.
struct STUDIO_IMAGEVIEW_TEST_EXPORT BCodeImageFetchState
{
    QMutex mutex;
    QByteArray imageData;
    QByteArray extData;
    QImage image;
};

class STUDIO_IMAGEVIEW_TEST_EXPORT BCodeImageViewPrivate : public QWidget
{
    Q_OBJECT
public:
    explicit BCodeImageViewPrivate(QWidget *parent = nullptr);
    ~BCodeImageViewPrivate() override;

    bool setDeviceCommand(QPointer<VXDeviceCommand> command);
    void loadDeviceImageSettings();
    void setImageWall(bool withToolBar, BCodeImageWall *newWall);
    void refreshToolBar(bool reapply = true);
    void placeToolBar();
    // Fits the picture between the floating bar and the code-area tip.
    void applyImageInsets();
    void placeCodeAreaTip();
    void placePixelReadout();
    void placeExposurePanel();
    void showExposurePanel(bool show);
    void getImage();
    void fetchDecodeImage();
    int imageFormat() const;
    // The path and JPEG quality of the next saved image from the local settings; the path
    // stays empty when the folder cannot be made.
    void saveImageFile(QString &path, int &quality, const QString &code);
    void updateDeviceImageSize();

    // Code areas between device pixels and the shown picture. Empty (or an invalid rectangle)
    // when the rates cannot convert.
    QString updateCodeAreas(const QString &areas, bool toDevice);
    QRect toDeviceRect(const QRect &shown);
    bool checkAimPoint(const QRect &deviceRect, QString &areas);
    int codeAreaMode() const;
    void applyCodeAreas(bool clearFirst);

    BCodeImageWidget *imageWidget() const { return m_imageWidget; }
    BCodeImageWall *imageWall() const { return wall; }
    QWidget *toolFrame() const { return m_toolFrame; }
    QWidget *toolBar() const { return m_toolBar; }
    QWidget *codeAreaTip() const { return m_codeAreaTip; }
    QLabel *pixelReadout() const { return m_pixelReadout; }
    QWidget *exposurePanel() const { return m_exposurePanel; }
    SliderEx *exposureSlider() const { return m_exposureSlider; }
    ToolButtonEx *playButton() const { return m_playButton; }
    ToolButtonEx *stopButton() const { return m_stopButton; }
    // The strip's buttons by tool-tip key ("#IDS_GetImage"), null when not shown.
    ToolButtonEx *toolButton(const QString &toolTipKey) const;
    bool isPlaying() const { return playing; }
    bool isMonitorFlag() const { return monitorFlag; }
    bool isFullScreen() const { return fullScreen; }
    bool isFetchIdle() const { return fetchIdle; }
    bool isAutoSave() const { return autoSave; }
    QPointer<VXDeviceCommand> deviceCommandObject() const { return deviceCommand; }
    int currentImageWidth() const { return m_currImageWidth; }
    int currentImageHeight() const { return m_currImageHeight; }

signals:
    void fullScreenRequested(bool state);
    void OnSignalBarcodeImageWidgetPlay(bool bPlay);
    void decodeResult(QString imageFile, bool decodeRes, QByteArray decodeData, int decodeTime);

public slots:
    void showImage(const QByteArray &byteDataImage, const QByteArray &byteDataExt,
                   const QByteArray &imageFile = QByteArray());
    void appendImageEx(const QPixmap &image, const QByteArray &img_data, const QByteArray &ext_data);
    void showImageEx(const QPixmap &image, const QByteArray &byteDataExt,
                     const QByteArray &imageFile = QByteArray());
    void showImageFromWall(const QByteArray &byteDataImage, const QByteArray &byteDataExt,
                           const QByteArray &imageFile = QByteArray());
    void fullScreenStateChanged(bool state);
    void OnSlotBarcodeImageWidgetMonitor(bool bMonitor, bool bMonitorFlag);
    // Local image decoding and saving (their own units).
    void decodeImage();
    void decodeStart(const QStringList &imageFileList);
    void autoSaveImage();
    // Names the image of the last decode after its first result and saves it.
    void saveDecodeImage(const QByteArray &ext);

    void OnCmdChanged(const QStringList &cmds, bool bEmitValueChanged);
    void OnCmdValueChanged(const QVariantMap &changed_cmds, bool bBlockSignals);
    void OnROIChanged(const QString &toolId, const QVariant &infos);
    void OnImageReceived(bool bResult, const QByteArray &img_data, const QByteArray &ext_data,
                         const QImage &image);

    void playAction();
    void stopAction();
    void triggerAction();
    void sendLuminance();

protected:
    bool event(QEvent *e) override;

private:
    void createLuminanceSlider();
    void openImageSettings();
    void contract(bool contracted);
    void onFetchDone(bool decodeImage, const QMap<QString, QByteArray> &result);
    void takeLatest(QByteArray &image, QByteArray &ext, QPixmap &pixmap);
    QVariant roiForDevice(int mode, const QVariant &shown, QString *grown = nullptr);
    bool deviceRates(double &rateW, double &rateH, int &devW, int &devH);
    void saveShownImage(const QString &path, int quality);

public:
    // Members the decoding, saving and wall units share.
    BCodeImageWall *wall = nullptr;
    bool autoSave = false;
    QPointer<VXDeviceCommand> deviceCommand;
    QStringList decodeFiles;
    int decodeIndex = 0;

private:
    BCodeImageWidget *m_imageWidget = nullptr;
    // The area tool of the current mode; clearing the areas closes it, reloading opens it again.
    QVariantMap m_roiTool;
    QWidget *m_toolFrame = nullptr;
    QWidget *m_toolBar = nullptr;
    bool toolBarExpanded = true;
    QWidget *m_codeAreaTip = nullptr;
    // The picture point under the mouse and its colour, bottom left over the picture.
    QLabel *m_pixelReadout = nullptr;
    bool codeAreaTipEnabled = true;
    ToolButtonEx *m_contractButton = nullptr;
    ToolButtonEx *m_expandButton = nullptr;
    bool monitorFlag = false;
    bool playing = false;
    ToolButtonEx *m_playButton = nullptr;
    ToolButtonEx *m_stopButton = nullptr;
    bool fullScreen = false;
    int m_currImageWidth = 0;
    int m_currImageHeight = 0;
    QWidget *m_exposurePanel = nullptr;
    SliderEx *m_exposureSlider = nullptr;
    std::shared_ptr<BCodeImageFetchState> m_fetch;
    bool fetchIdle = true;
    // The reader answered with an image whose size nobody gives; said once per Play or click.
    void tellImageNotShown();
    bool imageNotShownTold = false;
};
