#pragma once

#include <QLoggingCategory>

// The reader setting controls' diagnostics, under "vx.controls" so that a rule such as
// "vx.controls.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcControls)
