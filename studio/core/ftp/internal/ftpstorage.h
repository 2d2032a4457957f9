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
qint64 availableBytes(const QString &fileName);
qint64 reservedBytes();
int imageStrategy();
void indexUpload(const QString &fileName, const QString &createDateTime);
// The same in the background, batched with the other uploads of a burst: the ticket comes
// back at once, and a receiver that asked with whenIndexed hears it once the row is on disk
// (also when it could not be written). whenIndexed connects on the receiver's thread.
quint64 queueIndexUpload(const QString &fileName, const QString &createDateTime);
QMetaObject::Connection whenIndexed(QObject *receiver,
                                                           std::function<void(const QList<quint64> &)> written);

struct TlsSettings {
    QString keyFile;
    QString certFile;
    QString generatedDir;
    QByteArray passphrase;
};
TlsSettings tlsSettings();

} // namespace FtpStorage
