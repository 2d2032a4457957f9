#pragma once

#include "studio_mainwindow_global.h"

// The studio started again after its own shut-down (a new language).

#include <QString>
#include <QStringList>

// Starts `program` detached with the arguments this studio was started with (a demo's
// --setting values name its peers' free ports, which the new studio needs too). A launcher that keeps things running beside
// the studio (the demo's peers) names a file in VX_RESTART_PID_FILE: the new studio's process
// id is written there, so the launcher waits for that one before it stops them.
STUDIO_MAINWINDOW_EXPORT void startStudioAgain(const QString &program, const QStringList &arguments);

// A demo launcher names its peers' log folder in VX_DEMO_PEER_LOGS and removes it at its stop.
// Asks it to move the logs into `dataPath`/log/demo-peers instead (the last run's replace the
// ones before) and returns that folder; an empty string without a launcher or on failure.
STUDIO_MAINWINDOW_EXPORT QString keepDemoPeerLogs(const QString &dataPath);
