#pragma once
#include <QtCore/qglobal.h>
#if defined(STUDIO_RFID_LIBRARY)
#define STUDIO_RFID_EXPORT Q_DECL_EXPORT
#else
#define STUDIO_RFID_EXPORT Q_DECL_IMPORT
#endif
