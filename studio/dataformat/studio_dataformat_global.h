/*
 * Exports the library's symbols while it is being built and imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_DATAFORMAT_LIBRARY)
#define STUDIO_DATAFORMAT_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_DATAFORMAT_EXPORT Q_DECL_IMPORT
#endif
