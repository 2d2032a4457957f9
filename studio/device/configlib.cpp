#include "configlib.h"

#include "devicecodec.h"
#include "vxdevicecommand.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxi18nutil.h"
#include "vxtr.h"

#include <QtEndian>

using VXText::tr_;

namespace {
qint16 read16(const QByteArray &b, int at)
{
    return qFromLittleEndian<qint16>(reinterpret_cast<const uchar *>(b.constData() + at));
}
qint32 read32(const QByteArray &b, int at)
{
    return qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(b.constData() + at));
}
void put16(QByteArray &b, int v)
{
    const quint16 u = quint16(v);
    b += char(u & 0xff);
    b += char(u >> 8);
}
void put32(QByteArray &b, qint32 v)
{
    const quint32 u = quint32(v);
    for (int i = 0; i < 4; ++i)
        b += char((u >> (8 * i)) & 0xff);
}
} // namespace

ConfigLib::ConfigLib(QPointer<VXDeviceCommand> owner, QObject *parent) : QObject(parent), m_owner(owner) {}

bool ConfigLib::parseBlock(const QByteArray &block)
{
    const QByteArray bytes = QByteArray::fromHex(block);
    if (bytes.size() < HeaderSize)
        return false;
    m_id = read16(bytes, 0);
    m_retry = qint8(bytes[2]);
    m_enabled = bytes[3] == '1' ? 1 : 0;
    const QByteArray name = bytes.mid(4, NameSize);
    const int zero = name.indexOf('\0');
    m_name = fromDeviceBytes(zero < 0 ? name : name.left(zero));
    const qint32 length = read32(bytes, 36);
    if (bytes[40] == '9' && bytes[41] == '9') {
        m_hasImageGroup = false;
    } else {
        m_hasImageGroup = true;
        m_imageGroup = read16(bytes, 40);
    }
    if (bytes[42] == '9' && bytes[43] == '9') {
        m_hasTask = false;
    } else {
        m_hasTask = true;
        m_task = read16(bytes, 42);
    }
    const QByteArray payload = bytes.mid(HeaderSize);
    if (length < 0 || payload.size() != length)
        return false;
    // A library holds commands of its device: composed values run to their ";" here too.
    const VXComposedCommands *composed = m_owner ? m_owner->composedCommands() : nullptr;
    if (!m_current.setDataWithoutHeader(payload, DataProtocolShort, composed)
        || !m_loaded.setDataWithoutHeader(payload, DataProtocolShort, composed))
        return false;
    m_loadedBlock = toBlock();
    return true;
}

QByteArray ConfigLib::toBlock(bool *ok)
{
    const QByteArray payload = m_current.toRawData();
    QByteArray header;
    put16(header, m_id);
    header += char(m_retry & 0xff);
    header += m_enabled ? '1' : '0';
    QByteArray name(NameSize, '\0');
    const QByteArray encoded = toDeviceBytes(m_name);
    if (encoded.size() > NameSize) {
        m_currentBlock.clear();
        if (ok)
            *ok = false;
        return m_currentBlock;
    }
    name.replace(0, encoded.size(), encoded);
    header += name;
    put32(header, payload.size());
    if (m_hasImageGroup)
        put16(header, m_imageGroup);
    else
        header += "99";
    if (m_hasTask)
        put16(header, m_task);
    else
        header += "99";
    header += "9999";
    m_currentBlock = (header + payload).toHex().toUpper();
    if (ok)
        *ok = header.size() == HeaderSize;
    return m_currentBlock;
}

bool ConfigLib::getValue(const QString &key, QVariant &result) const
{
    if (key == m_keyName)
        result = m_name;
    else if (key == m_keyEnable)
        result = m_enabled;
    else if (key == m_keyRetry)
        result = m_retry;
    else if (key == m_keyImageGroup)
        result = m_imageGroup;
    else if (key == m_keyTask)
        result = m_task;
    else {
        const QMap<QString, QByteArray> map = m_current.getTagMap(false);
        auto it = map.constFind(key);
        if (it == map.cend())
            return false;
        result = it.value();
    }
    return true;
}

bool ConfigLib::getLoadedValue(const QString &key, QVariant &result) const
{
    if (key.startsWith(QLatin1Char('_')))
        return getValue(key, result);
    const QMap<QString, QByteArray> map = m_loaded.getTagMap(false);
    auto it = map.constFind(key);
    if (it == map.cend())
        return false;
    result = it.value();
    return true;
}

QVariant ConfigLib::getLoadedValue(const QString &key) const
{
    QVariant v;
    getLoadedValue(key, v);
    return v;
}

bool ConfigLib::hasKey(const QString &key) const
{
    QVariant ignored;
    return getValue(key, ignored);
}

