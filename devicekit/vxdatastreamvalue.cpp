#include "vxdatastreamvalue.h"

#include "private/vxkeyvalue_p.h"
#include "private/vxlogging_p.h"

#include <QDebug>
#include <QRegularExpression>

#include <limits>

namespace {

constexpr quint64 MaxBound = quint64(std::numeric_limits<qint64>::max());

// A range as numbers; false when a bound does not read. Empty ranges (from above to, or
// to beyond qint64) give count 0.
bool readRange(const QPair<QVariant, QVariant> &range, qint64 &from, quint64 &count)
{
    bool okFrom = false;
    bool okTo = false;
    const quint64 low = range.first.toString().toULongLong(&okFrom);
    const quint64 high = range.second.toString().toULongLong(&okTo);
    if (!okFrom || !okTo)
        return false;
    from = qint64(low);
    count = (high > MaxBound || low > high) ? 0 : high - low + 1;
    return true;
}

} // namespace

bool VXParseDataStreamValue(const QString &text, _tagDataStreamSubTagValue &description)
{
    if (text.isEmpty())
        return false;
    const QStringList parts = text.split(QLatin1Char('_'));

    for (const QString &item : parts.at(0).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList bounds = item.split(QLatin1Char('-'));
        if (bounds.size() == 2)
            description.ranges.append({ bounds.at(0), bounds.at(1) });
        else if (bounds.size() == 1)
            description.ranges.append({ bounds.at(0), bounds.at(0) });
    }
    if (parts.size() > 1) {
        for (const QString &item : parts.at(1).split(QLatin1Char('|'))) {
            const QStringList pair = item.split(QLatin1Char(':'));
            if (pair.size() == 2)
                description.options.append({ pair.at(0), pair.at(1) });
        }
    }
    return !description.ranges.isEmpty() || !description.options.isEmpty();
}

bool VXParseRangesToInt(const VXValuePairList &ranges, QList<qint64> &numbers)
{
    qint64 listed = 0;
    for (const auto &range : ranges) {
        qint64 from = 0;
        quint64 count = 0;
        if (!readRange(range, from, count))
            return false;
        const quint64 room = quint64(VXRangeExpansionLimit - listed);
        if (count > room) {
            for (quint64 i = 0; i < room; ++i)
                numbers.append(from + qint64(i));
            qCWarning(lcDeviceKit) << "VXParseRangesToInt... listed only the first" << VXRangeExpansionLimit
                                   << "of" << VXRangesCount(ranges) << "numbers";
            return false;
        }
        for (quint64 i = 0; i < count; ++i)
            numbers.append(from + qint64(i));
        listed += qint64(count);
    }
    return true;
}

qint64 VXRangesCount(const VXValuePairList &ranges)
{
    quint64 total = 0;
    for (const auto &range : ranges) {
        qint64 from = 0;
        quint64 count = 0;
        if (!readRange(range, from, count))
            return -1;
        total = (count > MaxBound - total) ? MaxBound : total + count;
    }
    return qint64(total);
}

bool VXRangesContain(const VXValuePairList &ranges, qint64 value)
{
    if (value < 0)
        return false;
    for (const auto &range : ranges) {
        qint64 from = 0;
        quint64 count = 0;
        if (readRange(range, from, count) && count > 0 && value >= from
            && quint64(value - from) < count)
            return true;
    }
    return false;
}

bool VXSplitValues(
    const QString &text, const QStringList &keys, QList<QPair<QString, QString>> &parts)
{
    if (text.isEmpty() || keys.isEmpty())
        return false;
    QString pattern;
    for (const QString &key : keys)
        pattern += QStringLiteral("(?<%1>[^A-F]+)%1").arg(key);
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!expression.isValid())
        return false;
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return false;
    for (const QString &key : keys)
        parts.append({ key, match.captured(key) });
    return parts.size() == keys.size();
}

bool VXSplitKeyValue(
    const QString &text, QString &key, QString &value, const QString &separator, bool trimValue)
{
    const int at = text.indexOf(separator);
    if (at < 0 || separator.isEmpty())
        return false;
    key = text.left(at);
    value = text.mid(at + separator.size());
    if (trimValue)
        value = value.trimmed();
    return true;
}
