#pragma once
#include <QByteArray>

// The settings key kept in the Secret Service, in a library of its own: the keyring client
// and its D-Bus libraries load when a secret is first opened, not at every start.
// The function reads the key "settings-key" of service "Quorbix" into *key; when there is none
// it stores the one newKey makes. *key stays empty when no service answers or it stores nothing.
using VXKeyringNewKey = QByteArray (*)();
using VXKeyringKeyFunction = void (*)(VXKeyringNewKey newKey, int keySize, QByteArray *key);
#define VX_KEYRING_KEY_SYMBOL "vxKeyringKey"
