/*
 * Exports symbols while the crash library itself is built and imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_CORE_CRASH_LIBRARY)
#define STUDIO_CORE_CRASH_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_CORE_CRASH_EXPORT Q_DECL_IMPORT
#endif
