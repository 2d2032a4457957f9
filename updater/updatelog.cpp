#include "updatelog.h"

#include "vxsavelog.h"

#include <QDebug>

#include <cstdio>

Q_LOGGING_CATEGORY(lcUpdater, "vx.updater")

namespace VXUpdateLog {
namespace {
bool g_toFile = false;
}

void start(const QString &dataPath)
{
    VXSaveLog *log = VXSaveLog::instance();
    log->setPath(dataPath + QStringLiteral("/log"));
    log->start();
    g_toFile = true;
}

void tellUser(const QString &line)
{
    qCDebug(lcUpdater).noquote() << line;
    if (g_toFile) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
    }
}

} // namespace VXUpdateLog
