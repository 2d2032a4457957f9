#include "vxdevicekitprivate.h"

#include "idatastreamreadwrite.h"
#include "ifppackage.h"
#include "vxserialportadaptor.h"
#include "vxdeviceconnectorprivate.h"
#include "vxbroadcastdeviceenum.h"
#include "vxdevicekitlog.h"
#include "vxserialportdeviceenum.h"

#include <vxds.h>
#include <vxdsfirmware.h>

#include <QFileInfo>
#include <QPointer>

#include <cstring>

DSDeviceSetting::DSDeviceSetting() = default;

DSDeviceSetting::~DSDeviceSetting()
{
    delete entry;
    delete serial;
}

VXDeviceKitPrivate::VXDeviceKitPrivate(QObject *parent) : QObject(parent)
{
    // Records are owned by their tables and cross threads only as pointers.
    qRegisterMetaType<DSDeviceSetting *>("DSDeviceSetting");
    qRegisterMetaType<DSDeviceSettingMap>("DSDeviceSettingMap");
    qRegisterMetaType<DSDeviceHandle>("DSDeviceHandle");
    qRegisterMetaType<DSDeviceHandleList>("DSDeviceHandleList");
    qRegisterMetaType<VXDeviceInfoMap>("VXDeviceInfoMap");
}

VXDeviceKitPrivate::~VXDeviceKitPrivate()
{
    if (m_serialEnum) {
        m_serialEnum->requestStop();
        m_serialEnum->wait();
        delete m_serialEnum.data();
    }
    delete m_broadcastEnum.data();
    qDeleteAll(m_usbChannels);
    m_usbChannels.clear();
    qDeleteAll(m_localDevices);
    qDeleteAll(m_netDevices);
    DSDeviceHandleList data, log;
    {
        std::unique_lock<std::mutex> lock(m_connectionsLock);
        data.swap(m_dataConnections);
        log.swap(m_logConnections);
    }
}

QString VXDeviceKitPrivate::makeDeviceId(const VXDeviceInfoMap &info, const QString &path)
{
    static std::mutex lock;
    static QMap<QString, int> numbers;
    static int counter = 0;
    const QString serial = info.value(QStringLiteral("Serial Number"));
    const QString type = info.value(QStringLiteral("Device Type"));
    if (type == QLatin1String("USB Device")) {
        std::unique_lock<std::mutex> locker(lock);
        auto it = numbers.find(path);
        if (it == numbers.end())
            it = numbers.insert(path, ++counter);
        return serial + QStringLiteral(":USB%1").arg(it.value());
    }
    if (type == QLatin1String("SerialPort Device"))
        return serial + QStringLiteral(":COM%1").arg(info.value(QStringLiteral("COM")));
    const QString mac = info.value(QStringLiteral("MAC Address"));
    return mac.isEmpty() ? serial : mac;
}

// ---- the connection lists --------------------------------------------------------------

DSDeviceHandleList &VXDeviceKitPrivate::listOf(int portType)
{
    return portType == LogPort ? m_logConnections : m_dataConnections;
}

DSDeviceHandleList VXDeviceKitPrivate::connections(int portType)
{
    std::unique_lock<std::mutex> lock(m_connectionsLock);
    return listOf(portType);
}

DSConnectorPtr VXDeviceKitPrivate::newConnector()
{
    return DSConnectorPtr(new VXDeviceConnectorPrivate, &QObject::deleteLater);
}

DSConnectorPtr VXDeviceKitPrivate::findConnector(const QString &deviceId, int portType)
{
    std::unique_lock<std::mutex> lock(m_connectionsLock);
    for (const DSDeviceHandle &handle : qAsConst(listOf(portType))) {
        if (handle.deviceId == deviceId)
            return handle.connector;
    }
    return {};
}

