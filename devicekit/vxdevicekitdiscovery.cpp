// Discovery control of the kit: starting and refreshing the serial/USB passes and the UDP
// engine, filing their results in the device tables, and the two lists the studio reads.
#include "vxdevicekitprivate.h"

#include "vxdevicekitlog.h"

#include <vxds.h>

#include <QHostAddress>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const QString kIpAddress = QStringLiteral("Ip Address");
const QString kTcpPort = QStringLiteral("Tcp Port Number");

int defaultUsbEnumerator(DeviceEntry *entries, int capacity)
{
    return vxds_enum_usb_device_ex(entries, capacity, 14, 14, 14, nullptr, 0, 14);
}

} // namespace

VXDeviceKitPrivate::UsbEnumerator VXDeviceKitPrivate::s_usbEnumerator = defaultUsbEnumerator;

void VXDeviceKitPrivate::setUsbEnumerator(UsbEnumerator enumerator)
{
    s_usbEnumerator = enumerator ? enumerator : defaultUsbEnumerator;
}

void VXDeviceKitPrivate::OnBroadcastDeviceUpdated(const QString &device_id,
                                                  const VXDeviceInfoMap &devInfos)
{
    delete m_netDevices.take(device_id);
    auto *record = new DSDeviceSetting;
    record->info = devInfos;
    m_netDevices.insert(device_id, record);
    splitBaseDevice(device_id, devInfos);
    emit deviceUpdated(device_id, record->info);
}

void VXDeviceKitPrivate::splitBaseDevice(const QString &id, const VXDeviceInfoMap &info)
{
    Q_UNUSED(id)
    if (info.value(QStringLiteral("Base Som")) != QLatin1String("1")
        || info.value(QStringLiteral("Gun Product Name")).isEmpty())
        return;
    static const char *const kFrom[][2] = {
        { "Product Name", "Gun Product Name" },
        { "Serial Number", "Gun Serial Number" },
        { "Bluetooth Module Firmware Version", "Gun Bt Version" },
        { "Firmware Version", "Gun Firmware Version" },
        { "Hardware Version", "Gun Hardware Version" },
        { "Decoder Version", "Gun Decoder Version" },
        { "OEM Serial Number", "Gun OEM Serial Number" },
        { "Kernel Version", "Gun kernel Version" },
        { "Use DHCP", "Base Use DHCP" },
        { "MAC Address", "Base MAC Address" },
        { "Ip Address", "Base Ip Address" },
        { "SubNetmask", "Base SubNetmask" },
        { "Gateway Address", "Base Gateway Address" },
        { "Tcp Port Number", "Gun Tcp Port Number" },
        { "Log Port", "Gun Log Port" },
    };
    const QString gunId = info.value(QStringLiteral("sub_DEVICEID"));
    VXDeviceInfoMap gun;
    for (const auto &pair : kFrom)
        gun.insert(QLatin1String(pair[0]), info.value(QLatin1String(pair[1])));
    gun.insert(QStringLiteral("sub_DEVICEID"), gunId);
    if (DSDeviceSetting *record = m_netDevices.value(gunId, nullptr)) {
        record->info = gun;
        return;
    }
    auto *record = new DSDeviceSetting;
    record->info = gun;
    m_netDevices.insert(gunId, record);
}

void VXDeviceKitPrivate::onSerialPortDeviceEnumEnd(DSEnumDeviceSetting *pDeviceSetting)
{
    if (!pDeviceSetting)
        return;
    qDeleteAll(m_localDevices);
    m_localDevices.clear();
    for (auto it = pDeviceSetting->cbegin(); it != pDeviceSetting->cend(); ++it) {
        m_localDevices.insert(it.key(), it.value());
        emit deviceUpdated(it.key(), it.value()->info);
    }
    emit serialPortDeviceEnumEnd();
    delete pDeviceSetting;
}

void VXDeviceKitPrivate::pruneNetworkDevices(EScanType type)
{
    // Devices with an open command connection stay, whichever way it was opened: a
    // ConnectStream connection (through the transport library) is as live as a TCP one.
    QMap<QString, DSDeviceSetting *> kept;
    if (type & ScanNetwork) {
        for (const DSDeviceHandle &handle : connections(CommandPort)) {
            if ((handle.connectType == 1 || handle.connectType == 2)
                && m_netDevices.contains(handle.deviceId))
                kept.insert(handle.deviceId, m_netDevices.take(handle.deviceId));
        }
    }
    qDeleteAll(m_netDevices);
    m_netDevices.clear();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        m_netDevices.insert(it.key(), it.value());
        emit deviceUpdated(it.key(), it.value()->info);
    }
}

