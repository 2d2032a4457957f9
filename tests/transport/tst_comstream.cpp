// COM-port streams and the Serial class on real ptys mapped to COM numbers.
#include <QDir>
#include <QtTest>

#include "vxtestregistry.h"

#include "datastream.h"
#include "serial.h"
#include "termios2probe.h"
#include "../common/transporttest.h"
#include "vxdsregistry.h"

using namespace vxtest;

namespace {

SerialSettings settings(uint16_t port, int32_t baud, uint8_t data = 8, uint8_t stop = 0,
                        uint8_t parity = 0, uint8_t flow = 0)
{
    SerialSettings s {};
    s.port = port;
    s.baud = baud;
    s.data_bits = data;
    s.stop_bits = stop;
    s.parity = parity;
    s.flow = flow;
    return s;
}

struct DataStreamHandle
{
    vxds_handle h = vxds_create();
    ~DataStreamHandle() { vxds_destory(h); }
    vxds::DataStream *d() const { return static_cast<vxds::DataStream *>(h); }
};

} // namespace

class TestComStream : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { dropRegistry(m_ipc); }
    void lineSettingsReachTheTty_data();
    void lineSettingsReachTheTty();
    void nextTimeoutFollowsTheRate();
    void refusedRecords_data();
    void refusedRecords();
    void portErrors();
    void commEventReader();
    void serialClass();
    void comNumbers_data();
    void comNumbers();

private:
    QByteArray m_ipc;
    PtyPair m_pty;
    PtyPair m_second;
};

void TestComStream::initTestCase()
{
    m_ipc = useOwnRegistry("com");
    QVERIFY(m_pty.open());
    QVERIFY(m_second.open());
    qputenv("VX_SERIAL_PORTS", "7=" + m_pty.slavePath + ";8=/dev/null;9=/dev/vx-missing;10="
                                   + m_second.slavePath);
}

void TestComStream::lineSettingsReachTheTty_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("flow");
    QTest::newRow("9600 8N1") << 9600 << 8 << 0 << 0 << 0;
    QTest::newRow("14400 7E2") << 14400 << 7 << 2 << 2 << 0;
    QTest::newRow("115200 5O1 rts/cts") << 115200 << 5 << 0 << 1 << 1;
    QTest::newRow("57600 6 mark xon/xoff") << 57600 << 6 << 0 << 3 << 2;
    QTest::newRow("1200 8 space 2") << 1200 << 8 << 2 << 4 << 0;
    QTest::newRow("921600 8N1") << 921600 << 8 << 0 << 0 << 0;
}

void TestComStream::lineSettingsReachTheTty()
{
    QFETCH(int, baud);
    QFETCH(int, data);
    QFETCH(int, stop);
    QFETCH(int, parity);
    QFETCH(int, flow);
    DataStreamHandle s;
    const SerialSettings cfg = settings(7, baud, uint8_t(data), uint8_t(stop), uint8_t(parity),
                                        uint8_t(flow));
    int err = -1;
    QCOMPARE(vxds_open_com(s.h, &cfg, &err), 1);
    QCOMPARE(err, 0);
    LineSettings line;
    QVERIFY(readLineSettings(m_pty.master, &line)); // the master sees the slave's settings
    QCOMPARE(int(line.speed), baud);
    QCOMPARE(line.twoStop, stop == 2);
    QCOMPARE(line.flow, flow);
    // a pty forces CS8 and clears PARENB; the odd and stick bits show what was asked
    QCOMPARE(line.dataBits, 8);
    QCOMPARE(line.parityOdd, parity == 1 || parity == 3);
    QCOMPARE(line.parityStick, parity == 3 || parity == 4);
    Q_UNUSED(data);
    QVERIFY(line.raw);
    CShareMemoryCtrl ctrl;
    QCOMPARE(ctrl.cmpShareMemory(u"\\\\.\\COM7"), 1);
    // bytes pass unchanged in both directions
    const QByteArray bytes("\r\n\x11\x13\x03\x00\xff", 7);
    QVERIFY(vxds_write(s.h, bytes.constData(), bytes.size()));
    QCOMPARE(m_pty.receive(bytes.size()), bytes);
    vxds_close(s.h);
    QCOMPARE(ctrl.cmpShareMemory(u"\\\\.\\COM7"), 0);
}

