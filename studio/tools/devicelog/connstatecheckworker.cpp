#include "connstatecheckworker.h"

#include "vxdevicekit.h"

#include <QThread>

ConnStateCheckWorker::ConnStateCheckWorker(const QString &deviceId, int intervalMs, QObject *parent)
    : QObject(parent)
    , m_deviceId(deviceId)
    , m_intervalMs(qMax(10, intervalMs))
{
    m_running = true;
}

void ConnStateCheckWorker::checkState()
{
    VXDeviceKit *kit = VXDeviceKit::Instance();
    while (m_running) {
        // The kit's log connection is opened again here, not only waited for.
        if (kit->connectToDevice(m_deviceId, ConnectTcp, true, LogPort)) {
            if (m_running)
                emit reconnect();
            return;
        }
        for (int waited = 0; waited < m_intervalMs && m_running; waited += 10)
            QThread::msleep(10);
    }
}
