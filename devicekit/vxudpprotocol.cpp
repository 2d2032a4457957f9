#include "vxudpprotocol.h"

#include "private/vxlogging_p.h"

#include <QSet>
#include <QTextCodec>

#include <cstring>

namespace VXUdpProtocol {

namespace {

const char kMagic[] = "VXSCAN";

QString take(VXDeviceInfoMap &map, const QString &key)
{
    auto it = map.find(key);
    if (it == map.end())
        it = map.insert(key, QString());
    return it.value();
}

void copyKeys(VXDeviceInfoMap &map, const char *const (*pairs)[2], int count)
{
    for (int i = 0; i < count; ++i)
        map.insert(QLatin1String(pairs[i][0]), take(map, QLatin1String(pairs[i][1])));
}

} // namespace

const std::vector<KeyPair> &handheldKeys()
{
    static const std::vector<KeyPair> keys = {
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
    };
    return keys;
}

// Alias and group texts, and the answers, are in the readers' PC code page: the Simplified
// Chinese one, whose bytes every reader and every other PC already holds, whatever this
// machine's locale. GB18030 writes each of its characters with the same bytes and holds every
// other character too, so nothing is refused that can be written and read back alike.
QTextCodec *localCodec()
{
    static QTextCodec *const codec = [] {
        QTextCodec *c = QTextCodec::codecForName("GB18030");
        return c ? c : QTextCodec::codecForName("GBK");
    }();
    return codec;
}

QString charactersNotEncodable(const QString &text)
{
    QTextCodec *codec = localCodec();
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character.
        const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString c = text.mid(i, n);
        i += n - 1;
        if (!codec->canEncode(c) && !out.contains(c))
            out += c;
    }
    return out;
}

QByteArray sendCommand(quint16 command, const QByteArray &body)
{
    if (body.size() > kMaxBody)
        return {};
    QByteArray packet(kHeaderSize, '\0');
    std::memcpy(packet.data(), kMagic, 6);
    packet[6] = char(command >> 8);
    packet[7] = char(command & 0xFF);
    const quint32 n = quint32(body.size());
    packet[8] = char(n >> 24);
    packet[9] = char(n >> 16);
    packet[10] = char(n >> 8);
    packet[11] = char(n);
    return packet + body;
}

QByteArray buildScanRequest(int answerPort, const QDateTime &now)
{
    const QString body = QStringLiteral("Answer Port=%1;SyncTime=%2;")
                             .arg(answerPort)
                             .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return sendCommand(ScanRequest, body.toLatin1());
}

VXDeviceInfoMap parseKeyValueText(const QString &text)
{
    VXDeviceInfoMap map;
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QStringList kv = part.split(QLatin1Char('='));
        if (kv.size() == 2)
            map.insert(kv.at(0), kv.at(1));
    }
    return map;
}

void applyBaseKeys(VXDeviceInfoMap &map)
{
    static const char *const pairs[][2] = {
        { "Product Name", "Base Product Name" },
        { "Serial Number", "Base Serial Number" },
        { "Bluetooth Module Firmware Version", "Base Bt Version" },
        { "Firmware Version", "Base Firmware Version" },
        { "Hardware Version", "Base Hardware Version" },
        { "Decoder Version", "Base Decoder Version" },
        { "OEM Serial Number", "Base OEM Serial Number" },
        { "Kernel Version", "Base kernel Version" },
        { "Use DHCP", "Base Use DHCP" },
        { "MAC Address", "Base MAC Address" },
        { "Ip Address", "Base Ip Address" },
        { "SubNetmask", "Base SubNetmask" },
        { "Gateway Address", "Base Gateway Address" },
        { "Tcp Port Number", "Base Tcp Port Number" },
        { "Log Port", "Base Log Port" },
        { "Is Connected To Configtool", "Base Is Connected To Configtool" },
    };
    copyKeys(map, pairs, int(sizeof pairs / sizeof *pairs));
}

