#pragma once
#include "studio_core_ftp_global.h"

#include "ftpcommand.h"

#include <sys/types.h>

class QFile;
class QSocketNotifier;

// RETR: never more than one block in memory; each refill replaces what the socket sent. A
// plain data connection is fed by the kernel straight from the file (sendfile).
class FtpRetrCommand : public FtpCommand
{
    Q_OBJECT
public:
    FtpRetrCommand(QObject *parent, const QString &fileName, qint64 seekTo = 0);
    ~FtpRetrCommand() override;

    static constexpr qint64 firstBlockSize = 128 * 1024;

protected:
    bool startTransfer() override;
    void beginTransfer() override;

private slots:
    void refillSocketBuffer(qint64 bytes);
    void sendFromFile();

private:
    void socketFinished() override;

    QString m_fileName;
    QFile *m_file;
    qint64 m_seekTo;
    QSocketNotifier *m_writable = nullptr;
    off_t m_sendOffset = 0;
};
