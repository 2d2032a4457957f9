#include "private/vxlogging_p.h"

Q_LOGGING_CATEGORY(lcDeviceKit, "vx.devicekit")
Q_LOGGING_CATEGORY(lcDeviceKitFrames, "vx.devicekit.frames")
