// Version packing, device path parsing and the diagnostic entry points.
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "vxtestregistry.h"

#include "datastream.h"
#include "../common/transporttest.h"
#include "vxds.h"
#include "vxdsregistry.h"

class TestVersionDebug : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_ipc = vxtest::useOwnRegistry("ver"); }
    void cleanupTestCase() { vxtest::dropRegistry(m_ipc); }
    void packing_data();
    void packing();
    void versionOfFiles();
    void deviceInfo_data();
    void deviceInfo();
    void debugListsAndCleans();
    void debugProbe();

private:
    QByteArray m_ipc;
};

static uint64_t v(uint64_t a, uint64_t b, uint64_t c, uint64_t d)
{
    return (a << 48) | (b << 32) | (c << 16) | d;
}

void TestVersionDebug::packing_data()
{
    QTest::addColumn<quint64>("version");
    QTest::addColumn<quint32>("packed");
    QTest::newRow("1.2.3.4") << quint64(v(1, 2, 3, 4)) << quint32(0x1234);
    QTest::newRow("revision carries") << quint64(v(1, 0, 0, 17)) << quint32(0x1011);
    QTest::newRow("build carries") << quint64(v(1, 0, 16, 0)) << quint32(0x1100);
    QTest::newRow("minor carries") << quint64(v(2, 20, 0, 0)) << quint32(2 * 4096 + 20 * 256);
    QTest::newRow("zero") << quint64(0) << quint32(0);
}

void TestVersionDebug::packing()
{
    QFETCH(quint64, version);
    QFETCH(quint32, packed);
    QCOMPARE(vxds::pack_lib_version(version), packed);
}

void TestVersionDebug::versionOfFiles()
{
    // this test links the library's objects, so it carries the library's version too
    const uint64_t own = vxds_get_version(nullptr);
    QVERIFY(own != 0);
    QCOMPARE(own >> 48, uint64_t(1));
    QCOMPARE(vxds_get_lib_version(), vxds::pack_lib_version(own));
    const QString lib = VX_APP_DIR "/libVXDataStream.so";
    QCOMPARE(vxds_get_version(vxtest::u16(lib).c_str()), own);
    QCOMPARE(vxds_get_version(u"/bin/sh"), uint64_t(0)); // no version resource
    QCOMPARE(vxds_get_version(u"/does/not/exist"), uint64_t(0));
    QCOMPARE(vxds_get_version(vxtest::u16(VX_SOURCE_DIR "/transport/VXDataStream.map").c_str()),
             uint64_t(0));
}

void TestVersionDebug::deviceInfo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("iface");
    QTest::addColumn<int>("hasIface");
    QTest::newRow("plain") << "vid_1A2b&pid_00FF#x" << 1 << 0x1A2B << 0xFF << -1 << 0;
    QTest::newRow("interface") << "vid_1A2b&pid_00FF&mi_03#x" << 1 << 0x1A2B << 0xFF << 3 << 1;
    QTest::newRow("upper case") << "VID_1A2B&PID_00FF#x" << 0 << -1 << -1 << -1 << -1;
    QTest::newRow("other field") << "vid_1A2b&pid_00FF&rev_0001#x" << 0 << 0x1A2B << 0xFF << -1 << 0;
    QTest::newRow("short vendor") << "vid_1A2&pid_00FF#x" << 0 << -1 << -1 << -1 << -1;
    QTest::newRow("ends early") << "vid_1A2b&pid_00FF" << 0 << 0x1A2B << 0xFF << -1 << 0;
    QTest::newRow("ampersand then end") << "vid_abcd&pid_0001&" << 0 << 0xABCD << 1 << -1 << 0;
    QTest::newRow("interface then more") << "vid_abcd&pid_0001&mi_0A&x" << 1 << 0xABCD << 1 << 10 << 1;
    QTest::newRow("empty") << "" << 0 << -1 << -1 << -1 << -1;
}

void TestVersionDebug::deviceInfo()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(int, iface);
    QFETCH(int, hasIface);
    int vid = -1, pid = -1, mi = -1;
    uint8_t has = 0xFF;
    QCOMPARE(vxds_get_info(vxtest::u16(text).c_str(), &vid, &pid, &mi, &has), result);
    QCOMPARE(vid, vendor);
    QCOMPARE(pid, product);
    QCOMPARE(mi, iface);
    QCOMPARE(int(has == 0xFF ? -1 : has), hasIface);
    QCOMPARE(vxds_get_info(nullptr, &vid, &pid, &mi, &has), 0);
}

void TestVersionDebug::debugListsAndCleans()
{
    CShareMemoryCtrl ctrl;
    ctrl.cleanShareMemoryAll();
    QCOMPARE(vxds_debug(0, nullptr, nullptr), 0);
    QVERIFY(ctrl.writeShareMemory(u"\\\\.\\COM3"));
    QVERIFY(ctrl.writeShareMemory(u"/dev/hidraw0"));
    QCOMPARE(vxds_debug(0, nullptr, nullptr), 2); // list only
    QCOMPARE(vxds_debug(0, nullptr, nullptr), 2);
    QCOMPARE(vxds_debug(1, nullptr, nullptr), 2); // counted, then cleaned
    QCOMPARE(vxds_debug(0, nullptr, nullptr), 0);
    QCOMPARE(vxds_debug(7, nullptr, nullptr), 0);
    QCOMPARE(vxds_gtest(), 0);
}

void TestVersionDebug::debugProbe()
{
    QCOMPARE(vxds_debug(2, "127.0.0.1", nullptr), 0); // nothing sent without a port
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QByteArray asked;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *s = server.nextPendingConnection();
        connect(s, &QTcpSocket::readyRead, s, [s, &asked] {
            asked += s->readAll();
            s->write("!");
        });
    });
    const QByteArray port = QByteArray::number(server.serverPort());
    int result = -1;
    for (int mode : { 2, 3 }) {
        std::thread probe([&] { result = vxds_debug(mode, "127.0.0.1", port.constData()); });
        QTRY_VERIFY_WITH_TIMEOUT(asked.size() >= (mode == 2 ? 1 : 2), 5000);
        probe.join();
        QCOMPARE(result, 1);
    }
    QCOMPARE(asked, QByteArray("??"));
    server.close();
    QCOMPARE(vxds_debug(2, "127.0.0.1", port.constData()), 0); // refused
}

VX_TEST_GUILESS_MAIN(TestVersionDebug)
#include "tst_version_debug.moc"
