/*
 * Splits a reader's "key=value;" text or device map into separate fields and writes the edited
 * fields back in either form. Both ways in end in parse(): the map constructor joins its map into
 * text first, and keeps the map as the base that updateDeviceInfo() later writes on. On the way
 * out, "Gr En" and "Gr Role" choose which fields toGroupText() and updateDeviceInfo() write. A
 * grouped master is written with its own address, MAC and serial number as the master's, so the
 * stored "Gr Mst" fields count only for a slave. The setters do not touch the map, so
 * updateDeviceInfo() has to follow them.
 */
#include "netgroupattr.h"

#include "netgroupslogging.h"

#include <QStringList>

namespace {

const QString kSemicolon = QStringLiteral(";");

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// ASCII digits only, and at least one. QChar::isDigit() would also accept digits of other scripts,
// for which subtracting '0' in digitsModulo256() gives no digit value.
bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A digit string of any length modulo 256, without overflow.
int digitsModulo256(const QString &digits)
{
    // Reducing after each digit keeps r below 256, so the sum stays under 2560 however long the
    // text is. "300" runs 3, 30, 300 % 256 = 44.
    int r = 0;
    for (const QChar c : digits)
        r = (r * 10 + (c.unicode() - '0')) % 256;
    return r;
}

// An empty value still writes its key, as in "Gr Mst SN=;", which parse() reads back as empty. The
// value goes in unescaped, so it must hold no ";" or "=".
void pair(QString &out, const char *key, const QString &value)
{
    out += QLatin1String(key);
    out += QLatin1Char('=');
    out += value;
    out += QLatin1Char(';');
}

} // namespace

NetGroupSlave::NetGroupSlave(const QString &text)
{
    // value() gives an empty string for a field the text lacks, where at() needs a valid index.
    // Fields after the third are dropped.
    const QStringList f = text.split(QLatin1Char(','));
    m_ip = normalizeIp(f.value(0));
    m_mac = f.value(1);
    m_sn = f.value(2);
}

NetGroupSlave::NetGroupSlave(const QString &ip, const QString &mac, const QString &sn)
    : m_ip(normalizeIp(ip))
    , m_mac(mac)
    , m_sn(sn)
{
}

QString NetGroupSlave::toString() const
{
    return m_ip + QLatin1Char(',') + m_mac + QLatin1Char(',') + m_sn;
}

QString NetGroupSlave::normalizeIp(const QString &ip)
{
    QStringList parts = ip.split(QLatin1Char('.'));
    for (QString &p : parts) {
        // Only a plain decimal number is wrapped; "-1", "+300" or "x" stay as written.
        if (!isDigits(p))
            continue;
        int lead = 0;
        // Leading zeros are skipped only to judge the size, and the last digit is never skipped,
        // so "000" still has one digit to read. "007" is in range and stays "007"; "0256" leaves
        // 256, which is above 255, and becomes "0".
        while (lead < p.size() - 1 && p.at(lead) == QLatin1Char('0'))
            ++lead;
        // More than three remaining digits already mean a value above 255, so toInt() sees at most
        // 999 and cannot overflow. "1000" becomes "232".
        if (p.size() - lead > 3 || p.midRef(lead).toInt() > 255)
            p = QString::number(digitsModulo256(p));
    }
    return parts.join(QLatin1Char('.'));
}

NetGroupAttr::NetGroupAttr(const QMap<QString, QString> &deviceInfo)
    : m_deviceInfo(deviceInfo)
{
    QStringList pairs;
    pairs.reserve(deviceInfo.size());
    // QMap iterates in ascending key order, so that is the order in which parse() meets the pairs.
    for (auto it = deviceInfo.cbegin(); it != deviceInfo.cend(); ++it)
        pairs << it.key() + QLatin1Char('=') + it.value();
    parse(pairs.join(kSemicolon).toUtf8());
}

// "5<1-48>" gives field 5, low 1 and high 48; "5<7>" gives 7 for both ends. Without "<", or with
// nothing after it or between the brackets, low and high are left alone, so the defaults set in
// the class survive.
void NetGroupAttr::readRange(const QString &value, QString *field, QString *low, QString *high)
{
    const int open = value.indexOf(QLatin1Char('<'));
    if (open < 0) {
        *field = value;
        return;
    }
    *field = value.left(open);
    const int close = value.indexOf(QLatin1Char('>'), open + 1);
    // When ">" is missing, everything after "<" is taken as the range.
    const QString inner = close < 0 ? value.mid(open + 1) : value.mid(open + 1, close - open - 1);
    if (inner.isEmpty())
        return;
    const QStringList parts = inner.split(QLatin1Char('-'));
    *low = parts.at(0);
    *high = parts.size() > 1 ? parts.at(1) : parts.at(0);
}

