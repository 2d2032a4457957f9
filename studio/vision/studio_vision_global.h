/*
 * Exports marked classes while building the library and imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_VISION_LIBRARY)
#define STUDIO_VISION_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_VISION_EXPORT Q_DECL_IMPORT
#endif
