// The connector of one device: kit reports, information tests, connect paths,
// login codes and what a login leaves in the settings and the log.
#include <QMutex>

#include "visionservices.h"
#include "vxtestregistry.h"

#include "devicefixture.h"
#include "os/secretprotector.h"
#include "vxconfig.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxdeviceservice.h"
#include "vxdeviceservices.h"
#include "vxsettings.h"
#include "vxvisionsolution.h"

#include <QDir>
#include <QMutex>
#include <QSettings>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {
// Checks a device connector from its first device information to its end: kit signals, connecting,
// login, sending and the services a camera's login makes. Tests that need a link use a
// DeviceFixture, whose fake reader can be told to refuse, delay or drop; the others give a bare
// connector hand-made information. A connector needs its information and a connection before
// login() can succeed. The message log and the flags of the test services are static state, so the
// tests that change them put them back for those that follow.
QStringList g_log;
// Holds the handler that captureLog() passes texts on to. It is null until
// qInstallMessageHandler() has returned, which is why the call is guarded.
QtMessageHandler g_previous = nullptr;
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_log.append(text);
    // Debug texts are recorded but not passed on, so the search through g_log covers them as well.
    if (g_previous && type != QtDebugMsg)
        g_previous(type, context, text);
}
} // namespace

// Qt Test runs the slots in the order they are declared. That matters for the login services: once
// a test has registered one, the camera logins after it ask for it too.
class TestDeviceConnector : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void kitReportsForThisDeviceOnly();
    void informationTests();
    void sameDevice_data();
    void sameDevice();
    void connectRefusedByOtherTool();
    void commandChannels_data();
    void commandChannels();
    void loginNeedsConnection();
    void failedLoginAfterSuccess();
    void visionLogin();
    void visionLoginRefused();
    void cameraRefusesTheLoginAfterADrop();
    void visionServiceFailsLogin();
    void servicesEndWhileTheConnectorIsWhole();
    void sendHelpers();
};

void TestDeviceConnector::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    // A camera's login makes the vision services.
    registerVisionServices();
}

void TestDeviceConnector::kitReportsForThisDeviceOnly()
{
    VXDeviceConnector c;
    // This id is what the connector compares the kit's reports with.
    c.updateDeviceInfo("dev-1", {});
    QSignalSpy spy(&c, &VXDeviceConnector::deviceConnectChanged);
    VXDeviceKit *kit = VXDeviceKit::Instance();
    // Of the four reports two come through: the one for dev-2 is dropped, and the second true for
    // dev-1 changes nothing, which leaves true and then false.
    emit kit->deviceConnectChanged("dev-2", true);
    emit kit->deviceConnectChanged("dev-1", true);
    emit kit->deviceConnectChanged("dev-1", true);
    emit kit->deviceConnectChanged("dev-1", false);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).first().toBool(), true);
    QCOMPARE(spy.at(1).first().toBool(), false);
    QSignalSpy messages(&c, &VXDeviceConnector::messageReceived);
    emit kit->messageReceived("dev-2", "x");
    emit kit->messageReceived("dev-1", "y");
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().toByteArray(), QByteArray("y"));
}

void TestDeviceConnector::informationTests()
{
    VXDeviceConnector c;
    QCOMPARE(c.state(), DeviceStateFresh);
    c.updateDeviceInfo("SN1:COM3", {{"Product Name", ""}, {"Device Type", ""}, {"ZQI SUPPORT", "1"}});
    // The first device information takes the state from fresh to logged out.
    QCOMPARE(c.state(), DeviceStateLoggedOut);
    // An empty product name is replaced by this fallback text.
    QCOMPARE(c.productName(), QString("UNKNOW"));
    // An empty Device Type still counts as given; it takes a missing key to make this true, as
    // after the next update.
    QVERIFY(!c.lacksDeviceType());
    QVERIFY(c.isVisionDevice());
    QVERIFY(!c.isRfidDevice());
    QVERIFY(c.isComDevice());
    // The new map replaces the old one instead of being merged into it, so Device Type is gone
    // afterwards.
    c.updateDeviceInfo("SN1", {{"rfid", "1"}, {"offLine", ""}});
    QVERIFY(c.lacksDeviceType());
    QVERIFY(c.isRfidDevice());
    QVERIFY(c.isOffLine());
    QVERIFY(!c.isComDevice());
    // The connector hands the RFID mark on to its command model.
    QVERIFY(c.command()->isRfidDevice());
    QVERIFY(!c.command()->isImmediateMode());
}

