#pragma once

// The device dialogs the edit frames open, in one place so that the frames (in their own
// libraries, below the main window's) need not know the dialog classes: the main window
// registers how each opens (setDeviceDialogOpeners). Each runs its dialog modally and
// returns when it is closed; without an opener it does nothing.

#include "studio_devicepanel_global.h"

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class VXDeviceCommand;
class VXDeviceConnector;

struct DeviceDialogOpeners
{
    std::function<void(QPointer<VXDeviceCommand>, QWidget *)> compare;
    std::function<void(const QString &, QWidget *)> consoleById;
    std::function<void(QPointer<VXDeviceConnector>, QWidget *)> console;
    std::function<void(QPointer<VXDeviceConnector>, QWidget *)> deviceSettings;
};
STUDIO_DEVICEPANEL_EXPORT void setDeviceDialogOpeners(const DeviceDialogOpeners &openers);

// Default or file settings against the device's current ones.
STUDIO_DEVICEPANEL_EXPORT void openCompareDialog(QPointer<VXDeviceCommand> cmd, QWidget *from);
// The raw command console of a logged-in device; an empty id opens it on a port of its own.
STUDIO_DEVICEPANEL_EXPORT void openCommandConsole(const QString &deviceId, QWidget *from);
// The console of the given device (it deletes itself when closed).
STUDIO_DEVICEPANEL_EXPORT void openCommandConsole(QPointer<VXDeviceConnector> conn, QWidget *from);
// The camera's device settings.
STUDIO_DEVICEPANEL_EXPORT void openDeviceSettings(QPointer<VXDeviceConnector> conn, QWidget *from);
