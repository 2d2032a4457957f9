#pragma once

// Stand-in: the per-device vision solution service as the device model reaches it. The
// vision model replaces this file.

#include <QObject>
#include <QPointer>

class VXDeviceConnector;

class VXVisionSolution : public QObject
{
    Q_OBJECT
public:
    VXVisionSolution(QPointer<VXDeviceConnector> connector, QObject *parent = nullptr);
    bool init();
    QString folder() const { return m_folder; }

private:
    QPointer<VXDeviceConnector> m_connector;
    QString m_folder;
};
