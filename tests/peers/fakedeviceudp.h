#pragma once
// Starts tests/peers/fakedevice_udp.py for a Qt test: scenario in, control lines, and the
// JSON events it reports (requests it received, answers it sent).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace vxtest {

class FakeDeviceUdp
{
public:
    ~FakeDeviceUdp() { stop(); }

    // port 36510 unless told; 0 picks a free one (see port()).
    bool start(const QJsonObject &scenario, int port = 36510)
    {
        const QString file = m_dir.filePath("scenario.json");
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QJsonDocument(scenario).toJson());
        f.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            "python3", { script(), "--scenario", file, "--port", QString::number(port) });
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            readLines();
            if (m_port > 0)
                return true;
            m_process.waitForReadyRead(50);
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    int port() const { return m_port; }

    // One control line; true when the fake answered "OK".
    bool control(const QByteArray &line)
    {
        m_process.write(line + "\n");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            m_process.waitForReadyRead(50);
            readLines();
            if (!m_reply.isEmpty()) {
                const bool ok = m_reply.startsWith("OK");
                m_reply.clear();
                return ok;
            }
        }
        return false;
    }

    // Events so far ("request", "answer", ...), in order.
    QList<QJsonObject> events(const QString &kind = {})
    {
        readLines();
        QList<QJsonObject> out;
        for (const QJsonObject &e : m_events)
            if (kind.isEmpty() || e.value("event").toString() == kind)
                out << e;
        return out;
    }

    // Waits (processing events of this thread) until some event satisfies match.
    bool waitFor(const std::function<bool(const QJsonObject &)> &match, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        do {
            for (const QJsonObject &e : events())
                if (match(e))
                    return true;
            m_process.waitForReadyRead(20);
            QCoreApplication::processEvents();
        } while (t.elapsed() < ms);
        return false;
    }

    void clearEvents()
    {
        readLines();
        m_events.clear();
    }

    static QString script()
    {
        return QStringLiteral(VX_SOURCE_DIR "/tests/peers/fakedevice_udp.py");
    }

private:
    void readLines()
    {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("READY"))
                m_port = line.mid(line.lastIndexOf(':') + 1).toInt();
            else if (line.startsWith("OK") || line.startsWith("ERR"))
                m_reply = line;
            else if (line.startsWith("{"))
                m_events << QJsonDocument::fromJson(line).object();
        }
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QList<QJsonObject> m_events;
    QByteArray m_reply;
    int m_port = 0;
};

// The scan answer pairs and options of one fake device.
inline QJsonObject fakeDevice(
    const QString &ip, const QString &serial, const QString &mac, const QJsonObject &extra = {})
{
    QJsonObject d { { "Product Name", "Fake " + serial }, { "Serial Number", serial },
        { "MAC Address", mac }, { "Ip Address", ip }, { "SubNetmask", "255.0.0.0" },
        { "Gateway Address", "127.0.0.1" }, { "Use DHCP", "0" }, { "Tcp Port Number", "6000" },
        { "Firmware Version", "V1.00" } };
    for (auto i = extra.begin(); i != extra.end(); ++i)
        d.insert(i.key(), i.value());
    return d;
}

} // namespace vxtest
