#pragma once
#include "studio_core_ftp_global.h"

#include <QString>

// What the FTP server needs of the rest of the studio: free space, the upload policy
// settings, the image index and the TLS settings.
namespace FtpStorage {

// Free bytes of the volume holding fileName's folder; -1 without volume information.
STUDIO_CORE_FTP_EXPORT qint64 availableBytes(const QString &fileName);
STUDIO_CORE_FTP_EXPORT qint64 reservedBytes();
STUDIO_CORE_FTP_EXPORT int imageStrategy();
STUDIO_CORE_FTP_EXPORT void indexUpload(const QString &fileName, const QString &createDateTime);

struct STUDIO_CORE_FTP_EXPORT TlsSettings {
    QString keyFile;
    QString certFile;
    QString generatedDir;
    QByteArray passphrase;
};
STUDIO_CORE_FTP_EXPORT TlsSettings tlsSettings();

} // namespace FtpStorage
