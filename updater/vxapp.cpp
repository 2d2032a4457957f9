#include "vxapp.h"

#include "os/processcontrol.h"
#include "updateinstaller.h"
#include "updatelog.h"
#include "updatenames.h"
#include "updatepaths.h"
#include "vxsignalquit.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>

namespace {

const QString kStudio = QLatin1String(VXUpdateNames::kStudioProgram);

QString studioPath()
{
    return VXUpdatePaths::targetDir() + QLatin1Char('/') + kStudio;
}

// How long the studio gets to quit by itself before it is asked to: a second, unless
// VX_UPDATE_QUIT_WAIT_MS says otherwise (tests whose stand-in never quits by itself).
int selfQuitWaitMs()
{
    static const int ms = [] {
        bool ok = false;
        const int v = qEnvironmentVariableIntValue("VX_UPDATE_QUIT_WAIT_MS", &ok);
        return ok && v >= 0 ? v : 1000;
    }();
    return ms;
}

} // namespace

VXApp::VXApp(const QString &dataPath, QObject *parent)
    : QObject(parent)
    , m_dataPath(dataPath)
{
    qCDebug(lcUpdater) << "VXApp::VXApp()...";
}

VXApp::~VXApp()
{
    qCDebug(lcUpdater) << "VXApp::~VXApp()...";
}

bool VXApp::fail(UpdateExit code)
{
    m_exit = code;
    return false;
}

bool VXApp::stoppedBefore(const char *step)
{
    if (!VXSignalQuit::requested())
        return false;
    qCDebug(lcUpdater).noquote() << QStringLiteral("VXApp::startUpdate(), stopped by signal %1 before %2, nothing installed")
                              .arg(VXSignalQuit::firstSignal())
                              .arg(QLatin1String(step));
    m_exit = UpdateExit::Other;
    return true;
}

bool VXApp::startUpdate()
{
    const QStringList args = QCoreApplication::arguments();
    qCDebug(lcUpdater) << "VXApp::startUpdate(), start!" << args;
    if (args.size() < 2)
        return fail(UpdateExit::BadArguments);
    const QString package = args.at(1);
    const QString md5 = args.value(2);

    // Everything is checked and unpacked from a private copy, so the package file the user
    // can write cannot be swapped between the digest check and the install.
    QTemporaryDir privateDir(m_dataPath + QLatin1String("/Update-XXXXXX"));
    if (!privateDir.isValid()) {
        qCDebug(lcUpdater) << "VXApp::startUpdate(), cannot create a private folder in" << m_dataPath;
        qCDebug(lcUpdater) << "VXApp::startUpdate(), fail!!!";
        return fail(UpdateExit::Other);
    }
    const QString staged = privateDir.filePath(QStringLiteral("package.zip"));
    QByteArray digest;
    QString why;
    if (md5.isEmpty() || package.isEmpty()
        || !VXUpdatePackage::stage(package, staged, &digest, &why)
        || !VXUpdatePackage::digestMatches(digest, md5)) {
        VXUpdateLog::tellUser(QStringLiteral("VXApp::startUpdate(), verify install-file MD5 failed!"));
        return fail(UpdateExit::DigestMismatch);
    }

    if (stoppedBefore("ending the studio"))
        return false;
    const bool studioEnded = endStudio();
    if (stoppedBefore("unpacking"))
        return false;
    if (!studioEnded)
        return fail(UpdateExit::StudioStillRunning);

    const QFileInfo packageInfo(package);
    if (!packageInfo.isFile()
        || packageInfo.suffix().compare(QLatin1String(VXUpdateNames::kPackageSuffix),
                                        Qt::CaseInsensitive) != 0) {
        qCDebug(lcUpdater) << "VXApp::startUpdate(), fail!!!";
        return fail(UpdateExit::PackageRefused);
    }

    const QString unpacked = privateDir.filePath(QStringLiteral("unpacked"));
    const QString extractPath = unpacked + QLatin1Char('/') + QLatin1String(VXUpdateNames::kProductWord);
    qCDebug(lcUpdater).noquote() << "VXApp::startUpdate(), extractPath:" << extractPath;
    int files = 0;
    if (!QDir().mkdir(unpacked)
        || !VXUpdatePackage::unpack(staged, unpacked, m_limits, &files, &why)) {
        qCDebug(lcUpdater) << "VXApp::startUpdate(), extract-files failed!" << why;
        return fail(UpdateExit::PackageRefused);
    }
    qCDebug(lcUpdater) << "VXApp::startUpdate(), extract files..." << files;
    if (!QFileInfo(extractPath).isDir()) {
        qCDebug(lcUpdater) << "VXApp::startUpdate(), extractPath is not exist!";
        return fail(UpdateExit::PackageRefused);
    }

    // Past this point the install runs to its end (or its rollback): a half-replaced
    // install folder is worse than a late exit.
    if (stoppedBefore("installing"))
        return false;
    const QString target = VXUpdatePaths::targetDir();
    qCDebug(lcUpdater) << "VXApp::startUpdate(), targetDir:" << target;
    UpdateInstaller installer(target, privateDir.filePath(QStringLiteral("backup")));
    if (!installer.install(extractPath)) {
        qCDebug(lcUpdater) << "VXApp::startUpdate(), move extract-files fail!!!";
        UpdateExit code = UpdateExit::InstallRestored;
        if (installer.rollback()) {
            qCDebug(lcUpdater) << "VXApp::startUpdate(), install folder restored";
        } else {
            qCDebug(lcUpdater) << "VXApp::startUpdate(), restore failed, still changed:"
                     << installer.leftChanged();
            code = UpdateExit::RestoreFailed;
            // Keep the backups: they are the only copy of what could not be put back.
            privateDir.setAutoRemove(false);
            qCDebug(lcUpdater) << "VXApp::startUpdate(), backups kept in" << privateDir.path();
        }
        qCDebug(lcUpdater) << "VXApp::startUpdate(), fail!!!";
        return fail(code);
    }
    qCDebug(lcUpdater) << "VXApp::startUpdate(), move extract-files success!!!";

    privateDir.setAutoRemove(false);
    const bool privateGone = VXFileOps::removeDir(privateDir.path(), true);
    qCDebug(lcUpdater).noquote() << QStringLiteral("VXApp::startUpdate(), remove extract-files %1!!!")
                              .arg(privateGone ? "success" : "failed");
    const bool packageGone = VXFileOps::removeFile(package);
    qCDebug(lcUpdater).noquote() << QStringLiteral("VXApp::startUpdate(), remove install-file %1!!!")
                              .arg(packageGone ? "success" : "failed");
    qCDebug(lcUpdater) << "VXApp::startUpdate(), success!!!";
    m_exit = (privateGone && packageGone) ? UpdateExit::Installed : UpdateExit::CleanupFailed;
    return true;
}

