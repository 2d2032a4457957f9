#pragma once

#include <QLoggingCategory>

// The image view's diagnostics, under "vx.imageview" so that a rule such as
// "vx.imageview.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcImageView)
