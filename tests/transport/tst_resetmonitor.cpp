// Reset monitor: kernel uevents written into a socketpair handed to the listener, device
// identities from a fixture, the arrivals the monitor takes and the ones it refuses.
#include <QtTest>

#include "vxtestregistry.h"

#include <sys/socket.h>
#include <unistd.h>

#include "../os/uevent_monitor.h"
#include "datastream.h"
#include "logging.h"
#include "vxdsfirmware.h"
#include "resetmonitor.h"
#include "../common/transporttest.h"

using vxds::fw::ThreadData;

namespace {

QByteArray uevent(const char *action, const char *subsystem, const char *devname)
{
    QByteArray m = QByteArray(action) + "@/devices/pci0000:00/usb1/1-2/" + devname;
    m.append('\0');
    m += QByteArray("ACTION=") + action;
    m.append('\0');
    m += QByteArray("DEVPATH=/devices/pci0000:00/usb1/1-2/") + devname;
    m.append('\0');
    m += QByteArray("SUBSYSTEM=") + subsystem;
    m.append('\0');
    m += QByteArray("DEVNAME=") + devname;
    m.append('\0');
    return m;
}

class TestResetMonitor : public QObject
{
    Q_OBJECT
    QByteArray m_registry; // dropped at the end, or its tables stay in /dev/shm

    vxtest::PtyPair m_pty;

private slots:
    void initTestCase()
    {
        m_registry = vxtest::useOwnRegistry("rm");
        QVERIFY(m_pty.open());
        const std::string app = m_pty.slavePath.toStdString();
        vxds::fw::setIdentityResolver([app](const std::string &node, std::string &identity) {
            if (node == app)
                identity = "hid#vid_1234&pid_1320#1-2:1.0";
            else if (node == "/dev/hidraw7" || node == "/dev/hidraw8")
                identity = "hid#vid_1234&pid_1a20#1-2:1.0"; // the boot loader's product id
            else if (node == "/dev/hidraw9")
                identity = "hid#vid_9999&pid_1320#1-3:1.0";
            else
                return false;
            return true;
        });
    }

    void cleanupTestCase()
    {
        vxds::fw::setIdentityResolver({});
        vxtest::dropRegistry(m_registry);
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("devname");
        QTest::newRow("add") << uevent("add", "hidraw", "hidraw3") << true << "hidraw3";
        QTest::newRow("udev's own") << QByteArray("libudev\0\xfe\xed", 10) << false << "";
        QTest::newRow("no at sign") << QByteArray("garbage\0A=B\0", 12) << false << "";
        QTest::newRow("no subsystem") << QByteArray("add@/x\0ACTION=add\0", 18) << false << "";
    }

    void parse()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, ok);
        QFETCH(QString, devname);
        vxos::Uevent e;
        QCOMPARE(vxos::parse_uevent(datagram.constData(), size_t(datagram.size()), e), ok);
        if (ok)
            QCOMPARE(QString::fromStdString(e.devname), devname);
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("match");
        QTest::newRow("same") << "hid#vid_1234&pid_1320#1-2" << "hid#vid_1234&pid_1320" << true;
        QTest::newRow("case") << "HID#VID_1234&PID_1320" << "hid#vid_1234&pid_1320" << true;
        QTest::newRow("application to boot loader") << "hid#vid_1234&pid_1a20" << "hid#vid_1234&pid_1320" << true;
        QTest::newRow("boot loader to application") << "hid#vid_1234&pid_1320" << "hid#vid_1234&pid_1a20" << true;
        QTest::newRow("other product") << "hid#vid_1234&pid_1420" << "hid#vid_1234&pid_1320" << false;
        QTest::newRow("other vendor") << "hid#vid_9999&pid_1320" << "hid#vid_1234&pid_1320" << false;
        QTest::newRow("empty pattern") << "hid#vid_1234" << "" << false;
    }

    void patterns()
    {
        QFETCH(QString, path);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        QCOMPARE(vxds::fw::identityMatches(path.toStdString(), pattern.toStdString()), match);
        QCOMPARE(QString::fromStdString(vxds::fw::checkPatternOf("hid#vid_1234&pid_1320#1-2:1.0")),
                 QString("hid#vid_1234&pid_1320"));
    }

    // The reader comes back as another hidraw node with the boot loader's product id.
    void arrivals()
    {
        vxds_handle h = vxds_create();
        const DeviceEntry entry = vxtest::entryFor(QString::fromLatin1(m_pty.slavePath), 0);
        int err = 0;
        QVERIFY(vxds_open_usb(h, &entry, 0, &err));
        int fds[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, fds) == 0);
        {
            ThreadData monitor;
            QCOMPARE(vxds::fw::monitorCount(), 1);
            QVERIFY(monitor.start(static_cast<vxds::DataStream *>(h), fds[0]));
            QCOMPARE(monitor.check_pattern, std::string("hid#vid_1234&pid_1320"));
            auto send = [&](const QByteArray &m) { return ::send(fds[1], m.constData(), size_t(m.size()), 0) == m.size(); };
            // other subsystems, other devices and removals are not the reader
            QVERIFY(send(uevent("add", "tty", "ttyACM0")));
            QVERIFY(send(uevent("add", "hidraw", "hidraw9")));
            QVERIFY(send(uevent("remove", "hidraw", "hidraw7")));
            QVERIFY(!monitor.arrived.wait(150));
            QVERIFY(send(uevent("add", "hidraw", "hidraw7")));
            QVERIFY(monitor.arrived.wait(2000));
            QCOMPARE(vxds::to_utf8(monitor.new_device.path), std::string("/dev/hidraw7"));
            QCOMPARE(int(monitor.new_device.type), 0);
            // the same node again in this transfer: signalled once only
            monitor.arrived.reset();
            QVERIFY(send(uevent("add", "hidraw", "hidraw7")));
            QVERIFY(!monitor.arrived.wait(150));
            // another node of the same reader is taken
            QVERIFY(send(uevent("add", "hidraw", "hidraw8")));
            QVERIFY(monitor.arrived.wait(2000));
            monitor.stop();
        }
        QCOMPARE(vxds::fw::monitorCount(), 0);
        ::close(fds[1]);
        vxds_destory(h);
    }

    void rebootCallback()
    {
        static int calls = 0;
        vxds_reboot_callback cb = [](const char16_t *, void *context) { ++*static_cast<int *>(context); };
        QVERIFY(vxds_RegisterUpdateFirmwareReboot(cb, &calls) == cb);
        vxds_UnRegisterUpdateFirmwareReboot();
        vxds_UnRegisterUpdateFirmwareReboot(); // twice is harmless
        QCOMPARE(calls, 0);
    }
};

} // namespace

VX_TEST_GUILESS_MAIN(TestResetMonitor)
#include "tst_resetmonitor.moc"
