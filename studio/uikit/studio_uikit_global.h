/*
 * Exports the kit's symbols while the library is built, imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_UIKIT_LIBRARY)
#define STUDIO_UIKIT_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_UIKIT_EXPORT Q_DECL_IMPORT
#endif
