/*
 * Exports the marked classes when building the library, imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_DEVICEPANEL_LIBRARY)
#define STUDIO_DEVICEPANEL_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_DEVICEPANEL_EXPORT Q_DECL_IMPORT
#endif
