/*
 * Resolves a device's storage folder by its reported serial number, or by its device id when that
 * is empty.
 */
#include "vxvisionfolder.h"

#include "vxconfig.h"
#include "vxdeviceconnector.h"

QString visionDeviceFolder(const VXDeviceConnector *connector)
{
    if (!connector)
        return QString();
    QString name = connector->deviceInfo(QStringLiteral("Serial Number"));
    if (name.isEmpty())
        name = connector->deviceId();
    return VXConfig::instance()->devicesDir(name);
}
