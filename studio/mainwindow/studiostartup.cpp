/*
 * Reads the high-DPI switch and applies it through static Qt settings, which must happen before
 * the application object is constructed.
 */
#include "studiostartup.h"

#include "vxsettings.h"

#include <QGuiApplication>

bool readHighDpiScalingEnable()
{
    // Text that is not a number, such as "true", converts to 0 and counts as off.
    return VXSettings::registryValue(QStringLiteral("HighDpiScalingEnable"), QStringLiteral("0")).toInt() == 1;
}

void applyHighDpiScaling(bool enable)
{
    if (enable) {
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
        QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    } else {
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
    }
}
