#pragma once

// The process-wide registry of the log connections of networked readers, one per device id.
// The device list adds every reader that reports a "Log Port" and clears the registry on a
// refresh, unless a log dialog holds it (holdRegistry). Connections are shared: clearing frees
// none that a dialog still uses.

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

class VXDeviceLogConnect;

class STUDIO_TOOLS_EXPORT VXDeviceLogConnectManager : public QObject
{
    Q_OBJECT
public:
    static VXDeviceLogConnectManager *instance(QObject *parent = nullptr);

    bool addDevice(const QString &deviceId, const VXDeviceInfoMap &infos);
    void clear();
    bool connectDevice(const QString &deviceId);
    bool disconnectDevice(const QString &deviceId);
    bool isDeviceConnected(const QString &deviceId) const;
    QSharedPointer<VXDeviceLogConnect> getConnect(const QString &deviceId) const;
    VXDeviceInfoMap getDeviceInfo(const QString &deviceId) const;
    QStringList deviceIds() const { return m_connects.keys(); }
    bool contains(const QString &deviceId) const { return m_connects.contains(deviceId); }
    int count() const { return m_connects.size(); }
    // A request on the device's log port (60000 ms); -3 for a device not registered.
    int sendBinaryMessage(const QString &deviceId, const QByteArray &frame, QByteArray &reply);

    // The application property "LOG_CONN_NO_FRESH" counts the dialogs that use the registry;
    // any count above 0 reads as true.
    static void holdRegistry();
    static void releaseRegistry();

private:
    using QObject::QObject;
    void relayData(const QString &deviceId, const QByteArray &data);
    void relayDisconnect(const QString &deviceId);

    QMap<QString, QSharedPointer<VXDeviceLogConnect>> m_connects;
};
