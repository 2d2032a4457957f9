#pragma once

#include <QLoggingCategory>

// The device model's diagnostics, under "vx.device" so that a rule such as "vx.device.debug=false"
// switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcDevice)
// The command thread's traffic, a line per queued frame sent: "vx.device.queue".
Q_DECLARE_LOGGING_CATEGORY(lcDeviceQueue)
