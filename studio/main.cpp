// The studio's start-up and shut-down.
#include "diskspacemonitorthread.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "studioregistration.h"
#include "studiorestart.h"
#include "studiostartup.h"
#include "usbdevicemanager.h"
#include "visionservices.h"
#include "trainingservices.h"
#include "ocrannotationhook.h"
#include "ocrannotationrun.h"
#include "vxapplibrary.h"
#include "vxconfig.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxdevicekit.h"
#include "vxmarkcreator.h"
#include "vxmarkdatastream.h"
#include "vxpagedevicehooks.h"
#include "vxreadercontrols.h"
#include "rfidcontrols.h"
#include "workflowregistration.h"
#include "vxsettings.h"
#include "vxsignalquit.h"
#include "vxvisionmarks.h"

#include <QApplication>
#include <QList>
#include <QPair>
#include <QDebug>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QIcon>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcStudio, "vx.studio")

// Test runs close the window through its normal close path this long after it first shows.
int autoCloseMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VX_AUTOCLOSE_MS", &ok);
    return ok && ms >= 0 ? ms : -1;
}

// Test runs name a network reader "host:port" in VX_OPEN_DEVICE: it is added as the add-device
// dialog adds it and opened as a double-click on its row opens it. Loopback readers only, so
// a stray variable never opens a real device.
void openDeviceFromEnvironment(MainFrame &window)
{
    const QString spec = qEnvironmentVariable("VX_OPEN_DEVICE");
    const QString host = spec.section(QLatin1Char(':'), 0, -2), port = spec.section(QLatin1Char(':'), -1);
    if (host.isEmpty() || port.isEmpty() || !QHostAddress(host).isLoopback())
        return;
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QPointer<MainPageClient> home = window.homePage();
    auto opened = std::make_shared<QMetaObject::Connection>();
    *opened = QObject::connect(kit, &VXDeviceKit::deviceUpdated, &window,
                               [home, host, port, opened](const QString &id, const VXDeviceInfoMap &info) {
        if (info.value(QStringLiteral("Ip Address")) != host || info.value(QStringLiteral("Tcp Port Number")) != port)
            return;
        QObject::disconnect(*opened);
        QTimer::singleShot(0, home, [home, id, info] {
            home->OnDeviceClicked(id, info);
            home->OnDeviceDClicked(id, info);
        });
    });
    const int added = kit->addDevice(host, port);
    qCInfo(lcStudio) << "test device" << spec << "added:" << added;
}
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    bool exitAfterStart = false;
    QList<QPair<QString, QString>> sessionSettings; // --setting KEY=VALUE, this run only
    // A studio started again (a new language) gets these whole, before QApplication takes
    // its own options out of argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--exit-after-start") == 0)
            exitAfterStart = true;
        if (qstrcmp(argv[i], "--setting") == 0 && i + 1 < argc) {
            const QString item = QString::fromLocal8Bit(argv[++i]);
            const int eq = item.indexOf(QLatin1Char('='));
            if (eq > 0)
                sessionSettings.append({item.left(eq), item.mid(eq + 1)});
        }
    }

    applyHighDpiScaling(readHighDpiScalingEnable());

    auto *app = new QApplication(argc, argv);

    VXSettings::setKitHooks([](int s) { VXDeviceKit::Instance()->setRefreshTime(s); },
                            [](int s) { VXDeviceKit::Instance()->setCheckDeviceAliveTime(s); });
    VXAppLibrary::setControlHooks(
        [] {
            registerReaderControls();
            registerRfidControls();
            VXControlsMnt::instance()->registerDefaultControls();
            registerDataFormatControls();
            registerWorkflowControls();
            installPropertyPageDeviceHooks();
        },
        [] {
            VXControlsMnt::release();
            VXControlCreator::release();
        });
    // Marks of other libraries register here, after the defaults: the barcode image view's
    // registerBarcodeMarks() ("dataStream") and the vision image widget's registerVisionMarks().
    VXAppLibrary::setMarkHooks(
        [] {
            VXMarksMnt::instance();
            VXMarkCreator::registerDefaultMarks();
            registerBarcodeMarks();
            registerVisionMarks();
        },
        [] {
            VXMarksMnt::destroyInstance();
            VXMarkCreator::destroyInstance();
        });

    // What the libraries above the device model and the page framework provide to them.
    registerVisionServices();
    // The workflow editor the solution editor opens over its workflow list.
    registerWorkflowEditor();
    registerTrainingServices();
    // The model tool's Modify runs the OCR template annotation of model training.
    OcrAnnotationHook::set([](const QByteArray &unprocesseds, const QByteArray &templates) {
        OcrAnnotationHook::Result result;
        result.saved = runOcrAnnotation(unprocesseds, templates, &result.data);
        return result;
    });
    registerStudioPanels();

    VXConfig::instance()->init();
    VXSettings::instance()->init();
    for (const auto &setting : qAsConst(sessionSettings))
        VXSettings::instance()->setSessionValue(setting.first, setting.second);
    qCInfo(lcStudio) << "Quorbix" << VXConfig::programVersion() << "started, data folder"
            << VXConfig::instance()->dataPath() << "language" << VXSettings::instance()->language();
    const QString peerLogs = qEnvironmentVariable("VX_DEMO_PEER_LOGS");
    if (!peerLogs.isEmpty()) {
        const QString kept = keepDemoPeerLogs(VXConfig::instance()->dataPath());
        qCInfo(lcStudio) << "demo peers write their output to" << peerLogs;
        if (!kept.isEmpty())
            qCInfo(lcStudio) << "demo peers' logs of this run are kept in" << kept << "when the demo stops";
    }

    // The disk-space monitor opens the image index and starts sweeping old files; the first
    // window needs neither, so both begin once it shows.
    DiskSpaceMonitorThread *monitor = nullptr;
    const auto startMonitor = [&monitor] {
        if (monitor)
            return;
        monitor = new DiskSpaceMonitorThread;
        monitor->start(QThread::InheritPriority);
    };

    int rc = 0;
    {
        MainFrame window;
        USBDeviceManager::instance()->registerNotification(window.winId());
        // A log-out's SIGTERM or a Ctrl-C closes the window as its close button does, so
        // the shut-down below runs in order; a second signal ends the studio at once.
        QPointer<MainFrame> closing(&window);
        VXSignalQuit::install([closing](int sig) {
            qCInfo(lcStudio) << "shut-down: signal" << sig << "received, closing the main window";
            if (!closing)
                return;
            if (closing->close())
                QCoreApplication::quit();
            else
                qCWarning(lcStudio) << "shut-down: the studio was kept open (by its page or by the user); a second signal ends it at once";
        });
        if (exitAfterStart) {
            QTimer::singleShot(0, app, [startMonitor] {
                QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/icon/logo.svg")));
                startMonitor();
                QCoreApplication::quit();
            });
        } else {
            window.show();
            // The base's maximised flag starts clear, so its toggle maximises.
            QMetaObject::invokeMethod(&window, "onBtnMenu_Max_Clicked");
            const QByteArray shown = QByteArrayLiteral("first window shown after ")
                + QByteArray::number(sinceStart.elapsed()) + QByteArrayLiteral(" ms");
            qCInfo(lcStudio).noquote() << shown;
            fprintf(stdout, "%s\n", shown.constData());
            fflush(stdout);
            QTimer::singleShot(0, app, startMonitor);
            // The icon of the application's windows (the main window draws its own logo): its
            // SVG icon engine loads on the event loop's first pass, not before the first window.
            QTimer::singleShot(0, app, [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/icon/logo.svg"))); });
            const int closeMs = autoCloseMs();
            if (closeMs >= 0)
                QTimer::singleShot(closeMs, &window, &QWidget::close);
            openDeviceFromEnvironment(window);
        }

        rc = app->exec();

        USBDeviceManager::release();
        qCInfo(lcStudio) << "shut-down: USB notifications released";
        if (monitor) {
            monitor->stop();
            monitor->quit();
            // Its stop is seen within a tenth of a second; it is never terminated.
            if (!monitor->wait(3000)) {
                qCWarning(lcStudio) << "shut-down: disk-space monitor still running after 3000 ms, waiting";
                monitor->wait();
            }
            delete monitor;
        }
        qCInfo(lcStudio) << "shut-down: disk-space monitor stopped";
    }
    // The window's shut-down hands the device threads it stopped to deleteLater(), and no
    // event loop runs again to delete them: they go now, before the application object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qCInfo(lcStudio) << "shut-down: main window destroyed";
    const bool restart = MainFrame::restartRequested();
    const QString program = QCoreApplication::applicationFilePath();
    delete app;
    if (restart) {
        // Only now are the FTP port and the devices free for the new studio.
        startStudioAgain(program, arguments);
    }
    qCInfo(lcStudio) << "Quorbix stopped";
    return rc;
}