void TestComStream::nextTimeoutFollowsTheRate()
{
    DataStreamHandle s;
    SerialSettings cfg = settings(7, 9600);
    int err = -1;
    QCOMPARE(vxds_open_com(s.h, &cfg, &err), 1);
    QCOMPARE(s.d()->next_timeout(), 36);
    cfg.baud = 115200;
    QCOMPARE(vxds_change_serial_settings(s.h, &cfg), 1);
    QCOMPARE(s.d()->next_timeout(), 21);
    LineSettings line;
    QVERIFY(readLineSettings(m_pty.master, &line));
    QCOMPARE(line.speed, 115200u);
    // another port number, a refused value, or a closed stream change nothing
    SerialSettings other = settings(8, 300);
    QCOMPARE(vxds_change_serial_settings(s.h, &other), 0);
    SerialSettings bad = settings(7, 300, 9);
    QCOMPARE(vxds_change_serial_settings(s.h, &bad), 0);
    QVERIFY(readLineSettings(m_pty.master, &line));
    QCOMPARE(line.speed, 115200u);
    QCOMPARE(vxds_is_open(s.h), 1);
    QCOMPARE(vxds_change_serial_settings(s.h, nullptr), 0);
    // -1 keeps the rate in force
    SerialSettings keep = settings(7, -1, 7);
    QCOMPARE(vxds_change_serial_settings(s.h, &keep), 1);
    QVERIFY(readLineSettings(m_pty.master, &line));
    QCOMPARE(line.speed, 115200u);
    QCOMPARE(s.d()->next_timeout(), 21);
    vxds_close(s.h);
    QCOMPARE(vxds_change_serial_settings(s.h, &cfg), 0);
}

void TestComStream::refusedRecords_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("flow");
    QTest::newRow("COM 0") << 0 << 9600 << 8 << 0 << 0 << 0;
    QTest::newRow("baud 0") << 7 << 0 << 8 << 0 << 0 << 0;
    QTest::newRow("data bits 9") << 7 << 9600 << 9 << 0 << 0 << 0;
    QTest::newRow("data bits 4") << 7 << 9600 << 4 << 0 << 0 << 0;
    QTest::newRow("one and a half stop bits") << 7 << 9600 << 8 << 1 << 0 << 0;
    QTest::newRow("parity 5") << 7 << 9600 << 8 << 0 << 5 << 0;
    QTest::newRow("flow 3") << 7 << 9600 << 8 << 0 << 0 << 3;
}

void TestComStream::refusedRecords()
{
    QFETCH(int, port);
    QFETCH(int, baud);
    QFETCH(int, data);
    QFETCH(int, stop);
    QFETCH(int, parity);
    QFETCH(int, flow);
    DataStreamHandle s;
    const int fds = openFds();
    const SerialSettings bad = settings(uint16_t(port), baud, uint8_t(data), uint8_t(stop),
                                        uint8_t(parity), uint8_t(flow));
    int err = -1;
    QCOMPARE(vxds_open_com(s.h, &bad, &err), 0);
    QCOMPARE(err, 8);
    QCOMPARE(vxds_is_open(s.h), 0);
    QCOMPARE(openFds(), fds); // the port is closed again at once
    CShareMemoryCtrl ctrl;
    QCOMPARE(ctrl.cmpShareMemory(u"\\\\.\\COM7"), 0);
    const SerialSettings good = settings(7, 19200);
    QCOMPARE(vxds_open_com(s.h, &good, &err), 1);
    QCOMPARE(err, 0);
}

void TestComStream::portErrors()
{
    DataStreamHandle a, b;
    const SerialSettings com7 = settings(7, 9600);
    int err = -1;
    QCOMPARE(vxds_open_com(a.h, &com7, &err), 1);
    QCOMPARE(vxds_open_com(a.h, &com7, &err), 0);
    QCOMPARE(err, 4);
    QCOMPARE(vxds_open_com(b.h, &com7, &err), 0);
    QCOMPARE(err, 5); // in use
    const SerialSettings missing = settings(9, 9600);
    QCOMPARE(vxds_open_com(b.h, &missing, &err), 0);
    QCOMPARE(err, 2);
    const SerialSettings unmapped = settings(600, 9600);
    QCOMPARE(vxds_open_com(b.h, &unmapped, &err), 0);
    QCOMPARE(err, 2);
    const int fds = openFds();
    const SerialSettings notATty = settings(8, 9600);
    QCOMPARE(vxds_open_com(b.h, &notATty, &err), 0);
    QCOMPARE(err, 1);
    QCOMPARE(openFds(), fds);
    const SerialSettings com10 = settings(10, 9600);
    QCOMPARE(vxds_open_com(b.h, &com10, &err), 1); // a failed open leaves the handle usable
}

