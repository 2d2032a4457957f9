#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QMap>
#include <QObject>
#include <QPointer>

class QTimer;
class VXDeviceConnector;

// The devices that are logged in, by device id, and their orderly take-down.
class STUDIO_DEVICE_EXPORT VXLoginedDevicesManage : public QObject
{
    Q_OBJECT
public:
    static VXLoginedDevicesManage *instance(QObject *parent = nullptr);
    static void release();
    ~VXLoginedDevicesManage() override;

    bool add(const QString &deviceId, QPointer<VXDeviceConnector> connector);
    QPointer<VXDeviceConnector> getConnector(const QString &deviceId) const;
    bool containsConnector(QPointer<VXDeviceConnector> connector) const;
    bool disconnectAllDevices();
    bool disconnectAllDevicesEx();
    bool refreshImageParams();
    bool isPending(const QString &deviceId) const { return m_pending.contains(deviceId); }
    bool hasTimer(const QString &deviceId) const { return m_timers.contains(deviceId); }
    // The force-out time of a pending device; tests shorten it.
    static void setDisconnectTimeoutForTest(int ms);

signals:
    void deviceConnectChanged(const QString &device_id, bool connected);
    void deviceStateChanged(const QString &device_id, DeviceState state);

private:
    explicit VXLoginedDevicesManage(QObject *parent);
    void startDisconnectTimer(const QString &deviceId, QPointer<VXDeviceConnector> connector);
    void stopDisconnectTimer(const QString &deviceId);
    void onDisconnectTimeout(const QString &deviceId, QTimer *timer,
                             QPointer<VXDeviceConnector> connector);
    void cleanupPendingDevice(const QString &deviceId, QPointer<VXDeviceConnector> connector);

    QMap<QString, QPointer<VXDeviceConnector>> m_loggedInConnectors;
    QMap<QString, QPointer<VXDeviceConnector>> m_pending;
    // Connectors let go while disconnectAllDevices still stops them: deleted once it is done,
    // for a stop waits in an event loop that would run their deferred deletion.
    bool m_stoppingAll = false;
    QList<QPointer<VXDeviceConnector>> m_releasedWhileStopping;
    QMap<QString, QTimer *> m_timers;
};
