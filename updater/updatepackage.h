#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QuaZip;

// Reading an update package: the private copy with its digest, and a checked, all-or-nothing
// unpacking of the archive.
namespace VXUpdatePackage {

struct Limits {
    qint64 maxEntries = 100000;
    qint64 maxBytes = qint64(4) << 30; // counted on bytes written, not on header sizes
    int maxNameBytes = 4096;
};

struct Entry {
    int index = 0;       // position in the archive's central directory
    QString path;        // normalised relative path, "/" separated, no trailing "/"
    bool isDir = false;
    quint32 mode = 0;    // Unix permission bits stored with the entry, 0 when none
};

// Copies `package` to `copyPath` (created anew) in 64 KiB blocks and gives the lower-case
// hexadecimal MD5 of the bytes written. The package is read exactly once.
bool stage(const QString &package, const QString &copyPath, QByteArray *md5Hex, QString *error);

// True when `expected` (either case, surrounding blanks ignored) equals the digest.
bool digestMatches(const QByteArray &md5Hex, const QString &expected);

// Normalised form of an entry name, or an empty text with the reason in `why`: absolute
// names, drive prefixes, ".." components, control characters and over-long names are refused.
QString checkName(const QString &raw, const Limits &limits, QString *why);

// Lists every entry of an open archive and checks names, kinds, encryption, duplicates and
// the entry cap. Nothing is written.
bool listEntries(QuaZip &zip, const Limits &limits, QList<Entry> *entries, QString *why);

// Unpacks the listed entries below `destDir`, verifying every CRC and the byte cap. With an
// empty `destDir` the data is only read and checked. `files` counts regular files.
bool extract(QuaZip &zip, const QList<Entry> &entries, const QString &destDir,
             const Limits &limits, int *files, QString *why);

// listEntries and extract on a zip file in one step.
bool unpack(const QString &zipPath, const QString &destDir, const Limits &limits, int *files,
            QString *why);

} // namespace VXUpdatePackage
