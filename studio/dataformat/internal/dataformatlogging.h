#pragma once

#include <QLoggingCategory>

// The data-format editors' diagnostics, under "vx.dataformat" so that a rule such as
// "vx.dataformat.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcDataFormat)
