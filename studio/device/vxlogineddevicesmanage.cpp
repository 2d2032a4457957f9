/*
 * Keeps the connector of each logged-in device under its device id and takes devices down in two
 * ways. A connector that is added has its connect and state signals passed on with the id
 * attached. The orderly way moves entries to the pending map, logs them out and finishes each when
 * it reports logged out, or by force when its timer fires first. The immediate way drops
 * everything without waiting, and the destructor uses it. Connectors are held as guarded pointers,
 * so an entry can turn null while still in a map.
 */
#include "vxlogineddevicesmanage.h"

#include "devicelogging.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdeviceimages.h"

#include <QDebug>
#include <QMutex>
#include <QTimer>

namespace {
QMutex g_mutex;
VXLoginedDevicesManage *g_registry = nullptr;
// In milliseconds, so two minutes. It is read when a timer is created, so a change leaves running
// timers as they are.
int g_disconnectTimeoutMs = 120000;
} // namespace

VXLoginedDevicesManage::VXLoginedDevicesManage(QObject *parent) : QObject(parent)
{
    // Queued signal connections can carry DeviceState only once the type is registered.
    qRegisterMetaType<DeviceState>("DeviceState");
}

// The parent matters only to the call that creates the object; later calls ignore it.
VXLoginedDevicesManage *VXLoginedDevicesManage::instance(QObject *parent)
{
    if (!g_registry) {
        QMutexLocker lock(&g_mutex);
        if (!g_registry)
            g_registry = new VXLoginedDevicesManage(parent);
    }
    return g_registry;
}

void VXLoginedDevicesManage::release()
{
    // Runs the destructor and with it the immediate take-down; a later instance call builds a new,
    // empty registry.
    delete g_registry;
    g_registry = nullptr;
}

void VXLoginedDevicesManage::setDisconnectTimeoutForTest(int ms)
{
    g_disconnectTimeoutMs = ms;
}

VXLoginedDevicesManage::~VXLoginedDevicesManage()
{
    qCDebug(lcDevice) << "VXLoginedDevicesManage::~VXLoginedDevicesManage...";
    disconnectAllDevicesEx();
    qCDebug(lcDevice) << "VXLoginedDevicesManage::~VXLoginedDevicesManage... done";
}

// Adding the same live connector again changes and emits nothing. A different one displaces the
// old, whose signals are cut so that it no longer reports under this id. A null connector is
// stored as an entry but gets no connections.
bool VXLoginedDevicesManage::add(const QString &deviceId, QPointer<VXDeviceConnector> connector)
{
    auto it = m_loggedInConnectors.find(deviceId);
    if (it != m_loggedInConnectors.end()) {
        if (it.value() && it.value() == connector)
            return true;
        QPointer<VXDeviceConnector> old = it.value();
        m_loggedInConnectors.erase(it);
        if (old) {
            old->disconnect();
            old->deleteLater();
        }
    }
    // A re-login of a device still being taken down replaces the pending entry, so the
    // new connector is found at once.
    if (m_pending.contains(deviceId)) {
        stopDisconnectTimer(deviceId);
        m_pending.remove(deviceId);
    }
    m_loggedInConnectors.insert(deviceId, connector);
    if (!connector)
        return true;
    connect(connector.data(), &VXDeviceConnector::deviceConnectChanged, this,
            [this, deviceId](bool on) { emit deviceConnectChanged(deviceId, on); });
    // Reports the present state right after connecting, so listeners need not wait for the next
    // change.
    emit deviceConnectChanged(deviceId, connector->isConnected());
    connect(connector.data(), &VXDeviceConnector::deviceStateChanged, this,
            [this, deviceId](DeviceState state) { emit deviceStateChanged(deviceId, state); });
    emit deviceStateChanged(deviceId, connector->state());
    return true;
}

QPointer<VXDeviceConnector> VXLoginedDevicesManage::getConnector(const QString &deviceId) const
{
    // A device being taken down is no longer handed out, even while its entry is still in the
    // logged-in map.
    if (m_pending.contains(deviceId))
        return nullptr;
    return m_loggedInConnectors.value(deviceId);
}

bool VXLoginedDevicesManage::containsConnector(QPointer<VXDeviceConnector> connector) const
{
    // Entries whose connector has been deleted read as null, so a null argument would match them
    // without this test.
    if (!connector)
        return false;
    for (const auto &c : m_loggedInConnectors) {
        if (c == connector)
            return true;
    }
    return false;
}

