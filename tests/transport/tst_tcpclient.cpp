// TCP client streams (type 11) against a listener on 127.0.0.1.
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "vxtestregistry.h"

#include <sys/socket.h>

#include <vector>

#include "../common/transporttest.h"
#include "vxdsregistry.h"

using namespace vxtest;

class TestTcpClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { dropRegistry(m_ipc); }
    void init() { qunsetenv("VX_ARP_TABLE"); }
    void talksBothWays();
    void unreachablePeers_data();
    void unreachablePeers();
    void peerEndEndsTheCycle_data();
    void peerEndEndsTheCycle();
    void peerInUseIsRefused();

private:
    QByteArray m_ipc;
    QTemporaryDir m_dir;
    QString writeArpTable();
};

void TestTcpClient::initTestCase()
{
    m_ipc = useOwnRegistry("tcp");
}

// Writes a table in the layout of the kernel's ARP listing, with one malformed line that the
// lookup has to pass over before it finds 127.0.0.1. The file is flushed and closed when f goes
// out of scope, before the caller can use the path.
QString TestTcpClient::writeArpTable()
{
    const QString path = m_dir.path() + "/arp";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("IP address       HW type     Flags       HW address            Mask     Device\n"
            "garbage line\n"
            "127.0.0.1        0x1         0x2         02:00:5e:0a:0b:0c     *        lo\n");
    return path;
}

void TestTcpClient::talksBothWays()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Stream s;
    const DeviceEntry e = entryFor("127.0.0.1", VXDS_TYPE_TCP_CLIENT, server.serverPort());
    int err = -1;
    // The open can succeed before the server accepts, because the kernel completes the handshake
    // for a listening socket. That lets one thread play both ends.
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    QCOMPARE(err, 0);
    QCOMPARE(vxds_is_open(s.h), 1);
    QVERIFY(server.waitForNewConnection(2000));
    QTcpSocket *peer = server.nextPendingConnection();
    // Registered after the open: status 2 comes with the first data, once for all chunks.
    clearStatuses();
    QVERIFY(vxds_register_notify(s.h, onStatus, nullptr, nullptr, &err));
    QByteArray big(5000, 'q');
    peer->write(big);
    QVERIFY(peer->waitForBytesWritten(2000));
    QByteArray got(6000, '\0');
    // TCP may deliver the 5000 bytes in several pieces; the read has to collect them all before it
    // returns.
    QCOMPARE(vxds_read_ex(s.h, got.data(), big.size(), 2000, 200, &err), big.size());
    QCOMPARE(got.left(big.size()), big);
    QElapsedTimer t;
    t.start();
    // The status may be reported after the read has returned, so it is polled for. The list must
    // then be exactly one 2: a status per chunk would fail.
    while (statuses().empty() && t.elapsed() < 2000)
        QThread::msleep(1);
    QCOMPARE(statuses(), std::vector<int>{2});
    QCOMPARE(vxds_write(s.h, "ping", 4), 1);
    QByteArray asked;
    while (asked.size() < 4 && peer->waitForReadyRead(2000))
        asked += peer->readAll();
    QCOMPARE(asked, QByteArray("ping"));
    // no ARP entry for the peer: nothing is registered, the stream works anyway
    int count = vxds_debug(0, nullptr, nullptr);
    // An open stream normally adds a key, but here no hardware address is known to build one from.
    QCOMPARE(count, 0);
    vxds_close(s.h);
    QCOMPARE(vxds_is_open(s.h), 0);
    QCOMPARE(statuses(), (std::vector<int>{2, 1}));
    // waitForDisconnected() returns false on a socket that is already unconnected, so the state is
    // looked at first.
    QVERIFY(peer->state() == QAbstractSocket::UnconnectedState || peer->waitForDisconnected(2000));
}

void TestTcpClient::unreachablePeers_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("closed port") << "127.0.0.1";
    QTest::newRow("resolve failure") << "";
}

