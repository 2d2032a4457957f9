/*
 * Builds update packages and runs command line tools for tests. writeZip writes well-formed
 * archives in process from Item lists, while craftZip describes entries in JSON, made with file
 * and link, and pipes them to a script. The script and md5sum both go through run, whose exit code
 * is -1 unless the program ended normally. Failures come back as false, -1 or empty values, so the
 * caller has to check them.
 */
#pragma once

// Helpers shared by the updater tests: packages written with QuaZip or crafted with Python,
// and small command runs.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTest>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace UpdateTest {

struct Item {
    QString name;        // entry name; a trailing "/" makes a folder
    QByteArray data;
    QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                     | QFileDevice::ReadUser | QFileDevice::WriteUser
                                     | QFileDevice::ReadGroup | QFileDevice::ReadOther;
};

inline QFileDevice::Permissions exePerms()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
           | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser
           | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
           | QFileDevice::ExeOther;
}

// A real package, as the update server would ship one.
inline bool writeZip(const QString &path, const QList<Item> &items)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Item &item : items) {
        QuaZipNewInfo info(item.name);
        info.setPermissions(item.perms);
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, info))
            return false;
        // A folder entry is opened and closed without content, so its data is ignored. For a file,
        // a short write fails the whole package.
        if (!item.name.endsWith(QLatin1Char('/')) && out.write(item.data) != item.data.size())
            return false;
        out.close();
        // Closing finishes the entry and can fail by itself, so the status is read after it.
        if (out.getZipError() != 0)
            return false;
    }
    // The central directory is written on close; without it the archive cannot be read back.
    zip.close();
    return zip.getZipError() == 0;
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline Run run(const QString &program, const QStringList &args, const QString &cwd = QString(),
               const QByteArray &input = QByteArray(), int timeoutMs = 20000,
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    p.start(program, args);
    Run r;
    if (!p.waitForStarted(5000))
        return r;
    if (!input.isEmpty())
        p.write(input);
    // End of input lets a program that reads standard input to its end, as a script taking JSON
    // does, go on instead of waiting for more until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // The killed process is given time to end before QProcess is destroyed. Its output is
        // dropped.
        p.waitForFinished(2000);
        return r;
    }
    // After a crash exitCode() has no valid value, so -1 stands in for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Entries for makezip.py: {"name": ..., "data"|"dir"|"symlink": ...}.
inline bool craftZip(const QString &path, const QJsonArray &entries)
{
    const Run r = run(QStringLiteral("python3"),
                      {QStringLiteral(VX_TEST_DATA_DIR "/makezip.py"), path}, QString(),
                      QJsonDocument(entries).toJson());
    return r.exitCode == 0 && QFileInfo(path).isFile();
}

inline QJsonObject file(const QString &name, const QString &data)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("data"), data}};
}

inline QJsonObject link(const QString &name, const QString &target)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("symlink"), target}};
}

// The digest as md5sum prints it.
inline QString md5sum(const QString &path)
{
    const Run r = run(QStringLiteral("md5sum"), {path});
    // The 32 hex digits come first on the line, before the file name. If the tool failed, the
    // result is empty.
    return QString::fromLatin1(r.out.left(32));
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same result as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace UpdateTest
