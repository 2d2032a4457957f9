#include "studiorestart.h"

#include "mainwindowlogging.h"

#include <QDebug>
#include <QProcess>
#include <QSaveFile>

void startStudioAgain(const QString &program)
{
    qint64 pid = 0;
    const bool started = QProcess::startDetached(program, {}, QString(), &pid);
    const QString pidFile = qEnvironmentVariable("VX_RESTART_PID_FILE");
    if (!started || pid <= 0 || pidFile.isEmpty())
        return;
    // Written whole or not at all: the launcher reads it as soon as this studio has ended.
    QSaveFile file(pidFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(pid)) < 0 || !file.commit())
        qCWarning(lcMainWindow) << "restart: could not tell the launcher the new studio's id in"
                                << pidFile;
}
