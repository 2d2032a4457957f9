#pragma once

#include <QLoggingCategory>

// The image view graphics' diagnostics. A library of its own, so it has a category of its own,
// "vx.imageview.graphics", below the view's: a rule such as "vx.imageview*.debug=false" switches
// both.
Q_DECLARE_LOGGING_CATEGORY(lcImageViewGraphics)
