// The kit's published interface: signal order and types, every method by its exact
// signature, the relays from the implementation and the forwarding of results.
#include "kitfixture.h"
#include "vxdevicekit.h"

#include "vxtestregistry.h"

#include <vxds.h>

#include <QMetaMethod>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Every exported method, named by the exact signature callers compile against.
using K = VXDeviceKit;
struct MethodSignatures
{
    bool (K::*connectToDevice1)(const QString &, EConnectType, bool, EDevicePortType)
        = &K::connectToDevice;
    bool (K::*connectToDevice2)(const QString &, quint16, quint32, quint8, quint8, quint8)
        = &K::connectToDevice;
    bool (K::*connectToDevice_Cmd)(const QString &, const QString &) = &K::connectToDevice_Cmd;
    bool (K::*connectToOffLineDevice)(const QString &, const QString &, const QString &)
        = &K::connectToOffLineDevice;
    bool (K::*disconnectFromDevice)(const QString &, EDevicePortType) = &K::disconnectFromDevice;
    bool (K::*disconnectFromDeviceEx)(const QString &, EDevicePortType)
        = &K::disconnectFromDeviceEx;
    QString (K::*sendAsync)(
        const QString &, const QByteArray &, DSReplyCallback, QObject *, int, EDevicePortType)
        = &K::sendBinaryMessage;
    int (K::*sendSync)(const QString &, const QByteArray &, QByteArray &, int, EDevicePortType)
        = &K::sendBinaryMessage;
    bool (K::*cancelRequest)(const QString &, const QString &, EDevicePortType) = &K::cancelRequest;
    void (K::*cancelAllRequests)(const QString &, EDevicePortType) = &K::cancelAllRequests;
    int (K::*setTimeOut_7E01)(const QString &, int) = &K::setTimeOut_7E01;
    bool (K::*isConnected)(const QString &) = &K::isConnected;
    bool (K::*isDeviceRemove)(const QString &) = &K::isDeviceRemove;
    void (K::*dbtDeviceArrival)(bool, bool, const QString &) = &K::dbtDeviceArrival;
    void (K::*startKeepAlive)(const QString &, int) = &K::startKeepAlive;
    void (K::*stopKeepAlive)(const QString &) = &K::stopKeepAlive;
    void (K::*logRecv)(const QString &) = &K::logRecv;
    bool (K::*logQuery)(const QString &) = &K::logQuery;
    void (K::*stopLogRecv)(const QString &) = &K::stopLogRecv;
    bool (K::*decodeImage)(QString &, QByteArray, int, int, QByteArray &, int *) = &K::decodeImage;
    bool (K::*updateFirmwareFile)(const QString &, const QString &, int, unsigned *)
        = &K::updateFirmwareFile;
    int (K::*checkUpdateFirmwareInfo)(const QString &, const QString &)
        = &K::checkUpdateFirmwareInfo;
    bool (K::*getUpdateFirmwareState)(const QString &, int &, int &, int &, int &)
        = &K::getUpdateFirmwareState;
    bool (K::*startDeviceScan)(EScanType, int) = &K::startDeviceScan;
    bool (K::*stopDeviceScan)(EScanType) = &K::stopDeviceScan;
    bool (K::*refreshDeviceScan)(EScanType) = &K::refreshDeviceScan;
    void (K::*pauseBroadcastDeviceEnum)(bool) = &K::pauseBroadcastDeviceEnum;
    void (K::*pauseBroadcastDeviceCheckOffLine)(bool) = &K::pauseBroadcastDeviceCheckOffLine;
    void (K::*setRefreshTime)(int) = &K::setRefreshTime;
    void (K::*setCheckDeviceAliveTime)(int) = &K::setCheckDeviceAliveTime;
    void (K::*setDelayEnumTime)(int) = &K::setDelayEnumTime;
    int (K::*enumDevicesUsbAndNet)(QList<QString> &) = &K::enumDevicesUsbAndNet;
    int (K::*getAllNetDevices)(QMap<QString, VXDeviceInfoMap> &) = &K::getAllNetDevices;
    int (K::*addDevice)(const QString &, const QString &) = &K::addDevice;
    int (K::*blinkNotify)(const VXDeviceInfoMap &) = &K::blinkNotify;
    int (K::*changeDeviceAlias)(const VXDeviceInfoMap &) = &K::changeDeviceAlias;
    int (K::*changeDeviceNetwork)(const VXDeviceInfoMap &) = &K::changeDeviceNetwork;
    int (K::*setDeviceNetworkGroup)(QString) = &K::setDeviceNetworkGroup;
    unsigned int (K::*getKitVersion)() = &K::getKitVersion;
    unsigned int (K::*getDataStreamVersion)() = &K::getDataStreamVersion;
    bool (K::*getPakInfo5)(const QString &, QString &, QString &, QString &, unsigned int *)
        = &K::getPakInfo;
    bool (K::*getPakInfo2)(const QString &, QString &) = &K::getPakInfo;
    bool (K::*isIfp)(const QString &) = &K::isIfp;
    bool (K::*extractIfpFile)(const QString &) = &K::extractIfpFile;
};
} // namespace

