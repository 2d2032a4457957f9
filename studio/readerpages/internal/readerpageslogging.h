#pragma once

#include <QLoggingCategory>

// The reader pages' diagnostics, under "vx.readerpages" so that a rule such as
// "vx.readerpages.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcReaderPages)
