#include "ftpretrcommand.h"

#include <QDebug>
#include <QFile>
#include <QSocketNotifier>
#include "datachannel.h"

#include <sys/sendfile.h>

#include <cerrno>

FtpRetrCommand::FtpRetrCommand(QObject *parent, const QString &fileName, qint64 seekTo)
    : FtpCommand(parent)
    , m_fileName(fileName)
    , m_file(new QFile(fileName, this))
    , m_seekTo(seekTo)
{
}

FtpRetrCommand::~FtpRetrCommand()
{
    // Gone before the connection (an earlier child) closes the descriptor it watches.
    delete m_writable;
    if (!m_started)
        return;
    if (m_file->isOpen() && m_file->atEnd())
        emit reply(QStringLiteral("226 Closing data connection."));
    else
        emit reply(QStringLiteral("550 Requested action not taken; file unavailable."));
}

bool FtpRetrCommand::startTransfer()
{
    if (!m_file->open(QIODevice::ReadOnly)) {
        deleteLater();
        return false;
    }
    emit reply(QStringLiteral("150 File status okay; about to open data connection."));
    if (m_seekTo > 0)
        m_file->seek(qMin(m_seekTo, m_file->size()));
    return true;
}

void FtpRetrCommand::beginTransfer()
{
    const qintptr fd = m_socket->plainDescriptor();
    if (fd >= 0 && m_file->handle() >= 0 && m_socket->bytesToWrite() == 0) {
        m_sendOffset = off_t(m_file->pos());
        m_writable = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        connect(m_writable, &QSocketNotifier::activated, this, &FtpRetrCommand::sendFromFile);
        sendFromFile();
        return;
    }
    connect(m_socket, &DataChannel::bytesWritten, this, &FtpRetrCommand::refillSocketBuffer);
    refillSocketBuffer(firstBlockSize);
}

void FtpRetrCommand::sendFromFile()
{
    const int fd = int(m_socket->plainDescriptor());
    for (;;) {
        const ssize_t n = fd >= 0 ? ::sendfile(fd, m_file->handle(), &m_sendOffset, 1 << 20) : -1;
        if (n > 0)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            m_writable->setEnabled(true); // the socket's buffer is full: on when it drains
            return;
        }
        m_writable->setEnabled(false);
        if (n == 0) {
            // The whole file is out: the file stands where its last byte was sent, as a read
            // of it would have left it.
            m_file->seek(m_sendOffset);
            m_socket->disconnectFromHost();
        } else {
            m_socket->abort();
        }
        return;
    }
}

void FtpRetrCommand::socketFinished()
{
    // The descriptor goes with the connection: nothing may wait on it any more.
    if (m_writable)
        m_writable->setEnabled(false);
}

void FtpRetrCommand::refillSocketBuffer(qint64 bytes)
{
    if (m_file->atEnd()) {
        m_socket->disconnectFromHost(); // graceful: what is still buffered goes out first
        return;
    }
    const QByteArray block = m_file->read(bytes);
    if (block.isEmpty()) {
        m_socket->disconnectFromHost();
        return;
    }
    m_socket->write(block);
}
