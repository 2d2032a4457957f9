/*
 * Defines the macro that exports the training library's symbols while it is built and imports them
 * elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_TRAINING_LIBRARY)
#define STUDIO_TRAINING_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_TRAINING_EXPORT Q_DECL_IMPORT
#endif
