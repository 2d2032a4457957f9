// The udev layer under a umockdev test bed: plug events of a USB device and a HID node reach
// the USB manager as arrivals with their device node paths; other subsystems do not.
// glib's headers first: they use the word Qt defines as a macro.
#include <umockdev.h>

#include "os/udevmonitor.h"
#include "usbdevicemanager.h"

#include <QSignalSpy>
#include <QTest>

#include <unistd.h>
#include <cstdio>

// Checks the path from a simulated kernel event to the USB manager's signals. The program first
// re-executes itself under the umockdev wrapper, then one test bed is created for the run, devices
// are added to it, and uevents are sent while signal spies count what the manager emits.
// Registration has to precede the events, and after unregistering a further event must stay
// silent.
class TstUdevMonitor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void plugEvents();

private:
    UMockdevTestbed *m_bed = nullptr;
};

void TstUdevMonitor::initTestCase()
{
    m_bed = umockdev_testbed_new();
    QVERIFY(m_bed);
}

void TstUdevMonitor::cleanupTestCase()
{
    // The bed is null if its creation failed, and g_object_unref does not accept null.
    if (m_bed)
        g_object_unref(m_bed);
}

void TstUdevMonitor::plugEvents()
{
    // Two null-terminated lists follow the parent: sysfs attributes, then udev properties. The
    // returned sysfs path serves as the parent of the next device down, giving reader, interface,
    // hidraw node.
    gchar *reader = umockdev_testbed_add_device(m_bed, "usb", "1-3", nullptr, "idVendor", "1fc9",
                                                "idProduct", "5aa7", nullptr, "DEVTYPE", "usb_device",
                                                "DEVNAME", "/dev/bus/usb/001/007", nullptr);
    gchar *interface = umockdev_testbed_add_device(m_bed, "usb", "1-3:1.0", reader, nullptr, "DEVTYPE",
                                                   "usb_interface", nullptr);
    gchar *hid = umockdev_testbed_add_device(m_bed, "hidraw", "hidraw4", interface, nullptr, "DEVNAME",
                                             "/dev/hidraw4", nullptr);
    gchar *tty = umockdev_testbed_add_device(m_bed, "tty", "ttyS9", nullptr, nullptr, "DEVNAME",
                                             "/dev/ttyS9", nullptr);
    QVERIFY(reader && interface && hid && tty);

    USBDeviceManager *m = USBDeviceManager::instance();
    m->registerNotification(0);
    QVERIFY(m->isRegistered());
    QSignalSpy arrival(m, &USBDeviceManager::signal_DeviceArrival);
    QSignalSpy change(m, &USBDeviceManager::signal_DeviceChange);

    // The two events that must be ignored go first: had either been reported, it would come ahead
    // of the reader and break the count of 1 or the first entry.
    umockdev_testbed_uevent(m_bed, tty, "add");
    umockdev_testbed_uevent(m_bed, interface, "add");
    umockdev_testbed_uevent(m_bed, reader, "add");
    QTRY_COMPARE(arrival.size(), 1);
    QCOMPARE(arrival.at(0), (QList<QVariant>{true, false, QStringLiteral("/dev/bus/usb/001/007")}));
    umockdev_testbed_uevent(m_bed, hid, "add");
    umockdev_testbed_uevent(m_bed, hid, "change");
    umockdev_testbed_uevent(m_bed, hid, "remove");
    umockdev_testbed_uevent(m_bed, reader, "remove");
    // Of the four events just sent, "change" yields no arrival, so the total is 1 + 3 = 4. The two
    // flags swap between add (true, false) and remove (false, true).
    QTRY_COMPARE(arrival.size(), 4);
    QCOMPARE(arrival.at(1), (QList<QVariant>{true, false, QStringLiteral("/dev/hidraw4")}));
    QCOMPARE(arrival.at(2), (QList<QVariant>{false, true, QStringLiteral("/dev/hidraw4")}));
    QCOMPARE(arrival.at(3), (QList<QVariant>{false, true, QStringLiteral("/dev/bus/usb/001/007")}));
    QCOMPARE(change.size(), 4);
    // The retrying comparison stops as soon as it sees 4, so this wait gives a surplus signal time
    // to show up.
    QTest::qWait(100);
    QCOMPARE(arrival.size(), 4); // the tty and the interface never came

    m->unregisterNotification();
    umockdev_testbed_uevent(m_bed, reader, "add");
    QTest::qWait(100);
    QCOMPARE(arrival.size(), 4);
    USBDeviceManager::release();
    // The sysfs paths returned by the test bed belong to the caller.
    for (gchar *p : {reader, interface, hid, tty})
        g_free(p);
}

int main(int argc, char **argv)
{
    // Started by ctest outside the test bed: run again inside the wrapper.
    if (!qgetenv("LD_PRELOAD").contains("umockdev-preload")) {
        // The wrapper's own path takes the argv[0] place, followed by this program and its
        // arguments: "tst -v2" becomes wrapper, tst, -v2, null.
        QVector<char *> args{const_cast<char *>(UMOCKDEV_WRAPPER)};
        for (int i = 0; i < argc; ++i)
            args << argv[i];
        args << nullptr;
        // On success execv does not return, and the new run finds the preload set and skips this
        // branch; the lines after it handle failure only.
        execv(UMOCKDEV_WRAPPER, args.data());
        perror("umockdev-wrapper");
        return 1;
    }
    QCoreApplication app(argc, argv);
    TstUdevMonitor t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_udevmonitor.moc"
