/*
 * Unpacks and builds zip archives, on disk or in memory. Extraction to a folder makes two passes:
 * the first walks the directory and plans a target for each accepted entry, the second unpacks the
 * plan and takes back what it wrote if an entry fails. Reading from memory likewise collects names
 * first and hands over its result only when all of them were read. Both packing paths check the
 * entry names before they create anything, and treat an error on closing an entry or the archive
 * as a failed write.
 */
#include "vxzip.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>
#include <sys/stat.h>

namespace {

// Unix file type from the creator's attributes, 0 when the archive records none.
unsigned unixType(const QuaZipFileInfo64 &info)
{
    // The high byte names the creating system, and for these two the upper half of the attributes
    // is the Unix mode. With versionCreated 0x031E the host is 3; attributes 0x81A40000 give mode
    // 0100644, whose type bits are S_IFREG.
    const unsigned host = info.versionCreated >> 8;
    if (host != 3 && host != 19) // Unix, OS X
        return 0;
    return (info.externalAttr >> 16) & S_IFMT;
}

// Returns false in every case, so a caller can note the reason and refuse in one statement; a null
// error just drops the text.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Whatever the process's umask, nothing unpacked is writable for others.
void dropWriteOther(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) & ~QFileDevice::WriteOther);
}

// Creates the folders from root down to dir, noting each one made so a refusal can take
// it away again.
bool makeFolders(const QString &root, const QString &dir, QStringList &made)
{
    if (!QFileInfo(root).isDir()) {
        if (!QDir().mkpath(root))
            return false;
        dropWriteOther(root);
    }
    // dir must be root or lie below it, as the prefix is cut off by length alone. With root "/a/b"
    // and dir "/a/b/c/d" the loop visits "/a/b/c" and "/a/b/c/d". Only folders made in this loop
    // are noted, so root itself and folders that already existed survive an undo.
    QString path = root;
    for (const QString &part : dir.mid(root.size()).split('/', Qt::SkipEmptyParts)) {
        path += '/' + part;
        if (QFileInfo(path).isDir())
            continue;
        if (!QDir().mkdir(path))
            return false;
        dropWriteOther(path);
        made << path;
    }
    return true;
}

} // namespace

bool VXZip::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.contains('\\') || name.contains(QChar(0)) || name.startsWith('/'))
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false; // a drive letter
    // Whole parts are compared: "a/../b" is refused while "a..b" passes.
    const QStringList parts = name.split('/');
    for (const QString &part : parts)
        if (part == "..")
            return false;
    return true;
}

QStringList VXZip::extractDir(const QString &zipPath, const QString &folder)
{
    return extractDir(zipPath, folder, [](const QString &name, qint64 *) { return name; });
}

