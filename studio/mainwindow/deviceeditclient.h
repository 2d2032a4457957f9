#pragma once

// Panel 1 of the main window: the open device. The edit frames are not there yet; the panel
// shows which device is open, in which mode, and the way back.

#include "ipluginwidget.h"

class QLabel;
class QPushButton;

class DeviceEditClient : public IMainFramePanel
{
    Q_OBJECT
public:
    explicit DeviceEditClient(QWidget *parent = nullptr);

    bool init(const QString &device_id, const QVariant &param) override;
    MainFramePanel panelId() override { return MainFramePanel_DeviceEdit; }
    bool isVisionFrame() const { return m_mode == DeviceEditMode_Vision; }

    QString deviceId() const { return m_deviceId; }
    int mode() const { return m_mode; }
    QPushButton *backButton() const { return m_back; }
    static QPointer<VXDeviceConnector> currentConnector(QString *context = nullptr);

private:
    void goBack();

    QString m_deviceId;
    int m_mode = 0;
    QLabel *m_title = nullptr;
    QLabel *m_details = nullptr;
    QPushButton *m_back = nullptr;
};
