#pragma once

// Stand-in: the per-device vision resource service as the device model reaches it. The
// vision model replaces this file.

#include <QObject>
#include <QPointer>

class VXDeviceConnector;

class VXVisionResource : public QObject
{
    Q_OBJECT
public:
    VXVisionResource(QPointer<VXDeviceConnector> connector, QObject *parent = nullptr);
    bool init();
    QString folder() const { return m_folder; }

private:
    QPointer<VXDeviceConnector> m_connector;
    QString m_folder;
};

// The device's folder under the data folder, named after its serial number (its id when
// the serial number is empty); empty when none can be formed.
QString visionDeviceFolder(VXDeviceConnector *connector);
