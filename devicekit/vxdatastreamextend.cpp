#include "vxdatastreamextend.h"

#include "private/vxextendreply_p.h"
#include "private/vxlogging_p.h"

namespace {

constexpr qint64 LengthFieldSize = 8;

bool isStatusByte(char c)
{
    return c == VXStatusByte::Ack || c == VXStatusByte::Enq || c == VXStatusByte::Nak;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "-?\d+W-?\d+H" at pos (W and H in either case): the end of the match, or -1.
// runEnd receives the end of the first digit run, where a retry may start.
qint64 matchImageSize(const char *d, qint64 n, qint64 pos, qint64 *runEnd)
{
    for (const char unit : { 'W', 'H' }) {
        if (pos < n && d[pos] == '-')
            ++pos;
        const qint64 digits = pos;
        while (pos < n && isDigit(d[pos]))
            ++pos;
        if (runEnd && unit == 'W')
            *runEnd = pos;
        if (pos == digits || pos >= n || (d[pos] & ~0x20) != unit)
            return -1;
        ++pos;
    }
    return pos;
}

qint64 matchFourSizes(const char *d, qint64 n, qint64 pos, qint64 *runEnd)
{
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (pos >= n || d[pos] != '|')
                return -1;
            ++pos;
        }
        pos = matchImageSize(d, n, pos, i == 0 ? runEnd : nullptr);
        if (pos < 0)
            return -1;
    }
    return pos;
}

// End of the four-size texts the header of an image reply holds, or -1.
qint64 imageSizesEnd(const QByteArray &answer, int count, qint64 from)
{
    QList<QPair<int, QByteArray>> sizes;
    if (!VXFindImageSizes(answer, sizes, count, from))
        return -1;
    return sizes.last().first + sizes.last().second.size();
}

// Position of the end of the echoed command and parameters, or -1.
qint64 echoEnd(const QByteArray &answer, const QByteArray &command, const QByteArray &parameters)
{
    const QByteArray echo = command + parameters;
    if (echo.isEmpty())
        return -1;
    const int at = answer.indexOf(echo);
    return at < 0 ? -1 : at + echo.size();
}

} // namespace

qint64 VXReadBlockLength(const QByteArray &bytes, qint64 pos)
{
    if (pos < 0 || bytes.size() - pos < LengthFieldSize)
        return -1;
    qint64 value = 0;
    for (qint64 i = 0; i < LengthFieldSize; ++i) {
        const int digit = hexValue(bytes.at(int(pos + i)));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value <= VXExtendBlockLimit ? value : -1;
}

bool VXFindImageSizes(
    const QByteArray &answer, QList<QPair<int, QByteArray>> &sizes, int count, qint64 from)
{
    if (count < 1)
        return false;
    const char *d = answer.constData();
    const qint64 n = answer.size();
    qint64 pos = qMax<qint64>(from, 0);
    for (int found = 0; found < count; ++found) {
        qint64 start = pos;
        qint64 end = -1;
        while (start < n) {
            qint64 runEnd = start;
            end = matchFourSizes(d, n, start, &runEnd);
            if (end >= 0)
                break;
            // Every start inside the same digit run fails the same way.
            start = qMax(start + 1, runEnd);
        }
        if (end < 0)
            return false;
        sizes.append({ int(start), answer.mid(int(start), int(end - start)) });
        pos = end;
    }
    return true;
}

qint64 VXFindExtendHeaderEnd(
    const QByteArray &answer, const QByteArray &command, const QByteArray &parameters)
{
    const qint64 p = echoEnd(answer, command, parameters);
    if (p < 0)
        return -1;
    const qint64 size = answer.size();

    if (command == "IMGBGT") {
        const int w = answer.indexOf('W', int(p));
        const int h = w < 0 ? -1 : answer.indexOf('H', w);
        if (w < 0 || h < 0 || w - p > 8 || h - w > 8)
            return -1;
        return h + 1;
    }
    if (command == "IMGGET" || command == "IMGTGT") {
        if (parameters.contains("2T") || (command == "IMGTGT" && parameters.contains("3T")))
            return imageSizesEnd(answer, 1, p);
        if (command == "IMGTGT" && (parameters.contains("4T") || parameters.contains("5T"))) {
            const int nPos = answer.indexOf('N', int(p));
            if (nPos < 0 || nPos - p > 8)
                return -1;
            bool ok = false;
            const int count = answer.mid(int(p), int(nPos - p)).toInt(&ok);
            if (!ok)
                return -1;
            // A decode that found no code still carries its picture: "0N" is the whole header.
            if (count == 0)
                return nPos + 1;
            return imageSizesEnd(answer, count, nPos + 1);
        }
        return p;
    }
    if (command == "IMGJGT" || command == "IMGGLI") {
        // A bare status byte after the echo: the device answered without an extension.
        if (p >= size || isStatusByte(answer.at(int(p))))
            return -1;
        const qint64 lengthAt = command == "IMGJGT" ? p : p + 8;
        const qint64 blockLength = VXReadBlockLength(answer, lengthAt);
        if (blockLength < 0)
            return -1;
        const qint64 end = lengthAt + LengthFieldSize + blockLength;
        return end <= size ? end : -1;
    }
    return p;
}

bool VXGetDataStreamExtendData(const QByteArray &answer, const QByteArray &command,
    const QByteArray &parameters, QByteArray &header, QByteArray &data)
{
    const qint64 e = VXFindExtendHeaderEnd(answer, command, parameters);
    if (e < 0 || answer.size() - e < LengthFieldSize)
        return false;
    // The header starts at the echo the end was found from, not at an earlier copy of the
    // parameter bytes.
    const qint64 p = echoEnd(answer, command, parameters);
    header = answer.mid(int(p), int(e - p));
    const qint64 dataLength = VXReadBlockLength(answer, e);
    if (dataLength < 0)
        return false;
    const qint64 dataStart = e + LengthFieldSize;
    if (dataStart + dataLength < answer.size()) {
        data = answer.mid(int(dataStart), int(dataLength));
        return true;
    }
    qCDebug(lcDeviceKit).noquote()
        << "***DataStream*** [!ERR] VXGetDataStreamExtendData fail!" << dataStart << dataLength
        << answer.size() << dataLength - answer.size();
    return false;
}

qint64 VXExtendReplyLength(
    const QByteArray &answer, const QByteArray &command, const QByteArray &parameters)
{
    const qint64 e = VXFindExtendHeaderEnd(answer, command, parameters);
    if (e < 0)
        return -1;
    const qint64 dataLength = VXReadBlockLength(answer, e);
    if (dataLength < 0)
        return -1;
    // Length field, data, then status byte, ";" and 0x03.
    return e + LengthFieldSize + dataLength + 3;
}
