#pragma once

#include <QLoggingCategory>

// The data-format controls' diagnostics. A library apart from the editors, so it defines its own
// category, under their name "vx.dataformat": one rule such as "vx.dataformat.debug=false"
// switches both.
Q_DECLARE_LOGGING_CATEGORY(lcDataFormatControls)