void TestDeviceConnector::sameDevice_data()
{
    QTest::addColumn<VXDeviceInfoMap>("stored");
    QTest::addColumn<QString>("id");
    QTest::addColumn<VXDeviceInfoMap>("given");
    QTest::addColumn<bool>("same");
    const VXDeviceInfoMap a{{"Device Type", "A"}}, b{{"Device Type", "B"}}, none;
    QTest::newRow("equal types") << a << "id" << a << true;
    QTest::newRow("other types") << a << "id" << b << false;
    // A type on one side only makes it another device, while a type missing on both sides counts
    // as equal.
    QTest::newRow("one typed") << a << "id" << none << false;
    QTest::newRow("neither typed") << none << "id" << none << true;
    QTest::newRow("other id") << none << "other" << none << false;
}

void TestDeviceConnector::sameDevice()
{
    QFETCH(VXDeviceInfoMap, stored);
    QFETCH(QString, id);
    QFETCH(VXDeviceInfoMap, given);
    QFETCH(bool, same);
    VXDeviceConnector c;
    c.updateDeviceInfo("id", stored);
    QCOMPARE(c.isSameDevice(id, given), same);
    // Has to come after isSameDevice(), since a match stores the given map and would change what
    // that call compares with.
    QCOMPARE(c.updateDeviceInfoIfSame(id, given), same);
    QCOMPARE(c.deviceInfoMap(), same ? given : stored);
}

void TestDeviceConnector::connectRefusedByOtherTool()
{
    VXDeviceConnector c;
    QSignalSpy spy(&c, &VXDeviceConnector::deviceConnectChanged);
    c.updateDeviceInfo("held", {{"Is Connected To Configtool", "1"}});
    // The information says another tool holds the device: both ways to connect refuse, and no
    // consumer thread is left behind.
    QVERIFY(!c.connectDevice(true, true));
    QVERIFY(!c.connectForUpgrade());
    QVERIFY(!c.consumerThread());
    // The offline path ignores the other tool.
    c.updateDeviceInfo("held-offline", {{"Is Connected To Configtool", "1"}, {"offLine", "1"},
                                        {"offLine_xml", FakeReaderProcess::sampleTable()}});
    QVERIFY(c.connectDevice(true, true));
    // An offline device has no consumer thread even when the connect succeeds.
    QVERIFY(!c.consumerThread());
    QVERIFY(DeviceFixture::waitFor([&] { return c.isConnected(); }));
    c.disconnectDevice(true);
}

void TestDeviceConnector::commandChannels_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<bool>("stream");
    QTest::newRow("data pipe") << "DataPipe 1" << false;
    QTest::newRow("hid pos") << "HidPos 1" << false;
    QTest::newRow("usb") << "Usb 1" << true;
    QTest::newRow("other") << "Serial 1" << true;
}

void TestDeviceConnector::commandChannels()
{
    QFETCH(QString, channel);
    QFETCH(bool, stream);
    VXDeviceConnector c;
    c.updateDeviceInfo("chan", {});
    QVERIFY(!c.connectCommandChannel(channel)); // the kit has no such channel
    // Although the connect fails, the Usb and Serial channels leave the mark and a consumer thread
    // behind; DataPipe and HidPos leave neither.
    QCOMPARE(c.noDeviceType(), stream);
    QCOMPARE(c.consumerThread() != nullptr, stream);
}

