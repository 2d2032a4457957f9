#pragma once

#include <QLoggingCategory>

// The image view graphics' diagnostics. A library of its own, so it defines its own category,
// under the view's name "vx.imageview": one rule such as "vx.imageview.debug=false" switches both.
Q_DECLARE_LOGGING_CATEGORY(lcImageViewGraphics)
