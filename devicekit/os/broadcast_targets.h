#pragma once
// Where discovery requests go. VX_BROADCAST_ADDRESS names one IPv4 target (tests point it
// at loopback); unset, every IPv4 interface address with a broadcast address sends to the
// directed broadcast of its own subnet, from a socket bound to that address.

#include "vxdevicekit_global.h"

#include <QHostAddress>
#include <QVector>

class QObject;
class QUdpSocket;

struct BroadcastTarget
{
    QUdpSocket *socket = nullptr;
    QHostAddress destination;
};

// The sockets are children of parent. Empty (with a log line) when VX_BROADCAST_ADDRESS is
// set to anything but an IPv4 address.
VXDEVICEKIT_INTERNAL QVector<BroadcastTarget> openBroadcastTargets(QObject *parent);

// The port requests go to, and the range answers are bound in just above it: 36510 and
// 36511...36600, or VX_DISCOVERY_PORT and the 90 ports after it, so that a test's fake
// readers listen on a port the test bound itself and two test runs never meet.
struct DiscoveryPorts
{
    quint16 request;
    quint16 firstAnswer;
    quint16 lastAnswer;
};
VXDEVICEKIT_INTERNAL DiscoveryPorts discoveryPorts();