void TestTcpClient::unreachablePeers()
{
    QFETCH(QString, host);
    quint16 port;
    {
        // Lets the system pick a free port, then closes the listener at the end of the block. A
        // connection to that port is then refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    Stream s;
    const DeviceEntry e = entryFor(host, VXDS_TYPE_TCP_CLIENT, port);
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 0);
    // A refused connection and a name that cannot be resolved give the same error, 2, and leave
    // the handle closed.
    QCOMPARE(err, 2);
    QCOMPARE(vxds_is_open(s.h), 0);
}

void TestTcpClient::peerEndEndsTheCycle_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("close") << false;
    QTest::newRow("reset") << true;
}

void TestTcpClient::peerEndEndsTheCycle()
{
    QFETCH(bool, reset);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Stream s;
    const DeviceEntry e = entryFor("localhost", VXDS_TYPE_TCP_CLIENT, server.serverPort());
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    QVERIFY(server.waitForNewConnection(2000));
    QTcpSocket *peer = server.nextPendingConnection();
    if (reset) {
        // Linger switched on with a time of 0 makes closing the socket reset the connection
        // instead of ending it normally. It has to be set before abort() closes the descriptor.
        const linger l { 1, 0 };
        setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    QElapsedTimer t;
    t.start();
    ::shutdown(int(peer->socketDescriptor()), SHUT_RDWR);
    peer->abort();
    // The 10 s limit just keeps a missed disconnect from hanging the test; the check after the
    // loop is the real bound.
    while (vxds_is_open(s.h) && t.elapsed() < 10000)
        QThread::msleep(1);
    // The peer's end is seen by the read loop, not by a later request's failure: well under
    // a second even on a loaded machine.
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    char buf[8];
    QCOMPARE(vxds_read_ex(s.h, buf, 8, 1000, -2, &err), 0);
    QCOMPARE(err, 3);
    // the dead connection is not polled in a loop
    const qint64 cpu = cpuMicros();
    QThread::msleep(200);
    QVERIFY2(cpuMicros() - cpu < 50000, qPrintable(QString::number(cpuMicros() - cpu)));
    QCOMPARE(vxds_write(s.h, "x", 1), 0);
}

void TestTcpClient::peerInUseIsRefused()
{
    const QString arp = writeArpTable();
    // Set before the open, which builds the registry key from this table. The regtool process
    // started below inherits the variable and so arrives at the same key.
    qputenv("VX_ARP_TABLE", arp.toLocal8Bit());
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Stream s;
    const DeviceEntry e = entryFor("127.0.0.1", VXDS_TYPE_TCP_CLIENT, server.serverPort());
    int err = -1;
    QCOMPARE(vxds_open_usb(s.h, &e, 3, &err), 1);
    CShareMemoryCtrl ctrl;
    // The table has the address in lower case, while the key is looked up in upper case.
    QCOMPARE(ctrl.cmpShareMemory(u"02:00:5E:0A:0B:0C/"), 1); // MAC, "/", no serial number
    Stream second;
    err = -1;
    QCOMPARE(vxds_open_usb(second.h, &e, 3, &err), 0);
    // Error 5 means that the peer is held by another stream, as opposed to the 4 that a handle
    // gets when it is itself already open.
    QCOMPARE(err, 5);
    QProcess other;
    other.start(QCoreApplication::applicationDirPath() + "/regtool",
                { "opentcp", "127.0.0.1", QString::number(server.serverPort()) });
    QVERIFY(other.waitForReadyRead(5000));
    // Another process meets the same refusal: result 0, then error 5.
    QCOMPARE(other.readLine().trimmed(), QByteArray("0 5"));
    other.kill();
    other.waitForFinished(2000);
    vxds_close(s.h);
    QCOMPARE(ctrl.cmpShareMemory(u"02:00:5E:0A:0B:0C/"), 0);
    // Once the first stream has closed and its key is gone, the handle that was refused can open
    // the same peer. The failed attempt has not spoiled it.
    QCOMPARE(vxds_open_usb(second.h, &e, 3, &err), 1);
}

VX_TEST_GUILESS_MAIN(TestTcpClient)
#include "tst_tcpclient.moc"