bool VXDeviceKitPrivate::addConnection(const DSDeviceHandle &handle, int portType)
{
    {
        std::unique_lock<std::mutex> lock(m_connectionsLock);
        for (const DSDeviceHandle &h : qAsConst(listOf(portType))) {
            if (h.deviceId == handle.deviceId && h.connectType == handle.connectType
                && h.connector == handle.connector)
                return false;
        }
    }
    removeConnection(handle.deviceId, portType);
    {
        std::unique_lock<std::mutex> lock(m_connectionsLock);
        listOf(portType).append(handle);
    }
    VXDeviceConnectorPrivate *connector = handle.connector.data();
    if (!connector)
        return true;
    const QString id = handle.deviceId;
    if (portType == LogPort) {
        connect(connector, &VXDeviceConnectorPrivate::logDataReceived, this,
                [this, id](const QByteArray &data) { emit logDataReceived(id, data); });
        connect(connector, &VXDeviceConnectorPrivate::logDisconnect, this,
                [this, id] { emit logDisconnect(id); });
    } else if (portType == CommandPort) {
        connect(connector, &VXDeviceConnectorPrivate::messageReceived, this,
                [this, id](const QByteArray &data) { emit messageReceived(id, data); });
        connect(connector, &VXDeviceConnectorPrivate::barcodeReceived, this,
                [this, id](const QByteArray &data) { emit barcodeReceived(id, data); });
        connect(connector, &VXDeviceConnectorPrivate::lateReplyReceived, this,
                [this, id](const QString &command, const QByteArray &data) {
                    emit lateReplyReceived(id, command, data);
                });
    }
    return true;
}

bool VXDeviceKitPrivate::removeConnection(const QString &deviceId, int portType)
{
    DSDeviceHandle removed;
    bool found = false;
    {
        std::unique_lock<std::mutex> lock(m_connectionsLock);
        DSDeviceHandleList &list = listOf(portType);
        for (int i = list.size() - 1; i >= 0; --i) {
            if (list.at(i).deviceId == deviceId) {
                removed = list.takeAt(i);
                found = true;
                break;
            }
        }
    }
    if (!found)
        return false;
    if (removed.connector)
        QObject::disconnect(removed.connector.data(), nullptr, this, nullptr);
    // The handle's reference goes here; a call still running keeps the connector alive.
    return true;
}

void VXDeviceKitPrivate::fileCommandConnection(const DSDeviceHandle &handle)
{
    addConnection(handle, CommandPort);
    IDataStreamReadWrite *adaptor = handle.connector->adaptor();
    const QString id = handle.deviceId;
    if (adaptor) {
        // The adaptor reports from its own thread, so a closed connection's last word can
        // arrive after the studio has opened the next one: only the current one speaks.
        QPointer<IDataStreamReadWrite> source(adaptor);
        connect(adaptor, &IDataStreamReadWrite::connectChanged, this, [this, id, source](bool connected) {
            const DSConnectorPtr current = findConnector(id, CommandPort);
            if (source && current && current->adaptor() == source.data())
                emit deviceConnectChanged(id, connected);
        });
    }
    emit deviceConnectChanged(id, adaptor && adaptor->isOpen());
}

// ---- connecting ------------------------------------------------------------------------

