#pragma once

// The device panel's dialogs as the edit frames open them.

#include "studio_mainwindow_global.h"

#include <QPointer>
#include <QString>

class QWidget;
class VXDeviceCommand;
class VXDeviceConnector;

STUDIO_MAINWINDOW_EXPORT void openCompareDialog(QPointer<VXDeviceCommand> cmd, QWidget *from);
// An empty device id opens the console on a port of its own.
STUDIO_MAINWINDOW_EXPORT void openCommandConsole(const QString &deviceId, QWidget *from);
STUDIO_MAINWINDOW_EXPORT void openDeviceSettings(QPointer<VXDeviceConnector> conn, QWidget *from);
