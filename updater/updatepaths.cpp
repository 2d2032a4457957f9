#include "updatepaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace VXUpdatePaths {
namespace {

bool existsOrMade(const QString &path)
{
    return !path.isEmpty() && (QFileInfo(path).isDir() || (QDir().mkpath(path) && QFileInfo(path).isDir()));
}

} // namespace

QString findDataPath(const QString &productWord)
{
    const QString appName = QCoreApplication::applicationName();
    QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Only the trailing application-name component names the updater; a user or folder
    // name that happens to contain it must stay as it is.
    const QString tail = QLatin1Char('/') + appName;
    if (!appName.isEmpty() && appData.endsWith(tail))
        appData = appData.left(appData.size() - appName.size()) + productWord;

    const QStringList candidates{qEnvironmentVariable("VX_DATA_PATH"), appData,
                                 QCoreApplication::applicationDirPath()};
    QString chosen;
    for (const QString &c : candidates) {
        if (existsOrMade(c)) {
            chosen = QDir::cleanPath(QDir(c).absolutePath());
            break;
        }
    }
    if (chosen.isEmpty())
        return chosen;
    if (QFileInfo(chosen).fileName().compare(productWord, Qt::CaseInsensitive) == 0)
        return chosen;
    const QString sub = chosen + QLatin1Char('/') + productWord;
    return existsOrMade(sub) ? sub : chosen;
}

QString targetDir()
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    return dir.absolutePath();
}

} // namespace VXUpdatePaths
