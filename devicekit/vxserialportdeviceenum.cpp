#include "vxserialportdeviceenum.h"

#include "vxdatastreamframe.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdeviceconnectorprivate.h"
#include "vxdevicekitlog.h"
#include "vxdevicekitprivate.h"
#include "vxserialportadaptor.h"

#include <vxds.h>

#include <QPointer>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const QString kBaseState = QStringLiteral("BaseState");
const QString kAllInfos = QStringLiteral("AllInfos");

bool ackedValue(
    const VXDataStreamParser &parser, const QString &tag, const QString &sub, QByteArray &value)
{
    _tagDataStreamSubTag subTag;
    if (!parser.getSubTagData(tag, sub, subTag))
        return false;
    return VXParseDataStreamResult(subTag.data, value, DataProtocolShort) == DataResultAck;
}

bool ask(const DSQuerySend &send, const char *text, VXDataStreamParser &parser, QByteArray &raw)
{
    raw.clear();
    if (send(VXMakeDataStreamCmd(QByteArray(text), DataProtocolShort, true), raw) != 0)
        return false;
    // Discovery: no device yet, so no composed commands of one.
    parser = VXDataStreamParser(raw, DataTypeAnswer, nullptr);
    return parser.isValid();
}

bool connectorIdentify(VXDeviceConnectorPrivate *connector, VXDeviceInfoMap &info)
{
    return VXQueryDeviceInfo(connector, info);
}

bool identifyOverConnector(
    const std::function<bool(VXDeviceConnectorPrivate &)> &open, VXDeviceInfoMap &info)
{
    QPointer<VXDeviceConnectorPrivate> connector(new VXDeviceConnectorPrivate);
    bool ok = open(*connector) && connectorIdentify(connector.data(), info);
    if (connector) {
        connector->closeDevice();
        delete connector.data();
    }
    return ok;
}

} // namespace

void VXReadKeyValueLines(const QByteArray &text, VXDeviceInfoMap &info)
{
    const QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
}

bool VXQueryDeviceInfo(VXDeviceConnectorPrivate *connector, VXDeviceInfoMap &info)
{
    QPointer<VXDeviceConnectorPrivate> guard(connector);
    return VXQueryDeviceInfo(
        [guard](const QByteArray &frame, QByteArray &reply) {
            if (!guard)
                return int(VXDeviceConnectorPrivate::ErrNotConnected);
            return guard->sendBinaryMessage(frame, reply, VXSerialPortDeviceEnum::kQueryTimeoutMs);
        },
        info);
}

