#pragma once
#include <QByteArray>

// What the secret protection needs of the crypto library and the Secret Service, in a library
// of its own: it and the libraries it brings load when a secret is first sealed or opened,
// not at every start.
struct VXSecretFunctions
{
    // Reads the key "settings-key" of service "Quorbix" into *key; when there is none, stores
    // the one newKey makes. *key stays empty when no service answers or it stores nothing.
    void (*keyringKey)(QByteArray (*newKey)(), int keySize, QByteArray *key);
    // count bytes from the system's random source; false when it gives none.
    bool (*randomBytes)(int count, QByteArray *bytes);
    // AES-256-GCM with a 12-byte nonce and a 16-byte tag; aad is bound to the text.
    bool (*seal)(const QByteArray &key, const QByteArray &nonce, const QByteArray &plain,
                 const QByteArray &aad, QByteArray *cipher, QByteArray *tag);
    bool (*open)(const QByteArray &key, const QByteArray &nonce, const QByteArray &cipher,
                 const QByteArray &tag, const QByteArray &aad, QByteArray *plain);
};
using VXSecretFunctionsEntry = const VXSecretFunctions *(*)();
#define VX_SECRET_FUNCTIONS_SYMBOL "vxSecretFunctions"
