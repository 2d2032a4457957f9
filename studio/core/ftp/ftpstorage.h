#pragma once
#include "studio_core_ftp_global.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// What the FTP server needs of the rest of the studio: free space, the upload policy
// settings, the image index and the TLS settings.
namespace FtpStorage {

// Free bytes of the volume holding fileName's folder; -1 without volume information.
STUDIO_CORE_FTP_EXPORT qint64 availableBytes(const QString &fileName);
STUDIO_CORE_FTP_EXPORT qint64 reservedBytes();
STUDIO_CORE_FTP_EXPORT int imageStrategy();
STUDIO_CORE_FTP_EXPORT void indexUpload(const QString &fileName, const QString &createDateTime);
// The same in the background, batched with the other uploads of a burst: the ticket comes
// back at once, and a receiver that asked with whenIndexed hears it once the row is on disk
// (also when it could not be written). whenIndexed connects on the receiver's thread.
STUDIO_CORE_FTP_EXPORT quint64 queueIndexUpload(const QString &fileName, const QString &createDateTime);
STUDIO_CORE_FTP_EXPORT QMetaObject::Connection whenIndexed(QObject *receiver,
                                                           std::function<void(const QList<quint64> &)> written);

struct STUDIO_CORE_FTP_EXPORT TlsSettings {
    QString keyFile;
    QString certFile;
    QString generatedDir;
    QByteArray passphrase;
};
STUDIO_CORE_FTP_EXPORT TlsSettings tlsSettings();

} // namespace FtpStorage
