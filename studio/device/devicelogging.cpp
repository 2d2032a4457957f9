#include "devicelogging.h"

Q_LOGGING_CATEGORY(lcDevice, "vx.device")
Q_LOGGING_CATEGORY(lcDeviceQueue, "vx.device.queue")
