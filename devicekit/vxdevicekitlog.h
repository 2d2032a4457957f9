#pragma once

#include "private/vxlogging_p.h"

// Lines of the connection layer; per-request lines are debug and off by default.
#define VXKIT_DEBUG() qCDebug(lcDeviceKit)
#define VXKIT_FRAME_DEBUG() qCDebug(lcDeviceKitFrames)
#define VXKIT_INFO() qCInfo(lcDeviceKit)
#define VXKIT_WARN() qCWarning(lcDeviceKit)
