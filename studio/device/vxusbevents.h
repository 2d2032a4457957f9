#pragma once

// USB arrivals and removals as the device model hears them: the USB monitor of the studio
// (above this library) announces them here, and every connector passes them to the kit.

#include "studio_device_global.h"

#include <QObject>
#include <QString>

class STUDIO_DEVICE_EXPORT VXUsbEvents : public QObject
{
    Q_OBJECT
public:
    static VXUsbEvents *instance();

signals:
    void deviceArrival(bool added, bool removed, const QString &path);

private:
    VXUsbEvents() = default;
};
