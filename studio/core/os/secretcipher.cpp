/*
 * Puts OpenSSL's AES-256-GCM and random source and the Secret Service's key entry behind one table
 * of function pointers, which vxSecretFunctions() returns. The functions keep no state between
 * calls: keys and nonces come in as arguments, and results go out through pointers.
 */
#include "secretcipher.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <qt5keychain/keychain.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
// Spins a local event loop until the job finishes or five seconds pass, so a silent service does
// not hold the caller for good. The thread's other events are delivered meanwhile.
void run(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

QByteArray keyringKeyOf(QByteArray (*newKey)(), int keySize)
{
    const QString service = QStringLiteral("Quorbix");
    const QString entry = QStringLiteral("settings-key");
    QKeychain::ReadPasswordJob read(service);
    // The job lives on the stack, so it must not delete itself once finished.
    read.setAutoDelete(false);
    read.setKey(entry);
    run(read);
    if (read.error() == QKeychain::NoError && read.binaryData().size() == keySize)
        return read.binaryData();
    // Only a missing entry leads to a new key. Any other read error, or an entry of another size,
    // returns empty, so a key that may already protect secrets is not replaced.
    if (read.error() != QKeychain::EntryNotFound)
        return QByteArray();
    const QByteArray key = newKey();
    if (key.isEmpty())
        return QByteArray();
    QKeychain::WritePasswordJob write(service);
    write.setAutoDelete(false);
    write.setKey(entry);
    write.setBinaryData(key);
    run(write);
    return write.error() == QKeychain::NoError ? key : QByteArray();
}

void keyringKey(QByteArray (*newKey)(), int keySize, QByteArray *key)
{
    *key = keyringKeyOf(newKey, keySize);
}

bool randomBytes(int count, QByteArray *bytes)
{
    bytes->resize(count);
    return RAND_bytes(reinterpret_cast<unsigned char *>(bytes->data()), count) == 1;
}

// The key must hold 32 bytes and the nonce 12: OpenSSL reads that many through bare pointers, and
// no size is checked here. Twelve is GCM's default, so no length is set. A nonce must not be used
// twice with one key.
bool seal(const QByteArray &key, const QByteArray &nonce, const QByteArray &plain,
          const QByteArray &aad, QByteArray *cipher, QByteArray *tag)
{
    cipher->fill('\0', plain.size());
    tag->fill('\0', 16);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int total = 0;
    // The first update has no output buffer, which marks its input as associated data; it has to
    // come before the text.
    bool ok = ctx
              && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                    reinterpret_cast<const unsigned char *>(key.constData()),
                                    reinterpret_cast<const unsigned char *>(nonce.constData()))
                     == 1
              && EVP_EncryptUpdate(ctx, nullptr, &len,
                                   reinterpret_cast<const unsigned char *>(aad.constData()),
                                   aad.size())
                     == 1
              && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(cipher->data()), &len,
                                   reinterpret_cast<const unsigned char *>(plain.constData()),
                                   plain.size())
                     == 1;
    total = len;
    // The tag can be fetched only once the final step has run.
    ok = ok
         && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(cipher->data()) + total, &len)
                == 1
         && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, tag->size(), tag->data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

bool open(const QByteArray &key, const QByteArray &nonce, const QByteArray &cipher,
          const QByteArray &tag, const QByteArray &aad, QByteArray *plain)
{
    plain->fill('\0', cipher.size());
    // The control call takes a non-const pointer, hence the copy.
    QByteArray expected = tag;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    bool ok = ctx
              && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                    reinterpret_cast<const unsigned char *>(key.constData()),
                                    reinterpret_cast<const unsigned char *>(nonce.constData()))
                     == 1
              && EVP_DecryptUpdate(ctx, nullptr, &len,
                                   reinterpret_cast<const unsigned char *>(aad.constData()),
                                   aad.size())
                     == 1
              && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain->data()), &len,
                                   reinterpret_cast<const unsigned char *>(cipher.constData()),
                                   cipher.size())
                     == 1;
    const int total = len;
    // The final step compares the tag and fails on a mismatch. By then plain is already filled, so
    // a caller must drop it when false is returned.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, expected.size(), expected.data()) == 1
         && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain->data()) + total, &len)
                == 1;
    EVP_CIPHER_CTX_free(ctx);
    plain->truncate(total);
    return ok;
}

const VXSecretFunctions kFunctions{&keyringKey, &randomBytes, &seal, &open};
} // namespace

extern "C" Q_DECL_EXPORT const VXSecretFunctions *vxSecretFunctions()
{
    return &kFunctions;
}
