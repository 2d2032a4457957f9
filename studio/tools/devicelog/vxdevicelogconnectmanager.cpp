/*
 * Keeps one log connection per device id and passes what the device kit receives on to the right
 * one. The kit announces data and drops with a device id; the two relays look that id up and hand
 * the event to its connection, whose mode decides what happens to the bytes. An id that has left
 * the registry gets nothing more, even while a dialog still holds its connection, which is why
 * dialogs hold the registry.
 */
#include "vxdevicelogconnectmanager.h"

#include "vxdevicekit.h"
#include "vxdevicelogconnect.h"

#include <QCoreApplication>
#include <QMutex>
#include <QVariant>

#include <atomic>

namespace {
const char kNoFresh[] = "LOG_CONN_NO_FRESH";
} // namespace

VXDeviceLogConnectManager *VXDeviceLogConnectManager::instance(QObject *parent)
{
    static std::atomic<VXDeviceLogConnectManager *> one { nullptr };
    static QMutex lock;
    if (VXDeviceLogConnectManager *m = one.load())
        return m;
    // Looked at again under the lock, since two threads may both have found nothing above. The
    // pointer is stored only after both relays are connected, so no caller gets a manager that
    // misses data.
    QMutexLocker guard(&lock);
    if (!one.load()) {
        auto *m = new VXDeviceLogConnectManager(parent);
        VXDeviceKit *kit = VXDeviceKit::Instance();
        connect(kit, &VXDeviceKit::logDataReceived, m, &VXDeviceLogConnectManager::relayData);
        connect(kit, &VXDeviceKit::logDisconnect, m, &VXDeviceLogConnectManager::relayDisconnect);
        one.store(m);
    }
    return one.load();
}

bool VXDeviceLogConnectManager::addDevice(const QString &deviceId, const VXDeviceInfoMap &infos)
{
    QSharedPointer<VXDeviceLogConnect> &c = m_connects[deviceId];
    // The reference points into the map, where a new id has just got an empty pointer. The deleter
    // is deleteLater because the last reference may be dropped on a worker thread.
    if (!c)
        c = QSharedPointer<VXDeviceLogConnect>(new VXDeviceLogConnect(deviceId), &QObject::deleteLater);
    c->setDeviceInfo(infos);
    return true;
}

void VXDeviceLogConnectManager::clear()
{
    m_connects.clear();
}

bool VXDeviceLogConnectManager::connectDevice(const QString &deviceId)
{
    const QSharedPointer<VXDeviceLogConnect> c = m_connects.value(deviceId);
    if (!c)
        return false;
    const bool ok = VXDeviceKit::Instance()->connectToDevice(deviceId, ConnectTcp, true, LogPort);
    if (ok)
        c->setConnectedMark(true);
    return ok;
}

bool VXDeviceLogConnectManager::disconnectDevice(const QString &deviceId)
{
    const QSharedPointer<VXDeviceLogConnect> c = m_connects.value(deviceId);
    if (!c)
        return false;
    const bool ok = VXDeviceKit::Instance()->disconnectFromDeviceEx(deviceId, LogPort);
    // A failed disconnect keeps the mark; isDeviceConnected() answers from this mark and does not
    // ask the kit.
    if (ok)
        c->setConnectedMark(false);
    return ok;
}

bool VXDeviceLogConnectManager::isDeviceConnected(const QString &deviceId) const
{
    const QSharedPointer<VXDeviceLogConnect> c = m_connects.value(deviceId);
    return c && c->connectedMark();
}

QSharedPointer<VXDeviceLogConnect> VXDeviceLogConnectManager::getConnect(const QString &deviceId) const
{
    return m_connects.value(deviceId);
}

VXDeviceInfoMap VXDeviceLogConnectManager::getDeviceInfo(const QString &deviceId) const
{
    const QSharedPointer<VXDeviceLogConnect> c = m_connects.value(deviceId);
    return c ? c->deviceInfo() : VXDeviceInfoMap();
}

int VXDeviceLogConnectManager::sendBinaryMessage(const QString &deviceId, const QByteArray &frame, QByteArray &reply)
{
    if (!m_connects.contains(deviceId))
        return -3;
    return VXDeviceKit::Instance()->sendBinaryMessage(deviceId, frame, reply, 60000, LogPort);
}

void VXDeviceLogConnectManager::holdRegistry()
{
    qApp->setProperty(kNoFresh, qApp->property(kNoFresh).toInt() + 1);
}

void VXDeviceLogConnectManager::releaseRegistry()
{
    const int n = qApp->property(kNoFresh).toInt() - 1;
    // With two dialogs the count goes from 2 to 1, and then the invalid QVariant removes the
    // property instead of leaving a 0.
    qApp->setProperty(kNoFresh, n > 0 ? QVariant(n) : QVariant());
}

void VXDeviceLogConnectManager::relayData(const QString &deviceId, const QByteArray &data)
{
    const QSharedPointer<VXDeviceLogConnect> c = m_connects.value(deviceId);
    if (!c)
        return;
    if (c->mode() == VXDeviceLogConnect::DownloadMode)
        c->logDataReceivedSlot(data);
    else if (c->mode() == VXDeviceLogConnect::LiveMode)
        emit c->logDataReceived(data);
}

void VXDeviceLogConnectManager::relayDisconnect(const QString &deviceId)
{
    if (const QSharedPointer<VXDeviceLogConnect> c = m_connects.value(deviceId))
        emit c->logDisconnect();
}
