#pragma once

// The studio program started by a test: a private home and data folder with a free FTP port,
// and the shut-down steps its log must hold, in order.

#include "../common/coretest.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>

namespace studioprocess {

inline QProcessEnvironment environment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("VX_DATA_PATH"), home + QStringLiteral("/data"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    coretest::writeFile(home + QStringLiteral("/data/Quorbix/software.ini"), "[ftp]\nport=0\n");
    return env;
}

// The first log of the run in `home`'s data folder.
inline QString log(const QString &home)
{
    const QFileInfoList logs = QDir(home + QStringLiteral("/data/Quorbix/log")).entryInfoList({"*.log"});
    return logs.isEmpty() ? QString() : QString::fromUtf8(coretest::readFile(logs.first().absoluteFilePath()));
}

// The first step missing from the log or out of order, empty when all are there: the first
// window, then `trigger` (what asked to close, if anything), then the ordered shut-down.
inline QString missingShutdownStep(const QString &log, const QString &trigger = QString())
{
    QStringList steps{QStringLiteral("first window shown after")};
    if (!trigger.isEmpty())
        steps << trigger;
    steps << QStringLiteral("shut-down: USB notifications released")
          << QStringLiteral("shut-down: disk-space monitor stopped")
          << QStringLiteral("shut-down: FTP server stopped")
          << QStringLiteral("shut-down: logged-in devices disconnected")
          << QStringLiteral("shut-down: main window released its libraries")
          << QStringLiteral("shut-down: main window destroyed") << QStringLiteral("Quorbix stopped");
    int at = 0;
    for (const QString &step : qAsConst(steps)) {
        const int found = log.indexOf(step, at);
        if (found < 0)
            return step;
        at = found;
    }
    return QString();
}

} // namespace studioprocess
