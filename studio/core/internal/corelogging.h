#pragma once

#include <QLoggingCategory>

// The core's diagnostics (settings, files, images, the image index), under "vx.core" so that a
// rule such as "vx.core.debug=false" switches them alone. Defined in the logger's archive: the
// core takes it whole, and the updater's copy of the logger has lines of its own.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
