#pragma once

// Runs one of the Python peers in tests/peers/ for a test: starts it, waits for its READY
// line, reads its output line by line, and ends it with "quit" (killing it if it lingers).

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

class PeerProcess
{
public:
    PeerProcess() = default;
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;
    virtual ~PeerProcess() { stop(); }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        if (!m_process.waitForFinished(2000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    // Sends one control line and waits for its answer: true on "OK", false on "ERR" or none.
    // Lines read meanwhile still pass through take().
    bool control(const QByteArray &line)
    {
        m_process.write(line + '\n');
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            const QByteArray reply = readLine(5000 - int(t.elapsed()));
            if (reply.startsWith("OK"))
                return true;
            if (reply.startsWith("ERR") || reply.isNull())
                return false;
        }
        return false;
    }

protected:
    // The READY line the peer printed, or a null array when it did not start or say so.
    QByteArray startPeer(const QString &script, const QStringList &args)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"), QStringList { script } + args);
        if (!m_process.waitForStarted(20000))
            return {};
        // A ceiling, not a wait: an interpreter on a loaded machine can take seconds.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            const QByteArray line = readLine(20000 - int(t.elapsed()));
            if (line.isNull())
                break;
            if (line.startsWith("READY"))
                return line;
        }
        return {};
    }

    // The next output line, trimmed and already shown to take(); null when none came in time.
    QByteArray readLine(int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            if (m_process.canReadLine()) {
                QByteArray line = m_process.readLine().trimmed();
                if (line.isNull())
                    line = QByteArray("");
                take(line);
                return line;
            }
            const int left = timeoutMs - int(t.elapsed());
            if (left <= 0 || !m_process.waitForReadyRead(left))
                return m_process.canReadLine() ? readLine(0) : QByteArray();
        }
    }

    // Reads what has arrived within ms (also with 0: pulls what the pipe holds).
    void pump(int ms)
    {
        m_process.waitForReadyRead(ms);
        while (m_process.canReadLine())
            readLine(0);
    }

    // Every line read passes here first, for the fixtures that log what the peer reports.
    virtual void take(const QByteArray &) {}

    QProcess m_process;
};
