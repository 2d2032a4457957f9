#pragma once
// Unpacking zip archives that come from outside: every entry is checked before anything is
// written, so no archive can write outside its folder, plant a link, or fill the disk.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

struct VXZipLimits
{
    int maxEntries = 1000;
    qint64 maxTotal = qint64(256) << 20; // bytes written, counted while writing
};

class VXZip
{
public:
    using Limits = VXZipLimits;

    // Where an entry goes: the path relative to the folder, or empty to skip it. `maxSize`
    // (preset to -1, no cap of its own) may cap the entry's size.
    using NameFilter = std::function<QString(const QString &entryName, qint64 *maxSize)>;

    // Extracts every entry under its own relative path. Returns the written file paths;
    // empty when the archive is refused or unreadable (then nothing stays written).
    static QStringList extractDir(const QString &zipPath, const QString &folder);
    static QStringList extractDir(const QString &zipPath, const QString &folder,
                                  const NameFilter &filter, QString *error = nullptr,
                                  const Limits &limits = Limits());

    // Packs the files into one new archive at zipPath, each under its file name (or the
    // matching entry of entryNames). JPEG and PNG are stored, other files deflated. False on
    // a duplicate or unsafe entry name or any entry that failed; no archive is left then.
    static bool compressFiles(const QString &zipPath, const QStringList &files);
    static bool compressFiles(const QString &zipPath, const QStringList &files,
                              const QStringList &entryNames);

    // Reads an archive held in memory into entry name -> bytes. With `wanted` set only
    // those entries are read (others are never unpacked); the limits count every entry of
    // the directory and the bytes really unpacked. False on an unreadable archive, a broken
    // entry or a limit passed; `entries` is empty then.
    static bool decompressFromMemory(const QByteArray &zipData, QMap<QString, QByteArray> &entries,
                                     const QStringList &wanted = QStringList(),
                                     const Limits &limits = Limits(), QString *error = nullptr);
    // Packs the entries (name, bytes), deflated, into an archive in memory. False on an
    // unsafe or repeated name or a failed write; `zipData` is empty then.
    static bool compressToMemory(const QList<QPair<QString, QByteArray>> &entries, QByteArray &zipData);

    // The check applied to every entry name: relative, no "..", no backslash, no drive.
    static bool isSafeEntryName(const QString &name);
};
