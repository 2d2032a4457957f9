#pragma once

// The statistics screen lock's password: stored as the upper-case MD5 of its UTF-8 bytes under
// "Pwd"/"Statistics"; with nothing stored, the default password (setting
// "statistics/defaultPassword", "tobrek") is expected. The lock state is "Lock"/"Statistics".

#include "studio_tools_global.h"

#include <QList>
#include <QPair>
#include <QString>

class LineEditEx;
class QGridLayout;
class QPushButton;
class WDialogEx;

namespace StatisticsPassword {
STUDIO_TOOLS_TEST_EXPORT QString hash(const QString &text);
STUDIO_TOOLS_TEST_EXPORT QString defaultPassword();
STUDIO_TOOLS_TEST_EXPORT QString expectedHash();
STUDIO_TOOLS_TEST_EXPORT void storeHash(const QString &hash);
STUDIO_TOOLS_TEST_EXPORT bool isLocked();
STUDIO_TOOLS_TEST_EXPORT void setLocked(bool locked);
// Lays out a password dialog: its frame, a grid of labelled password edits (returned through
// edits, named as given) and the OK row; returns the OK button.
STUDIO_TOOLS_TEST_EXPORT QPushButton *buildDialog(WDialogEx *dialog, const char *objectName, int height, const char *titleKey,
                                            const QList<QPair<const char *, const char *>> &rows,
                                            QList<LineEditEx *> &edits);
// The message box both password dialogs show.
STUDIO_TOOLS_TEST_EXPORT void showMessage(const char *key);
} // namespace StatisticsPassword
