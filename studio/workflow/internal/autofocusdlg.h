#pragma once
#include "studio_workflow_global.h"

// Focuses the camera: its automatic focus, or a point focus on a point clicked in the image.
// A run polls the camera until focusing ends and reads the focus position back.

#include "wdialogex.h"

#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class ImageClipLabel;
class QCheckBox;
class QLabel;
class QPushButton;
class SpinBoxEx;
#include "vxdeviceconnector.h"
class VisionFrameServices;
class WaittingWidget;

class STUDIO_WORKFLOW_TEST_EXPORT AutoFocusDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit AutoFocusDlg(QWidget *parent = nullptr);
    ~AutoFocusDlg() override;

    bool setConnector(QPointer<VXDeviceConnector> connector);
    // The run view that fetches the camera images shown; none: no image to show.
    void setFrameServices(VisionFrameServices *services);
    // One run's device dialogue: the focus position text, empty on any failure.
    QString focusCommand(bool pointFocus, QPoint pt);
    // One run with its widget states and result message.
    void doFocus(bool pointFocus, QPoint pt);
    void showWaitting(const QString &text, const QString &cancelText,
                      const std::function<void(const QString &)> &onCancel);

    // How long a run polls before it fails: setting "VISION"/"FocusTimeoutMs".
    static int focusTimeoutMs();
    static constexpr int DefaultFocusTimeoutMs = 90000;

    bool onClose() override;

signals:
    void valueChanged(int value);

public slots:
    void on_btnAutoFocus_clicked();
    void on_btnStartPointFocus_clicked();
    void on_btnStopPointFocus_clicked();
    void updateImage(bool waitting);
    void updateImage() { updateImage(false); }
    void onPointFocusClicked(QPoint pt);

private:
    void buildForm();
    void initForm();
    void setTips(const QString &key);
    void toastFailed();
    void closeOverlay();

    WaittingWidget *m_waitingWidget = nullptr;
    QPointer<VXDeviceConnector> m_connector;
    QPointer<VisionFrameServices> m_services;
    QWidget *m_widgetTool = nullptr;
    QWidget *m_widgetBtns = nullptr;
    QWidget *m_widgetPointFocus = nullptr;
    QWidget *m_widgetImageView = nullptr;
    QPushButton *m_btnGetImage = nullptr;
    QPushButton *m_btnAutoFocus = nullptr;
    QPushButton *m_btnStartPointFocus = nullptr;
    QPushButton *m_btnStopPointFocus = nullptr;
    QCheckBox *m_chkPlayImage = nullptr;
    SpinBoxEx *m_sbPlayInterval = nullptr;
    ImageClipLabel *m_labImageView = nullptr;
    QLabel *m_labTips = nullptr;
};
