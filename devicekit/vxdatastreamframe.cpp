#include "vxdatastreamframe.h"

namespace {

void appendLittleEndian32(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
    out.append(char((v >> 16) & 0xFF));
    out.append(char((v >> 24) & 0xFF));
}

void appendBody(QByteArray &out, const QByteArray &text)
{
    out.append(text.constData(), text.endsWith(';') ? text.size() - 1 : text.size());
    out.append(";\x03", 2);
}

} // namespace

QByteArray VXMakeDataStreamCmd(const QByteArray &text, EDataProtocol protocol, bool addPrefix)
{
    if (protocol == DataProtocolRaw)
        return text;

    QByteArray prefixed = text;
    if (addPrefix && !text.startsWith('@') && !text.startsWith('#'))
        prefixed.prepend('#');

    QByteArray frame;
    switch (protocol) {
    case DataProtocolShort:
        frame.reserve(prefixed.size() + 8);
        frame.append("\x7E\x01"
                     "0000",
            6);
        appendBody(frame, prefixed);
        return frame;
    case DataProtocolLength:
        // The device expects the length of the text before its trailing ";" is dropped,
        // plus two: one more than the bytes that follow when the text ended in ";".
        frame.reserve(prefixed.size() + 8);
        frame.append("\x7E\x07", 2);
        appendLittleEndian32(frame, quint32(prefixed.size()) + 2);
        appendBody(frame, prefixed);
        return frame;
    default:
        return prefixed;
    }
}

EDataResult VXParseDataStreamResult(const QByteArray &answer, QByteArray &value, EDataProtocol)
{
    value = answer;
    if (answer.isEmpty())
        return DataResultNak;
    EDataResult result = DataResultNak;
    switch (answer.back()) {
    case VXStatusByte::Ack:
        result = DataResultAck;
        break;
    case VXStatusByte::Enq:
        result = DataResultEnq;
        break;
    default:
        break;
    }
    value.chop(1);
    return result;
}

bool VXCheckDataACK(const QByteArray &data)
{
    return !data.isEmpty() && data.back() == VXStatusByte::Ack;
}