bool VXDeviceKitPrivate::connectToDevice(const QString &deviceId, EConnectType connectType,
                                         bool reconnect, EDevicePortType portType)
{
    DSDeviceSetting *record = nullptr;
    switch (connectType) {
    case ConnectAuto:
        record = m_localDevices.contains(deviceId) ? m_localDevices.value(deviceId)
                                                   : m_netDevices.value(deviceId, nullptr);
        break;
    case ConnectStream:
        if (m_localDevices.contains(deviceId)) {
            record = m_localDevices.value(deviceId);
        } else if ((record = m_netDevices.value(deviceId, nullptr)) && !record->entry) {
            // A network device opened as a TCP client stream of the transport library.
            auto *entry = new DeviceEntry;
            std::memset(entry, 0, sizeof *entry);
            const QString ip = record->info.value(QStringLiteral("Ip Address"));
            const int n = qMin(ip.size(), int(sizeof entry->path / sizeof entry->path[0]) - 1);
            for (int i = 0; i < n; ++i)
                entry->path[i] = char16_t(ip.at(i).unicode());
            entry->type = 11;
            entry->reserved = 0;
            entry->tcp_port =
                quint16(record->info.value(QStringLiteral("Tcp Port Number")).toUInt());
            record->entry = entry;
        }
        break;
    case ConnectTcp:
        record = m_netDevices.value(deviceId, nullptr);
        break;
    default:
        return false;
    }
    if (!record)
        return false;

    DSDeviceHandle handle;
    handle.deviceId = deviceId;
    handle.info = record->info;
    handle.path = record->path;
    DSConnectorPtr connector = newConnector();
    bool opened = false;
    if (record->entry) {
        handle.connectType = 1;
        int ignored = 0;
        opened = connector->openDevice(*record->entry, 3, &ignored);
    } else if (record->serial) {
        handle.connectType = 1;
        if (handle.path.isEmpty())
            handle.path = VXSerialPortAdaptor::serialNodePath(record->serial->port);
        opened = connector->openDevice(*record->serial, nullptr);
    } else {
        const QString ip = record->info.value(QStringLiteral("Ip Address"));
        const QString tcpPort = record->info.value(QStringLiteral("Tcp Port Number"));
        const QString logPort = record->info.value(QStringLiteral("Log Port"));
        const int dll = record->info.value(QStringLiteral("DLL")).toInt();
        if (!ip.isEmpty() && connectType != ConnectStream) {
            if (connectType == ConnectTcp) {
                if (!tcpPort.isEmpty()) {
                    handle.connectType = 2;
                    if (portType == LogPort)
                        connector->setLogConnection(true);
                    const quint16 port =
                        quint16((portType == LogPort ? logPort : tcpPort).toUInt());
                    opened = connector->connectToDevice(ip, port, reconnect);
                }
            } else {
                if (portType == LogPort)
                    connector->setLogConnection(true);
                const quint16 port =
                    portType == LogPort ? quint16(logPort.isEmpty() ? 36525 : logPort.toUInt())
                                        : quint16(tcpPort.isEmpty() ? 36520 : tcpPort.toUInt());
                opened = connector->connectToDevice(ip, port, reconnect);
                if (opened)
                    handle.connectType = 2;
            }
        }
        if (!ip.isEmpty())
            connector->setFrameSize(dll * 1024);
    }
    if (!opened)
        return false;
    if (record->info.value(QStringLiteral("rfid")) == QLatin1String("1"))
        connector->setRfidDevice(true);
    handle.connector = connector;
    if (portType == CommandPort)
        fileCommandConnection(handle);
    else
        addConnection(handle, portType);
    return true;
}

bool VXDeviceKitPrivate::connectToDevice(const QString &name, quint16 comPort, quint32 baudRate,
                                         quint8 dataBits, quint8 stopBits, quint8 parity)
{
    SerialSettings settings;
    std::memset(&settings, 0, sizeof settings);
    settings.port = comPort;
    settings.baud = int32_t(baudRate);
    settings.data_bits = dataBits;
    settings.stop_bits = stopBits;
    settings.parity = parity;
    settings.flow = 0;
    DSDeviceHandle handle;
    handle.deviceId = name;
    handle.connectType = 1;
    handle.path = VXSerialPortAdaptor::serialNodePath(comPort);
    DSConnectorPtr connector = newConnector();
    if (!connector->openDevice(settings, nullptr))
        return false;
    handle.connector = connector;
    fileCommandConnection(handle);
    return true;
}

