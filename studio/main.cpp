// The studio's start-up and shut-down.
#include "diskspacemonitorthread.h"
#include "mainframe.h"
#include "vxapplibrary.h"
#include "deviceeditclient.h"
#include "vxcontrolcreator.h"
#include "vxconfig.h"
#include "vxmarkcreator.h"
#include "vxsettings.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QTimer>

#if defined(QUORBIX_WITH_DEVICEKIT) && __has_include(<vxdevicekit.h>)
#include <vxdevicekit.h>
#define QUORBIX_KIT_HOOKS 1
#endif

int main(int argc, char *argv[])
{
    bool exitAfterStart = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--exit-after-start") == 0)
            exitAfterStart = true;
    }

    if (VXSettings::registryValue(QStringLiteral("HighDpiScalingEnable"), QStringLiteral("0"))
            .toInt()
        == 1) {
        QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
        QApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    } else {
        QApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    }

    auto *app = new QApplication(argc, argv);
    app->setWindowIcon(QIcon(QStringLiteral(":/res/icon/logo.ico")));

#ifdef QUORBIX_KIT_HOOKS
    VXSettings::setKitHooks([](int s) { VXDeviceKit::Instance()->setRefreshTime(s); },
                            [](int s) { VXDeviceKit::Instance()->setCheckDeviceAliveTime(s); });
#endif
    VXAppLibrary::setControlHooks(
        [] {
            VXControlsMnt::instance()->registerDefaultControls();
            installPropertyPageDeviceHooks();
        },
        [] {
            VXControlsMnt::release();
            VXControlCreator::release();
        });
    VXAppLibrary::setMarkHooks(
        [] { VXMarkCreator::instance()->registerDefaultMarks(); },
        [] {
            VXMarksMnt::destroyInstance();
            VXMarkCreator::destroyInstance();
        });

    VXConfig::instance()->init();
    VXSettings::instance()->init();
    qInfo() << "Quorbix" << VXConfig::programVersion() << "started, data folder"
            << VXConfig::instance()->dataPath() << "language" << VXSettings::instance()->language();

    auto *monitor = new DiskSpaceMonitorThread;
    monitor->start(QThread::InheritPriority);

    auto *window = new MainFrame;
    if (exitAfterStart)
        QTimer::singleShot(0, app, &QCoreApplication::quit);
    else
        window->showMaximized();

    const int rc = app->exec();

    monitor->stop();
    monitor->quit();
    if (!monitor->wait(3000)) {
        monitor->terminate();
        monitor->wait();
    }
    delete monitor;
    delete window;
    qInfo() << "Quorbix stopped";
    delete app;
    return rc;
}
