#include "vxfilewrite.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace VXFileWrite {

namespace {

// The file's own error text, or the system's for the last failed call when the file has
// none (a write cut short at a file-size limit leaves only errno).
QString failureWith(const QFileDevice &file, int systemError)
{
    QString error = file.error() == QFileDevice::NoError ? QString() : file.errorString();
    if ((error.isEmpty() || error == QLatin1String("Unknown error")) && systemError != 0)
        error = QString::fromLocal8Bit(std::strerror(systemError));
    if (error.isEmpty())
        error = QStringLiteral("not written whole");
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), error);
}

} // namespace

QString failure(const QFileDevice &file)
{
    return failureWith(file, 0);
}

QString write(QFileDevice &file, const char *data, qint64 size)
{
    if (size <= 0)
        return file.error() == QFileDevice::NoError ? QString() : failure(file);
    errno = 0;
    const qint64 n = file.write(data, size);
    const int systemError = errno;
    // A short count is a failure even where the file reports no error.
    if (n == size && file.error() == QFileDevice::NoError)
        return {};
    return failureWith(file, systemError);
}

QString finish(QFileDevice &file)
{
    if (auto *save = qobject_cast<QSaveFile *>(&file)) {
        // Qt's commit closes the file without looking at how its last flush went: a buffer cut
        // short there would be put in place as the whole file. The buffer goes out here first.
        errno = 0;
        const bool flushed = save->error() == QFileDevice::NoError && save->flush();
        const int systemError = errno;
        if (!flushed || save->error() != QFileDevice::NoError) {
            const QString text = failureWith(*save, systemError);
            save->cancelWriting();
            save->commit();
            return text;
        }
        return save->commit() ? QString() : failure(*save);
    }
    if (!file.isOpen())
        return file.error() == QFileDevice::NoError ? QString() : failure(file);
    errno = 0;
    const bool ok = file.error() == QFileDevice::NoError && file.flush();
    // The close flushes again and may fail where the flush did not (a network volume).
    const QString text = ok ? QString() : failureWith(file, errno);
    file.close();
    if (ok && file.error() != QFileDevice::NoError)
        return failureWith(file, errno);
    return text;
}

QString writeFile(const QString &path, const QByteArray &bytes, bool append)
{
    if (append) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return failure(file);
        const QString text = write(file, bytes);
        const QString closed = finish(file);
        return text.isEmpty() ? closed : text;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file);
    const QString text = write(file, bytes);
    if (!text.isEmpty()) {
        file.cancelWriting();
        file.commit();
        return text;
    }
    return finish(file);
}

} // namespace VXFileWrite
