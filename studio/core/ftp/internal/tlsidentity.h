#pragma once
#include "studio_core_ftp_global.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <memory>

struct ssl_ctx_st;

// The server's TLS key and certificate. Each installation generates its own pair on the
// first start; a user may point the settings at PEM files of their own instead.
class STUDIO_CORE_FTP_TEST_EXPORT FtpTlsIdentity
{
public:
    QSslKey key;
    QSslCertificate certificate;

    bool isUsable() const { return !key.isNull() && !certificate.isNull(); }
    // OpenSSL server context of the data channels, made once per loaded identity.
    ssl_ctx_st *serverContext() const { return m_context.get(); }

    // Reads an RSA key (PEM, encrypted under the pass phrase or plain) and a PEM certificate.
    static FtpTlsIdentity load(const QString &keyFile, const QString &certFile,
                               const QByteArray &passphrase, QString *error = nullptr);

    // Writes a fresh RSA 3072 key, AES-256-CBC encrypted under the pass phrase, and a
    // self-signed certificate valid for ten years (CN and SAN "localhost", 127.0.0.1 and
    // the host name). Both files get mode 0600, their folder 0700.
    static bool generate(const QString &keyFile, const QString &certFile,
                         const QByteArray &passphrase, QString *error = nullptr);

    // The settings' own pair when both paths are set, otherwise the generated pair in
    // sslDir (generated when either file is missing).
    static FtpTlsIdentity loadOrGenerate(const QString &keyFile, const QString &certFile,
                                         const QString &sslDir, const QByteArray &passphrase,
                                         QString *error = nullptr);

    // Frees what OpenSSL keeps for the calling thread. A pool's thread lives on after its
    // task, past the library's own clean-up at exit, which frees only the main thread's.
    static void releaseThreadState();

    static QString generatedKeyName() { return QStringLiteral("ftp-key.pem"); }
    static QString generatedCertName() { return QStringLiteral("ftp-cert.pem"); }

private:
    std::shared_ptr<ssl_ctx_st> m_context;
};
