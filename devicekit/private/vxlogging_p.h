#pragma once

#include <QLoggingCategory>

// The kit's diagnostics; debug lines are off unless "vx.devicekit.debug=true" is set.
Q_DECLARE_LOGGING_CATEGORY(lcDeviceKit)
// One line per request frame sent or answered, apart so that a connection's own lines can
// be read without them.
Q_DECLARE_LOGGING_CATEGORY(lcDeviceKitFrames)
