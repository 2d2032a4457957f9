#pragma once

// Writing a file whole, or saying which file failed and why. A QFile takes bytes into its
// buffer and reports a full disk or a file-size limit only when the buffer goes out (flush
// or close); a QSaveFile only at its commit. Every writer of device data ends through here.

#include "studio_core_log_global.h"

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace VXFileWrite {

// "<file>: <error>", the file in native separators.
STUDIO_CORE_LOG_EXPORT QString failure(const QFileDevice &file);

// Writes size bytes to the open file; empty when the file took them all, else its failure.
STUDIO_CORE_LOG_EXPORT QString write(QFileDevice &file, const char *data, qint64 size);
inline QString write(QFileDevice &file, const QByteArray &bytes)
{
    return write(file, bytes.constData(), bytes.size());
}

// Flushes and closes the file (commits a QSaveFile, which a failed write cancels): empty
// when everything written is on disk, else the failure. An earlier failed write of the file
// counts too.
STUDIO_CORE_LOG_EXPORT QString finish(QFileDevice &file);

// The whole of bytes into path: appended, or as the file's new content (put in place only
// once complete). Empty, or the failure naming the file.
STUDIO_CORE_LOG_EXPORT QString writeFile(const QString &path, const QByteArray &bytes, bool append = false);

} // namespace VXFileWrite
