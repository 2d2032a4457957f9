#include "os/crash.h"
#include "singleinstanceguard.h"
#include "updatelog.h"
#include "updatenames.h"
#include "updatepaths.h"
#include "vxapp.h"
#include "vxsignalquit.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    SingleInstanceGuard guard{QLatin1String(VXUpdateNames::kGuardSeed)};
    if (!guard.acquire())
        return int(UpdateExit::AnotherUpdater);

    int code = int(UpdateExit::Other);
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
        update.startHostApp();
        code = int(update.exitCode());
    }
    return code;
}
