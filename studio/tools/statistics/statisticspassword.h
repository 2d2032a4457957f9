#pragma once

// The statistics screen lock's password: stored as the upper-case MD5 of its UTF-8 bytes under
// "Pwd"/"Statistics"; with nothing stored, the default password (setting
// "statistics/defaultPassword", "tobrek") is expected. The lock state is "Lock"/"Statistics".

#include "studio_tools_global.h"

#include <QString>

namespace StatisticsPassword {
STUDIO_TOOLS_EXPORT QString hash(const QString &text);
STUDIO_TOOLS_EXPORT QString defaultPassword();
STUDIO_TOOLS_EXPORT QString expectedHash();
STUDIO_TOOLS_EXPORT void storeHash(const QString &hash);
STUDIO_TOOLS_EXPORT bool isLocked();
STUDIO_TOOLS_EXPORT void setLocked(bool locked);
// The message box both password dialogs show.
STUDIO_TOOLS_EXPORT void showMessage(const char *key);
} // namespace StatisticsPassword
