#pragma once

#include <QLoggingCategory>

// The property pages' diagnostics, under "vx.propertypages" so that a rule such as
// "vx.propertypages.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcPropertyPages)
