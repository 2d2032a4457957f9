#pragma once

#include <QLoggingCategory>

// The vision module's diagnostics, under "vx.vision" so that a rule such as
// "vx.vision.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcVision)
