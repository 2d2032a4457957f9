#pragma once

#include <QLoggingCategory>

// The FTP settings dialog's diagnostics, under "vx.ftpui" so that a rule such as
// "vx.ftpui.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcFtpUi)