bool VXQueryDeviceInfo(const DSQuerySend &send, VXDeviceInfoMap &info)
{
    if (!send)
        return false;
    VXDataStreamParser parser;
    QByteArray raw;
    QByteArray value;

    QByteArray systemText;
    if (ask(send, "@QRYSYS,PDN,PSN,FWV;PRNQRY", parser, raw)) {
        if (ackedValue(parser, QStringLiteral("QRY"), QStringLiteral("SYS"), value))
            systemText = value;
        for (const char *sub : { "PDN", "PSN", "FWV" }) {
            if (ackedValue(parser, QStringLiteral("QRY"), QLatin1String(sub), value))
                VXReadKeyValueLines(value, info);
        }
        if (ackedValue(parser, QStringLiteral("PRN"), QStringLiteral("QRY"), value))
            info.insert(QStringLiteral("PRNQRY"), QString::fromUtf8(value.replace("\r\n", "")));
    }

    QByteArray baseText;
    VXDeviceInfoMap base;
    if (ask(send, "@BASQSY,QSN,QHN,QFW", parser, raw)) {
        if (ackedValue(parser, QStringLiteral("BAS"), QStringLiteral("QSY"), value))
            baseText = value;
        for (const char *sub : { "QSN", "QHN", "QFW" }) {
            if (ackedValue(parser, QStringLiteral("BAS"), QLatin1String(sub), value))
                VXReadKeyValueLines(value, base);
        }
    }

    // All four network values or none.
    if (ask(send, "NETDEN*,LPA*,SMK*,GIP*", parser, raw)) {
        QStringList failed;
        SubTagList subs;
        if (parser.checkAllCmdAck(failed) && parser.getSubTags(QStringLiteral("NET"), subs)) {
            VXDeviceInfoMap net;
            bool all = true;
            for (const char *sub : { "DEN", "LPA", "SMK", "GIP" }) {
                if (!ackedValue(parser, QStringLiteral("NET"), QLatin1String(sub), value)) {
                    all = false;
                    break;
                }
                net.insert(QStringLiteral("NET") + QLatin1String(sub), QString::fromUtf8(value));
            }
            if (all) {
                for (auto it = net.cbegin(); it != net.cend(); ++it)
                    info.insert(it.key(), it.value());
            }
        }
    }

    if (!base.isEmpty()) {
        if (info.contains(QStringLiteral("Product Name"))) {
            info.insert(kBaseState, QStringLiteral("2"));
            info.insert(kAllInfos, QString::fromUtf8(systemText + "\r\n" + baseText));
        } else {
            for (const char *key : { "Product Name", "Serial Number", "Firmware Version" })
                info.insert(QLatin1String(key), base.value(QLatin1String(key)));
            info.insert(kBaseState, QStringLiteral("1"));
            info.insert(kAllInfos, QString::fromUtf8(baseText));
        }
    } else {
        if (systemText.isEmpty())
            return false;
        info.insert(kBaseState, QStringLiteral("0"));
        info.insert(kAllInfos, QString::fromUtf8(systemText));
    }

    raw.clear();
    if (send(VXMakeDataStreamCmd("@ZQIENA", DataProtocolShort, true), raw) == 0
        && VXGetDataStreamResult(
               raw, QStringLiteral("ZQIENA"), value = QByteArray(), QString(), DataProtocolShort, nullptr)
            == DataResultAck
        && value == "1")
        info.insert(QStringLiteral("ZQI SUPPORT"), QStringLiteral("1"));
    raw.clear();
    if (send(VXMakeDataStreamCmd("@URFDCH*", DataProtocolShort, true), raw) == 0
        && VXGetDataStreamResult(raw, QStringLiteral("URFDCH"), value, QString(), DataProtocolShort, nullptr)
            == DataResultAck)
        info.insert(QStringLiteral("rfid"), QStringLiteral("1"));
    return true;
}

// ---- the pass ------------------------------------------------------------------------------

VXSerialPortDeviceEnum::Backend VXSerialPortDeviceEnum::defaultBackend()
{
    Backend b;
    b.enumUsb = [](DeviceEntry *entries, int capacity) {
        return VXSerialPortAdaptor::enumUsbDevices(entries, capacity, 14, 14, 14, nullptr, 0, 14);
    };
    b.enumSerial = &VXSerialPortAdaptor::enumSerialPorts;
    b.detect = &VXSerialPortAdaptor::detectSerialSettings;
    b.usbSerialPath = &VXSerialPortAdaptor::usbSerialPath;
    b.identifyUsb = [](const DeviceEntry &entry, VXDeviceInfoMap &info) {
        return identifyOverConnector(
            [&entry](VXDeviceConnectorPrivate &c) { return c.openDevice(entry, 3, nullptr); },
            info);
    };
    b.identifySerial = [](const SerialSettings &settings, VXDeviceInfoMap &info) {
        return identifyOverConnector(
            [&settings](VXDeviceConnectorPrivate &c) { return c.openDevice(settings, nullptr); },
            info);
    };
    return b;
}

VXSerialPortDeviceEnum::VXSerialPortDeviceEnum(QObject *parent)
    : QThread(parent)
    , m_backend(defaultBackend())
{
    qRegisterMetaType<DSEnumDeviceSetting *>("DSEnumDeviceSetting*");
    qRegisterMetaType<Result>("VXSerialPortDeviceEnum::Result");
}

VXSerialPortDeviceEnum::Result VXSerialPortDeviceEnum::newResult()
{
    return Result(new DSEnumDeviceSetting, [](DSEnumDeviceSetting *table) {
        qDeleteAll(*table);
        delete table;
    });
}

VXSerialPortDeviceEnum::~VXSerialPortDeviceEnum()
{
    requestStop();
    wait();
}

void VXSerialPortDeviceEnum::run()
{
    m_stop.store(false);
    m_slept.store(0);
    VXKIT_DEBUG() << "VXSerialPortDeviceEnum::run()...start... [Thread]:" << currentThreadId();
    const int delay = m_delayMs.load();
    if (delay >= 1 && delay <= 19999) {
        for (int i = 0; i < delay / 100; ++i) {
            if (m_stop.load())
                return;
            msleep(100);
            m_slept.fetch_add(100);
        }
        if (m_stop.load())
            return;
    }
    const Result result = newResult();
    usbPass(*result);
    serialPass(*result);
    VXKIT_DEBUG() << "VXSerialPortDeviceEnum::run()...end... [Thread]:" << currentThreadId()
                  << result->size() << "devices";
    emit deviceEnumEnd(result);
}

