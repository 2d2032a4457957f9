#include "kitfixture.h"
#include "vxnetworkadaptor.h"

#include "vxtestregistry.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <atomic>

namespace {

// The network adaptor, counting the connector's reopen attempts.
class CountingNetworkAdaptor : public VXNetworkAdaptor
{
public:
    bool open() override
    {
        ++opens;
        return VXNetworkAdaptor::open();
    }
    std::atomic<int> opens{0};
};

} // namespace

// Limits of the connection thread: how often it tries to reopen a lost connection, and how
// long a synchronous request may take.
class TestConnectorLimits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void reconnectAttemptsPerArrival();
    void effectiveTimeout_data();
    void effectiveTimeout();

private:
    FakeReader *m_fake = nullptr;
};

void TestConnectorLimits::initTestCase()
{
    m_fake = new FakeReader;
    QVERIFY(m_fake->start());
}

void TestConnectorLimits::cleanupTestCase()
{
    delete m_fake;
}

void TestConnectorLimits::cleanup()
{
    m_fake->control("delay 0");
}

void TestConnectorLimits::reconnectAttemptsPerArrival()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();

    VXDeviceConnectorPrivate connector;
    connector.setReconnectIntervalMs(20);
    auto *adaptor = new CountingNetworkAdaptor;
    adaptor->setReconnectInterval(50);
    QVERIFY(adaptor->connect_to_tcp(QStringLiteral("127.0.0.1"), port, true));
    QVERIFY(server.waitForNewConnection(2000));
    QTcpSocket *peer = server.nextPendingConnection();
    QVERIFY(connector.openAdaptor(adaptor));

    // The device goes away and its port refuses from now on.
    server.close();
    peer->abort();
    QTRY_VERIFY(!adaptor->isOpen());
    QTest::qWait(100);
    QCOMPARE(adaptor->opens.load(), 0); // no arrival, no attempt

    connector.setDeviceArrival(true, false);
    QTRY_COMPARE(adaptor->opens.load(), 5);
    QTest::qWait(200); // ten intervals more
    QCOMPARE(adaptor->opens.load(), 5);
    QVERIFY(!adaptor->isOpen());
    QVERIFY(connector.isActive());

    // The next arrival starts a fresh count.
    connector.setDeviceArrival(true, false);
    QTRY_COMPARE(adaptor->opens.load(), 10);
    QTest::qWait(200);
    QCOMPARE(adaptor->opens.load(), 10);

    // Requests meanwhile fail as writes, without waiting.
    QByteArray reply;
    QCOMPARE(connector.sendBinaryMessage(shortFrame("#IMGEXP*"), reply, 2000), -20);
    QCOMPARE(adaptor->opens.load(), 10);
}

void TestConnectorLimits::effectiveTimeout_data()
{
    QTest::addColumn<int>("valueLength");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("result");

    // The fake answers 250 ms late. A frame of 60000 bytes gets at least 600 ms.
    QTest::newRow("long frame stretches a short time-out") << 60000 << 50 << 0;
    QTest::newRow("short frame keeps its time-out") << 100 << 50 << -1;
    QTest::newRow("long enough time-out") << 100 << 2000 << 0;
}

void TestConnectorLimits::effectiveTimeout()
{
    QFETCH(int, valueLength);
    QFETCH(int, timeout);
    QFETCH(int, result);

    VXDeviceConnectorPrivate connector;
    QVERIFY(connector.connectToDevice(QStringLiteral("127.0.0.1"), m_fake->tcpPort, false));
    const QByteArray value(valueLength, 'v');
    QVERIFY(m_fake->control("delay 250"));
    QByteArray reply;
    QCOMPARE(connector.sendBinaryMessage(lengthCommand("#PRESTR" + value), reply, timeout), result);
    if (result == 0)
        QVERIFY(reply.endsWith(value + "\x06;\x03"));
    else
        QVERIFY(reply.isEmpty());
}

VX_TEST_GUILESS_MAIN(TestConnectorLimits)
#include "tst_connectorlimits.moc"
