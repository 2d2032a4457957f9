#pragma once

// Log frames as a reader sends them on its log port, written from the frame format:
// "VXSCAN", 0x10 0x35, a big-endian 32-bit length, the UTF-8 payload.

#include <QByteArray>
#include <QtEndian>

namespace logframes {

inline QByteArray frame(const QByteArray &payload, char c1 = 0x10, char c2 = 0x35, qint64 length = -1)
{
    QByteArray f("VXSCAN");
    f.append(c1).append(c2);
    char len[4];
    qToBigEndian<quint32>(quint32(length < 0 ? payload.size() : length), len);
    f.append(len, 4);
    f.append(payload);
    return f;
}

inline QByteArray line(int level, const QString &text)
{
    return frame("Log Lvl=" + QByteArray::number(level) + ";Log Data=" + text.toUtf8() + "\n;");
}

} // namespace logframes
