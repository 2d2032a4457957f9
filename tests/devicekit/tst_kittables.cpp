#include "kitfixture.h"

#include "vxtestregistry.h"

#include "idatastreamreadwrite.h"
#include "vxnetworkadaptor.h"

#include <vxds.h>

#include <QSignalSpy>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>

#include <atomic>

namespace {
using frames::kExposureQuery;
using frames::kExposureReply;
} // namespace

class TestKitTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void deviceIds_data();
    void deviceIds();
    void usbIdFollowsPath();
    void connectFailures_data();
    void connectFailures();
    void connectTcpAndLogPorts();
    void connectStreamBuildsEntry();
    void connectAutoDefaultPorts();
    void replacementAndDisconnect();
    void offlineSamples();
    void forwardingWithoutConnection();
    void deviceArrivalByPath();
    void sendWhileConnectingAndDisconnecting();

private:
    FakeReader *m_fake = nullptr;
    VXDeviceKitPrivate *m_kit = nullptr;
};

void TestKitTables::initTestCase()
{
    m_fake = new FakeReader;
    QVERIFY(m_fake->start());
    m_kit = new VXDeviceKitPrivate;
}

void TestKitTables::cleanupTestCase()
{
    delete m_kit;
    flushDeletes();
    delete m_fake;
}

void TestKitTables::cleanup()
{
    for (const QString &id : m_kit->m_netDevices.keys())
        m_kit->disconnectFromDevice(id, CommandPort);
    qDeleteAll(m_kit->m_netDevices);
    m_kit->m_netDevices.clear();
    qDeleteAll(m_kit->m_localDevices);
    m_kit->m_localDevices.clear();
    flushDeletes();
}

void TestKitTables::deviceIds_data()
{
    QTest::addColumn<VXDeviceInfoMap>("info");
    QTest::addColumn<QString>("id");
    QTest::newRow("serial port") << VXDeviceInfoMap{{"Serial Number", "SN1"},
                                                    {"Device Type", "SerialPort Device"},
                                                    {"COM", "7"}}
                                 << "SN1:COM7";
    QTest::newRow("network") << VXDeviceInfoMap{{"Serial Number", "SN2"},
                                                {"MAC Address", "00:11:22:33:44:55"}}
                             << "00:11:22:33:44:55";
    QTest::newRow("network without mac") << VXDeviceInfoMap{{"Serial Number", "SN3"}} << "SN3";
    QTest::newRow("nothing") << VXDeviceInfoMap{} << "";
}

void TestKitTables::deviceIds()
{
    QFETCH(VXDeviceInfoMap, info);
    QFETCH(QString, id);
    QCOMPARE(VXDeviceKitPrivate::makeDeviceId(info, QString()), id);
}

void TestKitTables::usbIdFollowsPath()
{
    const VXDeviceInfoMap usb{{"Serial Number", "SN"}, {"Device Type", "USB Device"}};
    const QString a = VXDeviceKitPrivate::makeDeviceId(usb, "/dev/hidraw-a");
    QVERIFY(a.startsWith("SN:USB"));
    QCOMPARE(VXDeviceKitPrivate::makeDeviceId(usb, "/dev/hidraw-a"), a);
    const int n = a.mid(6).toInt();
    QCOMPARE(VXDeviceKitPrivate::makeDeviceId(usb, "/dev/hidraw-b"),
             QStringLiteral("SN:USB%1").arg(n + 1));
    QCOMPARE(VXDeviceKitPrivate::makeDeviceId(usb, "/dev/hidraw-a"), a);
}

void TestKitTables::connectFailures_data()
{
    QTest::addColumn<int>("connectType");
    QTest::addColumn<QStringList>("drop");
    QTest::newRow("unknown type") << 3 << QStringList{};
    QTest::newRow("no ip") << int(ConnectTcp) << QStringList{"Ip Address"};
    QTest::newRow("tcp without port") << int(ConnectTcp) << QStringList{"Tcp Port Number"};
    QTest::newRow("refused") << int(ConnectTcp) << QStringList{"refuse"};
}