class TestKitInterface : public QObject
{
    Q_OBJECT
private slots:
    void signalsInOrder();
    void methodTable();
    void versions();
    void relaysAndForwarding();
    void resultsWithoutConnection();

private:
    VXDeviceKitPrivate *impl()
    {
        return VXDeviceKit::Instance()->findChild<VXDeviceKitPrivate *>();
    }
};

void TestKitInterface::signalsInOrder()
{
    struct Expected
    {
        const char *signature;
    };
    const Expected expected[] = {
        { "deviceUpdated(QString,VXDeviceInfoMap)" },
        { "deviceConnectChanged(QString,bool)" },
        { "deviceNetworkChanged(QString,QString,int)" },
        { "deviceAliasChanged(QString,QString,int)" },
        { "deviceNetworkGroup(QString,QString,int)" },
        { "messageReceived(QString,QByteArray)" },
        { "barcodeReceived(QString,QByteArray)" },
        { "logDataReceived(QString,QByteArray)" },
        { "logDisconnect(QString)" },
        { "serialPortDeviceEnumEnd()" },
        { "deviceOffLine(QString)" },
        { "lateReplyReceived(QString,QString,QByteArray)" },
    };
    const QMetaObject &mo = VXDeviceKit::staticMetaObject;
    QList<QMetaMethod> found;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        if (mo.method(i).methodType() == QMetaMethod::Signal)
            found.append(mo.method(i));
    }
    QCOMPARE(found.size(), int(std::size(expected)));
    for (int i = 0; i < found.size(); ++i) {
        QCOMPARE(found.at(i).methodSignature(), QByteArray(expected[i].signature));
        QCOMPARE(found.at(i).methodIndex() - mo.methodOffset(), i);
    }
}

void TestKitInterface::methodTable()
{
    // The table compiles only while each overload keeps its exact signature.
    const MethodSignatures table;
    static_assert(sizeof(MethodSignatures) == 44 * sizeof(&K::isIfp), "44 methods");
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QCOMPARE((kit->*table.getKitVersion)(), 1u);
    QVERIFY((kit->*table.isIfp)(QStringLiteral("/x/a.IFP")));
    QVERIFY(!(kit->*table.isIfp)(QStringLiteral("/x/a.ifp.bak")));
}

void TestKitInterface::versions()
{
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QCOMPARE(kit->getKitVersion(), 1u);
    QCOMPARE(kit->getDataStreamVersion(), unsigned(vxds_get_lib_version()));
    QVERIFY(kit->getDataStreamVersion() != 0);
}

