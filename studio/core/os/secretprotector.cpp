/*
 * Seals texts for storage and opens them again with one 256-bit key per user. The key comes from
 * the Secret Service or, failing that, from a private file, and userKey() keeps it in memory under
 * a mutex. protect() joins a fresh nonce, the ciphertext and the tag and writes them as base64
 * behind a prefix; unprotect() cuts them apart by their fixed sizes. The cryptography is reached
 * through a function table loaded on first use.
 */
#include "secretprotector.h"

#include "corelogging.h"
#include "secretcipher.h"
#include "vxsiblinglibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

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

// The cipher's library, loaded at the first secret sealed or opened.
const VXSecretFunctions *secretFunctions()
{
    // The static is set once, so a failed load is remembered and not tried again in this process.
    static const VXSecretFunctions *functions = [] {
        QString error;
        const auto entry = reinterpret_cast<VXSecretFunctionsEntry>(
            vxSiblingLibraryFunction(QStringLiteral("libstudio_core_secrets.so"), VX_SECRET_FUNCTIONS_SYMBOL, &error));
        if (!entry)
            qCWarning(lcCore) << "SecretProtector: no cipher library, secrets can be neither sealed nor opened:" << error;
        return entry ? entry() : nullptr;
    }();
    return functions;
}

QByteArray randomBytes(int count)
{
    const VXSecretFunctions *functions = secretFunctions();
    QByteArray bytes;
    if (!functions || !functions->randomBytes(count, &bytes))
        return QByteArray();
    return bytes;
}

QByteArray newSettingsKey() { return randomBytes(kKeySize); }

// The key from the Secret Service; empty when none answers (then the key file is used).
QByteArray keyFromKeyring()
{
    // The keyring job waits in an event loop, which needs an application object; without one, or
    // without a session bus, the file serves instead.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !QCoreApplication::instance())
        return QByteArray();
    const VXSecretFunctions *functions = secretFunctions();
    QByteArray key;
    if (functions)
        functions->keyringKey(&newSettingsKey, kKeySize, &key);
    return key;
}

QByteArray readKeyFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    // The checks run on the open descriptor, so they describe the very file that is read. Mode
    // 0640 & 077 leaves 040 and is refused; 0600 leaves 0.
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
    // exists() follows links and is false for a dangling one; the second test sends that to
    // readKeyFile() as well, where O_NOFOLLOW refuses it.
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
    // A short file left behind would be refused for its size on later reads, so it is removed.
    if (!ok) {
        ::unlink(QFile::encodeName(path).constData());
        return QByteArray();
    }
    return key;
}

// An empty result is not kept, so the next call tries both sources again. The mutex is not
// recursive: nothing called under it may call userKey() or resetKey().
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

// Forgets only the copy in memory; the next use fetches the key again.
void SecretProtector::resetKey()
{
    QMutexLocker lock(&g_keyMutex);
    g_key.clear();
}

bool SecretProtector::isProtected(const QString &stored) { return stored.startsWith(kPrefix); }

// Returns an empty string on failure; a sealed empty text still has its prefix, nonce and tag. For
// 5 bytes of clear text the blob is 12 + 5 + 16 = 33 bytes, which is 44 characters in base64 and
// 51 with the prefix.
QString SecretProtector::protect(const QString &clearText, const QString &context)
{
    const QByteArray key = userKey();
    const QByteArray nonce = randomBytes(kNonceSize);
    if (key.size() != kKeySize || nonce.isEmpty())
        return QString();
    const QByteArray plain = clearText.toUtf8();
    const QByteArray aad = context.toUtf8();
    QByteArray cipher;
    QByteArray tag;
    // A nonce was had, so the cipher's library is loaded.
    const bool ok = secretFunctions()->seal(key, nonce, plain, aad, &cipher, &tag);
    if (!ok)
        return QString();
    return kPrefix + QString::fromLatin1((nonce + cipher + tag).toBase64());
}

// Needs no key: a 33-byte blob gives 33 - 12 - 16 = 5. The size counts UTF-8 bytes, not
// characters, and does not show that the text can be opened.
int SecretProtector::sealedSize(const QString &stored)
{
    if (!isProtected(stored))
        return -1;
    // GCM's ciphertext is as long as the clear text.
    const int blob = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1()).size();
    return blob < kNonceSize + kTagSize ? -1 : blob - kNonceSize - kTagSize;
}

// The context must equal the one given to protect(), or the tag does not match and this returns
// false. clearText is written only on success and may be null for a mere test.
bool SecretProtector::unprotect(const QString &stored, const QString &context, QString *clearText)
{
    if (!isProtected(stored))
        return false;
    const QByteArray blob = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    const QByteArray key = userKey();
    // Checked before the cuts below, so the ciphertext's length cannot be negative; exactly 28
    // bytes is a sealed empty text.
    if (blob.size() < kNonceSize + kTagSize || key.size() != kKeySize)
        return false;
    const QByteArray nonce = blob.left(kNonceSize);
    const QByteArray cipher = blob.mid(kNonceSize, blob.size() - kNonceSize - kTagSize);
    QByteArray tag = blob.right(kTagSize);
    const QByteArray aad = context.toUtf8();
    const VXSecretFunctions *functions = secretFunctions();
    QByteArray plain;
    if (!functions || !functions->open(key, nonce, cipher, tag, aad, &plain))
        return false;
    if (clearText)
        *clearText = QString::fromUtf8(plain);
    return true;
}
