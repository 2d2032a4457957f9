#pragma once

// Frames of both sides, written out byte by byte, independent of the kit's own builders.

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

// The studio's short command: 0x7e 0x01 "0000" text ";" 0x03; text carries its prefix ("#...").
inline QByteArray shortFrame(const QByteArray &text)
{
    return QByteArray("\x7e\x01"
                      "0000",
               6)
        + text + QByteArray(";\x03", 2);
}

// The studio's length-prefixed command: 0x7e 0x07, length of what follows, text ";" 0x03.
inline QByteArray lengthCommand(const QByteArray &text)
{
    return QByteArray("\x7e\x07", 2) + le32(quint32(text.size() + 2)) + text
        + QByteArray(";\x03", 2);
}

// Exchanges the fake reader and the scripted adaptors answer alike.
inline const QByteArray kExposureQuery = shortFrame("#IMGEXP*");
inline const QByteArray kExposureReply = shortReply("@IMGEXP400\x06");
inline const QByteArray kInterfaceProbe = shortFrame("#INTERF*");
inline const QByteArray kInterfaceProbeReply = shortReply("@INTERF3\x06");
inline const QByteArray kRunDataPush = push("@RUNDATz");

} // namespace frames
