#include "vxdevicekit.h"

#include "ifppackage.h"
#include "vxudpprotocol.h"
#include "vxdevicekitprivate.h"
#include "vxserialportadaptor.h"

#include <vxds.h>

#include <mutex>
#include <vector>


VXDeviceKit *VXDeviceKit::Instance()
{
    // Initialised once under the compiler's guard, so every thread sees a finished kit;
    // deleted when the library unloads.
    static QScopedPointer<VXDeviceKit> self(new VXDeviceKit);
    return self.data();
}

VXDeviceKit::VXDeviceKit(QObject *parent)
    : QObject(parent)
    , d(new VXDeviceKitPrivate(this))
{
    VXDeviceKitPrivate *p = d.data();
    connect(p, &VXDeviceKitPrivate::serialPortDeviceEnumEnd, this,
        &VXDeviceKit::serialPortDeviceEnumEnd);
    connect(p, &VXDeviceKitPrivate::deviceUpdated, this, &VXDeviceKit::deviceUpdated);
    connect(p, &VXDeviceKitPrivate::deviceOffLine, this, &VXDeviceKit::deviceOffLine);
    connect(p, &VXDeviceKitPrivate::deviceConnectChanged, this, &VXDeviceKit::deviceConnectChanged);
    connect(p, &VXDeviceKitPrivate::deviceNetworkChanged, this, &VXDeviceKit::deviceNetworkChanged);
    connect(p, &VXDeviceKitPrivate::deviceAliasChanged, this, &VXDeviceKit::deviceAliasChanged);
    connect(p, &VXDeviceKitPrivate::deviceNetworkGroup, this, &VXDeviceKit::deviceNetworkGroup);
    connect(p, &VXDeviceKitPrivate::messageReceived, this, &VXDeviceKit::messageReceived);
    connect(p, &VXDeviceKitPrivate::barcodeReceived, this, &VXDeviceKit::barcodeReceived);
    connect(p, &VXDeviceKitPrivate::lateReplyReceived, this, &VXDeviceKit::lateReplyReceived);
    connect(p, &VXDeviceKitPrivate::logDataReceived, this, &VXDeviceKit::logDataReceived);
    connect(p, &VXDeviceKitPrivate::logDisconnect, this, &VXDeviceKit::logDisconnect);
}

VXDeviceKit::~VXDeviceKit() = default;

bool VXDeviceKit::connectToDevice(
    const QString &device_id, EConnectType connect_type, bool reconnect, EDevicePortType port_type)
{
    return d->connectToDevice(device_id, connect_type, reconnect, port_type);
}

bool VXDeviceKit::connectToDevice(const QString &name, quint16 com_port, quint32 baud_rate,
    quint8 data_bits, quint8 stop_bits, quint8 parity)
{
    return d->connectToDevice(name, com_port, baud_rate, data_bits, stop_bits, parity);
}

bool VXDeviceKit::connectToDevice_Cmd(const QString &device_id, const QString &channel)
{
    return d->connectToDevice_Cmd(device_id, channel);
}

bool VXDeviceKit::connectToOffLineDevice(
    const QString &device_id, const QString &configFile, const QString &offLineFile)
{
    return d->connectToOffLineDevice(device_id, configFile, offLineFile);
}

bool VXDeviceKit::disconnectFromDevice(const QString &device_id, EDevicePortType port_type)
{
    return d->disconnectFromDevice(device_id, port_type);
}

bool VXDeviceKit::disconnectFromDeviceEx(const QString &device_id, EDevicePortType port_type)
{
    return d->disconnectFromDeviceEx(device_id, port_type);
}

QString VXDeviceKit::sendBinaryMessage(const QString &device_id, const QByteArray &data,
    DSReplyCallback callback, QObject *context, int timeout, EDevicePortType port_type)
{
    return d->sendBinaryMessage(device_id, data, callback, context, timeout, port_type);
}

int VXDeviceKit::sendBinaryMessage(const QString &device_id, const QByteArray &data,
    QByteArray &reply, int timeout, EDevicePortType port_type)
{
    return d->sendBinaryMessage(device_id, data, reply, timeout, port_type);
}

bool VXDeviceKit::cancelRequest(
    const QString &device_id, const QString &msg_id, EDevicePortType port_type)
{
    return d->cancelRequest(device_id, msg_id, port_type);
}

void VXDeviceKit::cancelAllRequests(const QString &device_id, EDevicePortType port_type)
{
    d->cancelAllRequests(device_id, port_type);
}

int VXDeviceKit::setTimeOut_7E01(const QString &device_id, int ms)
{
    return d->setTimeOut_7E01(device_id, ms);
}

bool VXDeviceKit::watchLateReplies(const QString &device_id, const QString &command)
{
    return d->watchLateReplies(device_id, command);
}

bool VXDeviceKit::isConnected(const QString &device_id)
{
    return d->isConnected(device_id);
}

bool VXDeviceKit::isDeviceRemove(const QString &device_id)
{
    return d->isDeviceRemove(device_id);
}

void VXDeviceKit::dbtDeviceArrival(bool arrived, bool removed, const QString &path)
{
    d->dbtDeviceArrival(arrived, removed, path);
}

void VXDeviceKit::startKeepAlive(const QString &device_id, int interval_ms)
{
    d->startKeepAlive(device_id, interval_ms);
}