void TestKitTables::connectFailures()
{
    QFETCH(int, connectType);
    QFETCH(QStringList, drop);
    QSignalSpy changed(m_kit, &VXDeviceKitPrivate::deviceConnectChanged);
    QVERIFY(!m_kit->connectToDevice("missing", ConnectTcp, false, CommandPort));
    DSDeviceSetting *record = networkRecord(m_fake->tcpPort, m_fake->logPort);
    if (drop.contains("refuse")) {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        record->info["Tcp Port Number"] = QString::number(probe.serverPort());
    }
    for (const QString &key : drop)
        record->info.remove(key);
    m_kit->m_netDevices.insert("dev", record);
    QElapsedTimer t;
    t.start();
    QVERIFY(!m_kit->connectToDevice("dev", EConnectType(connectType), false, CommandPort));
    QVERIFY(t.elapsed() < 1500);
    QVERIFY(!m_kit->findConnector("dev", CommandPort));
    QCOMPARE(changed.count(), 0);
}

void TestKitTables::connectTcpAndLogPorts()
{
    m_kit->m_netDevices.insert("dev", networkRecord(m_fake->tcpPort, m_fake->logPort));
    QSignalSpy changed(m_kit, &VXDeviceKitPrivate::deviceConnectChanged);
    QVERIFY(m_kit->connectToDevice("dev", ConnectTcp, false, CommandPort));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0), (QList<QVariant>{"dev", true}));
    QVERIFY(m_kit->isConnected("dev"));
    QVERIFY(m_kit->connectToDevice("dev", ConnectTcp, false, LogPort));
    const DSConnectorPtr log = m_kit->findConnector("dev", LogPort);
    QVERIFY(log && log->isLogConnection());
    QCOMPARE(log->frameSize(), 4096);
    QByteArray reply;
    QCOMPARE(m_kit->sendBinaryMessage("dev", kExposureQuery, reply, 2000, CommandPort), 0);
    QCOMPARE(reply, kExposureReply);

    // A command connection alone: the log calls find nothing, and the other way round.
    QVERIFY(m_kit->disconnectFromDevice("dev", LogPort));
    // The log port never reports; the adaptor's own report of the connect may follow.
    for (const QList<QVariant> &c : changed)
        QCOMPARE(c, (QList<QVariant>{"dev", true}));
    QVERIFY(!m_kit->logQuery("dev"));
    QVERIFY(m_kit->sendBinaryMessage("dev", kExposureQuery, [](auto...) {}, this, 100, LogPort).isEmpty());
}

void TestKitTables::connectStreamBuildsEntry()
{
    // The transport library's TCP client carries the command connection.
    m_kit->m_netDevices.insert("dev", networkRecord(m_fake->tcpPort, m_fake->logPort));
    QVERIFY(m_kit->connectToDevice("dev", ConnectStream, false, CommandPort));
    const DeviceEntry *entry = m_kit->m_netDevices.value("dev")->entry;
    QVERIFY(entry);
    QCOMPARE(entry->type, 11);
    QCOMPARE(entry->tcp_port, m_fake->tcpPort);
    QCOMPARE(QString::fromUtf16(entry->path), QStringLiteral("127.0.0.1"));
    QCOMPARE(m_kit->findConnector("dev", CommandPort)->adaptor()->kind(),
             int(IDataStreamReadWrite::KindSerial));
    QByteArray reply;
    QCOMPARE(m_kit->sendBinaryMessage("dev", kExposureQuery, reply, 2000, CommandPort), 0);
    QCOMPARE(reply, kExposureReply);
    // A later ConnectTcp of the same record opens through that entry too.
    QVERIFY(m_kit->connectToDevice("dev", ConnectTcp, false, CommandPort));
    QCOMPARE(m_kit->findConnector("dev", CommandPort)->adaptor()->kind(),
             int(IDataStreamReadWrite::KindSerial));
}

