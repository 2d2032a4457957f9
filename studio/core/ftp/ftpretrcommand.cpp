#include "ftpretrcommand.h"

#include <QDebug>
#include <QFile>
#include "datachannel.h"

FtpRetrCommand::FtpRetrCommand(QObject *parent, const QString &fileName, qint64 seekTo)
    : FtpCommand(parent)
    , m_fileName(fileName)
    , m_file(new QFile(fileName, this))
    , m_seekTo(seekTo)
{
}

FtpRetrCommand::~FtpRetrCommand()
{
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
    connect(m_socket, &DataChannel::bytesWritten, this, &FtpRetrCommand::refillSocketBuffer);
    refillSocketBuffer(firstBlockSize);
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
