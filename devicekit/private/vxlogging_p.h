#pragma once

#include <QLoggingCategory>

// The kit's diagnostics; debug lines are off unless "vx.devicekit.debug=true" is set.
Q_DECLARE_LOGGING_CATEGORY(lcDeviceKit)
