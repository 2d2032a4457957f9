#include "updatepackage.h"

#include "vxfilewrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QVector>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <sys/stat.h>

namespace VXUpdatePackage {
namespace {

constexpr qint64 kBlock = 64 * 1024;
constexpr quint32 kUnixHost = 3;

QFileDevice::Permissions toPermissions(quint32 mode)
{
    QFileDevice::Permissions p;
    if (mode & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IXUSR) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & S_IRGRP) p |= QFileDevice::ReadGroup;
    if (mode & S_IXGRP) p |= QFileDevice::ExeGroup;
    if (mode & S_IROTH) p |= QFileDevice::ReadOther;
    if (mode & S_IXOTH) p |= QFileDevice::ExeOther;
    return p;
}

// Installed files never carry group or other write; the owner can always read and write.
// An entry without mode bits (an archive that stores DOS attributes) gets the mode of its
// kind: a program (an ELF image or a script) is executable.
quint32 installedMode(quint32 entryMode, bool program)
{
    const quint32 perms = entryMode & 07777;
    return perms ? ((perms & 0755) | 0600) : (program ? 0755 : 0644);
}

bool looksLikeProgram(const QByteArray &head)
{
    return head.startsWith("\x7f" "ELF") || head.startsWith("#!");
}

bool insideFolder(const QString &path, const QString &folderCanonical)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return !c.isEmpty() && (c == folderCanonical || c.startsWith(folderCanonical + QLatin1Char('/')));
}

void setWhy(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

} // namespace

bool stage(const QString &package, const QString &copyPath, QByteArray *md5Hex, QString *error)
{
    QFile in(package);
    if (package.isEmpty() || QFileInfo(package).isDir() || !in.open(QIODevice::ReadOnly)) {
        setWhy(error, in.errorString());
        return false;
    }
    QFile out(copyPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        setWhy(error, out.errorString());
        return false;
    }
    QCryptographicHash md5(QCryptographicHash::Md5);
    QByteArray block(int(kBlock), Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(block.data(), kBlock);
        if (n < 0) {
            setWhy(error, in.errorString());
            return false;
        }
        if (n == 0)
            break;
        md5.addData(block.constData(), int(n));
        if (out.write(block.constData(), n) != n) {
            setWhy(error, out.errorString());
            return false;
        }
    }
    const QString failed = VXFileWrite::finish(out);
    if (!failed.isEmpty()) {
        setWhy(error, failed);
        return false;
    }
    if (md5Hex)
        *md5Hex = md5.result().toHex();
    return true;
}

bool digestMatches(const QByteArray &md5Hex, const QString &expected)
{
    const QString e = expected.trimmed().toLower();
    return !e.isEmpty() && !md5Hex.isEmpty() && e == QString::fromLatin1(md5Hex).toLower();
}

QString checkName(const QString &raw, const Limits &limits, QString *why)
{
    if (raw.isEmpty()) {
        setWhy(why, QStringLiteral("empty name"));
        return {};
    }
    if (raw.toUtf8().size() > limits.maxNameBytes) {
        setWhy(why, QStringLiteral("name longer than %1 bytes").arg(limits.maxNameBytes));
        return {};
    }
    for (const QChar c : raw) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            setWhy(why, QStringLiteral("control character in name"));
            return {};
        }
    }
    if (raw.startsWith(QLatin1Char('/')) || raw.startsWith(QLatin1Char('\\'))) {
        setWhy(why, QStringLiteral("absolute name"));
        return {};
    }
    if (raw.size() >= 2 && raw.at(1) == QLatin1Char(':') && raw.at(0).isLetter()) {
        setWhy(why, QStringLiteral("drive name"));
        return {};
    }
    // Archives made on Windows may separate with "\"; both mean a folder level here.
    QString unified = raw;
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    for (const QString &part : unified.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))  {
            setWhy(why, QStringLiteral("\"..\" in name"));
            return {};
        }
        if (part != QLatin1String("."))
            parts.append(part);
    }
    if (parts.isEmpty()) {
        setWhy(why, QStringLiteral("empty name"));
        return {};
    }
    return parts.join(QLatin1Char('/'));
}

