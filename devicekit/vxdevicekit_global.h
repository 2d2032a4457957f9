#pragma once

#include <QtCore/qglobal.h>

#if defined(VXDEVICEKIT_LIBRARY)
#define VXDEVICEKIT_EXPORT Q_DECL_EXPORT
#else
#define VXDEVICEKIT_EXPORT Q_DECL_IMPORT
#endif

// Internal helpers of the kit (headers under private/): visible to the kit's own
// translation units and its tests, never part of the published interface.
#define VXDEVICEKIT_INTERNAL VXDEVICEKIT_EXPORT