void TestKitTables::connectAutoDefaultPorts()
{
    QTcpServer data, log;
    if (!data.listen(QHostAddress::LocalHost, 36520) || !log.listen(QHostAddress::LocalHost, 36525))
        QSKIP("ports 36520/36525 are taken");
    DSDeviceSetting *record = networkRecord(0, 0);
    record->info.remove("Tcp Port Number");
    record->info.remove("Log Port");
    m_kit->m_netDevices.insert("dev", record);
    QVERIFY(m_kit->connectToDevice("dev", ConnectAuto, false, CommandPort));
    QVERIFY(data.waitForNewConnection(2000));
    QVERIFY(m_kit->connectToDevice("dev", ConnectAuto, false, LogPort));
    QVERIFY(log.waitForNewConnection(2000));
    QVERIFY(m_kit->findConnector("dev", LogPort)->isLogConnection());
    // Without "Tcp Port Number" ConnectTcp fails, even for the log port.
    QVERIFY(!m_kit->connectToDevice("dev", ConnectTcp, false, LogPort));
    m_kit->disconnectFromDevice("dev", LogPort);
}

void TestKitTables::replacementAndDisconnect()
{
    m_kit->m_netDevices.insert("dev", networkRecord(m_fake->tcpPort, m_fake->logPort));
    QVERIFY(m_kit->connectToDevice("dev", ConnectTcp, false, CommandPort));
    QPointer<VXDeviceConnectorPrivate> first = m_kit->findConnector("dev", CommandPort).data();
    QVERIFY(m_kit->connectToDevice("dev", ConnectTcp, false, CommandPort));
    QCOMPARE(m_kit->connections(CommandPort).size(), 1);
    flushDeletes();
    QVERIFY(!first);
    QSignalSpy changed(m_kit, &VXDeviceKitPrivate::deviceConnectChanged);
    QSignalSpy barcodes(m_kit, &VXDeviceKitPrivate::barcodeReceived);
    // One round trip first, so the fake has taken the new client in.
    QByteArray reply;
    QCOMPARE(m_kit->sendBinaryMessage("dev", kExposureQuery, reply, 2000, CommandPort), 0);
    QVERIFY(m_fake->control("push-raw 41424344"));
    QTRY_COMPARE(barcodes.count(), 1);
    QCOMPARE(barcodes.at(0), (QList<QVariant>{"dev", QByteArray("ABCD")}));
    QVERIFY(m_kit->disconnectFromDeviceEx("dev", CommandPort));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0), (QList<QVariant>{"dev", false}));
    QVERIFY(!m_kit->disconnectFromDevice("dev", CommandPort));
    QCOMPARE(changed.count(), 1);
}

void TestKitTables::offlineSamples()
{
    QSignalSpy changed(m_kit, &VXDeviceKitPrivate::deviceConnectChanged);
    QVERIFY(m_kit->connectToOffLineDevice("offline", kSamples + "offline/VXSample.xml",
                                          kSamples + "offLineCfg.xml"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0), (QList<QVariant>{"offline", true}));
    QByteArray reply;
    QCOMPARE(m_kit->sendBinaryMessage("offline", shortFrame("#*"), reply, 2000, CommandPort), 0);
    // In the IMG group, whichever IMG command of the sample leads it.
    QVERIFY(QRegularExpression(QStringLiteral("IMG[^;]*EXP400\x06")).match(QString::fromLatin1(reply)).hasMatch());
    QVERIFY(!reply.contains('\x15'));
    QCOMPARE(m_kit->sendBinaryMessage("offline", shortFrame("#IMGGMA2.5"), reply, 2000,
                                      CommandPort),
             0);
    QCOMPARE(reply, frames::shortReply("@IMGGMA2.5\x06"));
    QVERIFY(!m_kit->connectToOffLineDevice("bad", kSamples + "offLineCfg.xml",
                                           kSamples + "offLineCfg.xml"));
    QVERIFY(!m_kit->findConnector("bad", CommandPort));
    QVERIFY(m_kit->disconnectFromDeviceEx("offline", CommandPort));

    // Opened again in the same run, the device answers what was set in it; another device
    // of the same files starts from them.
    QVERIFY(m_kit->connectToOffLineDevice("offline", kSamples + "offline/VXSample.xml", kSamples + "offLineCfg.xml"));
    QVERIFY(m_kit->connectToOffLineDevice("other", kSamples + "offline/VXSample.xml", kSamples + "offLineCfg.xml"));
    QCOMPARE(m_kit->sendBinaryMessage("offline", shortFrame("#IMGGMA*"), reply, 2000, CommandPort), 0);
    QCOMPARE(reply, frames::shortReply("@IMGGMA2.5\x06"));
    QCOMPARE(m_kit->sendBinaryMessage("other", shortFrame("#IMGGMA*"), reply, 2000, CommandPort), 0);
    QVERIFY2(!reply.contains("IMGGMA2.5"), reply.constData());
    QVERIFY(m_kit->disconnectFromDevice("offline", CommandPort));
    QVERIFY(m_kit->disconnectFromDevice("other", CommandPort));
}

