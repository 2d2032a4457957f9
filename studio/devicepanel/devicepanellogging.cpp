#include "devicepanellogging.h"

Q_LOGGING_CATEGORY(lcDevicePanel, "vx.devicepanel")
