#include "updatelog.h"

#include <QDebug>

#include <cstdio>

namespace VXUpdateLog {
namespace {
bool g_toFile = false;
}

void start(const QString &dataPath)
{
    Q_UNUSED(dataPath)
    g_toFile = false;
}

void tellUser(const QString &line)
{
    qDebug().noquote() << line;
    if (g_toFile) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
    }
}

} // namespace VXUpdateLog
