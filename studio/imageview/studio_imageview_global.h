/*
 * Marks classes for export when building this library, for import elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_IMAGEVIEW_LIBRARY)
#define STUDIO_IMAGEVIEW_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_IMAGEVIEW_EXPORT Q_DECL_IMPORT
#endif
