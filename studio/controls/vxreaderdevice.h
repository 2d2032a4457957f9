#pragma once

// How the reader controls reach the open device: the edit panel's connector (or the host's
// seam) and its command model; either missing ends an action silently.

#include "studio_controls_global.h"

#include <QPointer>
#include <QString>

class QWidget;
class VXDeviceCommand;
class VXDeviceConnector;

namespace VXReaderDevice {
STUDIO_CONTROLS_EXPORT QPointer<VXDeviceConnector> connector(QString *context = nullptr);
STUDIO_CONTROLS_EXPORT QPointer<VXDeviceCommand> command(QString *context = nullptr);
// A toast over the main window, 3000 ms in 12-point text.
STUDIO_CONTROLS_EXPORT void toast(const QString &textKey);
// Upper-case hex of the UTF-8 bytes, two digits a byte.
STUDIO_CONTROLS_EXPORT QString utf8Hex(const QString &text);
} // namespace VXReaderDevice
