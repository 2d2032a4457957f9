#include "toolfolders.h"

#include "vxsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ToolFolders {

QString documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A fresh account may have no documents folder yet: the dialog starts at home then.
    return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

QString downloadFolder()
{
    // Made when the first download goes there, as a browser makes it.
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QDir::homePath() : downloads;
}

QString startFolder(const QString &group, const QString &key)
{
    const QString last = VXSettings::instance()->value(key, group, QString()).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return documentsFolder();
}

void remember(const QString &group, const QString &key, const QString &path, bool isFolder)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    const QString folder = isFolder ? info.absoluteFilePath() : info.absolutePath();
    VXSettings::instance()->setValue(key, QDir::cleanPath(folder), group);
}

} // namespace ToolFolders
