#pragma once
// Fixtures of the firmware tests: the boot-loader simulator on a socat pty or loopback TCP,
// a settings file with short waits, packages from mkpackage.py.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "transporttest.h"
#include "vxds.h"
#include "vxdsfirmware.h"

namespace vxtest {

// Short waits so failures end in well under a second.
inline void useFastSettings(const QTemporaryDir &dir, const QByteArray &extra = QByteArray())
{
    const QString ini = dir.filePath("VXDataStream.ini");
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write("[main]\nKernelResponseTimeout=300\nParamTimeout=600\nNextTimeout=300\n"
            "ExitTimeout=300\nWaitResetTimeout=150\nWaitResetRepeat=3\n"
            + extra);
    f.close();
    qputenv("VX_DATASTREAM_INI", ini.toLocal8Bit());
}

// One simulator, on a pty (through socat) or on loopback TCP.
struct BootSim
{
    QTemporaryDir dir;
    SocatPair socat;
    QProcess process;
    int port = 0;
    bool tcp = false;
    QString log() const { return dir.filePath("sim.log"); }
    QString images() const { return dir.path(); }

    bool start(bool overTcp, const QByteArray &scenario)
    {
        tcp = overTcp;
        QStringList args { VX_SOURCE_DIR "/tests/peers/bootloader_sim.py", "--scenario",
                           QString::fromUtf8(scenario), "--log", log(), "--images", images() };
        if (tcp) {
            args << "--tcp" << "127.0.0.1:0";
        } else {
            if (!socat.start())
                return false;
            args << "--pty" << socat.peer() << "--vanish" << socat.dut();
            qputenv("VX_SERIAL_PORTS", ("7=" + socat.dut()).toLocal8Bit());
        }
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start("python3", args);
        if (!process.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        while (!process.canReadLine() && t.elapsed() < 20000)
            process.waitForReadyRead(100);
        const QByteArray line = process.readLine().trimmed();
        if (!line.startsWith("READY"))
            return false;
        if (tcp)
            port = line.mid(line.lastIndexOf(':') + 1).toInt();
        return true;
    }

    // Opens the stream the way the kit would: COM 7 at 9600 baud or a TCP client.
    bool open(vxds_handle h) const
    {
        int err = 0;
        if (tcp) {
            const DeviceEntry e = entryFor("127.0.0.1", VXDS_TYPE_TCP_CLIENT, uint16_t(port));
            return vxds_open_usb(h, &e, 0, &err) == 1;
        }
        SerialSettings s {};
        s.port = 7;
        s.baud = 9600;
        s.data_bits = 8;
        return vxds_open_com(h, &s, &err) == 1;
    }

    QStringList lines() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList params() const { return lines().filter(QRegularExpression("^RX param ")); }
    QByteArray image(int index) const
    {
        QFile f(dir.filePath(QString("image%1.bin").arg(index)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
        socat.kill();
    }
    ~BootSim() { stop(); }
};

inline QByteArray pattern(int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed * 17 + (i >> 8)) & 0xFF);
    return b;
}

// Packages written by mkpackage.py: file path and expected record.
inline QJsonObject makePackage(const QByteArray &description, const QString &path)
{
    QProcess p;
    p.start("python3", { VX_SOURCE_DIR "/tests/peers/mkpackage.py", description, path });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("mkpackage failed: %s", p.readAllStandardError().constData());
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Many packages in one run of mkpackage.py (an interpreter start costs more than the
// packages): descriptions[i] is written to paths[i]; the expected records in order.
inline QList<QJsonObject> makePackages(const QList<QByteArray> &descriptions, const QStringList &paths)
{
    QTemporaryDir dir;
    QFile list(dir.filePath("list.json"));
    if (!list.open(QIODevice::WriteOnly))
        qFatal("mkpackage: cannot write the list");
    list.write("[" + descriptions.join(',') + "]");
    list.close();
    QProcess p;
    p.start("python3", { VX_SOURCE_DIR "/tests/peers/mkpackage.py", "--batch", list.fileName(), dir.path() });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("mkpackage failed: %s", p.readAllStandardError().constData());
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    QList<QJsonObject> out;
    for (int i = 0; i < descriptions.size(); ++i) {
        QFile::remove(paths.value(i));
        if (lines.size() != descriptions.size() || !QFile::rename(dir.filePath(QString("%1.pkg").arg(i)), paths.value(i)))
            qFatal("mkpackage: package %d missing", i);
        out << QJsonDocument::fromJson(lines[i]).object();
    }
    return out;
}

} // namespace vxtest
