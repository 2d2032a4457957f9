#pragma once

#include <QLoggingCategory>

// The tools' diagnostics, under "vx.tools" so that a rule such as "vx.tools.debug=false" switches
// them alone.
Q_DECLARE_LOGGING_CATEGORY(lcTools)
