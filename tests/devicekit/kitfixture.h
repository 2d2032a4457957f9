#pragma once

// A kit with one network device served by the fake reader.

#include "../common/fakereaderfixture.h"
#include "frames.h"
#include "vxdeviceconnectorprivate.h"
#include "vxdevicekitprivate.h"

#include <vxds.h>

#include <QByteArray>

#include <cstring>

using frames::lengthCommand;
using frames::shortFrame;

// The transport library's TCP client to a loopback port.
inline DeviceEntry tcpStreamEntry(quint16 port)
{
    DeviceEntry entry;
    std::memset(&entry, 0, sizeof entry);
    const char *ip = "127.0.0.1";
    for (int i = 0; ip[i]; ++i)
        entry.path[i] = char16_t(ip[i]);
    entry.type = 11;
    entry.tcp_port = port;
    return entry;
}

inline DSDeviceSetting *networkRecord(quint16 port, quint16 logPort)
{
    auto *record = new DSDeviceSetting;
    record->info.insert(QStringLiteral("Ip Address"), QStringLiteral("127.0.0.1"));
    record->info.insert(QStringLiteral("Tcp Port Number"), QString::number(port));
    record->info.insert(QStringLiteral("Log Port"), QString::number(logPort));
    record->info.insert(QStringLiteral("DLL"), QStringLiteral("4"));
    return record;
}

// Lets deferred deletions of connectors run.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The connector tests' rig: a fake reader for the whole test case and, for each test, a
// connector of its own on the reader's TCP port. A test case derives from it beside QObject.
class ConnectorOnFakeReader
{
protected:
    bool startReader()
    {
        m_fake = new FakeReader;
        return m_fake->start();
    }
    void stopReader()
    {
        delete m_fake;
        m_fake = nullptr;
    }
    bool connectToReader()
    {
        m_connector = new VXDeviceConnectorPrivate;
        return m_connector->connectToDevice("127.0.0.1", m_fake->tcpPort, false);
    }
    void dropConnector()
    {
        delete m_connector;
        m_connector = nullptr;
    }

    FakeReader *m_fake = nullptr;
    VXDeviceConnectorPrivate *m_connector = nullptr;
};
