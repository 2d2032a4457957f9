#pragma once
#include "studio_core_global.h"

#include <QMutex>
#include <QString>
#include <QStringList>

// Process-wide constants and the mutexes that guard the studio's singletons.

enum class VXSingleton {
    Config,
    Settings,
    I18nUtil,
    DeviceAlias,
    DeviceConfigs,
    LoginedDevicesManage,
    DeviceLogConnectManager,
    Count
};

// One non-recursive mutex per singleton, alive for the whole process.
QMutex &vxSingletonMutex(VXSingleton which);

// Node methods the workflow editor treats specially.
inline const QStringList kSpecialNodeMethods = {QStringLiteral("zqCamera"),
                                                QStringLiteral("zqBenchMarkMap")};

// Device-interface classes watched for arrival and removal (HID, USB device).
inline const QStringList kDeviceInterfaceClasses = {
    QStringLiteral("{4D1E55B2-F16F-11CF-88CB-001111000030}"),
    QStringLiteral("{A5DCBF10-6530-11D2-901F-00C04FB951ED}")};

// Suffix of a file while its download runs.
inline const QString kDownloadSuffix = QStringLiteral(".part");

// The ROI annotation mode the mark graphics set and compare with "OCR_ANNOTATION".
QString &vxRoiAnnotationMode();
