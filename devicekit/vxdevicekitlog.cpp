#include "vxdevicekitlog.h"

Q_LOGGING_CATEGORY(vxKitLog, "vx.devicekit")
