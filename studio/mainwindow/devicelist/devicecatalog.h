#pragma once

// What the device list asks of the model catalogue: whether a model is listed, its picture,
// and the models offered as virtual (offline) devices.

#include <QList>
#include <QString>

namespace DeviceCatalog {

struct VirtualModel {
    QString category; // "HandScan", "FixedScan", "OEMScan"
    QString name;
    QString configFile;
    bool hidden = false;
};

bool isDeviceSupported(const QString &productName, const QString &visionFlag);
QString devicePicture(const QString &productName, const QString &queryName);
// In category key order, each category's models in key order.
QList<VirtualModel> virtualModels();

} // namespace DeviceCatalog
