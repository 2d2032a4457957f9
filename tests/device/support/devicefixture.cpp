/*
 * Gives device tests a peer to talk to: a fake reader or camera process over TCP, a fake reader
 * over a socat pty pair, or a settings table with no process behind it. connect() starts the peer,
 * fills in the device info, creates the connector and waits until it is connected; start() adds
 * the login and hands the connector to VXLoginedDevicesManage. Tests steer the process by lines on
 * its standard input. Its replies and its RX lines share one output, so query() and frames() both
 * collect frames into the same list. stop() takes down the connector first and the processes after
 * it.
 */
#include "devicefixture.h"

#include "vxconfig.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxdevicequeue.h"
#include "vxdevicesync.h"
#include "vxi18nutil.h"
#include "vxdevicekitprivate.h"
#include "vxlogineddevicesmanage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

TagList answerTags(const QList<QPair<QString, QByteArray>> &values, char status)
{
    TagList list;
    for (const auto &v : values) {
        // VXUpdateTags files the value under its full name with 0x06 as the last byte. The loop
        // then finds the entry whose key and sub-name join to that name and writes the value
        // again, ending in the wanted status byte.
        VXUpdateTags(list, v.first, v.second + char(0x06));
        for (auto &entry : list)
            for (_tagDataStreamSubTag &st : entry.second)
                if (entry.first + st.name == v.first)
                    st.data = v.second + status;
    }
    return list;
}

// The frame is "VXSCAN", the type in two bytes and the payload length in four, both high byte
// first, then the payload. A payload of 258 bytes has the length bytes 00 00 01 02.
QByteArray resultFrame(quint16 type, const QByteArray &payload)
{
    QByteArray f("VXSCAN");
    f += char(type >> 8);
    f += char(type & 0xff);
    const quint32 n = quint32(payload.size());
    for (int i = 3; i >= 0; --i)
        f += char((n >> (8 * i)) & 0xff);
    return f + payload;
}

QString FakeReaderProcess::sampleTable()
{
    return QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/offline/VXSample.xml");
}

bool FakeReaderProcess::start(const QStringList &args, const QString &table, const QString &program)
{
    QStringList all{QStringLiteral("--table"), table};
    all += args;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (program.endsWith(QLatin1String(".py")))
        m_process.start(QStringLiteral("python3"), QStringList{program} + all);
    else
        m_process.start(program, all);
    if (!m_process.waitForStarted(5000))
        return false;
    // A ceiling, not a wait: an interpreter on a loaded machine can take seconds.
    const QString ready = readLine(20000);
    if (!ready.startsWith(QLatin1String("READY")))
        return false;
    const QStringList words = ready.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 1; i + 1 < words.size(); i += 2) {
        if (words[i] == QLatin1String("tcp"))
            tcpPort = quint16(words[i + 1].section(QLatin1Char(':'), -1).toUInt());
        else if (words[i] == QLatin1String("log"))
            logPort = quint16(words[i + 1].section(QLatin1Char(':'), -1).toUInt());
    }
    return true;
}

void FakeReaderProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.write("quit\n");
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

