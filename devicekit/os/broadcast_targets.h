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
