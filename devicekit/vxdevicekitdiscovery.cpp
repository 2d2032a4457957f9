// Discovery control of the kit: starting and refreshing the serial/USB passes and the UDP
// engine, filing their results in the device tables, and the two lists the studio reads.
#include "vxdevicekitprivate.h"

#include "idatastreamreadwrite.h"
#include "vxbroadcastdeviceenum.h"
#include "vxdeviceconnectorprivate.h"
#include "vxdevicekitlog.h"
#include "vxserialportdeviceenum.h"
#include "vxudpprotocol.h"

#include <vxds.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTextCodec>
#include <QThread>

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

void VXDeviceKitPrivate::OnBroadcastDeviceUpdated(
    const QString &device_id, const VXDeviceInfoMap &devInfos)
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
    const QString gunId = info.value(QStringLiteral("sub_DEVICEID"));
    VXDeviceInfoMap gun;
    for (const VXUdpProtocol::KeyPair &pair : VXUdpProtocol::handheldKeys())
        gun.insert(QLatin1String(pair.plain), info.value(QLatin1String(pair.from)));
    gun.insert(
        QStringLiteral("Tcp Port Number"), info.value(QStringLiteral("Gun Tcp Port Number")));
    gun.insert(QStringLiteral("Log Port"), info.value(QStringLiteral("Gun Log Port")));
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
    // A device the kit holds open cannot be opened by the pass; its record stays.
    DSDeviceSettingMap kept;
    for (const DSDeviceHandle &handle : connections(CommandPort)) {
        if (handle.connectType == 1 && m_localDevices.contains(handle.deviceId)
            && !pDeviceSetting->contains(handle.deviceId))
            kept.insert(handle.deviceId, m_localDevices.take(handle.deviceId));
    }
    qDeleteAll(m_localDevices);
    m_localDevices = kept;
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
        case 1:
            pattern = "DataPipe %1";
            break;
        case 2:
            pattern = "HidPos %1";
            break;
        case 3:
            pattern = "HidPosMi %1";
            break;
        case 7:
            pattern = "Usb %1";
            break;
        default:
            continue;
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
            + QLatin1Char('(') + info.value(QStringLiteral("Serial Number")) + QLatin1Char(')');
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
        m_netChannels.insert(
            it.key(), qMakePair(info.value(kIpAddress), info.value(kTcpPort).toInt()));
    }
    return devices.size();
}

// ---- scan control --------------------------------------------------------------------------

bool VXDeviceKitPrivate::startDeviceScan(EScanType type, int refreshMs)
{
    pruneNetworkDevices(type);
    startSerialEnum();
    if (!(type & ScanNetwork))
        return true;
    if (!m_broadcastEnum) {
        m_broadcastEnum = new VXBroadcastDeviceEnum(this);
        VXBroadcastDeviceEnum *e = m_broadcastEnum.data();
        connect(e, &VXBroadcastDeviceEnum::deviceUpdated, this,
            &VXDeviceKitPrivate::OnBroadcastDeviceUpdated);
        connect(e, &VXBroadcastDeviceEnum::deviceOffLine, this, &VXDeviceKitPrivate::deviceOffLine);
        connect(e, &VXBroadcastDeviceEnum::deviceNetworkChanged, this,
            &VXDeviceKitPrivate::deviceNetworkChanged);
        connect(e, &VXBroadcastDeviceEnum::deviceAliasChanged, this,
            &VXDeviceKitPrivate::deviceAliasChanged);
        connect(e, &VXBroadcastDeviceEnum::deviceNetworkGroup, this,
            &VXDeviceKitPrivate::deviceNetworkGroup);
        e->setCheckAliveTime(m_aliveTime);
    }
    return m_broadcastEnum->startScan(refreshMs);
}

bool VXDeviceKitPrivate::refreshDeviceScan(EScanType type)
{
    pruneNetworkDevices(type);
    startSerialEnum();
    if (m_broadcastEnum)
        m_broadcastEnum->refreshScan();
    return true;
}

