#pragma once

// The state of the vision image view: the picture with its marks, the info bar, the
// floating toolbar and the images being decoded.

#include "studio_vision_global.h"
#include "visionimagewidget.h"
#include "visionmarkkit.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class VisionImageWall;
class VXDeviceCommand;

class STUDIO_VISION_TEST_EXPORT VisionImageViewPrivate : public QWidget
{
    Q_OBJECT
public:
    using Statistics = QMap<QString, QString>;

    explicit VisionImageViewPrivate(QWidget *parent = nullptr);
    ~VisionImageViewPrivate() override;

    void init(bool withToolbar, VisionImageWall *wall);
    void clear();
    void showImage(const QImage &image, const QByteArray &ext, const Statistics &statistics);
    void updateStatistics(const Statistics &statistics);
    void showPixelInfo(const QPointF &pt, const QColor &color);
    void resetPixelInfo();
    void rebuildToolbar();
    void placeToolbar();
    void setDeviceCommand(VXDeviceCommand *command);
    VXDeviceCommand *deviceCommand() const;

    VisionImageWidget *imageWidget() const { return m_imageWidget; }
    QWidget *toolbar() const { return m_toolbar; }
    QWidget *buttonStrip() const { return m_buttonStrip; }
    QLabel *statisticsLabel() const { return m_statisticsLabel; }
    QLabel *pixelLabel() const { return m_pixelLabel; }
    QString colorFormat() const { return m_colorFormat; }
    // The marks an image is shown with: its result's elements and the verdict under "9999".
    // The result id of the OK/NG verdict mark, beside the result positions.
    static const QString kJudgmentId;
    // "CurStat" of the wall's reference image.
    static constexpr int kReferenceState = 999;
    static VXMarkInfoMap marksFor(const QByteArray &ext, const Statistics &statistics);
    // Decodes still running (a test waits for them).
    int decodesPending() const { return m_pending.size(); }
    // Opens the display settings; true when they were confirmed. Tests replace it.
    std::function<bool(QWidget *)> settingsDialog;

public slots:
    void appendImage(QString img_type, QByteArray img_data, QByteArray ext_data, int st);
    void appendImage(QString img_type, QByteArray img_data, QByteArray ext_data, QMap<QString, QString> statistics);
    void showImage(QByteArray byteDataImage, QByteArray byteDataExt, QMap<QString, QString> statistics);
    void showImage(QByteArray byteDataImage, QByteArray byteDataExt);
    void showExtInfo(QByteArray byteDataExt, QMap<QString, QString> statistics);

signals:
    void updateImage();
    // An image of an append was shown (decoded or not), in append order.
    void imageShown(quint64 sequence);

protected:
    bool event(QEvent *event) override;

private:
    struct Decoded
    {
        bool done = false;
        QImage image;
        QImage thumbnail;
        QString type;
        QByteArray data;
        QByteArray ext;
        QByteArray raw;
        Statistics statistics;
    };
    void finishDecode(quint64 sequence);
    void applyDecoded(const Decoded &d);
    void onSettingsButton();

    QPointer<VisionImageWall> m_wall;
    VisionImageWidget *m_imageWidget = nullptr;
    QWidget *m_toolbar = nullptr;
    QWidget *m_buttonStrip = nullptr;
    bool m_expanded = true;
    QToolButton *m_contractButton = nullptr;
    QToolButton *m_expandButton = nullptr;
    QLabel *m_statisticsLabel = nullptr;
    QLabel *m_pixelLabel = nullptr;
    QString m_colorFormat = QStringLiteral("RGB");
    QByteArray m_lastImageData;
    QByteArray m_lastExtData;
    Statistics m_lastStatistics;
    QPointer<VXDeviceCommand> m_deviceCommand;
    // Appends in their order; a decode that finishes early waits for the ones before it.
    quint64 m_nextSequence = 0;
    QMap<quint64, Decoded> m_pending;
};