void TestDeviceConnector::loginNeedsConnection()
{
    VXDeviceConnector c;
    c.updateDeviceInfo("nowhere", {});
    // -1 stands for no connection. The camera tests below get -2 for a refused login and -3 for a
    // service that does not start.
    QCOMPARE(c.login("admin", "580947", false), -1);
    QCOMPARE(c.state(), DeviceStateLoggedOut);
}

void TestDeviceConnector::failedLoginAfterSuccess()
{
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QCOMPARE(device.login(), 0);
    QCOMPARE(device.connector()->state(), DeviceStateLoggedIn);
    // The link drops: a second login fails and leaves no "logged in" behind.
    QVERIFY(device.fake().control("drop"));
    // The drop is noticed some time after the command, so the second login has to wait until the
    // connector knows of it.
    QVERIFY(DeviceFixture::waitFor([&] { return !device.connector()->isConnected(); }));
    QCOMPARE(device.login(), -1);
    QCOMPARE(device.connector()->state(), DeviceStateLoggedOut);
}

void TestDeviceConnector::visionLogin()
{
    // The package of this camera is already in the data folder.
    QDir().mkpath(VXConfig::instance()->dataPath() + "/models");
    const QString folder = VXConfig::instance()->modelsDir("VXS-VC200");
    QVERIFY(!folder.isEmpty());
    // An empty file will do. Opening it also proves that the folder exists, as QFile creates no
    // folders.
    QFile marker(folder + "/texts.txt");
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();

    DeviceFixture device;
    // The ZQI SUPPORT entry makes this a vision device, so that the login takes the camera's path.
    QVERIFY(device.connect(DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), {{"ZQI SUPPORT", "1"}}));
    g_log.clear();
    g_previous = qInstallMessageHandler(captureLog);
    const QString password = "s3cret-Pw";
    const int code = device.connector()->login("admin", password, true);
    // The old handler returns before the first check: a failing QCOMPARE leaves the function at
    // once and would keep captureLog() installed.
    qInstallMessageHandler(g_previous);
    QCOMPARE(code, 0);
    QCOMPARE(device.connector()->deviceProperties().value("maxSolutions").toInt(), 8);
    QVERIFY(device.connector()->visionSolution());
    // The login, then the solution service reads the camera's solutions.
    const QStringList sent = sentCommands(device);
    QVERIFY(sent.contains("USRLGI"));
    // mid() takes the one command after the last USRLGI. If nothing followed, the list would be
    // empty and the comparison would fail without reading past the end.
    QCOMPARE(sent.mid(sent.lastIndexOf("USRLGI") + 1, 1), QStringList{"SOLLST"});
    // Neither the password nor the name of its field may appear in a line, debug texts included.
    for (const QString &line : qAsConst(g_log))
        QVERIFY2(!line.contains(password) && !line.contains("usrPwd"), qPrintable(line));
    // Remembered only in protected form.
    QSettings ini(VXConfig::instance()->softwareIniPath(), QSettings::IniFormat);
    const QString raw = ini.value(device.deviceId() + "/password").toString();
    QVERIFY(!raw.contains(password));
    QVERIFY(SecretProtector::isProtected(raw));
    QString clear;
    // unprotect() is given the same key the value is stored under.
    QVERIFY(SecretProtector::unprotect(raw, device.deviceId() + "/password", &clear));
    QCOMPARE(clear, password);
    QCOMPARE(VXSettings::instance()->value("account", device.deviceId()).toString(), QString("admin"));
}

void TestDeviceConnector::visionLoginRefused()
{
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), {{"ZQI SUPPORT", "1"}}));
    QVERIFY(device.fake().control("login nak"));
    QCOMPARE(device.connector()->login("admin", "580947", false), -2);
    // A refused login also ends the connection, and the test allows time for that.
    QVERIFY(DeviceFixture::waitFor([&] { return !device.connector()->isConnected(); }));
    QVERIFY(!device.connector()->visionSolution());
}

