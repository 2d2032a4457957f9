#pragma once
// Benchmarks of discovery see loopback and fixtures only: broadcast target, sysfs root and
// COM table are set before anything runs; a broadcast target elsewhere is refused.

#include <QByteArray>
#include <QDir>
#include <QHostAddress>
#include <QTemporaryDir>

#include <cstdio>

inline bool vxBenchLoopbackOnly(QTemporaryDir &dir)
{
    if (qEnvironmentVariableIsEmpty("VX_BROADCAST_ADDRESS"))
        qputenv("VX_BROADCAST_ADDRESS", "127.0.0.1");
    const QHostAddress target(QString::fromLatin1(qgetenv("VX_BROADCAST_ADDRESS")));
    if (target.isNull() || !target.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8)) {
        std::fprintf(stderr, "VX_BROADCAST_ADDRESS must be a 127.0.0.0/8 address\n");
        return false;
    }
    if (!dir.isValid())
        return false;
    QDir(dir.path()).mkpath(QStringLiteral("sysfs"));
    qputenv("VX_SYSFS_ROOT", (dir.path() + QStringLiteral("/sysfs")).toLocal8Bit());
    qputenv("VX_COM_TABLE", (dir.path() + QStringLiteral("/comports")).toLocal8Bit());
    return true;
}
