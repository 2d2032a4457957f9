// The key/value payload of vision and resource commands, and little-endian integers.
#include "vxuihelper.h"

#include <QtEndian>

bool VXUIHelper::appendLengthPrefixedUtf8(QByteArray &buffer, const QString &key,
                                          const QString &value)
{
    return appendLengthPrefixedField(buffer, key, value.toUtf8());
}

bool VXUIHelper::appendLengthPrefixedField(QByteArray &buffer, const QString &key,
                                           const QByteArray &value)
{
    if (key.isEmpty())
        return false;
    const QByteArray keyBytes = key.toUtf8();
    if (keyBytes.size() > 255 || value.size() > std::numeric_limits<qint32>::max())
        return false;
    buffer += char(uchar(keyBytes.size()));
    buffer += keyBytes;
    buffer += int32ToBytesLE(value.size());
    buffer += value;
    return true;
}

QMap<QString, QByteArray> VXUIHelper::parseNamedFields(const QByteArray &payload)
{
    QMap<QString, QByteArray> fields;
    const qint64 size = payload.size();
    const auto *data = reinterpret_cast<const uchar *>(payload.constData());
    qint64 p = 0;
    while (p + 1 <= size) {
        const qint64 keyLength = data[p];
        if (keyLength == 0 || p + 1 + keyLength + 4 > size)
            break;
        const qint64 valueLength = qFromLittleEndian<qint32>(data + p + 1 + keyLength);
        // An empty value is a field like any other; only a negative length ends the payload.
        if (valueLength < 0 || p + 5 + keyLength + valueLength > size)
            break;
        const QByteArray keyBytes(payload.constData() + p + 1, int(keyLength));
        const int nul = keyBytes.indexOf('\0');
        fields.insert(QString::fromUtf8(nul < 0 ? keyBytes : keyBytes.left(nul)),
                      payload.mid(int(p + 5 + keyLength), int(valueLength)));
        p += 5 + keyLength + valueLength;
    }
    return fields;
}

QByteArray VXUIHelper::int32ToBytesLE(int value)
{
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(value, out.data());
    return out;
}

QByteArray VXUIHelper::int16ToBytesLE(int value)
{
    QByteArray out(2, '\0');
    qToLittleEndian<quint16>(quint16(value & 0xffff), out.data());
    return out;
}

int VXUIHelper::bytesToInt32(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return 0;
    return qFromLittleEndian<qint32>(bytes.constData());
}

int VXUIHelper::bytesToInt16(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return 0;
    return qFromLittleEndian<qint16>(bytes.constData());
}
