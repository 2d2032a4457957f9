#pragma once

#include <QLoggingCategory>

// The UI kit's diagnostics, under "vx.uikit" so that a rule such as "vx.uikit.debug=false"
// switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcUiKit)
