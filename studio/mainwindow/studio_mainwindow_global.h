/*
 * Exports the library's symbols while it is built, imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_MAINWINDOW_LIBRARY)
#define STUDIO_MAINWINDOW_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_MAINWINDOW_EXPORT Q_DECL_IMPORT
#endif