// A null string means that the time ran out or that the process ended with no whole line left.
// Lines left by an ended process are still handed out first.
QString FakeReaderProcess::readLine(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!m_process.canReadLine()) {
        const int left = timeoutMs - int(t.elapsed());
        if (left <= 0 || !m_process.waitForReadyRead(qMin(left, 100))) {
            if (m_process.state() == QProcess::NotRunning && !m_process.canReadLine())
                return QString();
            if (t.elapsed() >= timeoutMs)
                return QString();
        }
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

void FakeReaderProcess::keep(const QString &line)
{
    if (!line.startsWith(QLatin1String("RX ")))
        return;
    // Empty parts are kept, so a line with no commands, with two blanks in a row, still has its
    // length at index 3. A missing stamp, the fifth word, becomes 0.
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.size() < 4)
        return;
    DeviceFrame f;
    f.kind = words.at(1).toInt();
    f.commands = words.at(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
    f.length = words.at(3).toInt();
    f.stamp = words.value(4).toLongLong();
    m_frames.append(f);
}

bool FakeReaderProcess::control(const QByteArray &line)
{
    // This line's own "OK <word>": a query before it leaves its "OK" unread, and taking that
    // one would return before the fake has read this line.
    const QString word = QString::fromUtf8(line).section(QLatin1Char(' '), 0, 0);
    // query() gives an empty but not null string for a bare "OK <word>", so isNull() tells a
    // refusal or a timeout from success.
    return !query(line, QStringLiteral("OK ") + word).isNull();
}

QString FakeReaderProcess::query(const QByteArray &line, const QString &word)
{
    m_process.write(line + '\n');
    QElapsedTimer t;
    t.start();
    // The five seconds cover the whole exchange and not each line. Frames that come in before the
    // reply go to keep() and are still there for frames(); other lines are dropped.
    while (t.elapsed() < 5000) {
        const QString reply = readLine(5000 - int(t.elapsed()));
        if (reply.isNull() || reply.startsWith(QLatin1String("ERR")))
            return QString();
        if (reply == word)
            return QStringLiteral("");
        if (reply.startsWith(word))
            return reply.mid(word.size()).trimmed();
        keep(reply);
    }
    return QString();
}

// The list grows from call to call until clearFrames(). Reading stops after 50 ms without output,
// so a frame printed later turns up in the next call.
QList<DeviceFrame> FakeReaderProcess::frames()
{
    // Everything the fake printed so far.
    while (m_process.waitForReadyRead(50) || m_process.canReadLine()) {
        while (m_process.canReadLine())
            keep(QString::fromUtf8(m_process.readLine()).trimmed());
    }
    return m_frames;
}

void FakeReaderProcess::clearFrames()
{
    // Lines already printed but not yet read must be taken in first, or they would show up after
    // the clearing as new frames.
    frames();
    m_frames.clear();
}

bool SocatPtyPair::start()
{
    // A link left by an earlier pair points at whichever pty now has its number, often
    // another test's: it must not pass for this pair's.
    removeLinks();
    m_process.start(QStringLiteral("socat"),
                    {QStringLiteral("-d"), QStringLiteral("-d"),
                     QStringLiteral("pty,raw,echo=0,link=") + dut(),
                     QStringLiteral("pty,raw,echo=0,link=") + peer()});
    if (!m_process.waitForStarted(5000))
        return false;
    return DeviceFixture::waitFor([this] { return QFile::exists(dut()) && QFile::exists(peer()); });
}

void SocatPtyPair::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    // Killed, socat leaves its links behind; an unplugged device's node goes with it.
    removeLinks();
}

void SocatPtyPair::removeLinks()
{
    QFile::remove(dut());
    QFile::remove(peer());
}

DeviceFixture::DeviceFixture()
{
    prepareEnvironment();
}

DeviceFixture::~DeviceFixture()
{
    stop();
}

void DeviceFixture::prepareEnvironment()
{
    // Static, so that the folder outlives the single fixture: VX_DATA_PATH goes on pointing to it
    // for the rest of the process.
    static QTemporaryDir dataDir;
    qputenv("VX_BROADCAST_ADDRESS", "127.255.255.255");
    if (qEnvironmentVariableIsEmpty("VX_DATA_PATH"))
        qputenv("VX_DATA_PATH", dataDir.path().toUtf8());
    VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
    // Configuration and language are set up once per process, after the environment and the data
    // folder are in place. Later fixtures repeat the other steps.
    static bool initialised = false;
    if (!initialised) {
        initialised = true;
        VXConfig::instance()->init();
        QDir().mkpath(VXConfig::instance()->dataPath() + QStringLiteral("/models"));
        VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
    }
    VXDeviceConfigs::instance()->init();
}

bool DeviceFixture::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

