/*
 * Runs a Python server as a child process and collects the JSON objects it prints. start() writes
 * the scenario file, launches the script and waits for its READY line; pump() then moves printed
 * object lines into requests, and the destructor ends the child.
 */
#pragma once

// httppeer.py as the update server, with one scripted reply, for the tools' tests.

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {
// httppeer.py as the update server, with one scripted reply.
struct UpdatePeer
{
    // Declared before process, so it is destroyed after it and the scenario file outlives the
    // child.
    QTemporaryDir dir;
    QProcess process;
    QString host;
    QList<QJsonObject> requests;

    bool start(const QJsonObject &scenario)
    {
        QFile f(dir.filePath("scenario.json"));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QJsonDocument(scenario).toJson());
        f.close();
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start("python3", { VX_SOURCE_DIR "/tests/peers/httppeer.py", "--host", "127.0.0.1", "--port", "0",
                                   "--update", f.fileName() });
        if (!process.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            // Buffered lines are tested first, since waitForReadyRead waits for new data only.
            if (!process.canReadLine() && !process.waitForReadyRead(100))
                continue;
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("READY http ")) {
                // The prefix is 11 characters long, so host gets what follows it.
                host = QString::fromLatin1(line.mid(11));
                return true;
            }
        }
        return false;
    }
    void pump()
    {
        process.waitForReadyRead(20);
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            // Other output lines are read and dropped.
            if (line.startsWith('{'))
                requests << QJsonDocument::fromJson(line).object();
        }
    }
    ~UpdatePeer()
    {
        process.write("quit\n");
        if (!process.waitForFinished(2000))
            process.kill();
    }
};
} // namespace
