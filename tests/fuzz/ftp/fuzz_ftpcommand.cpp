// Control lines and FTP paths from the wire: parsing never fails and every mapped path
// stays inside the root, whatever the current folder and the argument hold.
#include "ftpcontrolconnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Root {
    QTemporaryDir dir;
    QString path;
    Root()
    {
        path = QDir::cleanPath(dir.path() + "/root");
        QDir().mkpath(path + "/a/b");
        QDir().mkpath(dir.path() + "/outside");
        QFile::link(dir.path() + "/outside", path + "/out");
    }
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Root root;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const int split = bytes.indexOf('\n');
    const QString line = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString cwd = split < 0 ? QStringLiteral("/") : QString::fromUtf8(bytes.mid(split + 1));

    QString command;
    QString argument;
    FtpControlConnection::parseCommand(line, &command, &argument);
    check(command == command.toUpper());
    check(argument == argument.trimmed());

    for (const QString &current : {QStringLiteral("/"), cwd, QStringLiteral("/a/b")}) {
        QString ftpPath;
        const QString local = FtpControlConnection::toLocalPath(root.path, current, argument, &ftpPath);
        check(local == root.path || local.startsWith(root.path + QLatin1Char('/')));
        check(!local.split(QLatin1Char('/')).contains(QStringLiteral("..")));
        check(ftpPath.startsWith(QLatin1Char('/')));
        check(QDir::cleanPath(root.path + ftpPath) == local);
        if (FtpControlConnection::isInsideRoot(root.path, local)) {
            // What the canonical check lets through never resolves outside.
            const QString canonical = QFileInfo(local).canonicalFilePath();
            check(canonical.isEmpty() || !canonical.contains(QStringLiteral("/outside")));
        }
    }
    return 0;
}
