#include "private/vxlogging_p.h"

Q_LOGGING_CATEGORY(lcDeviceKit, "vx.devicekit")
