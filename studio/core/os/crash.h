#pragma once
#include "studio_core_crash_global.h"

#include <QString>

// Installs the process-wide crash handler: on a fatal signal it writes a text dump into
// "<dumpRoot>/dump" (or dumpRoot itself), starts the reporter with (dump path, "en") and
// lets the signal's default action end the process. An empty reporter path starts none; a
// name prefix (the updater's program name) goes before "crash_" in the dump's name.
STUDIO_CORE_CRASH_EXPORT void vxInstallCrashHandler(const QString &dumpRoot, const QString &versionSuffix,
                           const QString &reporterPath, const QString &namePrefix = QString());
