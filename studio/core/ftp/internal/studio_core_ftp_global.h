#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_CORE_FTP_LIBRARY)
#define STUDIO_CORE_FTP_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_CORE_FTP_EXPORT Q_DECL_IMPORT
#endif
// What only the tests reach: exported while the tests are built (VX_WITH_TESTS), hidden in a
// build without them.
#if defined(STUDIO_CORE_FTP_LIBRARY) && !defined(VX_WITH_TESTS)
#define STUDIO_CORE_FTP_TEST_EXPORT
#else
#define STUDIO_CORE_FTP_TEST_EXPORT STUDIO_CORE_FTP_EXPORT
#endif
