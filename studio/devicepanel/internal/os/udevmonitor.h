#pragma once

#include "studio_devicepanel_global.h"

// USB and HID plug events of the running system, from a libudev monitor read in the GUI
// thread's event loop.

#include <QObject>
#include <QString>

class QSocketNotifier;
struct udev;
struct udev_monitor;

class STUDIO_DEVICEPANEL_TEST_EXPORT UdevMonitor : public QObject
{
    Q_OBJECT
public:
    explicit UdevMonitor(QObject *parent = nullptr);
    ~UdevMonitor() override;

    // Watches "usb" devices of type "usb_device" and "hidraw" nodes; again after stop().
    // False when udev is not reachable (no monitor, no events).
    bool start();
    void stop();
    bool isRunning() const { return m_monitor != nullptr; }

signals:
    // "add" or "remove" of one device; the path is its device node, else its sys path,
    // lower-cased.
    void deviceEvent(bool bAdd, bool bRemove, const QString &path);

private:
    void readEvents();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
