#pragma once

#include "studio_mainwindow_global.h"

// The studio started again after its own shut-down (a new language).

#include <QString>

// Starts `program` detached, without arguments. A launcher that keeps things running beside
// the studio (the demo's peers) names a file in VX_RESTART_PID_FILE: the new studio's process
// id is written there, so the launcher waits for that one before it stops them.
STUDIO_MAINWINDOW_EXPORT void startStudioAgain(const QString &program);
