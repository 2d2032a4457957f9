/*
 * Asks the system's ping program once whether an IPv4 address answers and turns its exit code into
 * InUse, Free or Skipped. The call blocks its thread, in the worst case for about 3.5 seconds
 * (1500 + 1500 + 500 ms).
 */
#include "pingprobe.h"

#include "mainwindowlogging.h"

#include <QDebug>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>

namespace PingProbe {

Result probe(const QString &address)
{
    // Only a dotted address reaches the program, as one argument and never through a shell.
    QHostAddress parsed;
    // An IPv6 address such as ::1 parses too, so the protocol is checked as well.
    if (!parsed.setAddress(address) || parsed.protocol() != QAbstractSocket::IPv4Protocol) {
        qCWarning(lcMainWindow) << "PingProbe... not an IPv4 address, probe skipped";
        return Skipped;
    }
    const QString ping = QStandardPaths::findExecutable(QStringLiteral("ping"));
    if (ping.isEmpty()) {
        qCWarning(lcMainWindow) << "PingProbe... no ping program, probe skipped";
        return Skipped;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ping, {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                   QStringLiteral("1"), parsed.toString()});
    if (!p.waitForStarted(1500) || !p.waitForFinished(1500)) {
        // Kill, then wait briefly, so that the QProcess is not destroyed while its program still
        // runs.
        p.kill();
        p.waitForFinished(500);
        qCWarning(lcMainWindow) << "PingProbe... ping did not finish, probe skipped";
        return Skipped;
    }
    qCDebug(lcMainWindow).noquote() << "PingProbe..." << QString::fromUtf8(p.readAll()).trimmed();
    // Checked before the exit code, which means nothing after a crash.
    if (p.exitStatus() != QProcess::NormalExit)
        return Skipped;
    // Exit code 0 means a reply came, 1 means none did; any other code, such as 2, says nothing
    // about the address.
    if (p.exitCode() == 0)
        return InUse;
    if (p.exitCode() == 1)
        return Free;
    qCWarning(lcMainWindow) << "PingProbe... ping could not ask (exit" << p.exitCode()
                            << "), probe skipped";
    return Skipped;
}

} // namespace PingProbe
