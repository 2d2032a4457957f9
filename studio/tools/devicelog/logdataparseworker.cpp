#include "logdataparseworker.h"

#include <QDateTime>
#include <QtEndian>

#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
const QByteArray kMagic("VXSCAN");
constexpr int kHeader = 12;

// The magic and the command bytes of a log frame, its first eight bytes.
bool isFrameHead(const char *bytes)
{
    static constexpr char head[8] = { 'V', 'X', 'S', 'C', 'A', 'N', 0x10, 0x35 };
    quint64 word, want;
    memcpy(&word, bytes, 8);
    memcpy(&want, head, 8);
    return word == want;
}

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A decimal int as QByteArray::toInt reads it (blanks around it, a sign, no overflow), read
// in place: the level of every record is parsed, and toInt copies its bytes first.
bool parseLevel(const char *p, int length, int &out)
{
    const char *end = p + length;
    while (p < end && isBlank(*p))
        ++p;
    while (end > p && isBlank(end[-1]))
        --end;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end)
        return false;
    qint64 value = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + (*p - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = int(value);
    return true;
}

// The log line as text. A reader's lines are mostly ASCII: those are widened in one pass
// into a string of their exact size, 16 and then 8 bytes at a time, the last 8 overlapping
// what came before (most lines are short); a line with any byte from 0x80 up is decoded as
// UTF-8.
Q_ALWAYS_INLINE QString lineText(const char *bytes, int length)
{
    if (length <= 0)
        return QString::fromUtf8(bytes, 0);
    QString text(length, Qt::Uninitialized);
    ushort *out = reinterpret_cast<ushort *>(text.data());
    int i = 0;
    uchar high = 0;
#ifdef __SSE2__
    if (length >= 8) {
        const __m128i zero = _mm_setzero_si128();
        __m128i seen = zero;
        for (; i + 16 <= length; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
            seen = _mm_or_si128(seen, v);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(v, zero));
        }
        if (i + 8 <= length) {
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + i));
            seen = _mm_or_si128(seen, v);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
            i += 8;
        }
        if (i < length) {
            i = length - 8;
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + i));
            seen = _mm_or_si128(seen, v);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
            i = length;
        }
        if (_mm_movemask_epi8(seen))
            high = 0x80;
    }
#endif
    for (; i < length; ++i) {
        const uchar c = uchar(bytes[i]);
        high |= c;
        out[i] = c;
    }
    if (high & 0x80)
        return QString::fromUtf8(bytes, length);
    return text;
}

// The first ";" from value on before end; the 16 bytes from value are read at once when
// they lie before limit.
inline const char *findSemicolon(const char *value, const char *end, const char *limit)
{
    const qptrdiff span = end - value;
#ifdef __SSE2__
    if (limit - value >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(value));
        uint mask = uint(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(';'))));
        if (span < 16)
            mask &= (1u << span) - 1;
        if (mask)
            return value + __builtin_ctz(mask);
        if (span <= 16)
            return nullptr;
        return static_cast<const char *>(memchr(value + 16, ';', size_t(span - 16)));
    }
#endif
    Q_UNUSED(limit);
    return static_cast<const char *>(memchr(value, ';', size_t(span)));
}

