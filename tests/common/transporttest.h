#pragma once
// Shared fixtures of the transport tests: per-process registry names, pty pairs, entries.
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "vxds.h"

namespace vxtest {

// The registry tool built next to the tests, which plays another process of the library.
inline QString regtoolPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/regtool");
}

// Every test process gets registry tables of its own.
inline QByteArray useOwnRegistry(const char *tag)
{
    const QByteArray name = QByteArray("vxdst") + tag + QByteArray::number(getpid());
    qputenv("VX_IPC_NAME", name);
    return name;
}

inline void dropRegistry(const QByteArray &name)
{
    const QByteArray prefix = "/" + name + "-" + QByteArray::number(geteuid());
    shm_unlink(prefix + "-ShareMemory");
    shm_unlink(prefix + "-ShareMemoryCmd");
    const QByteArray dir = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
        ? QByteArray("/tmp")
        : qgetenv("XDG_RUNTIME_DIR");
    ::unlink(dir + "/" + name + "-" + QByteArray::number(geteuid()) + ".lock");
    ::unlink(dir + "/" + name + "-" + QByteArray::number(geteuid()) + ".users");
}

// A pty: the test holds the master, the library opens the slave by its path.
struct PtyPair
{
    int master = -1;
    QByteArray slavePath;
    int slaveKeep = -1; // keeps the line up while the library reopens the slave
    bool open()
    {
        int slave = -1;
        char name[128] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return false;
        termios t {};
        tcgetattr(master, &t);
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
        slavePath = name;
        slaveKeep = slave;
        return true;
    }
    void closeMaster()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
    ~PtyPair()
    {
        closeMaster();
        if (slaveKeep >= 0)
            ::close(slaveKeep);
    }
    bool send(const QByteArray &bytes) const
    {
        return ::write(master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // Reads from the master until `count` bytes came or `ms` passed.
    QByteArray receive(int count, int ms = 2000) const
    {
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (out.size() < count && t.elapsed() < ms) {
            pollfd p { master, POLLIN, 0 };
            if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                char buf[4096];
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0)
                    out.append(buf, int(n));
            }
        }
        return out;
    }
};

// socat's pair of linked ptys, for a far end that can vanish as a whole.
struct SocatPair
{
    QTemporaryDir dir;
    QProcess process;
    QString dut() const { return dir.path() + "/dut"; }
    QString peer() const { return dir.path() + "/peer"; }
    bool start()
    {
        process.start("socat",
            { "-d", "-d", "pty,raw,echo=0,link=" + dut(), "pty,raw,echo=0,link=" + peer() });
        if (!process.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            if (QFile::exists(dut()) && QFile::exists(peer()))
                return true;
            QThread::msleep(5);
        }
        return false;
    }
    void kill()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    ~SocatPair() { kill(); }
};

// One stream handle for the length of a test case.
struct Stream
{
    vxds_handle h = vxds_create();
    ~Stream() { vxds_destory(h); }
};

// Status callbacks in the order they came.
inline std::mutex g_statusLock;
inline std::vector<int> g_status;
inline void onStatus(int status, void *)
{
    std::lock_guard<std::mutex> guard(g_statusLock);
    g_status.push_back(status);
}
inline std::vector<int> statuses()
{
    std::lock_guard<std::mutex> guard(g_statusLock);
    return g_status;
}
inline void clearStatuses()
{
    std::lock_guard<std::mutex> guard(g_statusLock);
    g_status.clear();
}

// CPU time of this process, to tell a waiting reader from a spinning one.
inline qint64 cpuMicros()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000 + u.ru_utime.tv_usec
        + u.ru_stime.tv_usec;
}

inline int openFds()
{
    return QDir("/proc/self/fd")
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

inline DeviceEntry entryFor(const QString &path, uint8_t type, uint16_t port = 0)
{
    DeviceEntry e {};
    const QString p = path.left(253);
    std::memcpy(e.path, p.utf16(), size_t(p.size()) * 2);
    e.type = type;
    e.tcp_port = port;
    return e;
}

inline std::u16string u16(const QString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size()));
}

} // namespace vxtest
