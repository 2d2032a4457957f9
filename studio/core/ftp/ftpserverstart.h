#pragma once
#include <QString>

class FtpServer;
class QThread;

// The entry the main window starts the server by, resolved when the server first starts: the
// FTP library and the TLS libraries it brings load then, not at every start of the studio.
// A server listening on port, moved to thread (which deletes it as it finishes); null, with
// *error saying why, when it cannot listen.
using VXFtpServerStart = FtpServer *(*)(const QString &rootPath, int port, const QString &userName,
                                        const QString &password, QThread *thread, QString *error);
#define VX_FTP_SERVER_START_SYMBOL "vxStartFtpServer"
