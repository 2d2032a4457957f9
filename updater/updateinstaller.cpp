#include "updateinstaller.h"

#include "updatelog.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace VXFileOps {
namespace {

bool addOwnerWrite(const QString &path)
{
    const QFileDevice::Permissions p = QFile::permissions(path);
    if (p & QFileDevice::WriteOwner)
        return false;
    return QFile::setPermissions(path, p | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// Present as a file or as any kind of link, dangling ones included.
bool entryPresent(const QFileInfo &fi)
{
    return fi.exists() || fi.isSymLink();
}

} // namespace

bool removeFile(const QString &path)
{
    const QFileInfo fi(path);
    if (!entryPresent(fi))
        return true;
    QFile file(path);
    if (file.remove())
        return true;
    // Read-only entries and folders: owner write where the removal needs it, then retry.
    if (addOwnerWrite(fi.absolutePath()) || (!fi.isSymLink() && addOwnerWrite(path))) {
        if (file.remove())
            return true;
    }
    qCDebug(lcUpdater).noquote() << QStringLiteral("Cannot remove file %1, %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

bool removeFilesInDir(const QString &path, bool ignoreErrors)
{
    bool ok = true;
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Unsorted);
    for (const QFileInfo &fi : entries) {
        if (fi.isDir() && !fi.isSymLink())
            continue;
        if (!removeFile(fi.absoluteFilePath())) {
            ok = false;
            if (!ignoreErrors)
                return false;
        }
    }
    return ok;
}

bool removeDir(const QString &path, bool ignoreErrors)
{
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).isDir())
        return !QFileInfo(path).isSymLink() || removeFile(path);
    QStringList folders;
    QDirIterator it(path, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        folders.prepend(it.next());
    folders.append(path);
    bool ok = true;
    for (const QString &folder : qAsConst(folders)) {
        addOwnerWrite(folder);
        if (!removeFilesInDir(folder, ignoreErrors) && !ignoreErrors)
            return false;
        if (QFileInfo(folder).exists() && !QDir().rmdir(folder)) {
            qCDebug(lcUpdater).noquote() << QStringLiteral("Cannot remove directory \"%1\"")
                                      .arg(QDir::toNativeSeparators(folder));
            ok = false;
            if (!ignoreErrors)
                return false;
        }
    }
    return ok && !QFileInfo(path).exists();
}

bool renameEntry(const QString &from, const QString &to, QString *error)
{
    QFile file(from);
    if (file.rename(to))
        return true;
    const bool retry = addOwnerWrite(QFileInfo(from).absolutePath())
                       | addOwnerWrite(QFileInfo(to).absolutePath());
    if (retry && file.rename(to))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace VXFileOps

namespace {
QString outsideInstall()
{
    return QStringLiteral("the target lies outside the install folder");
}
} // namespace

UpdateInstaller::UpdateInstaller(const QString &installDir, const QString &backupDir)
    : m_installDir(QDir(installDir).absolutePath())
    , m_installCanonical(QFileInfo(installDir).canonicalFilePath())
    , m_backupDir(backupDir)
{
}

bool UpdateInstaller::insideInstall(const QString &folder) const
{
    const QString c = QFileInfo(folder).canonicalFilePath();
    return !m_installCanonical.isEmpty() && !c.isEmpty()
           && (c == m_installCanonical || c.startsWith(m_installCanonical + QLatin1Char('/')));
}

bool UpdateInstaller::install(const QString &sourceDir)
{
    return moveDir(sourceDir, m_installDir, QString());
}

bool UpdateInstaller::moveDir(const QString &source, const QString &target,
                              const QString &relative)
{
    // A folder of the install that links elsewhere must not carry the package out of it.
    const QFileInfo t(target);
    const bool root = target == m_installDir;
    if ((!root && !insideInstall(t.absolutePath())) || (t.isDir() && !insideInstall(target))) {
        qCDebug(lcUpdater).noquote() << QStringLiteral("Cannot create directory \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(target), outsideInstall());
        return false;
    }
    if (!t.isDir()) {
        const bool made = !t.exists() && !t.isSymLink() && QDir().mkdir(target);
        if (!made) {
            qCDebug(lcUpdater).noquote() << QStringLiteral("Cannot create directory \"%1\".")
                                      .arg(QDir::toNativeSeparators(target));
            return false;
        }
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                          | QFileDevice::WriteUser | QFileDevice::ExeUser
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther);
        m_journal.append({Step::CreatedDir, target, QString()});
    }
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &fi : entries) {
        const QString name = fi.fileName();
        const QString rel = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        const QString to = target + QLatin1Char('/') + name;
        if (fi.isDir()) {
            if (fi.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
                continue;
            if (!moveDir(fi.absoluteFilePath(), to, rel))
                return false;
        } else if (!moveFile(fi.absoluteFilePath(), to, rel)) {
            return false;
        }
    }
    return true;
}

bool UpdateInstaller::moveFile(const QString &source, const QString &target,
                               const QString &relative)
{
    auto fail = [&](const QString &why) {
        qCDebug(lcUpdater).noquote() << QStringLiteral("Cannot move file from \"%1\" to \"%2\": %3")
                                  .arg(QDir::toNativeSeparators(source),
                                       QDir::toNativeSeparators(target), why);
        return false;
    };
    if (!insideInstall(QFileInfo(target).absolutePath()))
        return fail(outsideInstall());

    const QFileInfo existing(target);
    QFileDevice::Permissions installedMode;
    const bool replaces = existing.exists() && !existing.isSymLink();
    if (replaces)
        installedMode = existing.permissions();
    if (existing.exists() || existing.isSymLink()) {
        if (existing.isDir() && !existing.isSymLink())
            return fail(QStringLiteral("a folder of that name is in the way"));
        const QString backup = m_backupDir + QLatin1Char('/') + relative;
        QString error;
        if (!QDir().mkpath(QFileInfo(backup).absolutePath())
            || !VXFileOps::renameEntry(target, backup, &error))
            return fail(error.isEmpty() ? QStringLiteral("cannot make a backup") : error);
        m_journal.append({Step::Replaced, target, backup});
    }
    QString error;
    if (!VXFileOps::renameEntry(source, target, &error))
        return fail(error);
    m_journal.append({Step::CreatedFile, target, QString()});
    if (replaces) {
        // A replaced file keeps what the installed one could do (a program stays executable
        // when the package's entry carried no mode), the owner keeps write, nobody else gets it.
        const QFileDevice::Permissions mode =
            (QFile::permissions(target) | installedMode | QFileDevice::ReadOwner | QFileDevice::WriteOwner
             | QFileDevice::ReadUser | QFileDevice::WriteUser)
            & ~(QFileDevice::WriteGroup | QFileDevice::WriteOther);
        if (!QFile::setPermissions(target, mode))
            return fail(QStringLiteral("cannot set its permissions"));
    }
    ++m_installedFiles;
    return true;
}

bool UpdateInstaller::rollback()
{
    m_leftChanged.clear();
    for (int i = m_journal.size() - 1; i >= 0; --i) {
        const JournalEntry &j = m_journal.at(i);
        bool ok = true;
        switch (j.step) {
        case Step::CreatedFile:
            ok = VXFileOps::removeFile(j.path);
            break;
        case Step::Replaced:
            ok = VXFileOps::renameEntry(j.backup, j.path, nullptr);
            break;
        case Step::CreatedDir:
            ok = QDir().rmdir(j.path);
            break;
        }
        if (!ok)
            m_leftChanged.append(j.path);
    }
    m_journal.clear();
    return m_leftChanged.isEmpty();
}
