#pragma once

// Stand-in: the per-device vision solution service as the device model reaches it. The
// vision model replaces this file.

#include "studio_vision_global.h"
#include "vxdeviceservice.h"

#include <QPointer>

class VXDeviceConnector;

class STUDIO_VISION_EXPORT VXVisionSolution : public VXDeviceService
{
    Q_OBJECT
public:
    VXVisionSolution(QPointer<VXDeviceConnector> connector, QObject *parent = nullptr);
    bool init() override;
    QString folder() const { return m_folder; }

private:
    QPointer<VXDeviceConnector> m_connector;
    QString m_folder;
};
