#include "secretprotector.h"

#include "corelogging.h"
#include "keyringkey.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String kPrefix("enc:v1:");
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

QMutex g_keyMutex;
QByteArray g_key;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        return QByteArray();
    return bytes;
}

QByteArray newSettingsKey() { return randomBytes(kKeySize); }

// The keyring library beside this one, loaded at the first key asked for.
VXKeyringKeyFunction keyringFunction()
{
    static VXKeyringKeyFunction function = [] {
        Dl_info self {};
        if (!::dladdr(reinterpret_cast<void *>(&newSettingsKey), &self) || !self.dli_fname)
            return VXKeyringKeyFunction(nullptr);
        const QString path = QFileInfo(QFile::decodeName(self.dli_fname)).absolutePath()
                             + QStringLiteral("/libstudio_core_keyring.so");
        QLibrary library(path);
        auto resolved = reinterpret_cast<VXKeyringKeyFunction>(library.resolve(VX_KEYRING_KEY_SYMBOL));
        if (!resolved)
            qCWarning(lcCore) << "SecretProtector: no keyring client, the key file is used:" << library.errorString();
        return resolved;
    }();
    return function;
}

// The key from the Secret Service; empty when none answers (then the key file is used).
QByteArray keyFromKeyring()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !QCoreApplication::instance())
        return QByteArray();
    const VXKeyringKeyFunction key = keyringFunction();
    QByteArray answer;
    if (key)
        key(&newSettingsKey, kKeySize, &answer);
    return answer;
}

QByteArray readKeyFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat st {};
    QByteArray key;
    if (::fstat(fd, &st) == 0) {
        if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
            qCWarning(lcCore) << "SecretProtector: refusing key file others can reach:" << path;
        } else if (st.st_size == kKeySize) {
            key.resize(kKeySize);
            if (::read(fd, key.data(), kKeySize) != kKeySize)
                key.clear();
        } else {
            qCWarning(lcCore) << "SecretProtector: key file has the wrong size:" << path;
        }
    }
    ::close(fd);
    return key;
}

QByteArray keyFromFile()
{
    const QString path = SecretProtector::keyFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return readKeyFile(path);
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return readKeyFile(path); // another process made it first
    QByteArray key = randomBytes(kKeySize);
    const bool ok = !key.isEmpty() && ::write(fd, key.constData(), kKeySize) == kKeySize
                    && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(QFile::encodeName(path).constData());
        return QByteArray();
    }
    return key;
}

QByteArray userKey()
{
    QMutexLocker lock(&g_keyMutex);
    if (g_key.isEmpty()) {
        g_key = keyFromKeyring();
        if (g_key.isEmpty())
            g_key = keyFromFile();
    }
    return g_key;
}

} // namespace

QString SecretProtector::keyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Quorbix/secret.key");
}

void SecretProtector::resetKey()
{
    QMutexLocker lock(&g_keyMutex);
    g_key.clear();
}

bool SecretProtector::isProtected(const QString &stored) { return stored.startsWith(kPrefix); }

QString SecretProtector::protect(const QString &clearText, const QString &context)
{
    const QByteArray key = userKey();
    const QByteArray nonce = randomBytes(kNonceSize);
    if (key.size() != kKeySize || nonce.isEmpty())
        return QString();
    const QByteArray plain = clearText.toUtf8();
    const QByteArray aad = context.toUtf8();
    QByteArray cipher(plain.size(), '\0');
    QByteArray tag(kTagSize, '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int total = 0;
    bool ok = ctx
              && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                    reinterpret_cast<const unsigned char *>(key.constData()),
                                    reinterpret_cast<const unsigned char *>(nonce.constData()))
                     == 1
              && EVP_EncryptUpdate(ctx, nullptr, &len,
                                   reinterpret_cast<const unsigned char *>(aad.constData()),
                                   aad.size())
                     == 1
              && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(cipher.data()), &len,
                                   reinterpret_cast<const unsigned char *>(plain.constData()),
                                   plain.size())
                     == 1;
    total = len;
    ok = ok
         && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(cipher.data()) + total, &len)
                == 1
         && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return QString();
    return kPrefix + QString::fromLatin1((nonce + cipher + tag).toBase64());
}

int SecretProtector::sealedSize(const QString &stored)
{
    if (!isProtected(stored))
        return -1;
    // GCM's ciphertext is as long as the clear text.
    const int blob = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1()).size();
    return blob < kNonceSize + kTagSize ? -1 : blob - kNonceSize - kTagSize;
}

bool SecretProtector::unprotect(const QString &stored, const QString &context, QString *clearText)
{
    if (!isProtected(stored))
        return false;
    const QByteArray blob = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    const QByteArray key = userKey();
    if (blob.size() < kNonceSize + kTagSize || key.size() != kKeySize)
        return false;
    const QByteArray nonce = blob.left(kNonceSize);
    const QByteArray cipher = blob.mid(kNonceSize, blob.size() - kNonceSize - kTagSize);
    QByteArray tag = blob.right(kTagSize);
    const QByteArray aad = context.toUtf8();
    QByteArray plain(cipher.size(), '\0');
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
              && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain.data()), &len,
                                   reinterpret_cast<const unsigned char *>(cipher.constData()),
                                   cipher.size())
                     == 1;
    const int total = len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
         && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain.data()) + total, &len)
                == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return false;
    if (clearText)
        *clearText = QString::fromUtf8(plain.constData(), total);
    return true;
}
