#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

// The few process operations the updater needs, by program path only: never by name or
// command line, and only the current user's processes.
namespace VXProcessControl {

// Processes of the current real user whose executable is `exe` (canonical path; a program
// replaced on disk while running counts too). Vanished or unreadable entries are skipped.
QList<qint64> findStudioProcesses(const QString &exe);

// True while `pid` is a live (not zombie) process of the current user running `exe`.
bool isStudioProcess(qint64 pid, const QString &exe);

// Ends `pid`: SIGTERM, then SIGKILL once `graceMs` has passed. Identity is checked again
// before each signal, so a reused pid is never hit. True once the process is gone (a
// zombie counts as gone); on failure `error` holds the errno of the last signal, or 0
// when the process simply outlived the waits. Once `stop` returns true the waits end and
// nothing more is sent: false, `error` 0.
bool endProcess(qint64 pid, const QString &exe, int graceMs = 30000, int *error = nullptr,
                const std::function<bool()> &stop = {});

// Starts `program` (an absolute path) detached without arguments in `workingDir`, retrying
// `tries` times `intervalMs` apart. Returns the new pid, or 0.
qint64 startDetached(const QString &program, const QString &workingDir, int tries = 61,
                     int intervalMs = 50);

} // namespace VXProcessControl