bool VXDeviceKitPrivate::connectToDevice_Cmd(const QString &deviceId, const QString &channel)
{
    DSDeviceHandle handle;
    handle.deviceId = deviceId;
    DSConnectorPtr connector = newConnector();
    bool opened = false;
    if (DeviceEntry *entry = m_usbChannels.value(channel, nullptr)) {
        handle.connectType = 1;
        int ignored = 0;
        opened = connector->openDevice(*entry, 3, &ignored);
    } else if (m_netChannels.contains(channel)) {
        handle.connectType = 2;
        const QPair<QString, int> target = m_netChannels.value(channel);
        opened = connector->connectToDevice(target.first, quint16(target.second), true);
    }
    if (!opened)
        return false;
    handle.connector = connector;
    fileCommandConnection(handle);
    return true;
}

bool VXDeviceKitPrivate::connectToOffLineDevice(const QString &deviceId,
                                                const QString &configFile,
                                                const QString &offLineFile)
{
    DSDeviceHandle handle;
    handle.deviceId = deviceId;
    DSConnectorPtr connector = newConnector();
    QHash<QString, QString> kept;
    {
        std::lock_guard<std::mutex> lock(m_offLineKept->lock);
        kept = m_offLineKept->values.value(deviceId);
    }
    const std::shared_ptr<OffLineKept> store = m_offLineKept;
    auto keeper = [store, deviceId](const QHash<QString, QString> &values) {
        std::lock_guard<std::mutex> lock(store->lock);
        store->values.insert(deviceId, values);
    };
    if (!connector->openOffLineDevice(configFile, offLineFile, kept, keeper))
        return false;
    handle.connector = connector;
    fileCommandConnection(handle);
    return true;
}

bool VXDeviceKitPrivate::disconnectFromDevice(const QString &deviceId, EDevicePortType portType)
{
    const bool removed = removeConnection(deviceId, portType);
    if (removed && portType == CommandPort)
        emit deviceConnectChanged(deviceId, false);
    return removed;
}

bool VXDeviceKitPrivate::disconnectFromDeviceEx(const QString &deviceId,
                                                EDevicePortType portType)
{
    if (const DSConnectorPtr connector = findConnector(deviceId, portType))
        connector->closeDevice();
    return disconnectFromDevice(deviceId, portType);
}

// ---- forwarded calls -------------------------------------------------------------------

QString VXDeviceKitPrivate::sendBinaryMessage(const QString &deviceId, const QByteArray &frame,
                                              const DSReplyCallback &callback, QObject *context,
                                              int timeoutMs, EDevicePortType portType)
{
    const DSConnectorPtr connector = findConnector(deviceId, portType);
    if (!connector)
        return QString();
    return connector->sendBinaryMessage(frame, callback, context, timeoutMs);
}

int VXDeviceKitPrivate::sendBinaryMessage(const QString &deviceId, const QByteArray &frame,
                                          QByteArray &reply, int timeoutMs,
                                          EDevicePortType portType)
{
    const DSConnectorPtr connector = findConnector(deviceId, portType);
    if (!connector)
        return VXDeviceConnectorPrivate::ErrNotConnected;
    return connector->sendBinaryMessage(frame, reply, timeoutMs);
}

bool VXDeviceKitPrivate::cancelRequest(const QString &deviceId, const QString &msgId,
                                       EDevicePortType portType)
{
    const DSConnectorPtr connector = findConnector(deviceId, portType);
    return connector && connector->cancelRequest(msgId);
}

void VXDeviceKitPrivate::cancelAllRequests(const QString &deviceId, EDevicePortType portType)
{
    if (const DSConnectorPtr connector = findConnector(deviceId, portType))
        connector->cancelAllRequests();
}

int VXDeviceKitPrivate::setTimeOut_7E01(const QString &deviceId, int ms)
{
    const DSConnectorPtr connector = findConnector(deviceId, CommandPort);
    return connector ? connector->setTimeOut_7E01(ms) : -1;
}

bool VXDeviceKitPrivate::watchLateReplies(const QString &deviceId, const QString &command)
{
    const DSConnectorPtr connector = findConnector(deviceId, CommandPort);
    if (connector)
        connector->watchLateReplies(command);
    return !connector.isNull();
}

