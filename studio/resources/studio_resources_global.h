/*
 * Marks symbols as exported inside the library's own build, imported elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_RESOURCES_LIBRARY)
#define STUDIO_RESOURCES_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_RESOURCES_EXPORT Q_DECL_IMPORT
#endif
