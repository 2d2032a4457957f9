#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Moves an unpacked package tree over the install folder so that a failure part way can be
// undone: every replaced file is first moved into a backup folder and every file and folder
// created is recorded, so `rollback` restores the install folder as it was.
class UpdateInstaller
{
public:
    UpdateInstaller(const QString &installDir, const QString &backupDir);

    // Moves the tree below `sourceDir` over the install folder, entries sorted by name,
    // hidden (dot) entries left out. False at the first entry that cannot be installed.
    bool install(const QString &sourceDir);

    // Undoes what `install` did, newest step first. False when something could not be
    // restored; `leftChanged` then names it.
    bool rollback();

    QStringList leftChanged() const { return m_leftChanged; }
    int installedFiles() const { return m_installedFiles; }

private:
    enum class Step { CreatedDir, CreatedFile, Replaced };
    struct JournalEntry {
        Step step;
        QString path;
        QString backup;
    };

    bool moveDir(const QString &source, const QString &target, const QString &relative);
    bool moveFile(const QString &source, const QString &target, const QString &relative);
    bool insideInstall(const QString &folder) const;

    QString m_installDir;
    QString m_installCanonical;
    QString m_backupDir;
    QVector<JournalEntry> m_journal;
    QStringList m_leftChanged;
    int m_installedFiles = 0;
};

namespace VXFileOps {

// These report the truth: true only when the entry is gone. `ignoreErrors` lets a tree
// removal go on past an entry it cannot remove.
bool removeFile(const QString &path);
bool removeFilesInDir(const QString &path, bool ignoreErrors);
bool removeDir(const QString &path, bool ignoreErrors);

// Renames, adding owner write to the folders involved when the first try was refused.
bool renameEntry(const QString &from, const QString &to, QString *error);

} // namespace VXFileOps
