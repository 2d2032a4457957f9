/*
 * Exports the device library's classes while it is built, imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_DEVICE_LIBRARY)
#define STUDIO_DEVICE_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_DEVICE_EXPORT Q_DECL_IMPORT
#endif