// The camera's link drops and the camera then refuses the new login: the user is told, and
// nothing else reaches the camera (no keep-alive, no command) until a login from the home page.
void TestDeviceConnector::cameraRefusesTheLoginAfterADrop()
{
    DeviceFixture device;
    QVERIFY(device.startCamera(DeviceFixture::Tcp));
    VXDeviceConnector *c = device.connector();
    // The spy has to exist before the link drops, or the signal could be missed.
    QSignalSpy renewed(c, &VXDeviceConnector::sessionRenewed);
    // The refusal is set up before the drop; the other way round, the new login might still be
    // accepted.
    QVERIFY(device.fake().control("login nak"));
    QVERIFY(device.fake().control("drop-link"));
    QVERIFY(DeviceFixture::waitFor([&] { return !c->isConnected(); }));
    QVERIFY(renewed.wait(15000));
    QCOMPARE(renewed.first().first().toBool(), false);
    // The state stays at logged in although the session is lost. That commands are held back shows
    // in the error code below, not here.
    QCOMPARE(c->state(), DeviceStateLoggedIn);
    QByteArray value;
    int error = 0;
    // The command fails with the session code; the list of the last connection then proves that it
    // never reached the camera.
    QCOMPARE(c->sendCommand(DataProtocolLength, "SOLLST", value, QByteArray(), &error, 3000), DataResultNak);
    QCOMPARE(error, kSessionLostCode);
    // Past a keep-alive interval: the new connection saw the refused login and nothing else.
    QTest::qWait(5500);
    const QJsonObject sessions =
        QJsonDocument::fromJson(device.fake().query("sessions", "SESSIONS").toUtf8()).object();
    const QJsonArray conns = sessions.value("connections").toArray();
    // The dropped connection and the new one make at least two, and the last in the list is the
    // new one.
    QVERIFY(conns.size() >= 2);
    QCOMPARE(conns.last().toObject().value("commands").toArray(), QJsonArray{"USRLGI"});
}

namespace {
// A service of a module above the device model whose start-up can be made to fail.
class ProbeService : public VXDeviceService
{
public:
    // The flags are static because the service is created inside login(), where the test cannot
    // set anything on the object first.
    static bool s_fail;
    static int s_made;
    using VXDeviceService::VXDeviceService;
    // A false here is what makes the login return -3.
    bool init() override { return !s_fail; }
};
bool ProbeService::s_fail = false;
int ProbeService::s_made = 0;
} // namespace

// Every registered service is made for each connector at a camera's login; one that cannot
// start fails the login.
void TestDeviceConnector::visionServiceFailsLogin()
{
    VXDeviceServices::registerLoginService(
        "TestProbe", [](VXDeviceConnector *c) -> VXDeviceService * {
            ++ProbeService::s_made;
            return new ProbeService(c);
        });
    DeviceFixture device;
    QVERIFY(device.connect(
        DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), { { "ZQI SUPPORT", "1" } }));
    // Set before the login, since init() is called in the course of it.
    ProbeService::s_fail = true;
    ProbeService::s_made = 0;
    QCOMPARE(device.connector()->login("admin", "580947", false), -3);
    QVERIFY(device.connector()->state() != DeviceStateLoggedIn);
    // The service that failed to start stays with the connector and can still be found by name.
    QVERIFY(device.connector()->service("TestProbe"));
    QCOMPARE(ProbeService::s_made, 1);
    // The registration remains in force, so with the flag left on, later camera logins would fail
    // as well.
    ProbeService::s_fail = false;
    DeviceFixture again;
    QVERIFY(again.connect(
        DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), { { "ZQI SUPPORT", "1" } }));
    QCOMPARE(again.connector()->login("admin", "580947", false), 0);
    QVERIFY(again.connector()->visionSolution());
    QVERIFY(again.connector()->service("TestProbe"));
    // The second connector got a service of its own, which brings the count from 1 to 2.
    QCOMPARE(ProbeService::s_made, 2);
}