bool VXDeviceKitPrivate::isConnected(const QString &deviceId)
{
    const DSConnectorPtr connector = findConnector(deviceId, CommandPort);
    return connector && connector->adaptor() && connector->adaptor()->isOpen();
}

bool VXDeviceKitPrivate::isDeviceRemove(const QString &deviceId)
{
    const DSConnectorPtr connector = findConnector(deviceId, CommandPort);
    return connector && connector->isDeviceRemove();
}

void VXDeviceKitPrivate::dbtDeviceArrival(bool arrived, bool removed, const QString &path)
{
    if (path.isEmpty())
        return;
    for (const DSDeviceHandle &handle : connections(CommandPort)) {
        if (handle.path.isEmpty())
            continue;
        if (handle.path.compare(path, Qt::CaseInsensitive) == 0) {
            if (handle.connector)
                handle.connector->setDeviceArrival(arrived, removed);
            return;
        }
    }
}

void VXDeviceKitPrivate::startKeepAlive(const QString &deviceId, int intervalMs)
{
    if (const DSConnectorPtr connector = findConnector(deviceId, CommandPort))
        connector->startKeepAlive(intervalMs);
}

void VXDeviceKitPrivate::stopKeepAlive(const QString &deviceId)
{
    if (const DSConnectorPtr connector = findConnector(deviceId, CommandPort))
        connector->stopKeepAlive();
}

void VXDeviceKitPrivate::logRecv(const QString &deviceId)
{
    if (const DSConnectorPtr connector = findConnector(deviceId, LogPort))
        connector->logRecv();
}

bool VXDeviceKitPrivate::logQuery(const QString &deviceId)
{
    const DSConnectorPtr connector = findConnector(deviceId, LogPort);
    return connector && connector->logQuery();
}

void VXDeviceKitPrivate::stopLogRecv(const QString &deviceId)
{
    if (const DSConnectorPtr connector = findConnector(deviceId, LogPort))
        connector->stopLogRecv();
}

// ---- image decoding and firmware -------------------------------------------------------

bool VXDeviceKitPrivate::decodeImage(const QString &deviceId, const QByteArray &image, int width,
                                     int height, QByteArray &result, int *count)
{
    const DSConnectorPtr connector = findConnector(deviceId, CommandPort);
    if (!connector)
        return false;
    int n = count ? *count : 0;
    const bool ok = connector->firmware().decodeImage(image, width, height, result, n);
    if (count)
        *count = n;
    return ok;
}

bool VXDeviceKitPrivate::updateFirmwareFile(const QString &deviceId, const QString &path,
                                            int mode, unsigned *error)
{
    const DSConnectorPtr connector = findConnector(deviceId, CommandPort);
    if (!connector)
        return false;
    int code = error ? int(*error) : 0;
    const bool ok = connector->firmware().updateFirmwareFile(path, mode, &code);
    if (error)
        *error = unsigned(code);
    return ok;
}

int VXDeviceKitPrivate::checkUpdateFirmwareInfo(const QString &deviceId, const QString &path)
{
    const DSConnectorPtr connector = findConnector(deviceId, CommandPort);
    return connector ? connector->firmware().checkUpdateFirmwareInfo(path) : 0;
}

bool VXDeviceKitPrivate::getUpdateFirmwareState(const QString &deviceId, int &blockIndex,
                                                int &blockKind, int &phase, int &progress)
{
    const DSConnectorPtr connector = findConnector(deviceId, CommandPort);
    return connector && connector->firmware().getUpdateFirmwareState(blockIndex, blockKind, phase, progress);
}

QVector<VXFirmwareStep> VXDeviceKitPrivate::takeUpdateFirmwareSteps(const QString &deviceId)
{
    const DSConnectorPtr connector = findConnector(deviceId, CommandPort);
    return connector ? connector->firmware().takeSteps() : QVector<VXFirmwareStep>();
}