bool VXApp::endStudio()
{
    const QString exe = studioPath();
    QList<qint64> running = VXProcessControl::findStudioProcesses(exe);
    if (running.isEmpty()) {
        qCDebug(lcUpdater) << "VXApp::startUpdate(), checkProcessRunning! No Running!"
                 << VXUpdateNames::kStudioProgram;
        return true;
    }
    // The studio quits by itself right after handing over; give it a moment first.
    QElapsedTimer waited;
    waited.start();
    while (!running.isEmpty() && waited.elapsed() < selfQuitWaitMs()) {
        QThread::msleep(100);
        running = VXProcessControl::findStudioProcesses(exe);
    }
    bool ended = true;
    int error = 0;
    for (qint64 pid : qAsConst(running)) {
        int e = 0;
        if (!VXProcessControl::endProcess(pid, exe, 30000, &e, &VXSignalQuit::requested)) {
            ended = false;
            error = e;
        }
    }
    if (ended) {
        qCDebug(lcUpdater) << "Process" << kStudio << "killed successfully.";
        return true;
    }
    qCDebug(lcUpdater) << "Failed to kill process" << kStudio << error << std::strerror(error);
    qCDebug(lcUpdater) << "VXApp::startUpdate(), killProcessByName failed!" << VXUpdateNames::kStudioProgram;
    return false;
}

bool VXApp::startHostApp()
{
    qCDebug(lcUpdater) << "VXApp::startHostApp(), start!!!";
    if (VXSignalQuit::requested()) {
        qCDebug(lcUpdater) << "VXApp::startHostApp(), not started: stopped by signal" << VXSignalQuit::firstSignal();
        return true;
    }
    const QString exe = studioPath();
    if (!QFileInfo(exe).isFile()) {
        qCDebug(lcUpdater).noquote() << QStringLiteral("VXApp::startHostApp failed! file:\"%1\" no exist!")
                                  .arg(kStudio);
        return false;
    }
    qCDebug(lcUpdater) << "VXApp::startHostApp(), hostApp filepath:" << exe;
    // A program without execute permission never starts: said at once, not after every try.
    if (!QFileInfo(exe).isExecutable()) {
        qCDebug(lcUpdater).noquote() << QStringLiteral("VXApp::startHostApp failed! file:\"%1\" is not executable!")
                                  .arg(kStudio);
        return false;
    }
    const qint64 pid = VXProcessControl::startDetached(exe, VXUpdatePaths::targetDir());
    qCDebug(lcUpdater) << "VXApp::startHostApp, " << (pid ? "success!!!" : "failed!!!");
    return pid != 0;
}
