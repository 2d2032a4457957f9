// USB enumeration over a sysfs tree the test builds: descriptor groups and kind filters,
// the path table, pruning, and the COM-port questions.
#include <QtTest>

#include "vxtestregistry.h"

#include "fakesysfs.h"
#include "../common/transporttest.h"
#include "os.h"
#include "usbenum.h"
#include "usbtables.h"
#include "vxdsregistry.h"

using namespace vxtest;

namespace {

QString pathOf(const DeviceEntry &e)
{
    return QString::fromUtf16(e.path);
}

QList<QPair<QString, int>> listed(bool kitFilters, int capacity = 16)
{
    std::vector<DeviceEntry> entries(static_cast<size_t>(capacity));
    const int n = kitFilters
        ? vxds_enum_usb_device_ex(entries.data(), capacity, 14, 14, 14, nullptr, 0, 14)
        : vxds_enum_usb_device(entries.data(), capacity);
    QList<QPair<QString, int>> out;
    for (int i = 0; i < n; ++i)
        out.append({ pathOf(entries[size_t(i)]), entries[size_t(i)].type });
    return out;
}

} // namespace

class TestUsbEnum : public QObject
{
    Q_OBJECT
    QByteArray m_registry;
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        m_registry = useOwnRegistry("usbenum");
        qputenv("VX_COM_TABLE", m_tmp.filePath("comports").toUtf8());
    }
    void cleanupTestCase() { dropRegistry(m_registry); }
    void init()
    {
        CShareMemoryCtrl().cleanShareMemoryAll();
        QFile::remove(m_tmp.filePath("comports"));
    }

    void groupsAndFilters_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("product");
        QTest::addColumn<int>("interfaces"); // > 1: the identity names mi_NN
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("libType"); // vxds_enum_usb_device; -1 absent
        QTest::addColumn<int>("kitType"); // the kit's filters 14,14,14,0,0,14
        const int m = vxds::k_maker_vendor_id;
        QTest::newRow("own data pipe") << m << 0x0001 << 1 << 0 << "ttyACM0" << 1 << 1;
        QTest::newRow("own type 6 never with 14") << m << 0x0002 << 1 << 0 << "ttyACM0" << -1 << -1;
        QTest::newRow("own HID-POS") << m << 0x0010 << 1 << 0 << "hidraw0" << 2 << 2;
        QTest::newRow("own HID-POS masked id") << m << 0x4210 << 1 << 0 << "hidraw0" << 2 << 2;
        QTest::newRow("0x0022 on interface 01") << m << 0x0022 << 2 << 1 << "hidraw1" << 3 << 3;
        QTest::newRow("0x0022 without interface") << m << 0x0022 << 1 << 1 << "hidraw1" << -1 << -1;
        QTest::newRow("0x0022 on interface 00") << m << 0x0022 << 2 << 0 << "hidraw1" << -1 << -1;
        QTest::newRow("type 5 filtered") << m << 0x0003 << 1 << 0 << "hidraw0" << -1 << -1;
        QTest::newRow("type 7 in no class (tty)") << m << 0x0006 << 1 << 0 << "ttyACM0" << -1 << -1;
        QTest::newRow("type 7 in no class (hid)") << m << 0x0006 << 1 << 0 << "hidraw0" << -1 << -1;
        QTest::newRow("HID id on a tty") << m << 0x0010 << 1 << 0 << "ttyACM0" << -1 << -1;
        QTest::newRow("group 1") << 0x4A10 << 0x0101 << 1 << 0 << "hidraw0" << 2 << 2;
        QTest::newRow("group 2 pipe") << 0x4B20 << 0x0201 << 1 << 0 << "ttyUSB0" << 1 << 1;
        QTest::newRow("group 4 range") << 0x4D40 << 0x0450 << 1 << 0 << "hidraw0" << 2 << 2;
        QTest::newRow("group 4 past range") << 0x4D40 << 0x0500 << 1 << 0 << "hidraw0" << -1 << -1;
        QTest::newRow("group 5 pipe") << 0x4E50 << 0x0500 << 1 << 0 << "ttyACM0" << 1 << 1;
        QTest::newRow("group 5 HID only for the kit") << 0x4E50 << 0x0501 << 1 << 0 << "hidraw0"
                                                       << -1 << 2;
        QTest::newRow("unknown vendor") << 0x1111 << 0x0010 << 1 << 0 << "hidraw0" << -1 << -1;
    }
    void groupsAndFilters()
    {
        QFETCH(int, vendor);
        QFETCH(int, product);
        QFETCH(int, interfaces);
        QFETCH(int, number);
        QFETCH(QString, node);
        QFETCH(int, libType);
        QFETCH(int, kitType);
        FakeSysfs sys;
        const QString dev = sys.addDevice(quint16(vendor), quint16(product), interfaces);
        sys.addInterface(dev, number, node);
        qputenv("VX_SYSFS_ROOT", sys.root().toUtf8());
        const QString path = "/dev/" + node;
        auto expect = [&](int type) {
            return type < 0 ? QList<QPair<QString, int>>() : QList<QPair<QString, int>> { { path, type } };
        };
        QCOMPARE(listed(false), expect(libType));
        QCOMPARE(listed(true), expect(kitType));
    }

    void callersOwnTable()
    {
        FakeSysfs sys;
        sys.addInterface(sys.addDevice(0x7777, 0x0042, 1), 0, "hidraw0");
        qputenv("VX_SYSFS_ROOT", sys.root().toUtf8());
        UsbIdentity own {};
        own.vendor = 0x7777;
        own.product_mask = 0xFFFF;
        own.product = 0x0042;
        own.type = 2;
        DeviceEntry e[4] {};
        QCOMPARE(vxds_enum_usb_device_ex(e, 4, 14, 14, 14, &own, 1, 14), 1);
        QCOMPARE(e[0].type, uint8_t(2));
        QCOMPARE(vxds_enum_usb_device_ex(e, 4, 14, 14, 14, &own, 0, 14), 0); // count 0: no table
        QCOMPARE(vxds_enum_usb_device_ex(e, 4, 14, 14, 14, nullptr, 1, 14), 0);
    }

    void capacityAndBadAttributes()
    {
        FakeSysfs sys;
        for (int i = 0; i < 3; ++i)
            sys.addInterface(sys.addDevice(vxds::k_maker_vendor_id, 0x0010, 1), 0,
                             QStringLiteral("hidraw%1").arg(i));
        const QString broken = sys.addDevice(vxds::k_maker_vendor_id, 0x0010, 1);
        sys.addInterface(broken, 0, "hidraw7");
        sys.write("devices/usb1/" + broken + "/idProduct", "zz10"); // skipped, not fatal
        qputenv("VX_SYSFS_ROOT", sys.root().toUtf8());
        QCOMPARE(listed(true).size(), 3);
        const auto two = listed(true, 2);
        QCOMPARE(two.size(), 2);
        QCOMPARE(two.at(0).first, QStringLiteral("/dev/hidraw0"));
        qputenv("VX_SYSFS_ROOT", "");
        QCOMPARE(listed(true).size(), 0);
    }

    // An interface some stream has open is left out; only keys of USB nodes that are gone
    // leave the path table.
    void pathTableAndPruning()
    {
        FakeSysfs sys;
        sys.addInterface(sys.addDevice(vxds::k_maker_vendor_id, 0x0010, 1), 0, "hidraw0");
        sys.addInterface(sys.addDevice(vxds::k_maker_vendor_id, 0x0010, 1), 0, "hidraw1");
        qputenv("VX_SYSFS_ROOT", sys.root().toUtf8());
        CShareMemoryCtrl table;
        for (const char16_t *k : { u"/dev/hidraw0", u"/dev/hidraw9", u"\\\\.\\COM7",
                                   u"127.0.0.1:36520", u"/dev/ttyACM5x" })
            QVERIFY(table.writeShareMemory(k));
        QCOMPARE(listed(true), (QList<QPair<QString, int>> { { "/dev/hidraw1", 2 } }));
        CShareMemoryCtrl check;
        QVERIFY(check.cmpShareMemory(u"/dev/hidraw0"));
        QVERIFY(!check.cmpShareMemory(u"/dev/hidraw9"));
        QVERIFY(check.cmpShareMemory(u"\\\\.\\COM7"));
        QVERIFY(check.cmpShareMemory(u"127.0.0.1:36520"));
        QVERIFY(check.cmpShareMemory(u"/dev/ttyACM5x"));
    }

    void pathMatchesPattern_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("match");
        QTest::newRow("prefix") << "usb#vid_35a7&pid_0006#1-2:1.0" << "usb#vid_35a7&pid_0006" << true;
        QTest::newRow("any case") << "USB#VID_35A7&PID_0006#x" << "usb#vid_35a7&pid_0006" << true;
        QTest::newRow("13 to 1A") << "usb#vid_4a10&pid_1a22#x" << "usb#vid_4a10&pid_1322" << true;
        QTest::newRow("1A to 13") << "usb#vid_4a10&pid_1322#x" << "USB#VID_4A10&PID_1A22" << true;
        QTest::newRow("1a to 13") << "usb#vid_4a10&pid_1322#x" << "usb#vid_4a10&pid_1a22" << true;
        QTest::newRow("other digit") << "usb#vid_4a10&pid_1b22#x" << "usb#vid_4a10&pid_1322" << false;
        QTest::newRow("no PID_1 tail") << "usb#vid_4a10&pid_2a22#x" << "usb#vid_4a10&pid_2322" << false;
        QTest::newRow("short pattern") << "abc" << "pid_13" << false;
        QTest::newRow("different vendor") << "usb#vid_4a11&pid_1a22" << "usb#vid_4a10&pid_1322" << false;
    }
    void pathMatchesPattern()
    {
        QFETCH(QString, path);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        QCOMPARE(vxds::pathMatchesPattern(path.toStdString(), pattern.toStdString()), match);
    }

    void comPortQuestions()
    {
        FakeSysfs sys;
        const int m = vxds::k_maker_vendor_id;
        sys.addInterface(sys.addDevice(quint16(m), 0x0006, 1, "SN1"), 0, "ttyACM0", "cdc_acm");
        sys.addInterface(sys.addDevice(0x4A10, 0x1A22, 1), 0, "ttyUSB0", "ftdi_sio");
        sys.addTty("ttyS0", "serial8250");
        qputenv("VX_SYSFS_ROOT", sys.root().toUtf8());
        const unsigned acm = vxos::com_port_number("/dev/ttyACM0");
        const unsigned ftdi = vxos::com_port_number("/dev/ttyUSB0");
        QCOMPARE(acm, 100u);
        QCOMPARE(ftdi, 101u);
        QCOMPARE(vxos::com_port_number("/dev/ttyS0"), 1u);

        char16_t path[256] = { u'x' };
        QCOMPARE(vxds_get_usbser_path(int(acm), path), 1);
        QCOMPARE(QString::fromUtf16(path), QStringLiteral("/dev/ttyACM0"));
        QCOMPARE(vxds_get_usbser_path(1, path), 0); // ttyS0 is no USB device
        QCOMPARE(vxds_get_usbser_path(0, path), 0);
        QCOMPARE(vxds_get_usbser_path(4321, path), 0);

        DeviceEntry e;
        uint8_t isVirtual = 7;
        QCOMPARE(vxds_get_port_info_from_reg(&e, int(acm), &isVirtual), 1);
        QCOMPARE(isVirtual, uint8_t(1)); // cdc_acm of the maker's own id
        QCOMPARE(pathOf(e), QStringLiteral("/dev/ttyACM0"));
        QCOMPARE(e.type, uint8_t(VXDS_TYPE_SERIAL_PATH));
        QCOMPARE(vxds_get_port_info_from_reg(&e, int(ftdi), &isVirtual), 1);
        QCOMPARE(isVirtual, uint8_t(0));
        QCOMPARE(vxds_get_port_info_from_reg(&e, 0, &isVirtual), 0);
        QCOMPARE(vxds_get_port_info_from_reg(&e, 4321, &isVirtual), 0);
        QCOMPARE(e.path[0], char16_t(0));

        char maker[64];
        std::snprintf(maker, sizeof maker, "usb#vid_%04x&pid_0006#1-1:1.0", m);
        QCOMPARE(vxds::comPortOfDevicePath(maker, nullptr), int(acm));
        QCOMPARE(vxds::comPortOfDevicePath("usb#vid_4a10&pid_1a22#1-2:1.0", nullptr), 0);
        QCOMPARE(vxds::comPortOfDevicePath("usb#vid_4a10&pid_1a22#1-2:1.0",
                                           "usb#vid_4a10&pid_1322"),
                 int(ftdi));
        QCOMPARE(vxds::comPortOfDevicePath("usb#vid_4a10&pid_1b22", "usb#vid_4a10&pid_1322"), 0);
    }
};

VX_TEST_GUILESS_MAIN(TestUsbEnum)
#include "tst_usbenum.moc"
