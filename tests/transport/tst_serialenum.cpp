// Serial port enumeration: kinds by driver, extra paths, the stable COM table, sorting and
// capacity.
#include <QtTest>

#include "vxtestregistry.h"

#include "comtable.h"
#include "os.h"
#include "fakesysfs.h"
#include "../common/transporttest.h"
#include "tty_ports.h"

using namespace vxtest;

// Checks serial port enumeration against a fake sysfs tree, with the tree, the stable number table
// and the extra ports supplied through environment variables. initTestCase() builds the tree once
// and the tests share it. init() deletes the table before each test, so table numbers start again
// at 100 and depend on the order in which that test first meets its ports. ports() makes the
// enumeration call and reduces the result to pairs of number and kind.
class TestSerialEnum : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    FakeSysfs m_sys;

    QList<QPair<int, int>> ports(int capacity = 32)
    {
        // The spare element keeps data() non-null at capacity 0, so that case tests the capacity
        // and not a null buffer. The 0xAB fill then exposes any field the call leaves unwritten.
        std::vector<SerialSettings> r(size_t(capacity) + 1);
        std::memset(r.data(), 0xAB, r.size() * sizeof r[0]);
        const int n = vxds_enum_serial_ports(r.data(), capacity);
        QList<QPair<int, int>> out;
        for (int i = 0; i < n; ++i) {
            const SerialSettings &s = r[size_t(i)];
            if (s.baud || s.status || s.data_bits || s.stop_bits || s.parity || s.flow)
                return {}; // every other field zero
            out.append({ s.port, s.kind });
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        qputenv("VX_COM_TABLE", m_tmp.filePath("comports").toUtf8());
        const int m = 0x35A7;
        m_sys.addInterface(m_sys.addDevice(quint16(m), 0x0006, 1, "SN1"), 0, "ttyACM0", "cdc_acm");
        m_sys.addInterface(m_sys.addDevice(0x0403, 0x6001, 1), 0, "ttyUSB0", "ftdi_sio");
        m_sys.addTty("ttyS0", "serial8250");
        m_sys.addTty("ttyS1", "serial8250", 0); // a UART slot without hardware
        m_sys.addTty("ttyS4", "serial");
        m_sys.addTty("ttyXR0", "exar_serial");
        qputenv("VX_SYSFS_ROOT", m_sys.root().toUtf8());
    }
    void init()
    {
        QFile::remove(m_tmp.filePath("comports"));
        qunsetenv("VX_EXTRA_SERIAL_PORTS");
    }

    void kindsAndOrder()
    {
        // Of six entries two survive: vx-a with kind 8 and vx-b, which has no kind and gets 6. The
        // relative path, the non-numeric kind and the empty entry are dropped, and the second vx-a
        // loses to the first.
        qputenv("VX_EXTRA_SERIAL_PORTS", "/tmp/vx-a=8;/tmp/vx-b;relative;/tmp/vx-c=x;;/tmp/vx-a=7");
        // sysfs in name order (ttyACM0, ttyS0, ttyS4, ttyUSB0, ttyXR0), then the extras:
        // table numbers from 100 in the order the ports are met
        const QList<QPair<int, int>> expected { { 1, 8 },   { 5, 8 },   { 100, 7 }, { 101, 7 },
                                                { 102, 0 }, { 103, 8 }, { 104, 6 } };
        QCOMPARE(ports(), expected);
        QCOMPARE(ports(), expected); // numbers are kept
        QCOMPARE(vxos::com_port_path(103), std::string("/tmp/vx-a"));
        QCOMPARE(vxos::com_port_path(100), std::string("/dev/ttyACM0"));
        QCOMPARE(vxos::com_port_path(1), std::string("/dev/ttyS0"));
    }

    void capacity()
    {
        QCOMPARE(ports(0), (QList<QPair<int, int>> {}));
        // the first two met are ttyACM0 (100) and ttyS0 (1), listed sorted
        QCOMPARE(ports(2), (QList<QPair<int, int>> { { 1, 8 }, { 100, 7 } }));
        // A null buffer yields 0 even though the capacity is not zero.
        QCOMPARE(vxds_enum_serial_ports(nullptr, 4), 0);
    }

    void extraPathsFromSettings()
    {
        QFile ini(m_tmp.filePath("vxds.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[main]\nExtraSerialPorts=/tmp/vx-s=0\n");
        ini.close();
        qputenv("VX_DATASTREAM_INI", ini.fileName().toUtf8());
        const auto list = ports();
        // ttyACM0, ttyUSB0 and ttyXR0 take 100 to 102, so the port from the ini gets 103 and sorts
        // last.
        QCOMPARE(list.last(), qMakePair(103, 0));
        qputenv("VX_EXTRA_SERIAL_PORTS", ""); // the environment wins, even empty
        // Five are the sysfs ports alone, since ttyS1 is left out.
        QCOMPARE(ports().size(), 5);
        qunsetenv("VX_DATASTREAM_INI");
    }

    // A USB tty keeps its number through a replug into another socket, by serial number.
    void comTableFile()
    {
        QCOMPARE(vxos::com_table_number("/dev/taken"), 100u);
        QFile f(m_tmp.filePath("comports"));
        // Qt reports the owner's rights under both Owner and User flags, so both are masked out.
        // Any bit left would be an execute right or access for group or others.
        QCOMPARE(f.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                     | QFile::WriteUser),
                 QFileDevice::Permissions());
        QVERIFY(f.open(QIODevice::Append));
        // None of these lines may count: two lack a number and key pair, 99 lies below the first
        // table number, 100 is already taken, and x7 is no number. The next new key therefore gets
        // 101.
        f.write("garbage\n100\n99 /dev/low\n100 /dev/dup\nx7 y\n");
        f.close();
        QCOMPARE(vxos::com_table_number("usb#vid_35a7&pid_0006&mi_00#SN1"), 101u);
        QCOMPARE(vxos::com_table_number("/dev/taken"), 100u);
        QCOMPARE(vxos::com_table_number("usb#vid_35a7&pid_0006&mi_00#SN1"), 101u);
        QCOMPARE(vxos::com_table_key(101), std::string("usb#vid_35a7&pid_0006&mi_00#SN1"));
        QCOMPARE(vxos::com_table_key(99), std::string());
        vxos::TtyPort acm;
        // The key found through sysfs equals the one registered above, so the node resolves to 101
        // without a new entry.
        QVERIFY(vxos::tty_port_by_node("/dev/ttyACM0", acm));
        QCOMPARE(acm.key, std::string("usb#vid_35a7&pid_0006&mi_00#SN1"));
        QCOMPARE(vxos::com_port_number("/dev/ttyACM0"), 101u);
        QVERIFY(acm.is_virtual);
        QCOMPARE(acm.usb_node, std::string("/dev/ttyACM0"));
    }

    void driverKinds_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("kind");
        for (const char *d : { "serial8250", "serial" })
            QTest::newRow(d) << d << 8;
        for (const char *d : { "cdc_acm", "ftdi_sio", "cp210x", "ch341", "pl2303" })
            QTest::newRow(d) << d << 7;
        // Names must match whole: a known driver with one more letter falls back to kind 0, as
        // does an empty name.
        for (const char *d : { "exar_serial", "", "serial8250x" })
            QTest::newRow(d) << d << 0;
    }
    void driverKinds()
    {
        QFETCH(QString, driver);
        QFETCH(int, kind);
        QCOMPARE(int(vxos::tty_kind_of_driver(driver.toStdString())), kind);
    }
};

VX_TEST_GUILESS_MAIN(TestSerialEnum)
#include "tst_serialenum.moc"
