// Runs inside a network namespace of tst_discoverynetns: lists the broadcast targets and
// scans until the fake reader of the other namespace is announced.
#include "os/broadcast_targets.h"
#include "vxbroadcastdeviceenum.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString expected = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QObject holder;
    for (const BroadcastTarget &t : openBroadcastTargets(&holder))
        std::printf("TARGET %s\n", qPrintable(t.destination.toString()));
    std::fflush(stdout);

    VXBroadcastDeviceEnum engine;
    int code = 1;
    QObject::connect(&engine, &VXBroadcastDeviceEnum::deviceUpdated,
        [&](const QString &id, const VXDeviceInfoMap &info) {
            if (info.value(QStringLiteral("Ip Address")) != expected)
                return;
            std::printf("FOUND %s\n", qPrintable(id));
            code = 0;
            app.quit();
        });
    if (!engine.startScan(500))
        return 2;
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    app.exec();
    return code;
}