void NetGroupAttr::parse(const QByteArray &text)
{
    const QString all = QString::fromUtf8(text);
    // A text without the "Online" key yields an online record, although a default-constructed one
    // starts offline. Other fields whose key is absent keep their earlier value, so parsing into a
    // used record merges into it.
    m_online = true;
    for (const QString &piece : all.split(QLatin1Char(';'))) {
        const QStringList kv = piece.split(QLatin1Char('='));
        // split() returns at least one piece, even for the empty text after the last ";", so at(0)
        // is valid; such an empty piece matches no key and is ignored. value(1) is empty when
        // there is no "=".
        const QString &key = kv.at(0);
        const QString value = kv.value(1);
        if (key == QLatin1String("Online")) {
            if (withoutBlanks(value) == QLatin1String("0"))
                m_online = false;
        } else if (key == QLatin1String("Product Name")) {
            m_productName = withoutBlanks(value);
        } else if (key == QLatin1String("Product Code")) {
            m_productCode = withoutBlanks(value);
        } else if (key == QLatin1String("L Alias")) {
            m_alias = withoutBlanks(value);
        } else if (key == QLatin1String("Serial Number")) {
            // Both members take the same text and have no setter, so getSN() and getSerialNumber()
            // agree.
            m_serialNumber = value;
            m_sn = value;
        } else if (key == QLatin1String("MAC Address")) {
            m_macAddress = value;
        } else if (key == QLatin1String("Ip Address")) {
            m_ipAddress = value;
        } else if (key == QLatin1String("Gr En")) {
            m_grEn = value;
        } else if (key == QLatin1String("Gr Name")) {
            m_grName = value;
        } else if (key == QLatin1String("Gr Role")) {
            m_grRole = value;
        } else if (key == QLatin1String("Gr Mst MAC")) {
            m_grMstMac = value;
        } else if (key == QLatin1String("Gr Mst SN")) {
            m_grMstSn = value;
        } else if (key == QLatin1String("Gr ID")) {
            m_grId = value;
        } else if (key == QLatin1String("Gr Max")) {
            m_grMax = value;
        } else if (key == QLatin1String("Gr Mst IP")) {
            m_grMstIp = value;
        } else if (key == QLatin1String("Gr mode")) {
            readRange(value, &m_grMode, &m_grModeMin, &m_grModeMax);
        } else if (key == QLatin1String("Gr sync mode")) {
            readRange(value, &m_grSyncMode, &m_grSyncModeMin, &m_grSyncModeMax);
        } else if (key == QLatin1String("Gr sync min")) {
            readRange(value, &m_grSyncMin, &m_grSyncMinMin, &m_grSyncMinMax);
        } else if (key == QLatin1String("Gr sync max")) {
            readRange(value, &m_grSyncMax, &m_grSyncMaxMin, &m_grSyncMaxMax);
        } else if (key == QLatin1String("Gr slave")) {
            setSlaveList(value);
        }
    }
}

void NetGroupAttr::addSlave(const NetGroupSlave &slave)
{
    if (!m_slaves.contains(slave))
        m_slaves.append(slave);
}

void NetGroupAttr::setSlaveList(const QString &text)
{
    m_slaves.clear();
    if (text.isEmpty())
        return;
    int skipped = 0;
    for (QString part : text.split(QStringLiteral(">,<"))) {
        part.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        // An entry without address, MAC and serial number names no slave; the device list
        // files none for it either, so the tree and the next save agree with it.
        if (part.count(QLatin1Char(',')) < 2) {
            ++skipped;
            continue;
        }
        m_slaves.append(NetGroupSlave(part));
    }
    if (skipped)
        qCInfo(lcNetGroups) << "slave list of" << m_serialNumber << ":" << skipped
                            << "entries without address, MAC and serial number skipped";
}

QString NetGroupAttr::slaveListText() const
{
    QString out;
    for (int i = 0; i < m_slaves.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += QLatin1Char('<') + m_slaves.at(i).toString() + QLatin1Char('>');
    }
    return out;
}