int VXDeviceKitPrivate::enumDevicesUsbAndNet(QList<QString> &names)
{
    names.clear();
    qDeleteAll(m_usbChannels);
    m_usbChannels.clear();

    constexpr int kCapacity = 256;
    std::vector<DeviceEntry> entries(kCapacity);
    std::memset(entries.data(), 0, sizeof(DeviceEntry) * kCapacity);
    const int found = qBound(0, s_usbEnumerator(entries.data(), kCapacity), kCapacity);
    for (int i = 0; i < found; ++i) {
        const char *pattern = nullptr;
        switch (entries[size_t(i)].type) {
        case 1: pattern = "DataPipe %1"; break;
        case 2: pattern = "HidPos %1"; break;
        case 3: pattern = "HidPosMi %1"; break;
        case 7: pattern = "Usb %1"; break;
        default: continue;
        }
        const QString name = QString::fromLatin1(pattern).arg(i);
        delete m_usbChannels.take(name);
        m_usbChannels.insert(name, new DeviceEntry(entries[size_t(i)]));
        names.append(name);
    }

    m_netChannels.clear();
    // Listed by address as a number; of two names of one address the later id comes first.
    std::vector<std::pair<quint32, int>> byAddress;
    QList<QString> netNames;
    for (auto it = m_netDevices.cbegin(); it != m_netDevices.cend(); ++it) {
        const VXDeviceInfoMap &info = it.value()->info;
        const QString ip = info.value(kIpAddress);
        const QString name = ip + QLatin1Char('_') + info.value(QStringLiteral("Product Name"))
                             + QLatin1Char('(') + info.value(QStringLiteral("Serial Number"))
                             + QLatin1Char(')');
        m_netChannels.insert(name, qMakePair(ip, info.value(kTcpPort).toInt()));
        QHostAddress address;
        if (!ip.isEmpty() && address.setAddress(ip)
            && address.protocol() == QAbstractSocket::IPv4Protocol) {
            byAddress.emplace_back(address.toIPv4Address(), netNames.size());
            netNames.append(name);
        }
    }
    std::stable_sort(byAddress.begin(), byAddress.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    for (const auto &item : byAddress)
        names.append(netNames.at(item.second));
    return names.size();
}

int VXDeviceKitPrivate::getAllNetDevices(QMap<QString, VXDeviceInfoMap> &devices)
{
    m_netChannels.clear();
    for (auto it = m_netDevices.cbegin(); it != m_netDevices.cend(); ++it) {
        const VXDeviceInfoMap &info = it.value()->info;
        devices.insert(it.key(), info);
        m_netChannels.insert(it.key(), qMakePair(info.value(kIpAddress), info.value(kTcpPort).toInt()));
    }
    return devices.size();
}

// ---- scan control (engines follow) --------------------------------------------------------

void VXDeviceKitPrivate::startSerialEnum() {}

bool VXDeviceKitPrivate::startDeviceScan(EScanType type, int refreshMs)
{
    Q_UNUSED(refreshMs)
    pruneNetworkDevices(type);
    startSerialEnum();
    return !(type & ScanNetwork);
}

bool VXDeviceKitPrivate::refreshDeviceScan(EScanType type)
{
    pruneNetworkDevices(type);
    startSerialEnum();
    return true;
}

bool VXDeviceKitPrivate::stopDeviceScan(EScanType type)
{
    Q_UNUSED(type)
    return true;
}

void VXDeviceKitPrivate::pauseBroadcastDeviceEnum(bool pause) { Q_UNUSED(pause) }
void VXDeviceKitPrivate::pauseBroadcastDeviceCheckOffLine(bool pause) { Q_UNUSED(pause) }
void VXDeviceKitPrivate::setRefreshTime(int seconds) { Q_UNUSED(seconds) }
void VXDeviceKitPrivate::setCheckDeviceAliveTime(int seconds) { m_aliveTime = seconds; }
void VXDeviceKitPrivate::setDelayEnumTime(int ms) { Q_UNUSED(ms) }

int VXDeviceKitPrivate::addDevice(const QString &ip, const QString &port)
{
    Q_UNUSED(port)
    for (const DSDeviceSetting *record : qAsConst(m_netDevices)) {
        if (record->info.value(kIpAddress) == ip)
            return -2;
    }
    return -1;
}

int VXDeviceKitPrivate::blinkNotify(const VXDeviceInfoMap &) { return -3; }
int VXDeviceKitPrivate::changeDeviceAlias(const VXDeviceInfoMap &) { return -3; }
int VXDeviceKitPrivate::changeDeviceNetwork(const VXDeviceInfoMap &) { return -3; }
int VXDeviceKitPrivate::setDeviceNetworkGroup(const QString &) { return -3; }
