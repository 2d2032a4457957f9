#pragma once

#include <QLoggingCategory>

// The ROI and mark graphics' diagnostics, under "vx.graphics" so that a rule such as
// "vx.graphics.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcGraphics)
