#pragma once

#include <QLoggingCategory>
#include <QString>

// The updater's lines, all of them debug lines of "vx.updater".
Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

// Where the updater's lines go: once the log is started they land in "<data>/log" (the
// studio's logger), before that on the standard error stream.
namespace VXUpdateLog {

void start(const QString &dataPath);

// A line the person who ran the updater must see even when the log goes to a file.
void tellUser(const QString &line);

} // namespace VXUpdateLog
