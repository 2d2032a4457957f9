#include "os/crash.h"
#include "singleinstanceguard.h"
#include "updatelog.h"
#include "updatenames.h"
#include "updatepaths.h"
#include "vxapp.h"
#include "vxsignalquit.h"

#include <QCoreApplication>
#include <QDebug>

int main(int argc, char *argv[])
{
    // Exit code 0 in every case: the outcome is told by the log alone.
    SingleInstanceGuard guard{QLatin1String(VXUpdateNames::kGuardSeed)};
    if (!guard.acquire())
        return 0;

    {
        QCoreApplication app(argc, argv);
        const QString dataPath = VXUpdatePaths::findDataPath(QLatin1String(VXUpdateNames::kProductWord));
        // Dumps are named "Update_crash_<time>.dmp"; nothing starts the report window.
        vxInstallCrashHandler(dataPath, QString(), QString(), QCoreApplication::applicationName());
        VXUpdateLog::start(dataPath);
        // The run has no event loop: it checks between its steps whether a SIGTERM or
        // SIGINT asked it to stop, and a second signal ends it at once.
        VXSignalQuit::install(nullptr);

        VXApp update(dataPath);
        update.startUpdate();
        const bool restarted = update.startHostApp();
        // An install the studio cannot start from is no plain success: the last line says so.
        UpdateExit outcome = update.exitCode();
        QString name = QLatin1String(updateOutcomeName(outcome));
        if (!restarted && outcome == UpdateExit::Installed) {
            outcome = UpdateExit::RestartFailed;
            name = QLatin1String(updateOutcomeName(outcome));
        } else if (!restarted) {
            name += QLatin1String(", studio not restarted");
        }
        qCDebug(lcUpdater).noquote() << QStringLiteral("VXApp::startUpdate(), outcome: %1 (%2)")
                                  .arg(name)
                                  .arg(int(outcome));
    }
    return 0;
}
