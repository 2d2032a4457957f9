/*
 * Removes files last modified more than the given number of days ago from a folder tree, recursing
 * into subfolders but leaving the folders themselves in place. A missing folder is ignored.
 */
#include "vxuihelper.h"

#include "corelogging.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void VXUIHelper::deleteFiles(const QString &path, int days)
{
    QDir dir(path);
    if (!dir.exists())
        return;
    const QDateTime cutOff = QDateTime::currentDateTime().addDays(-days);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is not followed, which keeps the walk inside the tree; it is handled
        // like a file instead.
        if (entry.isDir() && !entry.isSymLink()) {
            deleteFiles(entry.absoluteFilePath(), days);
        } else if (entry.lastModified() < cutOff) {
            if (QFile::remove(entry.absoluteFilePath()))
                qCDebug(lcCore) << "[deleteFiles]" << entry.absoluteFilePath();
        }
    }
}
