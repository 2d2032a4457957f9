/*
 * Runs a socat process that links two raw ptys under names in a temporary folder. Both paths can
 * be opened once start() has returned true, and the destructor ends the process.
 */
#pragma once

// A socat pty pair in a temporary folder: "dut" for the code under test, "peer" for the
// fake device.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class PtyPair
{
public:
    static bool available() { return !QStandardPaths::findExecutable("socat").isEmpty(); }

    ~PtyPair() { stop(); }

    bool start()
    {
        if (!m_dir.isValid())
            return false;
        m_socat.start("socat",
            { "-d", "-d", "pty,raw,echo=0,link=" + dut(), "pty,raw,echo=0,link=" + peer() });
        // 500 waits of 10 ms give socat about five seconds. Both links must exist, as the two ends
        // are opened separately.
        for (int i = 0; i < 500; ++i) {
            if (QFile::exists(dut()) && QFile::exists(peer()))
                return true;
            QTest::qWait(10);
        }
        return false;
    }
    void stop()
    {
        if (m_socat.state() == QProcess::NotRunning)
            return;
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }
    QString dut() const { return m_dir.path() + "/dut"; }
    QString peer() const { return m_dir.path() + "/peer"; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
};
