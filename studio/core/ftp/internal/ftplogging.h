#pragma once

#include <QLoggingCategory>

// The FTP server's diagnostics, under "vx.ftp" so that a rule such as "vx.ftp.debug=false"
// switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcFtp)
