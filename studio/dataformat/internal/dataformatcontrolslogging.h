#pragma once

#include <QLoggingCategory>

// The data-format controls' diagnostics. A library apart from the editors, so it has a category
// of its own, "vx.dataformat.controls", below theirs: a rule such as "vx.dataformat*.debug=false"
// switches both.
Q_DECLARE_LOGGING_CATEGORY(lcDataFormatControls)
