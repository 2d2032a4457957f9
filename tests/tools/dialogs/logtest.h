#pragma once

// A fake reader with its log port, listed in the kit and the log registry as the device list
// lists a networked reader.

#include "devicefixture.h"
#include "vxdevicelogconnectmanager.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace logtest {

inline bool startReader(DeviceFixture &device)
{
    if (!device.connect(DeviceFixture::Tcp))
        return false;
    return VXDeviceLogConnectManager::instance()->addDevice(device.deviceId(), device.connector()->deviceInfoMap());
}

// The fake's "log-state" line as JSON.
inline QJsonObject logState(DeviceFixture &device)
{
    const QString line = device.fake().query("log-state", "LOG");
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

inline QStringList acts(DeviceFixture &device)
{
    QStringList out;
    for (const QJsonValue &v : logState(device).value("acts").toArray())
        out << v.toString();
    return out;
}

} // namespace logtest