bool ConfigLib::setHeaderField(const QString &key, const QVariant &value, bool &handled)
{
    handled = true;
    if (key == m_keyName) {
        // A name the block cannot hold is refused rather than emptying the whole block.
        if (toDeviceBytes(value.toString()).size() > NameSize)
            return false;
        m_name = value.toString();
    } else if (key == m_keyEnable) {
        m_enabled = value.toInt();
    } else if (key == m_keyRetry) {
        m_retry = value.toInt();
    } else if (key == m_keyImageGroup) {
        m_imageGroup = value.toInt();
    } else if (key == m_keyTask) {
        m_task = value.toInt();
    } else {
        handled = false;
    }
    return true;
}

bool ConfigLib::setValue(const QString &key, const QVariant &value, bool record)
{
    bool handled = false;
    bool result = setHeaderField(key, value, handled);
    if (!handled)
        result = m_current.setSubTagData(key, value.toByteArray());
    if (record)
        result = recordChanges({ChangedCmdInfo{key, QString(), value.toString(), value.toString(), 0}});
    emit configChanged(m_id, key, value.toString());
    return result;
}

bool ConfigLib::setValues(const QMap<QString, QVariant> &values, bool record)
{
    QVector<ChangedCmdInfo> entries;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (setValue(it.key(), it.value(), false))
            entries.append(ChangedCmdInfo{it.key(), QString(), it.value().toString(), it.value().toString(), 0});
    }
    return record ? recordChanges(entries) : true;
}

bool ConfigLib::recordChanges(const QVector<ChangedCmdInfo> &entries)
{
    if (!m_owner)
        return false;
    _struResultUserDatas none;
    return m_owner->edits().setCmdValues(entries, none, this, true);
}

bool ConfigLib::makeHistoryEntry(ChangedCmdInfo &entry)
{
    if (!m_owner)
        return false;
    const QByteArray block = toBlock();
    entry.cmd = QStringLiteral("MPCADD");
    entry.name = tr_("#IDS_ConfigLib");
    entry.value = block;
    entry.displayValue = block;
    return true;
}

bool ConfigLib::takeEdit(const QString &key, ChangedCmdInfo &entry)
{
    QVariant current;
    if (!getValue(key, current))
        return false;
    if (current.toString() != entry.value.toString())
        setValue(key, entry.value, false);
    const QByteArray block = toBlock();
    entry.cmd = QStringLiteral("MPCADD");
    entry.name = tr_("#IDS_ConfigLib");
    entry.value = block;
    entry.displayValue = block;
    return true;
}

bool ConfigLib::assignFrom(ConfigLib *other, bool full)
{
    if (!m_owner)
        return false;
    QMap<QString, QVariant> changes;
    if (other) {
        m_enabled = other->m_enabled;
        m_retry = other->m_retry;
        changes.insert(m_keyEnable, m_enabled);
        changes.insert(m_keyRetry, m_retry);
        if (full) {
            m_name = other->m_name;
            m_imageGroup = other->m_imageGroup;
            m_task = other->m_task;
            changes.insert(m_keyImageGroup, m_imageGroup);
            changes.insert(m_keyTask, m_task);
        }
        for (const auto &pair : other->subTagDatas())
            changes.insert(pair.first, pair.second);
    } else {
        for (const auto &pair : subTagDatas())
            changes.insert(pair.first, m_owner->journal().getEditedValue(pair.first));
    }
    if (changes.isEmpty())
        return true;
    return setValues(changes, true);
}

bool ConfigLib::copyImageParams(ConfigLib *other)
{
    if (!m_owner || !other || !other->m_hasImageGroup)
        return false;
    QMap<QString, QVariant> changes;
    for (const auto &pair : other->subTagDatas()) {
        if (m_imageParamCmds.contains(pair.first))
            changes.insert(pair.first, pair.second);
    }
    return changes.isEmpty() ? true : setValues(changes, true);
}

bool ConfigLib::applyToDevice()
{
    if (!m_owner)
        return false;
    QVector<ChangedCmdInfo> entries;
    for (const auto &pair : subTagDatas()) {
        if (m_owner->values().isCmdSupported(pair.first))
            entries.append(ChangedCmdInfo{pair.first, QString(), pair.second, pair.second, 0});
    }
    m_owner->pages().loadPropertyInfos(entries);
    _struResultUserDatas none;
    return m_owner->edits().setCmdValues(entries, none, nullptr, true);
}

bool ConfigLib::differsFrom(const QString &text)
{
    if (text.isEmpty())
        return true;
    return text.compare(QString::fromLatin1(toBlock()), Qt::CaseInsensitive) != 0;
}

bool ConfigLib::isModified()
{
    return toBlock() != m_loadedBlock;
}

bool ConfigLib::isImageParam(const QString &cmd) const
{
    return m_hasImageGroup && m_imageParamCmds.contains(cmd);
}

QList<QPair<QString, QByteArray>> ConfigLib::subTagDatas() const
{
    return m_current.getSubTagDatas(QString());
}
