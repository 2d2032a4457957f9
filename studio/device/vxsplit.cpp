#include "vxsplit.h"

#include "vxdatastreamvalue.h"

#include <cstring>

VXSplit::VXSplit(const QString &text, bool hex) : hexValues(hex)
{
    parse(text);
}

bool VXSplit::isTagChar(QChar c) const
{
    const ushort u = c.unicode();
    const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (!letter)
        return false;
    if (hexValues && ((u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f')))
        return false;
    return true;
}

void VXSplit::parse(const QString &text)
{
    QString value, tag;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isTagChar(c)) {
            value.append(c);
            continue;
        }
        tag.append(c);
        if (i + 1 == text.size() || !isTagChar(text.at(i + 1))) {
            m_tags.insert(tag, value);
            tag.clear();
            value.clear();
        }
    }
}

QString VXSplit::value(const QString &tag) const
{
    return m_tags.value(tag);
}

bool VXSplit::toInt(const QString &tag, int &out) const
{
    const QString v = value(tag);
    if (v.isEmpty())
        return false;
    bool ok = false;
    out = v.toInt(&ok, 10);
    return ok;
}

bool VXSplit::parseRange(const QString &text, int &from, int &to) const
{
    const QStringList parts = text.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    bool okFrom = false, okTo = false;
    from = parts.first().toInt(&okFrom, 10);
    to = parts.last().toInt(&okTo, 10);
    return okFrom && okTo;
}

bool VXSplit::toRange(const QString &tag, int &from, int &to) const
{
    return parseRange(value(tag), from, to);
}

bool rangesToNumberTexts(const _tagDataStreamSubTagValue &description, QStringList &texts)
{
    QList<qint64> numbers;
    if (!VXParseRangesToInt(description.ranges, numbers))
        return false;
    for (const qint64 n : numbers)
        texts.append(QString::number(n));
    return true;
}

bool VXSplit::valueToList(const QString &v, QStringList &out)
{
    out.clear();
    if (v.isEmpty())
        return false;
    _tagDataStreamSubTagValue description;
    if (!VXParseDataStreamValue(v, description))
        return false;
    if (!rangesToNumberTexts(description, out))
        return false;
    return !out.isEmpty();
}

bool VXSplit::toValueList(const QString &tag, QStringList &out) const
{
    return valueToList(value(tag), out);
}

bool VXSplit::isWithinLimits(const QString &limits) const
{
    const VXSplit bounds(limits, false);
    for (auto it = m_tags.cbegin(); it != m_tags.cend(); ++it) {
        if (!limits.contains(it.key()) || it.value().isEmpty())
            return false;
        int from = 0, to = 0;
        if (!parseRange(bounds.value(it.key()), from, to))
            return false;
        const int v = it.value().toInt(nullptr, 10);
        if (v < from || v > to)
            return false;
    }
    return true;
}

namespace {

// A cursor over the code-position text that never moves past its end.
struct PositionReader
{
    const char *text;
    int length;
    int pos = 0;

    // The number before the next marker; false when the marker is missing.
    bool number(char marker, qint32 &out)
    {
        const char *start = text + pos;
        const void *hit = std::memchr(start, marker, size_t(length - pos));
        if (!hit)
            return false;
        const int end = int(static_cast<const char *>(hit) - text);
        qint64 v = 0;
        int i = pos;
        while (i < end && text[i] == ' ')
            ++i;
        bool negative = false;
        if (i < end && (text[i] == '-' || text[i] == '+'))
            negative = text[i++] == '-';
        int digits = 0;
        while (i < end && text[i] >= '0' && text[i] <= '9' && digits < 10) {
            v = v * 10 + (text[i++] - '0');
            ++digits;
        }
        if (v > 0x7fffffffLL)
            v = 0x7fffffffLL;
        out = qint32(negative ? -v : v);
        pos = end + 1;
        return true;
    }

    bool textUpTo(char marker, int maxChars, QString &out)
    {
        const void *hit = std::memchr(text + pos, marker, size_t(length - pos));
        if (!hit)
            return false;
        const int end = int(static_cast<const char *>(hit) - text);
        const int n = qMin(end - pos, qMax(0, maxChars));
        out = QString::fromLatin1(text + pos, n);
        pos = end + 1;
        return true;
    }

    void skip()
    {
        if (pos < length)
            ++pos;
    }
};

} // namespace

void VXSplit::parseCodePositions(int version, const char *text, CodePositionBlock *block)
{
    if (!text)
        return;
    parseCodePositions(version, text, int(std::strlen(text)), block);
}

void VXSplit::parseCodePositions(int version, const char *text, int length,
                                 CodePositionBlock *block)
{
    if (!block || !text || length < 0)
        return;
    PositionReader r{text, length};
    block->count = 1;
    if (version > 3) {
        qint32 n = 0;
        if (!r.number('N', n))
            return;
        block->count = qBound(0, n, int(CodePositionBlock::MaxRecords));
    }
    for (int i = 0; i < block->count; ++i) {
        CodePositionRecord &rec = block->records[i];
        bool ok = true;
        if (version > 4)
            ok = r.number('C', rec.nC) && r.number('X', rec.nX) && r.number('D', rec.nD)
                && r.number('A', rec.nA) && r.number('Q', rec.nQ);
        ok = ok && r.number('M', rec.nM) && r.number('S', rec.nS);
        if (ok && version > 2) {
            qint32 l = 0;
            ok = r.number('P', rec.nP) && r.number('L', l);
            if (ok) {
                rec.nL = l / 2;
                ok = r.textUpTo('G', rec.nL * 2, rec.strG);
            }
        }
        qint32 *points[8] = {&rec.x1, &rec.y1, &rec.x2, &rec.y2,
                             &rec.x3, &rec.y3, &rec.x4, &rec.y4};
        for (int p = 0; ok && p < 4; ++p) {
            ok = r.number('W', *points[2 * p]) && r.number('H', *points[2 * p + 1]);
            if (ok && p < 3)
                r.skip();
        }
        if (!ok) {
            // An incomplete text: only the records read in full count.
            block->count = i;
            return;
        }
    }
}
