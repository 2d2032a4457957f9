#include "broadcast_targets.h"

#include "vxdevicekitlog.h"
#include "vxudpprotocol.h"

#include <QNetworkInterface>
#include <QUdpSocket>

QVector<BroadcastTarget> openBroadcastTargets(QObject *parent)
{
    QVector<BroadcastTarget> targets;
    const QByteArray configured = qgetenv("VX_BROADCAST_ADDRESS").trimmed();
    if (!configured.isEmpty()) {
        QHostAddress address;
        if (!address.setAddress(QString::fromLatin1(configured))
            || address.protocol() != QAbstractSocket::IPv4Protocol) {
            VXKIT_WARN() << "VX_BROADCAST_ADDRESS is not an IPv4 address; discovery sends nothing";
            return targets;
        }
        auto *socket = new QUdpSocket(parent);
        if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
            delete socket;
            return targets;
        }
        targets.append({ socket, address });
        return targets;
    }
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (entry.broadcast().isNull() || ip == QHostAddress(QHostAddress::LocalHost)
                || ip.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            auto *socket = new QUdpSocket(parent);
            if (!socket->bind(ip, 0)) {
                delete socket;
                continue;
            }
            VXKIT_DEBUG() << "bind ok" << ip.toString() << socket->localPort();
            targets.append({ socket, entry.broadcast() });
        }
    }
    return targets;
}

DiscoveryPorts discoveryPorts()
{
    using namespace VXUdpProtocol;
    const QByteArray configured = qgetenv("VX_DISCOVERY_PORT").trimmed();
    if (!configured.isEmpty()) {
        bool ok = false;
        const uint port = configured.toUInt(&ok);
        constexpr uint span = kLastAnswerPort - kRequestPort;
        if (ok && port > 0 && port + span <= 65535)
            return { quint16(port), quint16(port + 1), quint16(port + span) };
        VXKIT_WARN() << "VX_DISCOVERY_PORT is no usable port; discovery uses" << kRequestPort;
    }
    return { kRequestPort, kFirstAnswerPort, kLastAnswerPort };
}
