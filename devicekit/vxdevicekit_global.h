#pragma once

#include <QtCore/qglobal.h>

#if defined(VXDEVICEKIT_LIBRARY)
#define VXDEVICEKIT_EXPORT Q_DECL_EXPORT
#else
#define VXDEVICEKIT_EXPORT Q_DECL_IMPORT
#endif

// What only the tests reach: exported while the tests are built (VX_WITH_TESTS), hidden in a
// build without them.
#if defined(VXDEVICEKIT_LIBRARY) && !defined(VX_WITH_TESTS)
#define VXDEVICEKIT_TEST_EXPORT
#else
#define VXDEVICEKIT_TEST_EXPORT VXDEVICEKIT_EXPORT
#endif

// Internal helpers of the kit (headers under private/): visible to the kit's own
// translation units and its tests, never part of the published interface.
#define VXDEVICEKIT_INTERNAL VXDEVICEKIT_TEST_EXPORT
