#pragma once

#include <QLoggingCategory>

// The device panel's diagnostics, under "vx.devicepanel" so that a rule such as
// "vx.devicepanel.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcDevicePanel)
