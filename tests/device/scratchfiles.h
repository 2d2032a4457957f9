#pragma once

// Small files that a test writes into its own temporary folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class ScratchFiles
{
public:
    // Writes text to name below the folder, making the folders on the way; the file's path.
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return path;
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
