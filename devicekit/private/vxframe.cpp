#include "private/vxframe_p.h"

#include <cstring>

namespace {

const char ShortLeadIn[] = { 0x02, 0x01, '0', '0', '0', '0' };
constexpr qint64 ShortLeadInSize = sizeof(ShortLeadIn);
constexpr qint64 LengthLeadInSize = 6; // 0x02, kind, 4-byte length

bool startsWith(const QByteArray &bytes, std::initializer_list<char> lead)
{
    return bytes.size() >= int(lead.size())
        && std::memcmp(bytes.constData(), lead.begin(), lead.size()) == 0;
}

quint32 readLittleEndian32(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

bool isLengthKind(char k)
{
    return k == 0x07 || k == 0x08 || k == 0x09;
}

// Position of the first ";" 0x03 whose ";" lies at or after from, or -1.
qint64 findFrameEnd(const char *data, qint64 size, qint64 from)
{
    const char *p = data + from;
    const char *end = data + size;
    while (p < end) {
        p = static_cast<const char *>(std::memchr(p, ';', size_t(end - p)));
        if (!p || p + 1 >= end)
            return -1;
        if (p[1] == 0x03)
            return p - data;
        ++p;
    }
    return -1;
}

QByteArray leadInOf(EDataProtocol kind)
{
    switch (kind) {
    case DataProtocolShort:
        return QByteArray(ShortLeadIn, ShortLeadInSize);
    case DataProtocolLength:
    case DataProtocolPush:
    case DataProtocolLength9:
        return QByteArray("\x02", 1) + char(kind);
    default:
        return QByteArray();
    }
}

} // namespace

EDataProtocol VXDetectFrameKind(const QByteArray &bytes)
{
    if (bytes.size() < 10 || !bytes.endsWith(";\x03"))
        return DataProtocolRaw;
    if (startsWith(bytes, { 0x7E, 0x01 }) || startsWith(bytes, { 0x02, 0x01, '0', '0', '0', '0' }))
        return DataProtocolShort;
    if (startsWith(bytes, { 0x7E, 0x07 }) || startsWith(bytes, { 0x02, 0x07 }))
        return DataProtocolLength;
    if (startsWith(bytes, { 0x02, 0x08 }))
        return DataProtocolPush;
    if (startsWith(bytes, { 0x7E, 0x09 }) || startsWith(bytes, { 0x02, 0x09 }))
        return DataProtocolLength9;
    return DataProtocolRaw;
}

bool VXIsCompleteFrame(const QByteArray &bytes)
{
    return VXDetectFrameKind(bytes) != DataProtocolRaw;
}

bool VXHasFrameEnd(const QByteArray &bytes)
{
    return bytes.contains(";\x03");
}

VXFrameSpan VXLocateFirstFrame(const char *data, qint64 size, qint64 shortFrameMinLength)
{
    VXFrameSpan span;
    if (!data || size <= 0)
        return span;

    const char *end = data + size;
    const char *p = data;
    while (p < end) {
        p = static_cast<const char *>(std::memchr(p, 0x02, size_t(end - p)));
        if (!p)
            return span;
        const qint64 left = end - p;
        if (left >= 2) {
            if (p[1] == 0x01 && left >= ShortLeadInSize
                && std::memcmp(p, ShortLeadIn, ShortLeadInSize) == 0) {
                span.kind = DataProtocolShort;
                break;
            }
            if (isLengthKind(p[1])) {
                span.kind = EDataProtocol(p[1]);
                break;
            }
        }
        ++p;
    }
    if (!p || p >= end)
        return span;

    const qint64 begin = p - data;
    span.begin = begin;
    if (span.kind == DataProtocolShort) {
        // Short-frame values cannot hold ";", so the first ";" 0x03 closes the frame; the
        // last one in the buffer may belong to a frame queued behind it.
        const qint64 from = begin + qMax(ShortLeadInSize, shortFrameMinLength - 2);
        const qint64 semicolon = findFrameEnd(data, size, qMin(from, size));
        if (semicolon < 0)
            return span;
        span.status = VXFrameSpan::Frame;
        span.end = semicolon + 2;
        return span;
    }

    if (size - begin < LengthLeadInSize)
        return span;
    const qint64 frameEnd = begin + LengthLeadInSize + readLittleEndian32(p + 2);
    if (frameEnd <= size) {
        span.status = VXFrameSpan::Frame;
        span.end = frameEnd;
    } else if (frameEnd >= VXImplausibleFrameEnd) {
        span.status = VXFrameSpan::Resync;
        span.end = begin + LengthLeadInSize;
    }
    return span;
}

bool VXSplitFirstFrame(const QByteArray &buffer, QByteArray &before, QByteArray &frame,
    QByteArray &rest, qint64 shortFrameMinLength)
{
    const VXFrameSpan span
        = VXLocateFirstFrame(buffer.constData(), buffer.size(), shortFrameMinLength);
    switch (span.status) {
    case VXFrameSpan::Frame:
        before = buffer.left(int(span.begin));
        frame = buffer.mid(int(span.begin), int(span.end - span.begin));
        rest = buffer.mid(int(span.end));
        return true;
    case VXFrameSpan::Resync:
        before = buffer.left(int(span.end));
        return true;
    case VXFrameSpan::None:
        break;
    }
    return false;
}

int VXFindReplyFrame(const QByteArray &buffer, EDataProtocol kind, const QStringList &commands)
{
    const QByteArray lead = leadInOf(kind);
    if (lead.isEmpty())
        return -1;
    int pos = buffer.indexOf(lead);
    if (commands.isEmpty())
        return pos;
    while (pos >= 0) {
        // The first command follows the 6-byte lead-in and the prefix character.
        if (buffer.size() >= pos + 13
            && commands.contains(QString::fromLatin1(buffer.constData() + pos + 7, 6)))
            return pos;
        pos = buffer.indexOf(lead, pos + lead.size());
    }
    return -1;
}

qint64 VXFrameEndByLength(EDataProtocol kind, const QByteArray &buffer)
{
    if (kind != DataProtocolLength && kind != DataProtocolPush && kind != DataProtocolLength9)
        return -1;
    const int pos = buffer.indexOf(leadInOf(kind));
    if (pos < 0 || buffer.size() - pos < LengthLeadInSize)
        return -1;
    return pos + LengthLeadInSize + readLittleEndian32(buffer.constData() + pos + 2);
}
