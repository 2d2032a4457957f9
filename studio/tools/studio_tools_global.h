#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_TOOLS_LIBRARY)
#define STUDIO_TOOLS_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_TOOLS_EXPORT Q_DECL_IMPORT
#endif
// What only the tests reach: exported while the tests are built (VX_WITH_TESTS), hidden in a
// build without them.
#if defined(STUDIO_TOOLS_LIBRARY) && !defined(VX_WITH_TESTS)
#define STUDIO_TOOLS_TEST_EXPORT
#else
#define STUDIO_TOOLS_TEST_EXPORT STUDIO_TOOLS_EXPORT
#endif
