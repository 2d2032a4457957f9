#pragma once

// USB and HID plug notices for the studio: signal_DeviceArrival for the device kit (always),
// signal_DeviceChange for the home page's device list (only while enabled; what was held
// back is replayed once when enabled again). One instance in the GUI thread.

#include "studio_devicepanel_global.h"
#include "usbchangegate.h"

#include <QObject>
#include <QString>

class UdevMonitor;

class STUDIO_DEVICEPANEL_EXPORT USBDeviceManager : public QObject
{
    Q_OBJECT
public:
    static USBDeviceManager *instance();
    static void release();

    // Starts watching the system's device events; the window handle is not needed here.
    void registerNotification(quintptr windowHandle = 0);
    void unregisterNotification();
    bool isRegistered() const;

    void setEnable(bool enable);
    bool isEnabled() const { return m_gate.isEnabled(); }
    bool isPending() const { return m_gate.isPending(); }

    // One notice of the platform layer; public so the layer and tests can feed it.
    void deviceNotified(bool bAdd, bool bRemove, const QString &path);

signals:
    void signal_DeviceArrival(bool bAdd, bool bRemove, QString strUsbPath);
    void signal_DeviceChange(bool bAdd, bool bRemove, QString strPath, int nDelayTime);

private:
    USBDeviceManager();
    ~USBDeviceManager() override;
    void emitNotice(const UsbChangeGate::Notice &n);

    static USBDeviceManager *s_instance;
    UsbChangeGate m_gate;
    UdevMonitor *m_monitor = nullptr;
};