bool VXDeviceKitPrivate::getPakInfo(const QString &path, QString &productModel,
                                    QString &hardwareName, QString &version, unsigned *size)
{
    Q_UNUSED(size)
    if (IfpPackage::isIfp(path)) {
        // Only the package now unpacked can be described, through its firmware file.
        const IfpPackage &ifp = IfpPackage::instance();
        if (ifp.packagePath() == path && QFileInfo::exists(ifp.firmwarePath()))
            return VXSerialPortAdaptor::readPackageInfo(ifp.firmwarePath(), productModel,
                                                        hardwareName, version);
        return true;
    }
    return VXSerialPortAdaptor::readPackageInfo(path, productModel, hardwareName, version);
}

bool VXDeviceKitPrivate::getPakInfo(const QString &path, QString &info)
{
    KernelInfo k;
    std::memset(&k, 0, sizeof k);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ifp"))
        return false;
    const bool ok = VXSerialPortAdaptor::readPackageHeader(path, k);
    const auto text = [](const char *field, size_t n) {
        return QString::fromLatin1(field, int(qstrnlen(field, uint(n))));
    };
#define VX_TEXT(f) text(f, sizeof(f))
    const QString name = VX_TEXT(k.hardwareName);
    if (suffix == QLatin1String("bin") || suffix == QLatin1String("bin2")
        || suffix == QLatin1String("bin3")) {
        info = QStringLiteral(" version: %1\r\n hardwareName: %2\r\n productInfo: %3\r\n date: "
                              "%4\r\n specialInfo: %5\r\n")
                   .arg(VX_TEXT(k.u.bin.version), name, VX_TEXT(k.u.bin.productInfo),
                        VX_TEXT(k.u.bin.date), VX_TEXT(k.u.bin.specialInfo));
    } else if (suffix == QLatin1String("pak") || suffix == QLatin1String("pak2")) {
        info = QStringLiteral(" firmwareVersion: %1\r\n hardwareVersion: %2\r\n decoderVersion: "
                              "%3\r\n")
                   .arg(VX_TEXT(k.u.pak.firmwareVersion), name, VX_TEXT(k.u.pak.decoderVersion));
    } else if (suffix == QLatin1String("nfp")) {
        info = QStringLiteral(" version: %1\r\n hardwareName: %2\r\n date: %3\r\ndevicetype: "
                              "%4\r\n extend_blocks: %5\r\n local_blocks: %6\r\n")
                   .arg(VX_TEXT(k.u.nfp.version), name, VX_TEXT(k.u.nfp.date))
                   .arg(k.u.nfp.devicetype)
                   .arg(k.u.nfp.extend_blocks)
                   .arg(k.u.nfp.local_blocks);
    } else if (suffix == QLatin1String("efp")) {
        info = QStringLiteral(" version: %1\r\n hardwareName: %2\r\n date: %3\r\nCPUMod: "
                              "%4\r\nproductMod: %5\r\n extend_blocks: %6\r\n local_blocks: %7\r\n")
                   .arg(VX_TEXT(k.u.efp.version), name, VX_TEXT(k.u.efp.date),
                        VX_TEXT(k.u.efp.CPUMod), VX_TEXT(k.u.efp.productMod))
                   .arg(k.u.efp.extend_blocks)
                   .arg(k.u.efp.local_blocks);
    } else if (suffix == QLatin1String("efp2")) {
        info = QStringLiteral(" version: %1\r\n hardwareName: %2\r\n date: %3\r\nCPUMod: "
                              "%4\r\nproductMod: %5\r\n blocksNum: %6\r\n")
                   .arg(VX_TEXT(k.u.efpx.version), name, VX_TEXT(k.u.efpx.date),
                        VX_TEXT(k.u.efpx.CPUMod), VX_TEXT(k.u.efpx.productMod))
                   .arg(k.u.efpx.entry_count);
    }
#undef VX_TEXT
    return ok;
}
