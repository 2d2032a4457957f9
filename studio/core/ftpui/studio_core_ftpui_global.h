/*
 * Exports the library's symbols while it is built and imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_CORE_FTPUI_LIBRARY)
#define STUDIO_CORE_FTPUI_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_CORE_FTPUI_EXPORT Q_DECL_IMPORT
#endif
