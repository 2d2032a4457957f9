#include "devicecatalog.h"

#include "vxconfig.h"

#include <QDir>
#include <QFileInfo>

// Until the model catalogue is there, every offline model file under the barcode settings is
// one fixed-mount virtual device and every product is listed.
namespace DeviceCatalog {

bool isDeviceSupported(const QString &, const QString &) { return true; }

QString devicePicture(const QString &productName, const QString &queryName)
{
    const QString dir = VXConfig::barcodeSettingDir() + QStringLiteral("/devices/");
    for (const QString &name : {queryName, productName}) {
        const QString path = dir + name + QStringLiteral(".png");
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && QFileInfo::exists(path))
            return path;
    }
    const QString fallback = VXConfig::instance()->dataPath() + QStringLiteral("/devices/VXS_UnknowDevice.png");
    return QFileInfo::exists(fallback) ? fallback : QStringLiteral(":/res/images/device_unknown.png");
}

QList<VirtualModel> virtualModels()
{
    QList<VirtualModel> models;
    const QDir dir(VXConfig::offlineSettingDir());
    for (const QFileInfo &f : dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        models.append({QStringLiteral("FixedScan"), f.completeBaseName(), f.absoluteFilePath(), false});
    return models;
}

} // namespace DeviceCatalog