void VXDeviceKit::stopKeepAlive(const QString &device_id)
{
    d->stopKeepAlive(device_id);
}

void VXDeviceKit::logRecv(const QString &device_id)
{
    d->logRecv(device_id);
}

bool VXDeviceKit::logQuery(const QString &device_id)
{
    return d->logQuery(device_id);
}

void VXDeviceKit::stopLogRecv(const QString &device_id)
{
    d->stopLogRecv(device_id);
}

bool VXDeviceKit::decodeImage(
    QString &device_id, QByteArray image, int width, int height, QByteArray &result, int *count)
{
    return d->decodeImage(device_id, image, width, height, result, count);
}

bool VXDeviceKit::updateFirmwareFile(
    const QString &device_id, const QString &path, int mode, unsigned *error)
{
    return d->updateFirmwareFile(device_id, path, mode, error);
}

int VXDeviceKit::checkUpdateFirmwareInfo(const QString &device_id, const QString &path)
{
    return d->checkUpdateFirmwareInfo(device_id, path);
}

bool VXDeviceKit::getUpdateFirmwareState(
    const QString &device_id, int &block_index, int &block_kind, int &phase, int &progress)
{
    return d->getUpdateFirmwareState(device_id, block_index, block_kind, phase, progress);
}

QVector<VXFirmwareStep> VXDeviceKit::takeUpdateFirmwareSteps(const QString &device_id)
{
    return d->takeUpdateFirmwareSteps(device_id);
}

bool VXDeviceKit::startDeviceScan(EScanType type, int refresh_ms)
{
    return d->startDeviceScan(type, refresh_ms);
}

bool VXDeviceKit::stopDeviceScan(EScanType type)
{
    return d->stopDeviceScan(type);
}

bool VXDeviceKit::refreshDeviceScan(EScanType type)
{
    return d->refreshDeviceScan(type);
}

void VXDeviceKit::pauseBroadcastDeviceEnum(bool pause)
{
    d->pauseBroadcastDeviceEnum(pause);
}

void VXDeviceKit::pauseBroadcastDeviceCheckOffLine(bool pause)
{
    d->pauseBroadcastDeviceCheckOffLine(pause);
}

void VXDeviceKit::setRefreshTime(int seconds)
{
    d->setRefreshTime(seconds);
}

void VXDeviceKit::setCheckDeviceAliveTime(int seconds)
{
    d->setCheckDeviceAliveTime(seconds);
}

void VXDeviceKit::setDelayEnumTime(int ms)
{
    d->setDelayEnumTime(ms);
}

int VXDeviceKit::enumDevicesUsbAndNet(QList<QString> &names)
{
    return d->enumDevicesUsbAndNet(names);
}

QList<VXSerialPortInfo> VXDeviceKit::serialPorts()
{
    // A machine has few ports; the table grows when it fills anyway.
    std::vector<SerialSettings> ports(64);
    int count = 0;
    for (;;) {
        count = VXSerialPortAdaptor::enumSerialPorts(ports.data(), int(ports.size()));
        if (count < int(ports.size()) || ports.size() >= 65536)
            break;
        ports.resize(ports.size() * 4);
    }
    QList<VXSerialPortInfo> out;
    for (int i = 0; i < qMin(count, int(ports.size())); ++i)
        out.append({ports[size_t(i)].port, ports[size_t(i)].kind});
    return out;
}

QString VXDeviceKit::serialPortNode(int com)
{
    return VXSerialPortAdaptor::portTableNode(com);
}

int VXDeviceKit::getAllNetDevices(QMap<QString, VXDeviceInfoMap> &devices)
{
    return d->getAllNetDevices(devices);
}

int VXDeviceKit::addDevice(const QString &ip, const QString &port)
{
    return d->addDevice(ip, port);
}

int VXDeviceKit::blinkNotify(const VXDeviceInfoMap &info)
{
    return d->blinkNotify(info);
}

int VXDeviceKit::changeDeviceAlias(const VXDeviceInfoMap &info)
{
    return d->changeDeviceAlias(info);
}

QString VXDeviceKit::charactersDevicesCannotHold(const QString &text)
{
    return VXUdpProtocol::charactersNotEncodable(text);
}

int VXDeviceKit::changeDeviceNetwork(const VXDeviceInfoMap &info)
{
    return d->changeDeviceNetwork(info);
}

int VXDeviceKit::setDeviceNetworkGroup(QString text)
{
    return d->setDeviceNetworkGroup(text);
}

unsigned int VXDeviceKit::getKitVersion()
{
    return 1;
}

unsigned int VXDeviceKit::getDataStreamVersion()
{
    return vxds_get_lib_version();
}

bool VXDeviceKit::getPakInfo(const QString &path, QString &product_model, QString &hardware_name,
    QString &version, unsigned int *size)
{
    return d->getPakInfo(path, product_model, hardware_name, version, size);
}

bool VXDeviceKit::getPakInfo(const QString &path, QString &info)
{
    return d->getPakInfo(path, info);
}

bool VXDeviceKit::isIfp(const QString &path)
{
    return IfpPackage::isIfp(path);
}

bool VXDeviceKit::extractIfpFile(const QString &path)
{
    return IfpPackage::instance().extract(path);
}
