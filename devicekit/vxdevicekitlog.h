#pragma once

#include "vxkit_internal_global.h"

#include <QLoggingCategory>

// All diagnostics of the connection layer; "vx.devicekit.debug=false" silences the
// per-request lines.
VXKIT_INTERNAL_EXPORT const QLoggingCategory &vxKitLog();

#define VXKIT_DEBUG() qCDebug(vxKitLog)
#define VXKIT_INFO() qCInfo(vxKitLog)
#define VXKIT_WARN() qCWarning(vxKitLog)
