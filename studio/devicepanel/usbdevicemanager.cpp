/*
 * Feeds the events of a UdevMonitor through a UsbChangeGate and emits the signals the resulting
 * Notice asks for. New events and the replay on enabling both end in emitNotice(). Creating the
 * instance does not start watching; registerNotification() does.
 */
#include "usbdevicemanager.h"

#include "os/udevmonitor.h"
#include "vxusbevents.h"

USBDeviceManager *USBDeviceManager::s_instance = nullptr;

USBDeviceManager *USBDeviceManager::instance()
{
    if (!s_instance)
        s_instance = new USBDeviceManager;
    return s_instance;
}

void USBDeviceManager::release()
{
    // A later instance() makes a fresh object, enabled and not yet watching.
    delete s_instance;
    s_instance = nullptr;
}

USBDeviceManager::USBDeviceManager()
{
    setObjectName(QStringLiteral("USBDeviceManager"));
    // Every connector of the device model hears the arrivals there.
    connect(this, &USBDeviceManager::signal_DeviceArrival, VXUsbEvents::instance(),
        &VXUsbEvents::deviceArrival);
}

USBDeviceManager::~USBDeviceManager()
{
    m_gate.setEnable(false);
    unregisterNotification();
}

void USBDeviceManager::registerNotification(quintptr)
{
    // Dropping the old monitor first keeps a second registration from delivering each event twice.
    unregisterNotification();
    m_monitor = new UdevMonitor(this);
    connect(m_monitor, &UdevMonitor::deviceEvent, this, &USBDeviceManager::deviceNotified);
    m_monitor->start();
}

void USBDeviceManager::unregisterNotification()
{
    delete m_monitor;
    m_monitor = nullptr;
}

bool USBDeviceManager::isRegistered() const
{
    // The monitor object exists even when its start failed, so its running state is asked too.
    return m_monitor && m_monitor->isRunning();
}

void USBDeviceManager::setEnable(bool enable)
{
    emitNotice(m_gate.setEnable(enable));
}

void USBDeviceManager::deviceNotified(bool bAdd, bool bRemove, const QString &path)
{
    emitNotice(m_gate.notify(bAdd, bRemove, path));
}

void USBDeviceManager::emitNotice(const UsbChangeGate::Notice &n)
{
    if (n.arrival)
        emit signal_DeviceArrival(n.add, n.remove, n.path);
    if (n.change)
        emit signal_DeviceChange(n.add, n.remove, n.path, n.delayMs);
}
