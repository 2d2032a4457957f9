#pragma once

// The device dialogs the edit frames open, in one place so that the frames (in their own
// libraries) need not know the dialog classes. Each runs its dialog modally and returns when
// it is closed.

#include "studio_mainwindow_global.h"

#include <QPointer>
#include <QString>

class QWidget;
class VXDeviceCommand;
class VXDeviceConnector;

// Default or file settings against the device's current ones.
STUDIO_MAINWINDOW_EXPORT void openCompareDialog(QPointer<VXDeviceCommand> cmd, QWidget *from);
// The raw command console of a logged-in device; an empty id opens it on a port of its own.
STUDIO_MAINWINDOW_EXPORT void openCommandConsole(const QString &deviceId, QWidget *from);
// The camera's device settings.
STUDIO_MAINWINDOW_EXPORT void openDeviceSettings(QPointer<VXDeviceConnector> conn, QWidget *from);
