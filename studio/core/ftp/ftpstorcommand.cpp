#include "ftpstorcommand.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include "datachannel.h"
#include "ftplogging.h"
#include "vxfilewrite.h"

FtpStorCommand::FtpStorCommand(QObject *parent, const QString &fileName, bool appendMode,
                               qint64 seekTo)
    : FtpCommand(parent)
    , m_fileName(fileName)
    , m_file(new QFile(this))
    , m_appendMode(appendMode)
    , m_seekTo(seekTo)
{
}

FtpStorCommand::~FtpStorCommand()
{
    if (!m_started || m_writeFailed)
        return;
    if (m_opened) {
        // The close is where a full volume may still refuse what was taken.
        const QString error = VXFileWrite::finish(*m_file);
        if (!error.isEmpty()) {
            dropFailedFile(error);
            emit reply(QStringLiteral("451 Requested action aborted. Could not write data to file."));
            return;
        }
        if (m_created)
            emit stored(m_fileName);
        emit reply(QStringLiteral("226 Closing data connection."));
    } else {
        emit reply(QStringLiteral("451 Requested action aborted: local error in processing."));
    }
}

void FtpStorCommand::dropFailedFile(const QString &error)
{
    qCWarning(lcFtp).noquote() << "upload not stored:" << error;
    m_file->close();
    // A new file that is not whole is no image of the camera's: it does not stay behind.
    if (m_created && !m_appendMode)
        m_file->remove();
}

bool FtpStorCommand::openNewFile()
{
    const QFileInfo info(m_fileName);
    const QString dir = info.path();
    const QString base = info.completeBaseName();
    const QString suffix = info.fileName().contains(QLatin1Char('.'))
        ? QLatin1Char('.') + info.suffix()
        : QString();
    QString candidate = m_fileName;
    for (int n = 1; n <= maxNameTries; ++n) {
        m_file->setFileName(candidate);
        if (m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_fileName = candidate;
            return true;
        }
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return false; // not a name clash: the folder is missing or not writable
        candidate = QStringLiteral("%1/%2_%3%4").arg(dir, base).arg(n).arg(suffix);
    }
    return false;
}

bool FtpStorCommand::startTransfer()
{
    if (m_appendMode) {
        m_created = !QFileInfo::exists(m_fileName);
        m_file->setFileName(m_fileName);
        m_opened = m_file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    } else {
        m_opened = openNewFile();
        m_created = m_opened;
    }
    if (!m_opened) {
        deleteLater();
        return false;
    }
    emit reply(QStringLiteral("150 File status okay; about to open data connection."));
    if (m_seekTo > 0 && !m_appendMode)
        m_file->seek(m_seekTo);
    return true;
}

void FtpStorCommand::beginTransfer()
{
    // Reading all the socket held into a new array cost a fresh block per read, often megabytes
    // mapped, faulted in and unmapped again: until the allocator had adapted, a server's first
    // uploads ran at a third of the speed. One buffer of our own and a bounded socket buffer keep
    // every upload on the same memory.
    m_block.resize(blockSize);
    m_socket->limitReadBuffer(blockSize);
    connect(m_socket, &DataChannel::readyRead, this, &FtpStorCommand::acceptNextBlock);
    acceptNextBlock();
}

void FtpStorCommand::socketFinished()
{
    acceptNextBlock(); // what arrived together with the close
}

void FtpStorCommand::acceptNextBlock()
{
    if (m_writeFailed || !m_opened)
        return;
    if (!m_socket->isReady())
        return;
    for (;;) {
        const qint64 n = m_socket->read(m_block.data(), m_block.size());
        if (n <= 0)
            return;
        const QString error = VXFileWrite::write(*m_file, m_block.constData(), n);
        if (!error.isEmpty()) {
            m_writeFailed = true;
            dropFailedFile(error);
            emit reply(QStringLiteral("451 Requested action aborted. Could not write data to file."));
            deleteLater();
            return;
        }
    }
}
