#pragma once

// Where the tools' file dialogs start: the folder last used for that kind of file (save log,
// sync file, firmware package, setting-code sheet...), else the user's documents folder. A
// remembered folder that is gone no longer counts.

#include "studio_tools_global.h"

#include <QString>

namespace ToolFolders {

// The start folder for one kind of file, remembered in settings group `group` under `key`.
STUDIO_TOOLS_TEST_EXPORT QString startFolder(const QString &group, const QString &key);
// Remembers the folder of `path` (a file, or a folder when isFolder) for that kind.
STUDIO_TOOLS_TEST_EXPORT void remember(const QString &group, const QString &key, const QString &path,
                                  bool isFolder = false);
// The user's documents folder (the home folder when the system names none).
STUDIO_TOOLS_TEST_EXPORT QString documentsFolder();
// The user's standard download folder, which may not exist yet (the home folder when the
// system names none).
STUDIO_TOOLS_TEST_EXPORT QString downloadFolder();

} // namespace ToolFolders
