#pragma once
#include "studio_core_ftp_global.h"

#include "ftpcommand.h"

#include <QFileInfo>
#include <QList>

class QTimer;

// LIST and NLST: the entries go out in batches so a large folder keeps the thread free.
class FtpListCommand : public FtpCommand
{
    Q_OBJECT
public:
    FtpListCommand(QObject *parent, const QString &listDirectory, bool nameListOnly);
    ~FtpListCommand() override;

    static QString fileListingString(const QFileInfo &fi, bool nameListOnly,
                                     const QDateTime &now);
    static QString padLeft(const QString &s, int width);

protected:
    bool startTransfer() override;
    void beginTransfer() override;

private slots:
    void listNextBatch();

private:
    QString m_listDirectory;
    bool m_nameListOnly;
    bool m_sent150 = false;
    QTimer *m_timer;
    QList<QFileInfo> m_list;
    int m_index = 0;
};
