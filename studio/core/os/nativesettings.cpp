/*
 * Reads and writes single per-user values through a QSettings built for each call; the
 * organization is named explicitly, so no application object has to supply it.
 */
#include "nativesettings.h"

#include <QSettings>


QVariant vxRegistryValue(const QString &key, const QVariant &defaultValue)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorbix"));
    return settings.value(key, defaultValue);
}

void vxSetRegistryValue(const QString &key, const QVariant &value)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorbix"));
    settings.setValue(key, value);
    settings.sync();
}
