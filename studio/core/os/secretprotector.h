#pragma once
#include "studio_core_global.h"

#include <QByteArray>
#include <QString>

// Protects secrets stored in the user's settings files: "enc:v1:" followed by base64 of
// nonce, AES-256-GCM ciphertext and tag, bound to a context text (group "/" key). The key
// is the user's: kept in the Secret Service when one answers, else in a 0600 key file.
class STUDIO_CORE_EXPORT SecretProtector
{
public:
    static bool isProtected(const QString &stored);
    // Empty text when no key can be had.
    static QString protect(const QString &clearText, const QString &context);
    // False when the text is protected but cannot be opened with this user's key.
    static bool unprotect(const QString &stored, const QString &context, QString *clearText);
    // The size in UTF-8 bytes of the text a protected value holds, read from its length
    // alone (no key, no cipher); -1 when the text is not a well-formed protected value.
    static int sealedSize(const QString &stored);

    // Where the fallback key lives (under the user's configuration folder).
    static QString keyFilePath();
    // Forgets the key held in memory, so the next call fetches it again.
    static void resetKey();
};
