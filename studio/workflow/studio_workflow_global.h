/*
 * Exports the module's symbols while building the library, otherwise imports them.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_WORKFLOW_LIBRARY)
#define STUDIO_WORKFLOW_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_WORKFLOW_EXPORT Q_DECL_IMPORT
#endif
