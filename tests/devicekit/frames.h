#pragma once

// Device-side frames, written out byte by byte, independent of the kit's own builders.

#include <QByteArray>

namespace frames {

inline QByteArray le32(quint32 v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
    return out;
}

// 0x02 0x01 "0000" body ";" 0x03; body carries its prefix ("@...").
inline QByteArray shortReply(const QByteArray &body)
{
    return QByteArray("\x02\x01"
                      "0000",
               6)
        + body + QByteArray(";\x03", 2);
}

// 0x02 kind, length of what follows, body ";" 0x03.
inline QByteArray lengthFrame(char kind, const QByteArray &body)
{
    return QByteArray(1, 0x02) + QByteArray(1, kind) + le32(quint32(body.size() + 2)) + body
        + QByteArray(";\x03", 2);
}

inline QByteArray reply7(const QByteArray &body)
{
    return lengthFrame(0x07, body);
}

inline QByteArray push(const QByteArray &body)
{
    return lengthFrame(0x08, body);
}

constexpr char ACK = 0x06;
constexpr char ENQ = 0x05;
constexpr char NAK = 0x15;

inline QByteArray acked(const QByteArray &value)
{
    return value + ACK;
}

} // namespace frames