// A payload as a reader sends it: "Log Lvl=", one to nine digits, ";Log Data=", the line,
// its "\n" and a last ";" (either may be missing). Just that is read straight off, as the
// walk over the parts would read it, into a record whose line is still empty; anything else
// is left to the walk (false, the record untouched). Bytes up to limit may be read.
Q_ALWAYS_INLINE bool decodeAsSent(const char *p, int length, const char *limit, stLogData &record)
{
    // The shortest: a digit and a one-byte line.
    if (length < 20 || memcmp(p, "Log Lvl=", 8) != 0)
        return false;
    const char *end = p + length;
    const char *c = p + 8;
    int level;
    if (uchar(c[0] - '0') < 10 && c[1] == ';') {
        level = c[0] - '0';
        ++c;
    } else {
        level = 0;
        const char *digitsEnd = c + 9;
        while (c < digitsEnd && uchar(*c - '0') < 10) {
            level = level * 10 + (*c - '0');
            ++c;
        }
        if (c == p + 8 || *c != ';')
            return false;
    }
    // At least the key and a byte of line after the ";".
    if (end - c < 11 || memcmp(c + 1, "Log Data=", 9) != 0)
        return false;
    const char *value = c + 10;
    const char *semi = findSemicolon(value, end, limit);
    if (semi && (semi == value || semi != end - 1))
        return false;
    const char *valueEnd = semi ? semi : end;
    record.level = level;
    record.data = lineText(value, int(valueEnd - value) - (valueEnd[-1] == '\n' ? 1 : 0));
    return true;
}
} // namespace

void registerLogDataTypes()
{
    qRegisterMetaType<stLogData>("stLogData");
    qRegisterMetaType<QList<stLogData>>("QList<stLogData>");
}

LogDataParseWorker::LogDataParseWorker(QObject *parent)
    : QObject(parent)
{
    registerLogDataTypes();
}

LogDataParseWorker::~LogDataParseWorker() = default;

stLogData LogDataParseWorker::decodePayload(const char *payload, int length, const QString &time)
{
    stLogData record;
    record.time = time;
    decodeInto(payload, length, record);
    return record;
}

void LogDataParseWorker::decodeInto(const char *payload, int length, stLogData &record)
{
    if (decodeAsSent(payload, length, payload + length, record))
        return;
    // Read on the bytes: only the log line becomes text. Keys and "=" are ASCII, so cutting
    // the UTF-8 bytes at ";" and "=" cuts the text at the same places.
    const char *p = payload;
    const char *end = payload + length;
    while (p < end) {
        // The key is short: it is walked to its "=" (or a ";" that ends a part without one),
        // and only a value is searched for its end. The two keys a reader sends are matched
        // whole first; neither holds "=" or ";", so the walk would stop at the same byte.
        enum { Other, Level, Line } key = Other;
        const char *eq = p;
        if (end - p >= 8 && memcmp(p, "Log Lvl=", 8) == 0) {
            eq = p + 7;
            key = Level;
        } else if (end - p >= 9 && memcmp(p, "Log Data=", 9) == 0) {
            eq = p + 8;
            key = Line;
        } else {
            while (eq < end && *eq != '=' && *eq != ';')
                ++eq;
        }
        const char *partEnd = eq;
        if (eq < end && *eq == '=') {
            // A level is a few digits: walked; a line is searched.
            const char *semi = nullptr;
            if (key == Level) {
                for (const char *c = eq + 1; c < end; ++c) {
                    if (*c == ';') {
                        semi = c;
                        break;
                    }
                }
            } else {
                semi = static_cast<const char *>(memchr(eq + 1, ';', size_t(end - eq - 1)));
            }
            partEnd = semi ? semi : end;
        } else {
            eq = nullptr;
        }
        if (eq && eq != p && eq != partEnd - 1) {
            const int keyLength = int(eq - p);
            const char *value = eq + 1;
            const int valueLength = int(partEnd - value);
            if (key == Level || (keyLength == 7 && memcmp(p, "Log Lvl", 7) == 0)) {
                int level = 0;
                if (parseLevel(value, valueLength, level))
                    record.level = level;
            } else if (key == Line || (keyLength == 8 && memcmp(p, "Log Data", 8) == 0)) {
                const int n = value[valueLength - 1] == '\n' ? valueLength - 1 : valueLength;
                record.data = lineText(value, n);
            }
        }
        p = partEnd + 1;
    }
}

QString LogDataParseWorker::timeText()
{
    // One text per second: the records of a burst share it.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != m_timeSecs) {
        m_timeSecs = now;
        m_timeText = QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"));
    }
    return m_timeText;
}

