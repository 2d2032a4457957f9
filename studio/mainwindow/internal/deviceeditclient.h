#pragma once

// Panel 1 of the main window: the open device. It hosts one edit frame, chosen by the edit
// mode, and hands the main window's page operations to it.

#include "ipluginwidget.h"
#include "studio_mainwindow_global.h"

class QStackedWidget;

class STUDIO_MAINWINDOW_TEST_EXPORT DeviceEditClient : public IMainFramePanel
{
    Q_OBJECT
public:
    explicit DeviceEditClient(QWidget *parent = nullptr);
    ~DeviceEditClient() override;

    // param: the edit mode as an integer; invalid opens quick settings.
    bool init(const QString &device_id, const QVariant &param) override;
    using IPluginWidget::init;
    bool canLeave() override;
    bool canClose() override;
    bool isBusy() override;
    bool stopBusy() override;
    bool enter(const QVariant &param) override;
    bool leave(const QVariant &param) override;
    bool close(const QVariant &param) override;
    using IPluginWidget::close;
    MainFramePanel panelId() override { return MainFramePanel_DeviceEdit; }

    bool isVisionFrame() const;
    IPluginWidget *currentFrame() const { return m_frame; }
    QStackedWidget *frameStack() const { return m_stack; }
    // The device and mode the frame was last given (a mode outside 1 to 5 keeps the last).
    QString deviceId() const { return m_deviceId; }
    int mode() const { return m_mode; }

    // The connector of the device being edited, from whichever edit frame is open; the
    // context names that frame ("BCodeEdit", "VisionEdit", "RFIDEdit").
    static QPointer<VXDeviceConnector> currentConnector(QString *context = nullptr);

public slots:
    void changeEditMode(DeviceEditMode mode, QString device_id, QVariant params);
    void changeEditMode(DeviceEditMode mode, QString device_id) { changeEditMode(mode, device_id, QVariant()); }
    void changeDevice(QString device_id, QVariant params);
    void changeDevice(QString device_id) { changeDevice(device_id, QVariant()); }

private:
    IPluginWidget *m_frame = nullptr;
    QStackedWidget *m_stack = nullptr;
    QString m_deviceId;
    int m_mode = 0;
};
