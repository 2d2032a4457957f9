#include "processcontrol.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace VXProcessControl {
namespace {

QString canonical(const QString &exe)
{
    const QString c = QFileInfo(exe).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(exe).absoluteFilePath() : c;
}

struct ProcStatus {
    bool ok = false;
    bool zombie = false;
    uid_t realUid = 0;
};

ProcStatus readStatus(qint64 pid)
{
    ProcStatus st;
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return st;
    bool haveUid = false;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("State:")) {
            const QByteArray v = line.mid(6).trimmed();
            st.zombie = v.startsWith('Z') || v.startsWith('X');
        } else if (line.startsWith("Uid:")) {
            const QList<QByteArray> f = line.mid(4).simplified().split(' ');
            bool ok = false;
            st.realUid = static_cast<uid_t>(f.value(0).toULong(&ok));
            haveUid = ok;
        }
    }
    st.ok = haveUid;
    return st;
}

bool exeMatches(qint64 pid, const QString &canonicalExe)
{
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    char buf[4096];
    const ssize_t n = ::readlink(link.constData(), buf, sizeof buf - 1);
    if (n <= 0)
        return false;
    const QString target = QFile::decodeName(QByteArray(buf, int(n)));
    return target == canonicalExe || target == canonicalExe + QLatin1String(" (deleted)");
}

bool identityHolds(qint64 pid, const QString &canonicalExe)
{
    const ProcStatus st = readStatus(pid);
    return st.ok && !st.zombie && st.realUid == ::getuid() && exeMatches(pid, canonicalExe);
}

// Polls every 100 ms until the process is gone, `ms` has passed or `stop` says so.
bool waitGone(qint64 pid, const QString &canonicalExe, int ms, const std::function<bool()> &stop)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (!identityHolds(pid, canonicalExe))
            return true;
        if (t.elapsed() >= ms || (stop && stop()))
            return false;
        QThread::msleep(quint32(qMin<qint64>(100, ms - t.elapsed() + 1)));
    }
}

} // namespace

QList<qint64> findStudioProcesses(const QString &exe)
{
    const QString wanted = canonical(exe);
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (!numeric || pid <= 0 || pid == ::getpid())
            continue;
        if (identityHolds(pid, wanted))
            found.append(pid);
    }
    return found;
}

bool isStudioProcess(qint64 pid, const QString &exe)
{
    return identityHolds(pid, canonical(exe));
}

bool endProcess(qint64 pid, const QString &exe, int graceMs, int *error, const std::function<bool()> &stop)
{
    const QString wanted = canonical(exe);
    if (error)
        *error = 0;
    for (int sig : {SIGTERM, SIGKILL}) {
        if (!identityHolds(pid, wanted))
            return true;
        if (::kill(pid_t(pid), sig) != 0) {
            if (errno == ESRCH)
                return true;
            if (error)
                *error = errno;
            return false;
        }
        if (waitGone(pid, wanted, sig == SIGTERM ? graceMs : 5000, stop))
            return true;
        if (stop && stop())
            return false;
    }
    return false;
}

qint64 startDetached(const QString &program, const QString &workingDir, int tries, int intervalMs)
{
    for (int i = 0; i < tries; ++i) {
        if (i > 0)
            QThread::msleep(quint32(intervalMs));
        qint64 pid = 0;
        if (QProcess::startDetached(program, {}, workingDir, &pid))
            return pid;
    }
    return 0;
}

} // namespace VXProcessControl