namespace {
// Sends through its connector as it goes, as a service's task thread still at work does.
class SendingService : public VXDeviceService
{
public:
    // The results are static as well, because they are read after the service has been destroyed.
    static bool s_armed;
    static bool s_whole;
    static EDataResult s_last;
    using VXDeviceService::VXDeviceService;
    bool init() override { return true; }
    // Sends from the destructor to find out whether the connector still works when its services
    // end.
    ~SendingService() override
    {
        // The cast works only while the parent is still a complete connector. Left to the QObject
        // base class, which deletes remaining children last, the service would find a plain
        // QObject and get null.
        auto *connector = qobject_cast<VXDeviceConnector *>(parent());
        s_whole = connector != nullptr;
        if (!connector)
            return;
        QByteArray value;
        int error = 0;
        s_last = connector->sendCommand(DataProtocolShort, "#BEPVOL", value, "2", &error, 5000);
    }
};
bool SendingService::s_armed = false;
bool SendingService::s_whole = false;
// Starts as a NAK, so an ACK can only come from the send in the destructor.
EDataResult SendingService::s_last = DataResultNak;
} // namespace

void TestDeviceConnector::servicesEndWhileTheConnectorIsWhole()
{
    VXDeviceServices::registerLoginService(
        "TestSending", [](VXDeviceConnector *c) -> VXDeviceService * {
            // Gives no service unless armed, which keeps it out of the logins of other tests.
            return SendingService::s_armed ? new SendingService(c) : nullptr;
        });
    SendingService::s_armed = true;
    DeviceFixture device;
    QVERIFY(device.connect(
        DeviceFixture::Tcp, FakeReaderProcess::sampleTable(), { { "ZQI SUPPORT", "1" } }));
    // The result is kept and the flag lowered before the check, so that a failed login does not
    // leave the service armed.
    const bool loggedIn = device.connector()->login("admin", "580947", false) == 0;
    SendingService::s_armed = false;
    QVERIFY(loggedIn);
    QVERIFY(device.connector()->service("TestSending"));
    // Deleted while the fixture and its fake reader are still there, so that the last send can be
    // answered.
    delete device.connector();
    QVERIFY(SendingService::s_whole);
    QCOMPARE(SendingService::s_last, DataResultAck);
}

void TestDeviceConnector::sendHelpers()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceConnector *c = device.connector();
    QByteArray value;
    // Starts at -1, so the 0 after the send shows that the code was written.
    int error = -1;
    QCOMPARE(c->sendCommand(DataProtocolShort, "#BEPVOL", value, "2", &error, 5000), DataResultAck);
    QCOMPARE(error, 0);
    QCOMPARE(value, QByteArray("2"));
    // A command the device does not know ends in ENQ, which is not the same as the NAK of a
    // refusal.
    QCOMPARE(c->sendCommand(DataProtocolShort, "NOSUCH", value, {}, &error, 5000), DataResultEnq);
    QMap<QString, QByteArray> map;
    QVERIFY(c->sendCommandForTagMap(DataProtocolShort, "@BEPVOL*", map, nullptr, 5000));
    // The map's key is the bare command, without the @ and the * of the request; the value is the
    // 2 set above.
    QCOMPARE(map.value("BEPVOL"), QByteArray("2"));
    bool called = false;
    EDataResult asyncResult = DataResultNak;
    c->sendCommandAsync(DataProtocolShort, "#ILLENA",
                        [&](const QString &, EDataResult r, int, const QByteArray &, QObject *) {
                            called = true;
                            asyncResult = r;
                        },
                        this, "1", 5000);
    // The callback writes to locals of this function, so it has to have run before they are read.
    QVERIFY(DeviceFixture::waitFor([&] { return called; }));
    QCOMPARE(asyncResult, DataResultAck);
    // A send that times out is a NAK with the kit's code handed out.
    QVERIFY(device.script("BEPVOL", {"delay:1500"}));
    // The limit is 300 ms here and in the send, while the answer is held back for 1500 ms, so it
    // comes about 1200 ms too late.
    c->setTimeOut7E01(300);
    QCOMPARE(c->sendCommand(DataProtocolShort, "#BEPVOL", value, "1", &error, 300), DataResultNak);
    QVERIFY(error != 0);
}

VX_TEST_MAIN(TestDeviceConnector)
#include "tst_deviceconnector.moc"