namespace {

void fileRecord(DSEnumDeviceSetting &result, const QString &id, DSDeviceSetting *record)
{
    // The later of two devices with one id wins.
    delete result.take(id);
    result.insert(id, record);
}

QString entryPath(const DeviceEntry &entry)
{
    int n = 0;
    const int max = int(sizeof entry.path / sizeof entry.path[0]);
    while (n < max && entry.path[n])
        ++n;
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(entry.path), n);
}

} // namespace

void VXSerialPortDeviceEnum::usbPass(DSEnumDeviceSetting &result)
{
    std::vector<DeviceEntry> entries(kCapacity);
    std::memset(entries.data(), 0, sizeof(DeviceEntry) * kCapacity);
    const int found = qBound(
        0, m_backend.enumUsb ? m_backend.enumUsb(entries.data(), kCapacity) : 0, kCapacity);
    for (int i = 0; i < found; ++i) {
        if (m_stop.load())
            return;
        const DeviceEntry &entry = entries[size_t(i)];
        VXDeviceInfoMap info;
        if (!m_backend.identifyUsb || !m_backend.identifyUsb(entry, info))
            continue;
        info.insert(QStringLiteral("Device Type"), QStringLiteral("USB Device"));
        const QString path = entryPath(entry);
        auto *record = new DSDeviceSetting;
        record->entry = new DeviceEntry(entry);
        record->info = info;
        record->path = path;
        fileRecord(result, VXDeviceKitPrivate::makeDeviceId(info, path), record);
    }
}

void VXSerialPortDeviceEnum::serialPass(DSEnumDeviceSetting &result)
{
    std::vector<SerialSettings> ports(kCapacity);
    std::memset(ports.data(), 0, sizeof(SerialSettings) * kCapacity);
    const int count = qBound(
        0, m_backend.enumSerial ? m_backend.enumSerial(ports.data(), kCapacity) : 0, kCapacity);
    m_comPortPaths.clear();
    for (int i = 0; i < count && m_backend.usbSerialPath; ++i) {
        const QString path = m_backend.usbSerialPath(ports[size_t(i)].port);
        if (!path.isEmpty())
            m_comPortPaths.insert(QString::number(ports[size_t(i)].port), path);
    }
    if (count == 0 || !m_backend.detect)
        return;
    const int answered = qMin(m_backend.detect(ports.data(), count, kDetectAnswerMs), count);
    for (int i = 0; i < answered; ++i) {
        if (m_stop.load())
            return;
        SerialSettings &settings = ports[size_t(i)];
        if (settings.baud == 0)
            continue;
        if (identifySerialPort(settings, result) || (settings.kind != 0 && settings.kind != 8))
            continue;
        // Plain UARTs may run another framing than detection found.
        static const struct
        {
            quint8 dataBits;
            quint8 parity;
        } kRetries[] = {
            { 0, 1 },
            { 0, 2 },
            { 7, 1 },
            { 7, 2 },
        };
        for (const auto &retry : kRetries) {
            if (retry.dataBits)
                settings.data_bits = retry.dataBits;
            settings.parity = retry.parity;
            if (identifySerialPort(settings, result))
                break;
        }
    }
}

bool VXSerialPortDeviceEnum::identifySerialPort(
    const SerialSettings &settings, DSEnumDeviceSetting &result)
{
    VXDeviceInfoMap info;
    if (!m_backend.identifySerial || !m_backend.identifySerial(settings, info))
        return false;
    info.insert(QStringLiteral("Device Type"), QStringLiteral("SerialPort Device"));
    info.insert(QStringLiteral("COM"), QString::number(settings.port));
    info.insert(QStringLiteral("COM Type"),
        settings.kind == 0 || settings.kind == 8 ? QStringLiteral("0") : QStringLiteral("1"));
    auto *record = new DSDeviceSetting;
    record->serial = new SerialSettings(settings);
    record->info = info;
    record->path = m_comPortPaths.value(QString::number(settings.port));
    fileRecord(result, VXDeviceKitPrivate::makeDeviceId(info, record->path), record);
    return true;
}