void LogDataParseWorker::parseFrames(const QByteArray &data, QList<stLogData> &records)
{
    m_pending.append(data);
    const int n = m_pending.size();
    if (n == 0)
        return;
    const char *bytes = m_pending.constData();
    // A frame still arriving: nothing to search until its last byte is here.
    if (m_waitingFor > n)
        return;
    m_waitingFor = 0;
    const LogRecordBlocks::Scope nodes(m_blocks);
    // A reader sends its frames back to back and alike in size: the list is sized from the
    // first frame, and sized again from the frames so far should it fill (a walk over the
    // bytes to count the frames first cost more than it saved, the bytes no longer being in
    // the cache when the decoding came to them).
    const int first = records.size();
    int sizedFor = first;
    const auto sizeFor = [&](int from, int frameBytes, int frames) {
        const int estimate = int(qint64(n - from) * frames / qMax(frameBytes, 1));
        // At least half again as many: a list that keeps filling still grows geometrically.
        const int more = qMax(estimate, (records.size() - first) / 2);
        if (more > 1) {
            sizedFor = records.size() + more;
            records.reserve(sizedFor);
        }
    };
    if (n >= kHeader && memcmp(bytes, kMagic.constData(), 6) == 0 && uchar(bytes[6]) == 0x10
        && uchar(bytes[7]) == 0x35) {
        const quint32 length = qFromBigEndian<quint32>(bytes + 8);
        if (length <= quint32(MaxPayload) && quint64(n) >= quint64(kHeader) + length)
            sizeFor(0, kHeader + int(length), 1);
    }
    stLogData proto;
    int pos = 0;
    for (;;) {
        int magic = pos;
        // Frames back to back: the next one begins where the last ended, its magic and
        // command bytes compared as one word; anything else is searched.
        if (n - pos < kHeader || !isFrameHead(bytes + pos)) {
            if (n - pos < kMagic.size() || memcmp(bytes + pos, kMagic.constData(), 6) != 0)
                magic = m_pending.indexOf(kMagic, pos);
            if (magic < 0) {
                // Only the last bytes may begin a magic that the next piece completes.
                pos = qMax(pos, n - (kMagic.size() - 1));
                break;
            }
            if (n - magic < kHeader) {
                pos = magic;
                break;
            }
            if (uchar(bytes[magic + 6]) != 0x10 || uchar(bytes[magic + 7]) != 0x35) {
                pos = magic + 1;
                continue;
            }
        }
        const quint32 length = qFromBigEndian<quint32>(bytes + magic + 8);
        if (length > quint32(MaxPayload)) {
            pos = magic + 1;
            continue;
        }
        if (quint64(n - magic) < quint64(kHeader) + length) {
            pos = magic;
            m_waitingFor = kHeader + int(length);
            break;
        }
        if (proto.time.isEmpty())
            proto.time = timeText();
        // Built in its place in the list from the time alone; the line is moved in.
        if (records.size() == sizedFor && sizedFor > first)
            sizeFor(magic, magic, records.size() - first);
        records.append(proto);
        stLogData &record = records.last();
        if (!decodeAsSent(bytes + magic + kHeader, int(length), bytes + n, record))
            decodeInto(bytes + magic + kHeader, int(length), record);
        pos = magic + kHeader + int(length);
        if (pos >= n)
            break;
    }
    // All taken: let go of the bytes rather than copy a buffer shared with the caller.
    if (pos >= n)
        m_pending.clear();
    else
        m_pending.remove(0, pos);
    // An incomplete frame is at most 12 bytes plus 1 MiB; anything beyond is not one.
    if (m_pending.size() > MaxPending) {
        m_pending.clear();
        m_waitingFor = 0;
    }
}

void LogDataParseWorker::addData(QByteArray data)
{
    QList<stLogData> records;
    parseFrames(data, records);
    if (!records.isEmpty())
        emit logDataParsed(records);
}
