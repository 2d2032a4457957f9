#pragma once
#include "studio_core_global.h"

#include <QString>
#include <QVariant>

// The studio's per-user registry key, kept as QSettings' native store for the user
// (~/.config/Quorbix.conf). Usable before the application object exists.
QVariant vxRegistryValue(const QString &key, const QVariant &defaultValue);
void vxSetRegistryValue(const QString &key, const QVariant &value);