QString NetGroupAttr::toGroupText() const
{
    // "Gr En" 0 is enough for the leave form, whatever the role; the role decides only for a
    // grouped reader.
    const bool leave = m_grEn == QLatin1String("0");
    const bool grouped = m_grEn == QLatin1String("1");
    const bool master = grouped && m_grRole == QLatin1String("1");
    const bool slave = grouped && m_grRole == QLatin1String("2");
    if (!leave && !master && !slave)
        return QString();
    QString out;
    pair(out, "Gr ID", m_grId);
    pair(out, "Serial Number", m_serialNumber);
    pair(out, "MAC Address", m_macAddress);
    if (leave) {
        pair(out, "Gr En", QStringLiteral("0"));
        pair(out, "Gr Role", m_grRole);
        pair(out, "Gr Mst MAC", QString());
        pair(out, "Gr Mst SN", QString());
        pair(out, "Gr Mst IP", QStringLiteral("0.0.0.0"));
        return out;
    }
    pair(out, "Gr En", QStringLiteral("1"));
    pair(out, "Gr Role", master ? QStringLiteral("1") : QStringLiteral("2"));
    pair(out, "Gr Mst MAC", master ? m_macAddress : m_grMstMac);
    pair(out, "Gr Mst SN", master ? m_serialNumber : m_grMstSn);
    pair(out, "Gr Mst IP", master ? m_ipAddress : m_grMstIp);
    pair(out, "Gr Name", m_grName);
    pair(out, "Gr mode", m_grMode);
    pair(out, "Gr sync mode", m_grSyncMode);
    pair(out, "Gr sync min", m_grSyncMin);
    pair(out, "Gr sync max", m_grSyncMax);
    if (master)
        pair(out, "Gr slave", slaveListText());
    return out;
}

void NetGroupAttr::updateDeviceInfo()
{
    m_deviceInfo[QStringLiteral("Gr ID")] = m_grId;
    m_deviceInfo[QStringLiteral("Gr En")] = m_grEn;
    if (m_grEn == QLatin1String("0")) {
        m_deviceInfo[QStringLiteral("Gr Role")] = QStringLiteral("2");
        m_deviceInfo[QStringLiteral("Gr Mst MAC")] = QString();
        m_deviceInfo[QStringLiteral("Gr Mst SN")] = QString();
        m_deviceInfo[QStringLiteral("Gr Mst IP")] = QStringLiteral("0.0.0.0");
        return;
    }
    // For any other "Gr En" only "Gr ID" and "Gr En" have been written by now, and the rest of the
    // map keeps its earlier entries.
    if (m_grEn != QLatin1String("1"))
        return;
    m_deviceInfo[QStringLiteral("Gr Role")] = m_grRole;
    m_deviceInfo[QStringLiteral("Gr Name")] = m_grName;
    m_deviceInfo[QStringLiteral("Gr mode")] = m_grMode;
    m_deviceInfo[QStringLiteral("Gr sync mode")] = m_grSyncMode;
    m_deviceInfo[QStringLiteral("Gr sync min")] = m_grSyncMin;
    m_deviceInfo[QStringLiteral("Gr sync max")] = m_grSyncMax;
    if (m_grRole == QLatin1String("1")) {
        m_deviceInfo[QStringLiteral("Gr Mst MAC")] = m_macAddress;
        m_deviceInfo[QStringLiteral("Gr Mst SN")] = m_serialNumber;
        m_deviceInfo[QStringLiteral("Gr Mst IP")] = m_ipAddress;
        m_deviceInfo[QStringLiteral("Gr slave")] = slaveListText();
    } else if (m_grRole == QLatin1String("2")) {
        m_deviceInfo[QStringLiteral("Gr Mst MAC")] = m_grMstMac;
        m_deviceInfo[QStringLiteral("Gr Mst SN")] = m_grMstSn;
        m_deviceInfo[QStringLiteral("Gr Mst IP")] = m_grMstIp;
    }
}

bool groupOrderLess(const NetGroupAttr &a, const NetGroupAttr &b)
{
    // Each criterion decides only when those before it are equal, which gives std::sort the strict
    // ordering it requires. The IDs compare as text here, so "10" comes before "2";
    // compareGroupId() is the numeric order.
    const bool ga = a.getGrEn() == QLatin1String("1");
    const bool gb = b.getGrEn() == QLatin1String("1");
    if (ga != gb)
        return ga;
    const QString ka = a.getGroupKey();
    const QString kb = b.getGroupKey();
    if (ka != kb)
        return ka < kb;
    return a.getGrID() < b.getGrID();
}

bool compareGroupId(const NetGroupAttr &a, const NetGroupAttr &b)
{
    // Records whose IDs give the same number are equivalent, so a stable sort keeps them in their
    // existing order.
    return a.getGrID().toInt() < b.getGrID().toInt();
}
