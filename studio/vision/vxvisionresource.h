#pragma once

// Stand-in: the per-device vision resource service as the device model reaches it. The
// vision model replaces this file.

#include "studio_vision_global.h"
#include "vxdeviceservice.h"

#include <QPointer>

class VXDeviceConnector;

class STUDIO_VISION_EXPORT VXVisionResource : public VXDeviceService
{
    Q_OBJECT
public:
    VXVisionResource(QPointer<VXDeviceConnector> connector, QObject *parent = nullptr);
    bool init() override;
    QString folder() const { return m_folder; }

private:
    QPointer<VXDeviceConnector> m_connector;
    QString m_folder;
};

// The device's folder under the data folder, named after its serial number (its id when
// the serial number is empty); empty when none can be formed.
STUDIO_VISION_EXPORT QString visionDeviceFolder(VXDeviceConnector *connector);
