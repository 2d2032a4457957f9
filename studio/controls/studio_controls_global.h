/*
 * Exports the library's classes while building it, imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_CONTROLS_LIBRARY)
#define STUDIO_CONTROLS_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_CONTROLS_EXPORT Q_DECL_IMPORT
#endif