void TestKitInterface::relaysAndForwarding()
{
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QVERIFY(impl());
    QCOMPARE(kit->findChildren<VXDeviceKitPrivate *>().size(), 1);

    // A receiver in the kit's thread sees the connect signal during the call.
    QList<QPair<QString, bool>> seen;
    bool during = false;
    bool inCall = false;
    QObject receiver;
    connect(kit, &VXDeviceKit::deviceConnectChanged, &receiver, [&](const QString &id, bool on) {
        seen.append({ id, on });
        during = during || inCall;
    });
    inCall = true;
    QVERIFY(kit->connectToOffLineDevice(
        "offline", kSamples + "offline/VXSample.xml", kSamples + "offLineCfg.xml"));
    inCall = false;
    QVERIFY(during);
    QCOMPARE(seen, (QList<QPair<QString, bool>> { { "offline", true } }));
    QVERIFY(kit->isConnected("offline"));

    QByteArray reply;
    QCOMPARE(
        kit->sendBinaryMessage("offline", shortFrame("#IMGGMA2.5"), reply, 2000, CommandPort), 0);
    QCOMPARE(reply, frames::shortReply("@IMGGMA2.5\x06"));

    QEventLoop loop;
    int code = 1;
    QByteArray asyncReply;
    const QString id = kit->sendBinaryMessage(
        "offline", shortFrame("#IMGGMA2.5"),
        [&](const QString &, int err, const QByteArray &bytes, QObject *) {
            code = err;
            asyncReply = bytes;
            loop.quit();
        },
        &receiver, 2000, CommandPort);
    QVERIFY(!id.isEmpty());
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(code, 0);
    QCOMPARE(asyncReply, reply);

    // Every relay of the implementation reaches the kit's signal unchanged.
    VXDeviceKitPrivate *p = impl();
    QSignalSpy updated(kit, &VXDeviceKit::deviceUpdated);
    QSignalSpy network(kit, &VXDeviceKit::deviceNetworkChanged);
    QSignalSpy alias(kit, &VXDeviceKit::deviceAliasChanged);
    QSignalSpy group(kit, &VXDeviceKit::deviceNetworkGroup);
    QSignalSpy message(kit, &VXDeviceKit::messageReceived);
    QSignalSpy barcode(kit, &VXDeviceKit::barcodeReceived);
    QSignalSpy log(kit, &VXDeviceKit::logDataReceived);
    QSignalSpy logEnd(kit, &VXDeviceKit::logDisconnect);
    QSignalSpy enumEnd(kit, &VXDeviceKit::serialPortDeviceEnumEnd);
    QSignalSpy offLine(kit, &VXDeviceKit::deviceOffLine);
    const VXDeviceInfoMap info { { "Serial Number", "S1" } };
    emit p->deviceUpdated("a", info);
    emit p->deviceNetworkChanged("sn", "mac", 1);
    emit p->deviceAliasChanged("sn", "mac", 2);
    emit p->deviceNetworkGroup("sn", "mac", -1);
    emit p->messageReceived("a", "m");
    emit p->barcodeReceived("a", "b");
    emit p->logDataReceived("a", "l");
    emit p->logDisconnect("a");
    emit p->serialPortDeviceEnumEnd();
    emit p->deviceOffLine("a");
    QCOMPARE(updated.value(0), (QList<QVariant> { "a", QVariant::fromValue(info) }));
    QCOMPARE(network.value(0), (QList<QVariant> { "sn", "mac", 1 }));
    QCOMPARE(alias.value(0), (QList<QVariant> { "sn", "mac", 2 }));
    QCOMPARE(group.value(0), (QList<QVariant> { "sn", "mac", -1 }));
    QCOMPARE(message.value(0), (QList<QVariant> { "a", QByteArray("m") }));
    QCOMPARE(barcode.value(0), (QList<QVariant> { "a", QByteArray("b") }));
    QCOMPARE(log.value(0), (QList<QVariant> { "a", QByteArray("l") }));
    QCOMPARE(logEnd.value(0), (QList<QVariant> { "a" }));
    QCOMPARE(enumEnd.count(), 1);
    QCOMPARE(offLine.value(0), (QList<QVariant> { "a" }));

    seen.clear();
    QVERIFY(kit->disconnectFromDevice("offline", CommandPort));
    QCOMPARE(seen, (QList<QPair<QString, bool>> { { "offline", false } }));
    QVERIFY(!kit->disconnectFromDevice("offline", CommandPort));
    flushDeletes();
}

void TestKitInterface::resultsWithoutConnection()
{
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QByteArray reply("keep");
    QCOMPARE(kit->sendBinaryMessage("none", "x", reply, 50, CommandPort), -3);
    QCOMPARE(reply, QByteArray("keep"));
    QVERIFY(
        kit->sendBinaryMessage("none", "x", DSReplyCallback(), nullptr, 50, CommandPort).isEmpty());
    QCOMPARE(kit->setTimeOut_7E01("none", 10), -1);
    QCOMPARE(kit->checkUpdateFirmwareInfo("none", "/x.pak"), 0);
    unsigned err = 77;
    QVERIFY(!kit->updateFirmwareFile("none", "/x.pak", 0, &err));
    QCOMPARE(err, 77u);
    int a = 5, b = 5, c = 5, d = 5;
    QVERIFY(!kit->getUpdateFirmwareState("none", a, b, c, d));
    QCOMPARE(a + b + c + d, 20);
    QString id = "none";
    QByteArray result("r");
    int count = 9;
    QVERIFY(!kit->decodeImage(id, QByteArray(16, 0), 4, 4, result, &count));
    QCOMPARE(count, 9);
    QCOMPARE(result, QByteArray("r"));
    QVERIFY(!kit->isConnected("none"));
    QVERIFY(!kit->logQuery("none"));
}

VX_TEST_GUILESS_MAIN(TestKitInterface)
#include "tst_kitinterface.moc"
