#pragma once

#include <QLoggingCategory>

// The RFID module's diagnostics, under "vx.rfid" so that a rule such as "vx.rfid.debug=false"
// switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcRfid)