void TestComStream::commEventReader()
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/transport.ini";
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[main]\nUseCommEvent=1\n");
    f.close();
    qputenv("VX_DATASTREAM_INI", ini.toLocal8Bit());
    DataStreamHandle s;
    const SerialSettings cfg = settings(7, 38400);
    int err = -1;
    QCOMPARE(vxds_open_com(s.h, &cfg, &err), 1);
    qunsetenv("VX_DATASTREAM_INI");
    QCOMPARE(s.d()->m_use_comm_event, uint8_t(1));
    QVERIFY(m_pty.send("comm"));
    char buf[8];
    QCOMPARE(vxds_read_ex(s.h, buf, 4, 2000, -2, &err), 4);
    QCOMPARE(QByteArray(buf, 4), QByteArray("comm"));
    int n = -1;
    std::thread reader([&] { n = vxds_read_ex(s.h, buf, 8, 10000, -2, &err); });
    QTest::qWait(20);
    QElapsedTimer t;
    t.start();
    vxds_close(s.h); // while the reader waits for its comm event
    reader.join();
    // Half the read's 10 s: what the fault would take, told apart however loaded the machine.
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(n, 0);
    QCOMPARE(err, 3);
}

void TestComStream::serialClass()
{
    const int fds = openFds();
    {
        vxds::Serial notATty;
        int err = -1;
        QVERIFY(!notATty.open(8, false, false, &err));
        QVERIFY(err != 0);
        QVERIFY(!notATty.is_open());
    }
    QCOMPARE(openFds(), fds);
    vxds::Serial port;
    int err = -1;
    QVERIFY(port.open(7, false, true, &err));
    QVERIFY(!port.open(7, false, true, &err));
    QCOMPARE(err, 4);
    QVERIFY(port.open(7, true, true, &err));
    QVERIFY(port.setup(14400, 8, 0, 2));
    LineSettings line;
    QVERIFY(readLineSettings(m_pty.master, &line));
    QCOMPARE(line.speed, 14400u);
    QVERIFY(!line.parityOdd);
    QVERIFY(port.write(reinterpret_cast<const uint8_t *>("ping"), 4));
    QCOMPARE(m_pty.receive(4), QByteArray("ping"));
    QVERIFY(m_pty.send("pong"));
    uint8_t buf[16];
    QElapsedTimer t;
    t.start();
    // polling reads last their whole time even when the bytes came early
    QCOMPARE(port.timed_read(buf, 4, 120), 4);
    QVERIFY(t.elapsed() >= 115);
    QVERIFY(m_pty.send("xyz"));
    QTest::qWait(20);
    QCOMPARE(port.drain(0), 3);
    QVERIFY(m_pty.send("12345"));
    QCOMPARE(port.drain_gaps(100, 30, 100), 5);
}

void TestComStream::comNumbers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number"); // 0: no COM number
    QTest::addColumn<bool>("backToPath");
    QTest::newRow("ttyS0") << "/dev/ttyS0" << 1 << true;
    QTest::newRow("ttyS98") << "/dev/ttyS98" << 99 << true;
    QTest::newRow("override wins") << QString::fromLatin1(m_pty.slavePath) << 7 << true;
    // numbers from 100 belong to the COM table: only listed ports get one
    QTest::newRow("ttyS99") << "/dev/ttyS99" << 0 << false;
    QTest::newRow("ttyUSB0 not present") << "/dev/ttyUSB0" << 0 << false;
    QTest::newRow("ttyACM0 not present") << "/dev/ttyACM0" << 0 << false;
    QTest::newRow("sign") << "/dev/ttyS-1" << 0 << false;
    QTest::newRow("plus") << "/dev/ttyS+2" << 0 << false;
    QTest::newRow("suffix") << "/dev/ttyS2x" << 0 << false;
    QTest::newRow("bare prefix") << "/dev/ttyS" << 0 << false;
    QTest::newRow("other device") << "/dev/ttyAMA0" << 0 << false;
}

void TestComStream::comNumbers()
{
    QFETCH(QString, path);
    QFETCH(int, number);
    QFETCH(bool, backToPath);
    QCOMPARE(int(vxos::com_port_number(path.toStdString())), number);
    if (backToPath)
        QCOMPARE(QString::fromStdString(vxos::com_port_path(unsigned(number))), path);
}

VX_TEST_GUILESS_MAIN(TestComStream)
#include "tst_comstream.moc"