QStringList VXZip::extractDir(const QString &zipPath, const QString &folder,
                              const NameFilter &filter, QString *error, const Limits &limits)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip)) {
        fail(error, "cannot open the archive");
        return {};
    }
    // Absolute and cleaned, so that the prefix test on each target compares like with like.
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    struct Planned
    {
        // entry finds the data again in the second pass, target is the cleaned absolute path, and
        // cap is the filter's size limit, negative for none.
        QString entry, target;
        qint64 cap;
    };
    QList<Planned> plan;
    QSet<QString> targets;
    int count = 0;
    bool ok = true;
    for (bool more = zip.goToFirstFile(); more && ok; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            ok = fail(error, "unreadable entry");
            break;
        }
        // Folders and entries the filter would skip count as well; exactly maxEntries entries
        // still pass.
        if (++count > limits.maxEntries) {
            ok = fail(error, "too many entries");
            break;
        }
        const QString name = info.name;
        if (!isSafeEntryName(name)) {
            ok = fail(error, "unsafe entry name: " + name);
            break;
        }
        const unsigned type = unixType(info);
        // Folder entries are only checked, not planned: folders arise from the paths of the files
        // in them, so an empty folder in the archive is not created.
        if (name.endsWith('/')) {
            if (type && type != S_IFDIR)
                ok = fail(error, "odd directory entry: " + name);
            continue;
        }
        if (type && type != S_IFREG) {
            ok = fail(error, "not a regular file: " + name);
            break;
        }
        qint64 cap = -1;
        const QString relative = filter(name, &cap);
        if (relative.isEmpty())
            continue;
        if (!isSafeEntryName(relative)) {
            ok = fail(error, "unsafe target: " + relative);
            break;
        }
        const QString target = QDir::cleanPath(root + '/' + relative);
        // The slash matters: with root "/out", a bare prefix test would accept "/outer/x". It also
        // refuses a relative name of ".", which cleans to the root itself.
        if (!target.startsWith(root + '/')) {
            ok = fail(error, "outside the folder: " + name);
            break;
        }
        // Compares cleaned paths, so "a/b" and "a//b" count as the same target although the names
        // differ.
        if (targets.contains(target)) {
            ok = fail(error, "two entries for " + relative);
            break;
        }
        // An early refusal by the declared size, before anything is written; the copy loop below
        // applies the cap again to the real bytes.
        if (cap >= 0 && qint64(info.uncompressedSize) > cap) {
            ok = fail(error, "entry too large: " + name);
            break;
        }
        targets.insert(target);
        plan.push_back({ name, target, cap });
    }
    // The walk ends the same way at the last entry and on a read error, so only the error code
    // tells a complete plan from a cut one.
    if (!ok || zip.getZipError() != UNZ_OK)
        return {};

    QStringList written, folders;
    qint64 total = 0;
    // Files go first, then folders in reverse order of creation, so children go before parents.
    // rmdir takes only empty folders, so one that holds anything else stays.
    auto undo = [&written, &folders] {
        for (const QString &path : written)
            QFile::remove(path);
        for (auto it = folders.crbegin(); it != folders.crend(); ++it)
            QDir().rmdir(*it);
        return QStringList();
    };
    for (const Planned &p : plan) {
        if (!zip.setCurrentFile(p.entry, QuaZip::csSensitive)) {
            fail(error, "entry vanished: " + p.entry);
            return undo();
        }
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly)) {
            fail(error, "cannot read " + p.entry);
            return undo();
        }
        if (!makeFolders(root, QFileInfo(p.target).path(), folders)) {
            fail(error, "cannot make the folder of " + p.target);
            return undo();
        }
        // never through a link planted in the folder by someone else
        if (QFileInfo(p.target).isSymLink())
            QFile::remove(p.target);
        QFile out(p.target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fail(error, "cannot write " + p.target);
            return undo();
        }
        // Noted as soon as the file is open, so that a failure halfway through the copy removes
        // the partial file too.
        written << p.target;
        dropWriteOther(p.target);
        qint64 size = 0;
        char buffer[65536];
        for (;;) {
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0) {
                fail(error, "broken entry " + p.entry);
                return undo();
            }
            if (n == 0)
                break;
            // Both counts grow before the write, so the chunk that passes a limit never reaches
            // the file. With a cap of 100000, a first chunk of 65536 bytes is written; a second of
            // the same size makes 131072 and ends the extraction.
            size += n;
            total += n;
            // the sizes in the directory are the archive's word: count what really comes
            if (total > limits.maxTotal || (p.cap >= 0 && size > p.cap)) {
                fail(error, "archive too large");
                return undo();
            }
            if (out.write(buffer, n) != n) {
                fail(error, "cannot write " + p.target);
                return undo();
            }
        }
        in.close();
        // The checksum can be judged only once the whole entry has been read, so its verdict comes
        // with the close.
        if (in.getZipError() != UNZ_OK) {
            fail(error, "CRC error in " + p.entry);
            return undo();
        }
        out.close();
    }
    return written;
}

bool VXZip::compressFiles(const QString &zipPath, const QStringList &files)
{
    // Files of the same name from different folders, such as "/a/x.txt" and "/b/x.txt", both
    // become "x.txt" and make the call below refuse.
    QStringList names;
    names.reserve(files.size());
    for (const QString &f : files)
        names << QFileInfo(f).fileName();
    return compressFiles(zipPath, files, names);
}