bool VXLoginedDevicesManage::disconnectAllDevices()
{
    qCDebug(lcDevice) << "VXLoginedDevicesManage::disconnectAllDevices()...1...";
    // Only the outermost call resets the flag and deletes the held connectors; a nested call
    // leaves both to it.
    const bool outer = !m_stoppingAll;
    m_stoppingAll = true;
    // Iterates over a copy, because the maps can change while a stop waits in its event loop.
    const auto devices = m_loggedInConnectors;
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        const QString id = it.key();
        QPointer<VXDeviceConnector> connector = it.value();
        if (m_pending.contains(id))
            continue;
        // Entry and timer are in place before logout, so a logged-out signal raised during that
        // call already finds them.
        m_pending.insert(id, connector);
        startDisconnectTimer(id, connector);
        if (!connector)
            continue;
        connect(connector.data(), &VXDeviceConnector::deviceStateChanged, this,
                [this, id, connector](DeviceState state) {
                    if (state != DeviceStateLoggedOut)
                        return;
                    qCDebug(lcDevice) << "VXLoginedDevicesManage::disconnectAllDevices..." << id;
                    if (connector) {
                        cleanupPendingDevice(id, connector);
                    } else {
                        stopDisconnectTimer(id);
                        m_pending.remove(id);
                    }
                });
        connector->logout();
        if (connector)
            connector->stopAndDisconnect();
    }
    m_loggedInConnectors.clear();
    if (outer) {
        m_stoppingAll = false;
        for (const QPointer<VXDeviceConnector> &c : qAsConst(m_releasedWhileStopping))
            if (c)
                c->deleteLater();
        m_releasedWhileStopping.clear();
    }
    qCDebug(lcDevice) << "VXLoginedDevicesManage::disconnectAllDevices()...2...";
    return true;
}

void VXLoginedDevicesManage::startDisconnectTimer(const QString &deviceId,
                                                  QPointer<VXDeviceConnector> connector)
{
    // Keeps one timer per device: an earlier one is stopped before the new one is filed.
    stopDisconnectTimer(deviceId);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(g_disconnectTimeoutMs);
    connect(timer, &QTimer::timeout, this, [this, deviceId, timer, connector] {
        onDisconnectTimeout(deviceId, timer, connector);
    });
    m_timers.insert(deviceId, timer);
    timer->start();
}

void VXLoginedDevicesManage::stopDisconnectTimer(const QString &deviceId)
{
    // take yields null for an unknown id, so stopping a timer twice does nothing.
    QTimer *timer = m_timers.take(deviceId);
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
}

void VXLoginedDevicesManage::onDisconnectTimeout(const QString &deviceId, QTimer *timer,
                                                 QPointer<VXDeviceConnector> connector)
{
    if (m_pending.contains(deviceId)) {
        qCDebug(lcDevice)
            << "VXLoginedDevicesManage::startDisconnectTimer...Disconnect timeout for device"
            << deviceId << ", force cleanup.";
        if (connector)
            connector->disconnect();
        m_pending.remove(deviceId);
        // Another timer may by now be filed under the same id; only this one's entry is removed.
        if (m_timers.value(deviceId) == timer)
            m_timers.remove(deviceId);
        if (connector)
            connector->deleteLater();
        // The connector's own signals were cut above, so the end of the device is announced from
        // here, after the pending entry is gone.
        emit deviceConnectChanged(deviceId, false);
        emit deviceStateChanged(deviceId, DeviceStateLoggedOut);
    }
    timer->deleteLater();
}

void VXLoginedDevicesManage::cleanupPendingDevice(const QString &deviceId,
                                                  QPointer<VXDeviceConnector> connector)
{
    qCDebug(lcDevice) << "VXLoginedDevicesManage::cleanupPendingDevice..." << deviceId
                      << connector.data();
    stopDisconnectTimer(deviceId);
    m_pending.remove(deviceId);
    if (connector) {
        // Cutting the signals also ends the forwarding set up in add, so listeners hear of the
        // logout through the two signals below.
        connector->disconnect();
        if (m_stoppingAll)
            m_releasedWhileStopping.append(connector);
        else
            connector->deleteLater();
    }
    emit deviceConnectChanged(deviceId, false);
    emit deviceStateChanged(deviceId, DeviceStateLoggedOut);
}

bool VXLoginedDevicesManage::disconnectAllDevicesEx()
{
    qCDebug(lcDevice) << "VXLoginedDevicesManage::disconnectAllDevicesEx()...1...";
    for (QTimer *timer : qAsConst(m_timers)) {
        timer->stop();
        timer->deleteLater();
    }
    m_timers.clear();
    for (const auto &c : qAsConst(m_pending)) {
        if (c) {
            c->disconnect();
            c->deleteLater();
        }
    }
    m_pending.clear();
    for (const auto &c : qAsConst(m_loggedInConnectors)) {
        if (c) {
            // With the signals cut first, disconnectDevice cannot report through this object,
            // which may already be in its destructor.
            c->disconnect();
            c->disconnectDevice(true);
            c->deleteLater();
        }
    }
    m_loggedInConnectors.clear();
    qCDebug(lcDevice) << "VXLoginedDevicesManage::disconnectAllDevicesEx()...2...";
    return true;
}

bool VXLoginedDevicesManage::refreshImageParams()
{
    for (auto it = m_loggedInConnectors.cbegin(); it != m_loggedInConnectors.cend(); ++it) {
        // Devices going down, deleted connectors and those without a command object are skipped;
        // the result is true even if nothing was loaded.
        if (m_pending.contains(it.key()) || !it.value() || !it.value()->command())
            continue;
        it.value()->command()->images().loadImageParams();
    }
    return true;
}