bool VXDeviceKitPrivate::stopDeviceScan(EScanType type)
{
    if ((type & ScanNetwork) && m_broadcastEnum)
        m_broadcastEnum->stopScan();
    return true;
}

void VXDeviceKitPrivate::pauseBroadcastDeviceEnum(bool pause)
{
    if (m_broadcastEnum)
        m_broadcastEnum->pauseEnum(pause);
}

void VXDeviceKitPrivate::pauseBroadcastDeviceCheckOffLine(bool pause)
{
    if (m_broadcastEnum)
        m_broadcastEnum->pauseCheckOffLine(pause);
}

void VXDeviceKitPrivate::setRefreshTime(int seconds)
{
    if (m_broadcastEnum)
        m_broadcastEnum->setRefreshTime(seconds);
}

void VXDeviceKitPrivate::setCheckDeviceAliveTime(int seconds)
{
    m_aliveTime = seconds;
    if (m_broadcastEnum)
        m_broadcastEnum->setCheckAliveTime(seconds);
}

void VXDeviceKitPrivate::setDelayEnumTime(int ms)
{
    if (m_serialEnum)
        m_serialEnum->setDelayEnumTime(ms);
}

void VXDeviceKitPrivate::startSerialEnum()
{
    if (!m_serialEnum) {
        qRegisterMetaType<DSEnumDeviceSetting *>("DSEnumDeviceSetting*");
        m_serialEnum = new VXSerialPortDeviceEnum(this);
        connect(m_serialEnum.data(), &VXSerialPortDeviceEnum::deviceEnumEnd, this,
            [this](const VXSerialPortDeviceEnum::Result &result) {
                // The records move to the kit; the emptied table frees itself.
                auto *taken = new DSEnumDeviceSetting;
                taken->swap(*result);
                onSerialPortDeviceEnumEnd(taken);
            });
    }
    if (!m_serialEnum->isRunning())
        m_serialEnum->start(QThread::InheritPriority);
}

// ---- network requests ------------------------------------------------------------------------

namespace {

// Values pasted into a request must not add or cut its key=value pairs.
bool safeValues(const char *request, std::initializer_list<QString> values)
{
    for (const QString &value : values) {
        if (!VXUdpProtocol::isSafeValue(value)) {
            VXKIT_WARN() << request << "refused: a value holds ';', '=' or a control character";
            return false;
        }
    }
    return true;
}

struct RequestField
{
    const char *requestKey;
    const char *infoKey; // null: the fixed value "1"
};

// "key=value;" for each field, then "Answer Port=<port>"; nothing is sent when a value
// could add or cut pairs.
int sendAddressed(VXBroadcastDeviceEnum *engine, const char *request, const VXDeviceInfoMap &info,
    std::initializer_list<RequestField> fields, bool localCodec,
    bool (VXBroadcastDeviceEnum::*send)(const QByteArray &))
{
    QString text;
    for (const RequestField &f : fields) {
        const QString value
            = f.infoKey ? info.value(QLatin1String(f.infoKey)) : QStringLiteral("1");
        if (!safeValues(request, { value }))
            return -1;
        text += QLatin1String(f.requestKey) + QLatin1Char('=') + value + QLatin1Char(';');
    }
    text += QStringLiteral("Answer Port=%1").arg(VXBroadcastDeviceEnum::answerPort());
    // The code page would put "?" in place of what it cannot hold, and the device keep that.
    if (localCodec && !VXUdpProtocol::charactersNotEncodable(text).isEmpty()) {
        VXKIT_WARN() << "VXDeviceKitPrivate::" << request << "refused: characters the code page cannot hold";
        return -1;
    }
    if (!engine)
        return -3;
    const bool sent = (engine->*send)(
        localCodec ? VXUdpProtocol::localCodec()->fromUnicode(text) : text.toUtf8());
    VXKIT_DEBUG() << "VXDeviceKitPrivate::" << request << "..." << sent;
    return sent ? 0 : -1;
}

const RequestField kSerial { "Serial Number", "Serial Number" };
const RequestField kMac { "MAC Address", "MAC Address" };

} // namespace

