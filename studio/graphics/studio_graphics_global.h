/*
 * Exports marked symbols when building the library, imports them otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_GRAPHICS_LIBRARY)
#define STUDIO_GRAPHICS_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_GRAPHICS_EXPORT Q_DECL_IMPORT
#endif
