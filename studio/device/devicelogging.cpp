#include "devicelogging.h"

Q_LOGGING_CATEGORY(lcDevice, "vx.device")
