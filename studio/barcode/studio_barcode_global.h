#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_BARCODE_LIBRARY)
#define STUDIO_BARCODE_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_BARCODE_EXPORT Q_DECL_IMPORT
#endif