bool VXZip::compressFiles(const QString &zipPath, const QStringList &files,
                          const QStringList &entryNames)
{
    if (files.size() != entryNames.size())
        return false;
    // All names are checked before the old archive is removed or a file opened, so a refusal here
    // touches nothing on disk.
    QSet<QString> seen;
    for (const QString &name : entryNames) {
        if (!isSafeEntryName(name) || seen.contains(name))
            return false;
        seen.insert(name);
    }
    QFile::remove(zipPath);
    bool ok = true;
    {
        // Lives in a block of its own so that the archive is closed before a failed one is removed
        // below.
        QuaZip zip(zipPath);
        if (!zip.open(QuaZip::mdCreate))
            return false;
        zip.setUtf8Enabled(true);
        for (int i = 0; ok && i < files.size(); ++i) {
            QFile in(files.at(i));
            if (!in.open(QIODevice::ReadOnly)) {
                ok = false;
                break;
            }
            const QString suffix = QFileInfo(files.at(i)).suffix().toLower();
            // Compressed pictures do not shrink; storing them saves the time.
            const bool store = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")
                || suffix == QLatin1String("png");
            QuaZipFile out(&zip);
            // The second argument gives the entry the date of the source file.
            QuaZipNewInfo info(entryNames.at(i), files.at(i));
            if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, store ? 0 : Z_DEFLATED,
                          store ? 0 : Z_DEFAULT_COMPRESSION)) {
                ok = false;
                break;
            }
            QByteArray buf;
            while (ok && !in.atEnd()) {
                buf = in.read(1 << 20);
                // An empty read alone may just be the end of the file; together with an error it
                // must end the loop as a failure.
                if (buf.isEmpty() && in.error() != QFileDevice::NoError)
                    ok = false;
                else if (out.write(buf) != buf.size())
                    ok = false;
            }
            out.close();
            if (out.getZipError() != ZIP_OK)
                ok = false;
        }
        // Closing writes the archive's central directory, without which the entries cannot be
        // listed, so an error here fails the whole call.
        zip.close();
        if (zip.getZipError() != ZIP_OK)
            ok = false;
    }
    if (!ok)
        QFile::remove(zipPath);
    return ok;
}

bool VXZip::decompressFromMemory(const QByteArray &zipData, QMap<QString, QByteArray> &entries,
                                 const QStringList &wanted, const Limits &limits, QString *error)
{
    entries.clear();
    QByteArray data = zipData;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return fail(error, "cannot open the buffer");
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return fail(error, "cannot open the archive");
    QStringList names;
    int count = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        if (++count > limits.maxEntries)
            return fail(error, "too many entries");
        const QString name = zip.getCurrentFileName();
        if (name.endsWith('/'))
            continue;
        // An empty wanted list means all entries. A wanted name the archive lacks is no error; it
        // is simply absent from the result.
        if (wanted.isEmpty() || wanted.contains(name))
            names << name;
    }
    if (zip.getZipError() != UNZ_OK)
        return fail(error, "unreadable directory");
    qint64 total = 0;
    // Collected apart from entries, so that a failure at a later entry leaves the caller's map
    // empty rather than half filled.
    QMap<QString, QByteArray> read;
    for (const QString &name : names) {
        // Entries are sought by name, so a second one of the same name could not be told from the
        // first.
        if (read.contains(name))
            return fail(error, "two entries for " + name);
        if (!zip.setCurrentFile(name, QuaZip::csSensitive))
            return fail(error, "entry vanished: " + name);
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            return fail(error, "cannot read " + name);
        QByteArray bytes;
        char chunk[65536];
        for (;;) {
            const qint64 n = in.read(chunk, sizeof chunk);
            if (n < 0)
                return fail(error, "broken entry " + name);
            if (n == 0)
                break;
            // One total runs across all the entries read, so many small ones reach the limit just
            // as one large one does.
            total += n;
            // the sizes in the directory are the archive's word: count what really comes
            if (total > limits.maxTotal)
                return fail(error, "archive too large");
            bytes.append(chunk, int(n));
        }
        in.close();
        if (in.getZipError() != UNZ_OK)
            return fail(error, "CRC error in " + name);
        read.insert(name, bytes);
    }
    entries = read;
    return true;
}

bool VXZip::compressToMemory(const QList<QPair<QString, QByteArray>> &entries, QByteArray &zipData)
{
    zipData.clear();
    QSet<QString> seen;
    for (const auto &e : entries) {
        if (!isSafeEntryName(e.first) || seen.contains(e.first))
            return false;
        seen.insert(e.first);
    }
    // Built in a local array and handed over only on success, so zipData stays empty after any
    // failure.
    QByteArray data;
    bool ok = true;
    {
        QBuffer buffer(&data);
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate))
            return false;
        zip.setUtf8Enabled(true);
        for (const auto &e : entries) {
            QuaZipFile out(&zip);
            if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first), nullptr, 0, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION)) {
                ok = false;
                break;
            }
            if (out.write(e.second) != e.second.size())
                ok = false;
            out.close();
            if (out.getZipError() != ZIP_OK)
                ok = false;
            if (!ok)
                break;
        }
        zip.close();
        if (zip.getZipError() != ZIP_OK)
            ok = false;
    }
    if (ok)
        zipData = data;
    return ok;
}
