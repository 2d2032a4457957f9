#pragma once

// A logged-in device on the real kit: the fake reader over loopback TCP or a socat pty
// pair, or the kit's offline sample device. Later test suites build on it.

#include "vxdatastreamtypes.h"
#include "vxdeviceconnector.h"
#include "vxdevicekittypes.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class VXDeviceCommand;
class VXDeviceConnector;

// An answer list as a device sends it: every value followed by its status byte.
TagList answerTags(const QList<QPair<QString, QByteArray>> &values, char status = 0x06);

// A barcode frame of the result stream: "VXSCAN", the type and the payload's length.
QByteArray resultFrame(quint16 type, const QByteArray &payload);

// One request the fake reader saw: its frame kind, its commands and its size.
struct DeviceFrame
{
    int kind = 0;
    QStringList commands;
    int length = 0;
    // When the fake received it (its monotonic clock, nanoseconds).
    qint64 stamp = 0;
};

// The fake reader as a process, with its control channel on stdin/stdout.
class FakeReaderProcess
{
public:
    static QString sampleTable();
    ~FakeReaderProcess() { stop(); }

    bool start(const QStringList &args, const QString &table = sampleTable(),
               const QString &program = QStringLiteral(VX_SOURCE_DIR "/tests/peers/fakereader.py"));
    void stop();
    // One control line, answered by "OK"; RX lines met meanwhile are kept.
    bool control(const QByteArray &line);
    // One control line whose answer starts with word ("STATE", "STATS").
    QString query(const QByteArray &line, const QString &word);
    QList<DeviceFrame> frames();
    void clearFrames();
    quint16 tcpPort = 0;
    quint16 logPort = 0;

private:
    QString readLine(int timeoutMs);
    void keep(const QString &line);

    QProcess m_process;
    QList<DeviceFrame> m_frames;
};

class SocatPtyPair
{
public:
    ~SocatPtyPair() { stop(); }
    bool start();
    void stop();
    QString dut() const { return m_dir.path() + QStringLiteral("/dut"); }
    QString peer() const { return m_dir.path() + QStringLiteral("/peer"); }

private:
    void removeLinks();
    QTemporaryDir m_dir;
    QProcess m_process;
};

class DeviceFixture
{
public:
    enum Backend { Tcp, Pty, Offline };
    static constexpr int SerialComNumber = 37;

    DeviceFixture();
    ~DeviceFixture();

    // Connects (no login) on a backend; table is the fake reader's command table.
    bool connect(Backend backend, const QString &table = FakeReaderProcess::sampleTable(),
                 const VXDeviceInfoMap &extraInfo = {});
    // Connects, logs in and registers the connector as logged in.
    bool start(Backend backend, const QString &table = FakeReaderProcess::sampleTable(),
               const VXDeviceInfoMap &extraInfo = {});
    // A logged-in smart camera: the fake camera over TCP, or the offline demo camera.
    bool startCamera(Backend backend, const QStringList &cameraArgs = {});
    // The fake camera over TCP, connected and not logged in (the studio's own path logs in).
    bool connectCamera(const QStringList &cameraArgs = {});
    static QString cameraTable();
    static QString fakeCameraProgram();
    // Lists the TCP fake in the kit's network table, as discovery does when a reader answers
    // its scan; a scan's start drops the entry again while no connection is open.
    bool announce();
    int login(const QString &user = QStringLiteral("admin"),
              const QString &password = QStringLiteral("580947"));
    void stop();

    Backend backend() const { return m_backend; }
    QString deviceId() const { return m_deviceId; }
    VXDeviceConnector *connector() const { return m_connector.data(); }
    VXDeviceCommand *command() const;
    FakeReaderProcess &fake() { return m_fake; }

    // The fake device answers cmd in list ("*", "^" or "&") with value and status.
    bool setAnswer(const QString &list, const QString &cmd, const QString &value,
                   EDataResult status = DataResultAck);
    // Reads the three answer lists again.
    bool resync();
    // Replies for the next requests naming cmd: "ack", "nak", "enq", "malformed",
    // "close", "delay:MS".
    bool script(const QString &cmd, const QStringList &replies);
    QList<DeviceFrame> frames();
    void clearFrames() { m_fake.clearFrames(); }
    // The values the fake device has stored ("@" sets).
    QJsonObject storedState();
    // The values the fake device has in use, temporary ("#") sets included; cmds limits it.
    QJsonObject currentState(const QStringList &cmds = {});
    void setInlineJobs(bool on);
    // More arguments for the fake reader of the next connect ("--rfid-tags", PATH).
    void setFakeArgs(const QStringList &args) { m_fakeArgs = args; }
    // The reader program of the next connect: a ".py" peer runs under python3, any other
    // is started itself (pacedReaderProgram, the settings reader in C for timing runs).
    void setFakeProgram(const QString &program) { m_program = program; }
    static QString pacedReaderProgram() { return QStringLiteral(VX_PACED_READER); }
    // The next connect starts the result stream's consumer, as the studio's login does (tag
    // reports of an RFID reader need it).
    void setStartConsumer(bool on) { m_startConsumer = on; }

    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);
    static void prepareEnvironment();

private:
    Backend m_backend = Tcp;
    QString m_deviceId;
    QPointer<VXDeviceConnector> m_connector;
    FakeReaderProcess m_fake;
    SocatPtyPair m_pty;
    bool m_registered = false;
    QStringList m_fakeArgs;
    bool m_startConsumer = false;
    QString m_program = QStringLiteral(VX_SOURCE_DIR "/tests/peers/fakereader.py");
};

// Every command the fake reader received so far, in order.
inline QStringList sentCommands(DeviceFixture &device)
{
    QStringList sent;
    for (const DeviceFrame &f : device.frames())
        sent += f.commands;
    return sent;
}
