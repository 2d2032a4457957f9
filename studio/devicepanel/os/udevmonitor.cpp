/*
 * Turns udev messages into deviceEvent signals: start() opens a filtered netlink monitor, a socket
 * notifier wakes readEvents() when data is there, and stop() undoes it all. m_monitor being set is
 * what counts as running.
 */
#include "udevmonitor.h"

#include "devicepanellogging.h"

#include <QDebug>
#include <QSocketNotifier>

#include <libudev.h>

UdevMonitor::UdevMonitor(QObject *parent)
    : QObject(parent)
{
}

UdevMonitor::~UdevMonitor()
{
    stop();
}

bool UdevMonitor::start()
{
    stop();
    m_udev = udev_new();
    if (!m_udev) {
        qCWarning(lcDevicePanel)
            << "UdevMonitor::start... udev not available, no USB change notices";
        return false;
    }
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    // The filters have to be in place before receiving is enabled, or unrelated events could
    // already be queued.
    if (!m_monitor
        || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device") < 0
        || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        qCWarning(lcDevicePanel)
            << "UdevMonitor::start... cannot watch udev events, no USB change notices";
        // Also clears a half-built state, in which m_udev is set and m_monitor may be null.
        stop();
        return false;
    }
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevMonitor::readEvents);
    return true;
}

void UdevMonitor::stop()
{
    // The notifier goes first, because dropping the monitor closes the descriptor it watches.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
}

void UdevMonitor::readEvents()
{
    // The socket is non-blocking: drain every queued event in one go.
    while (m_monitor) {
        udev_device *dev = udev_monitor_receive_device(m_monitor);
        if (!dev)
            break;
        const QByteArray action = udev_device_get_action(dev);
        const char *node = udev_device_get_devnode(dev);
        const char *sys = udev_device_get_syspath(dev);
        // The strings belong to dev, so the path is copied before the unref below.
        const QString path = QString::fromUtf8(node && *node ? node : (sys ? sys : "")).toLower();
        udev_device_unref(dev);
        const bool add = action == "add";
        const bool remove = action == "remove";
        // Other actions, such as "change", are dropped.
        if ((add || remove) && !path.isEmpty())
            emit deviceEvent(add, remove, path);
    }
}