void applyGunKeys(VXDeviceInfoMap &map, const QString &deviceId)
{
    if (map.contains(QStringLiteral("Base Som"))
        && map.value(QStringLiteral("Base Som")) == QLatin1String("1")) {
        map.insert(QStringLiteral("sub_DEVICEID"),
                   deviceId + QLatin1Char('_') + take(map, QStringLiteral("Gun Serial Number")));
        return;
    }
    if (map.value(QStringLiteral("Gun Product Name")).isEmpty())
        return;
    for (const KeyPair &p : handheldKeys())
        map.insert(QLatin1String(p.plain), take(map, QLatin1String(p.from)));
    static const char *const optional[][2] = {
        { "AIBD Version", "Gun AIBD Version" },
        { "AIBD Model Version", "Gun AIBD Model Version" },
        { "Manufacturing Date", "Gun Manufacturing Date" },
        { "LightBoard Version", "Gun LightBoard Version" },
    };
    for (const auto &p : optional) {
        const auto it = map.constFind(QLatin1String(p[1]));
        if (it != map.constEnd())
            map.insert(QLatin1String(p[0]), it.value());
    }
}

QString answerDeviceId(const VXDeviceInfoMap &map)
{
    const QString mac = map.value(QStringLiteral("MAC Address"));
    return mac.isEmpty() ? map.value(QStringLiteral("Serial Number")) : mac;
}

bool acceptAnswer(const QByteArray &d, Answer &out)
{
    const int n = d.size();
    if (n < kHeaderSize || qstrnicmp(d.constData(), kMagic, 6) != 0)
        return false;
    const uchar *u = reinterpret_cast<const uchar *>(d.constData());
    const quint32 length = (quint32(u[8]) << 24) | (quint32(u[9]) << 16) | (quint32(u[10]) << 8)
        | quint32(u[11]);
    if (length < quint32(kMinBody) || quint64(kHeaderSize) + length > quint64(n))
        return false;
    out.command = quint16((u[6] << 8) | u[7]);
    out.map = parseKeyValueText(localCodec()->toUnicode(d.constData() + kHeaderSize, int(length)));
    if (out.map.isEmpty())
        return false;
    const auto code = out.map.constFind(QStringLiteral("Product Code"));
    if (code != out.map.constEnd())
        out.map.insert(QStringLiteral("PRNQRY"), code.value());
    if (out.command == BaseAnswer)
        applyBaseKeys(out.map);
    out.deviceId = answerDeviceId(out.map);
    if (out.deviceId.isEmpty()) {
        qCDebug(lcDeviceKit) << "VXBroadcastDeviceEnum device_id is empty!" << out.map.keys();
        return false;
    }
    if (out.command == BaseAnswer)
        applyGunKeys(out.map, out.deviceId);
    return true;
}

bool requestResult(const Answer &a, int &result)
{
    QString text;
    if (a.command == NetworkResult || a.command == AliasResult) {
        if (a.map.contains(QStringLiteral("Setting Result")))
            text = a.map.value(QStringLiteral("Setting Result"));
        else if (a.map.contains(QStringLiteral("Ret")))
            text = a.map.value(QStringLiteral("Ret"));
        else
            return false;
    } else if (a.command == GroupResult) {
        text = a.map.value(QStringLiteral("Ret"));
    } else {
        return false;
    }
    bool ok = false;
    result = text.toInt(&ok);
    if (!ok)
        result = -1; // a result that cannot be read is no success
    return true;
}

bool isSafeValue(const QString &value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char(';') || c == QLatin1Char('=') || c.unicode() < 0x20
            || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

bool isValidGroupText(const QString &text)
{
    if (text.isEmpty() || !text.endsWith(QLatin1Char(';')))
        return false;
    QSet<QString> seen;
    const QStringList parts = text.left(text.size() - 1).split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QStringList kv = part.split(QLatin1Char('='));
        if (kv.size() != 2)
            return false;
        const QString &key = kv.at(0);
        const bool known = key.startsWith(QLatin1String("Gr ")) || key == QLatin1String("Serial Number")
            || key == QLatin1String("MAC Address");
        if (!known || seen.contains(key) || !isSafeValue(kv.at(1)))
            return false;
        seen.insert(key);
    }
    // A text naming no reader would be taken by every reader on the subnet, and its answer
    // matched to any request.
    return seen.contains(QStringLiteral("Serial Number")) && seen.contains(QStringLiteral("MAC Address"));
}

} // namespace VXUdpProtocol
