#pragma once

// Starts tests/peers/fakedevice_udp.py with a scenario and reads what it logs. Discovery
// tests send only to loopback: they refuse to run with a broadcast target elsewhere.

#include "peerprocess.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

inline bool broadcastStaysOnLoopback()
{
    QHostAddress target(QString::fromLatin1(qgetenv("VX_BROADCAST_ADDRESS")));
    return !target.isNull() && target.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8);
}

#define VX_REQUIRE_LOOPBACK()                                                                      \
    do {                                                                                           \
        if (!broadcastStaysOnLoopback())                                                           \
            QFAIL("VX_BROADCAST_ADDRESS must be set to a 127.0.0.0/8 address");                    \
    } while (0)

// The MAC address fakeDevice(n) gives its device.
inline QString fakeDeviceMac(int n)
{
    return QStringLiteral("00:11:22:33:44:%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The first device id a signal carried that starts with prefix (empty when none did).
inline QString firstId(const QSignalSpy &spy, const QString &prefix)
{
    for (const QList<QVariant> &args : spy) {
        if (args.value(0).toString().startsWith(prefix))
            return args.value(0).toString();
    }
    return QString();
}

inline QJsonObject fakeDevice(int n, const QJsonObject &extra = {})
{
    QJsonObject d {
        { "Product Name", QStringLiteral("FX%1").arg(n) },
        { "Serial Number", QStringLiteral("SN%1").arg(n) },
        { "MAC Address", fakeDeviceMac(n) },
        { "Ip Address", QStringLiteral("127.0.0.%1").arg(n) },
        { "Tcp Port Number", "36520" },
    };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        d.insert(it.key(), it.value());
    return d;
}

class FakeUdpDevices : public PeerProcess
{
public:
    bool start(const QJsonArray &devices)
    {
        if (!m_dir.isValid())
            return false;
        const QString scenario = m_dir.path() + QStringLiteral("/scenario.json");
        QFile file(scenario);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QJsonDocument(QJsonObject { { "devices", devices } }).toJson());
        file.close();
        // A port of its own, which the engine of this process is pointed at: another
        // checkout's run on the same machine never answers here.
        const QByteArray ready = startPeer(QStringLiteral(VX_SOURCE_DIR "/tests/peers/fakedevice_udp.py"),
            { QStringLiteral("--scenario"), scenario, QStringLiteral("--port"), QStringLiteral("0") });
        m_port = ready.mid(ready.lastIndexOf(':') + 1).toUShort();
        if (m_port == 0)
            return false;
        qputenv("VX_DISCOVERY_PORT", QByteArray::number(m_port));
        return true;
    }
    quint16 port() const { return m_port; }

    // Request events logged so far (drained from the process output).
    QList<QJsonObject> requests()
    {
        pump(0);
        return m_requests;
    }
    void clearRequests()
    {
        pump(0);
        m_requests.clear();
    }
    // Waits for a logged request that the predicate accepts.
    bool waitRequest(const std::function<bool(const QJsonObject &)> &accept, int ms)
    {
        QElapsedTimer t;
        t.start();
        do {
            for (const QJsonObject &r : qAsConst(m_requests)) {
                if (accept(r))
                    return true;
            }
            pump(20);
            QCoreApplication::processEvents();
        } while (t.elapsed() < ms);
        return false;
    }

private:
    void take(const QByteArray &line) override
    {
        if (!line.startsWith('{'))
            return;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value("event").toString() == QLatin1String("request"))
            m_requests.append(o);
    }

    QTemporaryDir m_dir;
    QList<QJsonObject> m_requests;
    quint16 m_port = 0;
};
