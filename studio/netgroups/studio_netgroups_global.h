/*
 * Exports the library's symbols while it is being built and imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_NETGROUPS_LIBRARY)
#define STUDIO_NETGROUPS_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_NETGROUPS_EXPORT Q_DECL_IMPORT
#endif
