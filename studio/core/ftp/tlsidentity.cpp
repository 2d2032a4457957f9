/*
 * Loads, or creates on demand, the RSA key and certificate the server presents, and builds from
 * them the OpenSSL context its data channels use. loadOrGenerate picks the source: two configured
 * paths go straight to load, otherwise the generated pair is looked up under a mutex, written by
 * generate if needed and then read back by load, so both routes pass the same checks. A failed
 * load returns an identity without key, certificate or context, for which isUsable is false, and
 * puts the reason in error.
 */
#include "tlsidentity.h"

#include <QDebug>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMutex>
#include <QSaveFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// The free function is part of the type, so the pointers carry no extra state and each alias below
// names the OpenSSL call that matches its object.
template <typename T, void (*F)(T *)>
struct Deleter {
    void operator()(T *p) const { F(p); }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// error is optional in the public functions, so null is accepted here once for all of them.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    // The memory belongs to the BIO, so the bytes are copied out before it is freed.
    return QByteArray(data, int(len));
}

bool addExtension(X509 *cert, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is its own issuer, hence it appears as both issuer and subject.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    // X509_add_ext stores a duplicate, so ext is freed here whether or not the call succeeds; -1
    // appends it at the end.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

bool writePrivate(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and commit renames it over path, so a failed or short
    // write leaves an earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    // Restrict before the first byte lands, so the key is never readable by others.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    // Applied again to the final name, so the owner-only mode does not rest on the rename alone.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

FtpTlsIdentity FtpTlsIdentity::load(const QString &keyFile, const QString &certFile,
                                    const QByteArray &passphrase, QString *error)
{
    FtpTlsIdentity id;
    QFile k(keyFile);
    if (!k.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read key file %1: %2").arg(keyFile, k.errorString()));
        return id;
    }
    QFile c(certFile);
    if (!c.open(QIODevice::ReadOnly)) {
        setError(error,
                 QStringLiteral("cannot read certificate file %1: %2").arg(certFile, c.errorString()));
        return id;
    }
    // A wrong pass phrase or a key that is not RSA gives a null key here, which the check below
    // reports.
    QSslKey key(k.readAll(), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey, passphrase);
    QSslCertificate cert(c.readAll(), QSsl::Pem);
    if (key.isNull()) {
        setError(error, QStringLiteral("key file %1 is not a readable RSA key").arg(keyFile));
        return id;
    }
    if (cert.isNull()) {
        setError(error, QStringLiteral("certificate file %1 is not a PEM certificate").arg(certFile));
        return id;
    }
    id.key = key;
    id.certificate = cert;

    // Qt's objects reach OpenSSL as PEM text. The two arrays must outlive the BIOs, which read
    // this memory in place instead of copying it.
    const QByteArray certPem = cert.toPem();
    const QByteArray keyPem = key.toPem();
    BioPtr certBio(BIO_new_mem_buf(certPem.constData(), certPem.size()));
    BioPtr keyBio(BIO_new_mem_buf(keyPem.constData(), keyPem.size()));
    PKeyPtr pkey(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    X509Ptr x509(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
    SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
    // Besides parse errors, this catches a key and a certificate that are each readable but belong
    // to different pairs. id already holds both by now, so the failure path returns a fresh empty
    // identity instead.
    if (!pkey || !x509 || !ctx || SSL_CTX_use_certificate(ctx, x509.get()) != 1
        || SSL_CTX_use_PrivateKey(ctx, pkey.get()) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
        if (ctx)
            SSL_CTX_free(ctx);
        setError(error, QStringLiteral("key and certificate do not form a TLS identity"));
        return FtpTlsIdentity();
    }
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // No TLS 1.3 session tickets: an uploading client never reads them, and closing its
    // socket over unread bytes resets the connection, which drops the upload's tail.
    SSL_CTX_set_num_tickets(ctx, 0);
    // Clients resume the control connection's session on their data connections.
    static const unsigned char sessionContext[] = "quorbix-ftp";
    // The minus one leaves out the terminating zero: 11 bytes are passed, and OpenSSL accepts at
    // most 32.
    SSL_CTX_set_session_id_context(ctx, sessionContext, sizeof sessionContext - 1);
    // Copies of the identity share this one context, and the last copy frees it.
    id.m_context.reset(ctx, SSL_CTX_free);
    return id;
}

bool FtpTlsIdentity::generate(const QString &keyFile, const QString &certFile,
                              const QByteArray &passphrase, QString *error)
{
    // Key and certificate are built completely in memory; the disk is touched only at the end, so
    // a failing OpenSSL step leaves existing files as they were.
    PKeyPtr pkey(EVP_RSA_gen(3072));
    if (!pkey) {
        setError(error, QStringLiteral("RSA key generation failed"));
        return false;
    }
    X509Ptr cert(X509_new());
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    // A random serial keeps two installations' certificates apart in client caches.
    unsigned char serialBytes[16];
    QFile urandom(QStringLiteral("/dev/urandom"));
    if (urandom.open(QIODevice::ReadOnly))
        urandom.read(reinterpret_cast<char *>(serialBytes), sizeof serialBytes);
    // Clearing the top bit (0xff becomes 0x7f) lets the serial fit in 16 DER bytes without a
    // leading zero byte.
    serialBytes[0] &= 0x7f;
    BIGNUM *bn = BN_bin2bn(serialBytes, sizeof serialBytes, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starting an hour in the past lets a client whose clock runs slightly behind accept a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    // 3650 days are 315,360,000 seconds, which still fits a 32-bit long.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), long(3650) * 24 * 3600);
    X509_set_pubkey(cert.get(), pkey.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("localhost"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);

    QByteArray san = "DNS:localhost,IP:127.0.0.1";
    const QByteArray host = QHostInfo::localHostName().toUtf8();
    // The host name is added only if it consists of letters, digits, '-' and '.', because a comma
    // or colon would be parsed as extension syntax. "studio-pc" adds ",DNS:studio-pc"; "my_pc" is
    // left out.
    bool hostOk = !host.isEmpty() && host != "localhost";
    for (char ch : host)
        hostOk = hostOk && (QChar(ch).isLetterOrNumber() || ch == '-' || ch == '.');
    if (hostOk)
        san += ",DNS:" + host;
    if (!addExtension(cert.get(), NID_subject_alt_name, san.constData())
        || !addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE")
        || !addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment")
        || !addExtension(cert.get(), NID_ext_key_usage, "serverAuth")) {
        setError(error, QStringLiteral("certificate extensions could not be set"));
        return false;
    }
    // Signing comes last because the signature covers every field and extension set above. It
    // returns the signature's length, so zero or less is a failure.
    if (X509_sign(cert.get(), pkey.get(), EVP_sha256()) <= 0) {
        setError(error, QStringLiteral("certificate signing failed"));
        return false;
    }

    BioPtr keyBio(BIO_new(BIO_s_mem()));
    BioPtr certBio(BIO_new(BIO_s_mem()));
    // OpenSSL takes the pass phrase as a non-const pointer, hence the local copy.
    QByteArray pass = passphrase;
    if (PEM_write_bio_PKCS8PrivateKey(keyBio.get(), pkey.get(), EVP_aes_256_cbc(), pass.data(),
                                      pass.size(), nullptr, nullptr)
            != 1
        || PEM_write_bio_X509(certBio.get(), cert.get()) != 1) {
        setError(error, QStringLiteral("PEM encoding failed"));
        return false;
    }

    // Both folders are prepared before either file is written. mkpath also succeeds for an
    // existing folder, whose mode is then narrowed too.
    for (const QString &path : {keyFile, certFile}) {
        const QString dir = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(dir)) {
            setError(error, QStringLiteral("cannot create folder %1").arg(dir));
            return false;
        }
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ExeOwner);
    }
    // The certificate is written only after the key. If that fails on a first start, the
    // certificate is missing and the next loadOrGenerate makes a new pair.
    return writePrivate(keyFile, bioBytes(keyBio.get()), error)
        && writePrivate(certFile, bioBytes(certBio.get()), error);
}

void FtpTlsIdentity::releaseThreadState()
{
    OPENSSL_thread_stop();
}

FtpTlsIdentity FtpTlsIdentity::loadOrGenerate(const QString &keyFile, const QString &certFile,
                                              const QString &sslDir, const QByteArray &passphrase,
                                              QString *error)
{
    if (!keyFile.isEmpty() && !certFile.isEmpty())
        return load(keyFile, certFile, passphrase, error);
    if (sslDir.isEmpty()) {
        setError(error, QStringLiteral("no folder for the generated TLS identity"));
        return FtpTlsIdentity();
    }
    // Two servers of one process (a restart) must not write halves of two pairs.
    static QMutex generating;
    QMutexLocker lock(&generating);
    const QString key = sslDir + QLatin1Char('/') + generatedKeyName();
    const QString cert = sslDir + QLatin1Char('/') + generatedCertName();
    // Checked under the lock, so a second caller that waited finds the finished pair and only
    // loads it. One missing file renews both, since they are valid only together.
    if (!QFileInfo::exists(key) || !QFileInfo::exists(cert)) {
        if (!generate(key, cert, passphrase, error))
            return FtpTlsIdentity();
    }
    // A new pair is read back as well, because only load builds the server context.
    return load(key, cert, passphrase, error);
}