bool DeviceFixture::connect(Backend backend, const QString &table, const VXDeviceInfoMap &extraInfo)
{
    m_backend = backend;
    VXDeviceInfoMap info;
    // Every fixture is a device of its own, so two can run side by side.
    static int serial = 0;
    const QString sn = QStringLiteral("FR100-%1").arg(++serial, 4, 10, QLatin1Char('0'));
    info.insert(QStringLiteral("Product Name"), QStringLiteral("VXS-FR100"));
    info.insert(QStringLiteral("Serial Number"), sn);
    switch (backend) {
    case Tcp: {
        // The reader's log port too, as a networked reader announces it.
        if (!m_fake.start(QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--log-port"),
                                      QStringLiteral("0")} + m_fakeArgs,
                          table, m_program))
            return false;
        // announce() files its record under m_deviceId and needs the fake's port, so the fake has
        // to be running and the id set before the call.
        m_deviceId = sn;
        if (!announce())
            return false;
        info.insert(QStringLiteral("Ip Address"), QStringLiteral("127.0.0.1"));
        info.insert(QStringLiteral("Log Port"), QString::number(m_fake.logPort));
        break;
    }
    case Pty:
        // The pty pair comes first because the fake is given one end of it. The other end is named
        // in VX_SERIAL_PORTS as number=path, for the connectSerial() call below.
        if (!m_pty.start() || !m_fake.start(QStringList{QStringLiteral("--pty"), m_pty.peer()} + m_fakeArgs, table, m_program))
            return false;
        qputenv("VX_SERIAL_PORTS", QByteArray::number(SerialComNumber) + '=' + m_pty.dut().toUtf8());
        m_deviceId = sn + QStringLiteral(":COM%1").arg(SerialComNumber);
        break;
    case Offline:
        m_deviceId = sn + QStringLiteral(" (offline)");
        info.insert(QStringLiteral("offLine"), QStringLiteral("1"));
        info.insert(QStringLiteral("offLine_xml"), table);
        break;
    }
    // Extra entries come last and replace those set above: for a camera, VXS-VC200 takes the place
    // of VXS-FR100.
    for (auto it = extraInfo.cbegin(); it != extraInfo.cend(); ++it)
        info.insert(it.key(), it.value());
    m_connector = new VXDeviceConnector;
    m_connector->updateDeviceInfo(m_deviceId, info);
    bool ok = false;
    if (backend == Pty)
        ok = m_connector->connectSerial(SerialComNumber, 115200, 8, 0, 0);
    else
        ok = m_connector->connectDevice(true, m_startConsumer);
    if (!ok)
        return false;
    return waitFor([this] { return m_connector && m_connector->isConnected(); });
}

bool DeviceFixture::announce()
{
    VXDeviceKitPrivate *d = VXDeviceKit::Instance()->findChild<VXDeviceKitPrivate *>();
    if (!d || m_backend != Tcp || !m_fake.tcpPort)
        return false;
    auto *record = new DSDeviceSetting;
    record->info.insert(QStringLiteral("Ip Address"), QStringLiteral("127.0.0.1"));
    record->info.insert(QStringLiteral("Tcp Port Number"), QString::number(m_fake.tcpPort));
    record->info.insert(QStringLiteral("DLL"), QStringLiteral("4"));
    if (m_fake.logPort)
        record->info.insert(QStringLiteral("Log Port"), QString::number(m_fake.logPort));
    // The map holds plain pointers. take() removes the record for this id, if there is one, and
    // deleting it keeps a second announcement from leaking the first.
    delete d->m_netDevices.take(m_deviceId);
    d->m_netDevices.insert(m_deviceId, record);
    return true;
}

int DeviceFixture::login(const QString &user, const QString &password)
{
    return m_connector ? m_connector->login(user, password, false) : -1;
}

// On failure, what connect() has started stays up until stop() or the destructor. m_registered is
// set after add(), because it tells stop() who disposes of the connector.
bool DeviceFixture::start(Backend backend, const QString &table, const VXDeviceInfoMap &extraInfo)
{
    if (!connect(backend, table, extraInfo) || login() != 0)
        return false;
    VXLoginedDevicesManage::instance()->add(m_deviceId, m_connector);
    m_registered = true;
    return true;
}