int VXDeviceKitPrivate::blinkNotify(const VXDeviceInfoMap &info)
{
    return sendAddressed(m_broadcastEnum.data(), "blinkNotify", info,
        { kSerial, kMac, { "Blink Status", nullptr } }, false,
        &VXBroadcastDeviceEnum::sendBlinkRequest);
}

int VXDeviceKitPrivate::changeDeviceAlias(const VXDeviceInfoMap &info)
{
    // The new alias travels under the device's own key.
    return sendAddressed(m_broadcastEnum.data(), "changeDeviceAlias", info,
        { kSerial, kMac, { "P Alias", "L Alias" } }, true,
        &VXBroadcastDeviceEnum::sendAliasRequest);
}

int VXDeviceKitPrivate::changeDeviceNetwork(const VXDeviceInfoMap &info)
{
    return sendAddressed(m_broadcastEnum.data(), "changeDeviceNetwork", info,
        { kSerial, kMac, { "Device Use DHCP", "Use DHCP" }, { "Device IP Address", "Ip Address" },
            { "Device SubNetmask", "SubNetmask" },
            { "Device Gateway Address", "Gateway Address" } },
        false, &VXBroadcastDeviceEnum::sendNetworkRequest);
}

int VXDeviceKitPrivate::setDeviceNetworkGroup(const QString &text)
{
    if (!m_broadcastEnum)
        return -3;
    if (!VXUdpProtocol::isValidGroupText(text)) {
        VXKIT_WARN() << "setDeviceNetworkGroup refused: not a group text";
        return -1;
    }
    if (!VXUdpProtocol::charactersNotEncodable(text).isEmpty()) {
        VXKIT_WARN() << "setDeviceNetworkGroup refused: characters the code page cannot hold";
        return -1;
    }
    const QString full
        = text + QStringLiteral("Answer Port=%1;").arg(VXBroadcastDeviceEnum::answerPort());
    return m_broadcastEnum->sendGroupRequest(VXUdpProtocol::localCodec()->fromUnicode(full)) ? 0
                                                                                             : -1;
}

int VXDeviceKitPrivate::addDevice(const QString &ip, const QString &port)
{
    for (const DSDeviceSetting *record : qAsConst(m_netDevices)) {
        if (record->info.value(kIpAddress) == ip)
            return -2;
    }
    DSConnectorPtr connector = newConnector();
    if (!connector->connectToDevice(ip, quint16(port.toUInt()), true))
        return -1;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000) {
        if (connector->adaptor() && connector->adaptor()->isOpen())
            break;
        QThread::msleep(20);
    }
    if (!connector->adaptor() || !connector->adaptor()->isOpen()) {
        VXKIT_DEBUG() << "VXDeviceKitPrivate::addDevice...Device is Unconnected!!!";
        connector->closeDevice();
        return -1;
    }
    VXDeviceInfoMap info;
    if (!VXQueryDeviceInfo(connector.data(), info)) {
        VXKIT_DEBUG() << "VXDeviceKitPrivate::addDevice...VXQueryDeviceInfo fail!!!";
        connector->closeDevice();
        return -1;
    }
    info.insert(QStringLiteral("ManuallyAddIPDevice"), QStringLiteral("1"));
    if (!info.contains(kIpAddress))
        info.insert(kIpAddress, ip);
    if (!info.contains(kTcpPort))
        info.insert(kTcpPort, port);
    const QString id = info.contains(QStringLiteral("Serial Number"))
        ? info.value(QStringLiteral("Serial Number"))
        : ip;
    OnBroadcastDeviceUpdated(id, info);
    connector->closeDevice();
    return 0;
}

VXBroadcastDeviceEnum *VXDeviceKitPrivate::broadcastEnum() const
{
    return m_broadcastEnum.data();
}

VXSerialPortDeviceEnum *VXDeviceKitPrivate::serialEnum() const
{
    return m_serialEnum.data();
}
