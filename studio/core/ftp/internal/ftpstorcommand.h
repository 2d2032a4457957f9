#pragma once
#include "studio_core_ftp_global.h"

#include "ftpcommand.h"

class QFile;

// STOR and APPE. A STOR never replaces a file: the name gets "_<n>" before its suffix
// until an exclusive create succeeds.
class FtpStorCommand : public FtpCommand
{
    Q_OBJECT
public:
    FtpStorCommand(QObject *parent, const QString &fileName, bool appendMode = false,
                   qint64 seekTo = 0);
    ~FtpStorCommand() override;

    QString storedFileName() const { return m_fileName; }
    static constexpr int maxNameTries = 1000;
    static constexpr int blockSize = 1024 * 1024;

signals:
    // Sent just before the 226 of an upload that created its file, so the index
    // holds only uploads that arrived whole.
    void stored(const QString &fileName);

protected:
    bool startTransfer() override;
    void beginTransfer() override;
    void socketFinished() override;

private slots:
    void acceptNextBlock();

private:
    bool openNewFile();
    // Logs why the upload failed and removes a new file that is not whole.
    void dropFailedFile(const QString &error);

    QString m_fileName;
    QFile *m_file;
    QByteArray m_block; // one buffer for the whole upload
    bool m_appendMode;
    qint64 m_seekTo;
    bool m_opened = false;
    bool m_created = false;
    bool m_writeFailed = false;
};