void TestKitTables::forwardingWithoutConnection()
{
    QByteArray reply("keep");
    QCOMPARE(m_kit->sendBinaryMessage("none", kExposureQuery, reply, 100, CommandPort), -3);
    QCOMPARE(reply, QByteArray("keep"));
    bool called = false;
    QVERIFY(m_kit->sendBinaryMessage("none", kExposureQuery, [&](auto...) { called = true; }, this, 100,
                                     CommandPort)
                .isEmpty());
    QVERIFY(!called);
    QVERIFY(!m_kit->cancelRequest("none", "id", CommandPort));
    m_kit->cancelAllRequests("none", CommandPort);
    QCOMPARE(m_kit->setTimeOut_7E01("none", 100), -1);
    QVERIFY(!m_kit->isConnected("none"));
    QVERIFY(!m_kit->isDeviceRemove("none"));
    QVERIFY(!m_kit->logQuery("none"));
    m_kit->logRecv("none");
    m_kit->stopLogRecv("none");
    m_kit->startKeepAlive("none", 2000);
    m_kit->stopKeepAlive("none");
    m_kit->dbtDeviceArrival(true, false, "/dev/none");
    QVERIFY(!m_kit->connectToDevice_Cmd("none", "channel"));
}

void TestKitTables::deviceArrivalByPath()
{
    DSDeviceSetting *record = networkRecord(m_fake->tcpPort, m_fake->logPort);
    record->path = "/dev/Serial/By-Id/Reader";
    m_kit->m_netDevices.insert("dev", record);
    QVERIFY(m_kit->connectToDevice("dev", ConnectTcp, false, CommandPort));
    m_kit->dbtDeviceArrival(false, true, "");
    QVERIFY(!m_kit->isDeviceRemove("dev"));
    m_kit->dbtDeviceArrival(false, true, "/dev/serial/by-id/reader");
    QVERIFY(m_kit->isDeviceRemove("dev"));
    m_kit->dbtDeviceArrival(true, false, "/DEV/SERIAL/BY-ID/READER");
    QVERIFY(!m_kit->isDeviceRemove("dev"));
    QCOMPARE(m_kit->setTimeOut_7E01("dev", 0), 5500);
}

void TestKitTables::sendWhileConnectingAndDisconnecting()
{
    // Four threads send while the kit's thread replaces and removes the same connection;
    // a forwarded call keeps its connector until it returns.
    m_kit->m_netDevices.insert("dev", networkRecord(m_fake->tcpPort, m_fake->logPort));
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::atomic<int> sent{0};
    QList<QThread *> senders;
    for (int i = 0; i < 4; ++i) {
        senders << QThread::create([&] {
            while (!stop.load()) {
                QByteArray reply;
                const int r = m_kit->sendBinaryMessage("dev", kExposureQuery, reply, 500, CommandPort);
                if (r != 0 && r != -1 && r != -3 && r != -999)
                    ++unexpected;
                ++sent;
            }
        });
        senders.last()->start();
    }
    for (int i = 0; i < 200; ++i) {
        if (i % 2 == 0)
            m_kit->connectToDevice("dev", ConnectTcp, false, CommandPort);
        else
            m_kit->disconnectFromDevice("dev", CommandPort);
        QCoreApplication::processEvents();
        flushDeletes();
    }
    stop.store(true);
    for (QThread *t : senders) {
        QVERIFY(t->wait(10000));
        delete t;
    }
    flushDeletes();
    QCOMPARE(unexpected.load(), 0);
    QVERIFY(sent.load() > 0);
}

VX_TEST_GUILESS_MAIN(TestKitTables)
#include "tst_kittables.moc"