QString DeviceFixture::cameraTable()
{
    return QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/offline/VXS-VC200.xml");
}

QString DeviceFixture::fakeCameraProgram()
{
    return QStringLiteral(VX_SOURCE_DIR "/tests/peers/fakecamera.py");
}

namespace {
const VXDeviceInfoMap &cameraInfo()
{
    static const VXDeviceInfoMap info{{QStringLiteral("ZQI SUPPORT"), QStringLiteral("1")},
                                      {QStringLiteral("Product Name"), QStringLiteral("VXS-VC200")}};
    return info;
}
} // namespace

bool DeviceFixture::connectCamera(const QStringList &cameraArgs)
{
    m_program = fakeCameraProgram();
    m_fakeArgs = cameraArgs;
    return connect(Tcp, QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/visioncamera.xml"), cameraInfo());
}

bool DeviceFixture::startCamera(Backend backend, const QStringList &cameraArgs)
{
    if (backend == Tcp) {
        if (!connectCamera(cameraArgs) || login() != 0)
            return false;
        VXLoginedDevicesManage::instance()->add(m_deviceId, m_connector);
        m_registered = true;
        return true;
    }
    return start(backend, cameraTable(), cameraInfo());
}

void DeviceFixture::stop()
{
    if (m_connector) {
        m_connector->stopAndDisconnect();
        // A registered connector is left to the manager, while one that did not get that far is
        // disconnected and deleted here.
        if (m_registered)
            VXLoginedDevicesManage::instance()->disconnectAllDevicesEx();
        else {
            m_connector->disconnectDevice(true);
            m_connector->deleteLater();
        }
        waitFor([this] {
            // processEvents() in waitFor() does not carry out a deleteLater() posted at the same
            // loop level, so those events are sent by hand. The wait ends when the guarded pointer
            // has become null, or after three seconds.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return m_connector.isNull();
        }, 3000);
    }
    m_registered = false;
    // The processes end last, so that the connector does not lose its peer while it is still
    // shutting down.
    m_fake.stop();
    m_pty.stop();
}

VXDeviceCommand *DeviceFixture::command() const
{
    return m_connector ? m_connector->command().data() : nullptr;
}

bool DeviceFixture::setAnswer(const QString &list, const QString &cmd, const QString &value,
                              EDataResult status)
{
    const char *word = status == DataResultAck ? "ack" : status == DataResultEnq ? "enq" : "nak";
    // The words of the line are parted by blanks, so an empty value is sent as "-" to keep its
    // place. One arg() call puts in all four at once, so a "%1" inside a value is not replaced.
    return m_fake.control(QStringLiteral("set %1 %2 %3 %4")
                              .arg(cmd, list, value.isEmpty() ? QStringLiteral("-") : value,
                                   QLatin1String(word))
                              .toUtf8());
}

bool DeviceFixture::resync()
{
    return command() && command()->sync().syncDeviceSettings(true);
}

bool DeviceFixture::script(const QString &cmd, const QStringList &replies)
{
    return m_fake.control(QStringLiteral("script %1 %2").arg(cmd, replies.join(QLatin1Char(' '))).toUtf8());
}

QList<DeviceFrame> DeviceFixture::frames()
{
    return m_fake.frames();
}

QJsonObject DeviceFixture::storedState()
{
    // A failed query gives a null string, which parses to an empty object.
    return QJsonDocument::fromJson(m_fake.query("state", QStringLiteral("STATE")).toUtf8()).object();
}

QJsonObject DeviceFixture::currentState(const QStringList &cmds)
{
    const QByteArray line = QByteArray("current ") + cmds.join(QLatin1Char(' ')).toLatin1();
    return QJsonDocument::fromJson(m_fake.query(line.trimmed(), QStringLiteral("CURRENT")).toUtf8())
        .object();
}

void DeviceFixture::setInlineJobs(bool on)
{
    // Without a connector there is no queue and the call does nothing, so it has to come after
    // connect().
    if (command())
        command()->queue().setInlineJobs(on);
}
