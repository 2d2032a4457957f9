#pragma once

#include <QString>

// What the FTP server needs of the rest of the studio: free space, the upload policy
// settings, the image index and the TLS settings.
namespace FtpStorage {

// Free bytes of the volume holding fileName's folder; -1 without volume information.
qint64 availableBytes(const QString &fileName);
qint64 reservedBytes();
int imageStrategy();
void indexUpload(const QString &fileName, const QString &createDateTime);

struct TlsSettings {
    QString keyFile;
    QString certFile;
    QString generatedDir;
    QByteArray passphrase;
};
TlsSettings tlsSettings();

} // namespace FtpStorage
