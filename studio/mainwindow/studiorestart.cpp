/*
 * Starts a new studio process and leaves messages for a demo launcher in small files, whose places
 * come from environment variables. Without those variables no file is written.
 */
#include "studiorestart.h"

#include "mainwindowlogging.h"

#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QSaveFile>

void startStudioAgain(const QString &program, const QStringList &arguments)
{
    qint64 pid = 0;
    const bool started = QProcess::startDetached(program, arguments, QString(), &pid);
    const QString pidFile = qEnvironmentVariable("VX_RESTART_PID_FILE");
    // A failed start ends here silently, and the caller is not told.
    if (!started || pid <= 0 || pidFile.isEmpty())
        return;
    // Written whole or not at all: the launcher reads it as soon as this studio has ended.
    QSaveFile file(pidFile);
    // The order matters: commit puts the file in place only after a successful write, otherwise
    // the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(pid)) < 0 || !file.commit())
        qCWarning(lcMainWindow) << "restart: could not tell the launcher the new studio's id in"
                                << pidFile;
}

QString keepDemoPeerLogs(const QString &dataPath)
{
    const QString peerLogs = qEnvironmentVariable("VX_DEMO_PEER_LOGS");
    if (peerLogs.isEmpty() || dataPath.isEmpty())
        return QString();
    // A data path of /data/studio/ gives /data/studio/log/demo-peers. The folder is only named
    // here, not created.
    const QString folder = QDir::cleanPath(QDir(dataPath).absoluteFilePath(QStringLiteral("log/demo-peers")));
    // No logs are moved here: the file keep-in just holds the target folder as UTF-8 text for the
    // launcher.
    QSaveFile file(peerLogs + QStringLiteral("/keep-in"));
    if (!file.open(QIODevice::WriteOnly) || file.write(folder.toUtf8()) < 0 || !file.commit()) {
        qCWarning(lcMainWindow) << "demo: could not ask the launcher to keep its peers' logs, they stay in"
                                << peerLogs << "until it stops";
        return QString();
    }
    return folder;
}
