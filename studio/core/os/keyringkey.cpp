/*
 * Fetches the settings key from the Secret Service, making and storing one only when the service
 * reports that the entry does not exist. The keychain jobs are asynchronous; run() turns each into
 * a blocking call, and vxKeyringKey() hands the result out under an unmangled C name.
 */
#include "keyringkey.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <qt5keychain/keychain.h>

namespace {
void run(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

QByteArray keyringKey(VXKeyringNewKey newKey, int keySize)
{
    const QString service = QStringLiteral("Quorbix");
    const QString entry = QStringLiteral("settings-key");
    QKeychain::ReadPasswordJob read(service);
    read.setAutoDelete(false);
    read.setKey(entry);
    run(read);
    if (read.error() == QKeychain::NoError && read.binaryData().size() == keySize)
        return read.binaryData();
    // An entry of the wrong size lands here too, with NoError, and is left as it is rather than
    // overwritten.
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
} // namespace

extern "C" Q_DECL_EXPORT void vxKeyringKey(VXKeyringNewKey newKey, int keySize, QByteArray *key)
{
    *key = keyringKey(newKey, keySize);
}
