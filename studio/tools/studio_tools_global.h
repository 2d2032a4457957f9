#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_TOOLS_LIBRARY)
#define STUDIO_TOOLS_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_TOOLS_EXPORT Q_DECL_IMPORT
#endif
