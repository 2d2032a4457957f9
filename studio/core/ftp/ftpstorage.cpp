#include "ftpstorage.h"

#include "diskspacemonitorthread.h"
#include "sqlitedbmanager.h"
#include "vxconfig.h"
#include "vxsettings.h"

namespace FtpStorage {

qint64 availableBytes(const QString &fileName)
{
    return DiskSpaceMonitorThread::availableBytes(fileName);
}

qint64 reservedBytes()
{
    return qint64(VXSettings::instance()->localSettingInt(QStringLiteral("miniFreeReservedSpace")))
        << 30;
}

int imageStrategy()
{
    return VXSettings::instance()->localSettingInt(QStringLiteral("imageStrategy"));
}

void indexUpload(const QString &fileName, const QString &createDateTime)
{
    SqliteDbManager::instance()->insertIntoFtpFilesTable(fileName, createDateTime);
}

quint64 queueIndexUpload(const QString &fileName, const QString &createDateTime)
{
    return SqliteDbManager::instance()->queueFtpFile(fileName, createDateTime);
}

QMetaObject::Connection whenIndexed(QObject *receiver, std::function<void(const QList<quint64> &)> written)
{
    return QObject::connect(SqliteDbManager::instance(), &SqliteDbManager::ftpFilesCommitted, receiver,
                            [written](const QList<quint64> &tickets, const QList<bool> &) { written(tickets); });
}

TlsSettings tlsSettings()
{
    VXSettings *settings = VXSettings::instance();
    const QString group = QStringLiteral("ftp");
    TlsSettings s;
    s.keyFile = settings->value(QStringLiteral("tlsKeyFile"), group, QString()).toString();
    s.certFile = settings->value(QStringLiteral("tlsCertFile"), group, QString()).toString();
    QString passphrase = settings->value(QStringLiteral("tlsPassphrase"), group).toString();
    if (passphrase.isEmpty())
        passphrase = QStringLiteral(QUORBIX_FTP_TLS_PASSPHRASE);
    s.passphrase = passphrase.toUtf8();
    s.generatedDir = VXConfig::instance()->dataSubDir(QStringLiteral("ssl"));
    return s;
}

} // namespace FtpStorage
