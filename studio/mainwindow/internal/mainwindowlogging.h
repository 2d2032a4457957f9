#pragma once

#include <QLoggingCategory>

// The main window's diagnostics, under "vx.mainwindow" so that a rule such as
// "vx.mainwindow.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcMainWindow)
