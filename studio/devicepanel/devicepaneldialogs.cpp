#include "devicepaneldialogs.h"

#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"

namespace {
DeviceDialogOpeners &openers()
{
    static DeviceDialogOpeners o;
    return o;
}
} // namespace

void setDeviceDialogOpeners(const DeviceDialogOpeners &o)
{
    openers() = o;
}

void openCommandConsole(const QString &deviceId, QWidget *from)
{
    if (openers().consoleById)
        openers().consoleById(deviceId, from);
}

void openCommandConsole(QPointer<VXDeviceConnector> conn, QWidget *from)
{
    if (openers().console)
        openers().console(conn, from);
}

void openCompareDialog(QPointer<VXDeviceCommand> cmd, QWidget *from)
{
    if (cmd && openers().compare)
        openers().compare(cmd, from);
}

void openDeviceSettings(QPointer<VXDeviceConnector> conn, QWidget *from)
{
    if (conn && openers().deviceSettings)
        openers().deviceSettings(conn, from);
}