bool listEntries(QuaZip &zip, const Limits &limits, QList<Entry> *entries, QString *why)
{
    entries->clear();
    if (zip.getEntriesCount() > limits.maxEntries) {
        setWhy(why, QStringLiteral("more than %1 entries").arg(limits.maxEntries));
        return false;
    }
    QSet<QString> seen;
    QSet<QString> files;
    int index = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        if (index >= limits.maxEntries) {
            setWhy(why, QStringLiteral("more than %1 entries").arg(limits.maxEntries));
            return false;
        }
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            setWhy(why, QStringLiteral("unreadable entry header"));
            return false;
        }
        QString reason;
        const QString path = checkName(info.name, limits, &reason);
        if (path.isEmpty()) {
            setWhy(why, QStringLiteral("%1: %2").arg(info.name, reason));
            return false;
        }
        if (info.isEncrypted()) {
            setWhy(why, QStringLiteral("%1: encrypted entry").arg(info.name));
            return false;
        }
        const quint32 unixMode = info.externalAttr >> 16;
        const bool unixHost = (info.versionCreated >> 8) == kUnixHost;
        const quint32 type = unixMode & S_IFMT;
        if (info.isSymbolicLink() || (type != 0 && type != S_IFREG && type != S_IFDIR)) {
            setWhy(why, QStringLiteral("%1: neither a file nor a folder").arg(info.name));
            return false;
        }
        Entry e;
        e.index = index;
        e.path = path;
        e.isDir = info.name.endsWith(QLatin1Char('/')) || info.name.endsWith(QLatin1Char('\\'))
                  || type == S_IFDIR;
        e.mode = (unixHost || unixMode) ? (unixMode & 07777) : 0;
        if (seen.contains(path)) {
            setWhy(why, QStringLiteral("%1: duplicate entry").arg(info.name));
            return false;
        }
        seen.insert(path);
        if (!e.isDir)
            files.insert(path);
        entries->append(e);
    }
    if (zip.getZipError() != UNZ_OK) {
        setWhy(why, QStringLiteral("damaged archive (error %1)").arg(zip.getZipError()));
        return false;
    }
    // A file may not stand where another entry needs a folder.
    for (const Entry &e : qAsConst(*entries)) {
        for (int cut = e.path.lastIndexOf(QLatin1Char('/')); cut > 0;
             cut = e.path.lastIndexOf(QLatin1Char('/'), cut - 1)) {
            if (files.contains(e.path.left(cut))) {
                setWhy(why, QStringLiteral("%1: lies below a file entry").arg(e.path));
                return false;
            }
        }
    }
    return true;
}

bool extract(QuaZip &zip, const QList<Entry> &entries, const QString &destDir,
             const Limits &limits, int *files, QString *why)
{
    const bool write = !destDir.isEmpty();
    const QString root = write ? QFileInfo(destDir).canonicalFilePath() : QString();
    if (write && root.isEmpty()) {
        setWhy(why, QStringLiteral("no folder %1").arg(destDir));
        return false;
    }
    QVector<const Entry *> byIndex;
    for (const Entry &e : entries) {
        if (e.index >= byIndex.size())
            byIndex.resize(e.index + 1);
        byIndex[e.index] = &e;
    }
    int fileCount = 0;
    qint64 written = 0;
    QByteArray block(int(kBlock), Qt::Uninitialized);
    int index = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        const Entry *e = index < byIndex.size() ? byIndex.at(index) : nullptr;
        if (!e) {
            setWhy(why, QStringLiteral("archive changed while reading"));
            return false;
        }
        const QString target = write ? root + QLatin1Char('/') + e->path : QString();
        if (e->isDir) {
            if (write && (!QDir().mkpath(target) || !insideFolder(target, root))) {
                setWhy(why, QStringLiteral("%1: cannot create folder").arg(e->path));
                return false;
            }
            continue;
        }
        QFile out;
        if (write) {
            const QString parent = QFileInfo(target).path();
            if (!QDir().mkpath(parent) || !insideFolder(parent, root)) {
                setWhy(why, QStringLiteral("%1: cannot create folder").arg(e->path));
                return false;
            }
            out.setFileName(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                setWhy(why, QStringLiteral("%1: %2").arg(e->path, out.errorString()));
                return false;
            }
        }
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly)) {
            setWhy(why, QStringLiteral("%1: cannot read (error %2)").arg(e->path).arg(in.getZipError()));
            return false;
        }
        QByteArray head;
        for (;;) {
            const qint64 n = in.read(block.data(), kBlock);
            if (n < 0) {
                setWhy(why, QStringLiteral("%1: damaged data").arg(e->path));
                return false;
            }
            if (n == 0)
                break;
            if (head.size() < 4)
                head += block.left(int(qMin<qint64>(n, 4 - head.size())));
            written += n;
            if (written > limits.maxBytes) {
                setWhy(why, QStringLiteral("more than %1 bytes unpacked").arg(limits.maxBytes));
                return false;
            }
            if (write && out.write(block.constData(), n) != n) {
                setWhy(why, QStringLiteral("%1: %2").arg(e->path, out.errorString()));
                return false;
            }
        }
        in.close();
        if (in.getZipError() != UNZ_OK) {
            setWhy(why, QStringLiteral("%1: CRC error").arg(e->path));
            return false;
        }
        if (write) {
            // A file cut short by a full disk is no file of the package.
            const QString error = VXFileWrite::finish(out);
            if (!error.isEmpty()) {
                setWhy(why, error);
                return false;
            }
            out.setPermissions(toPermissions(installedMode(e->mode, looksLikeProgram(head))));
        }
        ++fileCount;
    }
    if (zip.getZipError() != UNZ_OK || index != entries.size()) {
        setWhy(why, QStringLiteral("damaged archive (error %1)").arg(zip.getZipError()));
        return false;
    }
    if (files)
        *files = fileCount;
    return true;
}

bool unpack(const QString &zipPath, const QString &destDir, const Limits &limits, int *files,
            QString *why)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip)) {
        setWhy(why, QStringLiteral("not a readable zip archive (error %1)").arg(zip.getZipError()));
        return false;
    }
    QList<Entry> entries;
    return listEntries(zip, limits, &entries, why)
           && extract(zip, entries, destDir, limits, files, why);
}

} // namespace VXUpdatePackage
