#include "bcodeareastrings.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// The padding of empty records follows the reader's area limit; a limit far beyond any reader's
// must not turn into a text of gigabytes.
constexpr int kMaxPaddedAreas = 1024;

// A rounded corner coordinate, halves upward as QPointF::toPoint does; 0 when the number is no
// number or does not fit an int.
int pixel(const QString &text)
{
    const double v = std::floor(text.toDouble() + 0.5);
    if (!std::isfinite(v) || v > double(std::numeric_limits<int>::max()) ||
        v < double(std::numeric_limits<int>::min()))
        return 0;
    return int(v);
}

// A decimal int; 0 when it is not one or does not fit.
int decimal(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

QString record(int index, int left, int top, int right, int bottom)
{
    return QStringLiteral("%1I%2L%3T%4R%5B").arg(index).arg(left).arg(top).arg(right).arg(bottom);
}

const QRegularExpression &recordPattern()
{
    static const QRegularExpression re(
        QStringLiteral("(?<index>\\d+)I(?<left>\\d+)L(?<top>\\d+)T(?<right>\\d+)R(?<bottom>\\d+)B"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

namespace BCodeAreaStrings {

QString toCodeAreaString(const QStringList &entries, int count)
{
    static const QString rectTag = QStringLiteral("#rect#");
    QString records;
    for (int i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        const int tag = entry.indexOf(rectTag);
        const QString params = tag >= 0 ? entry.mid(tag + rectTag.size()) : entry.mid(5);
        const QStringList parts = params.split(QLatin1Char('|'), Qt::KeepEmptyParts);
        if (parts.size() < 2)
            continue;
        const QStringList first = parts.at(0).split(QLatin1Char(','), Qt::KeepEmptyParts);
        const QStringList second = parts.at(1).split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (first.size() != 2 || second.size() != 2)
            continue;
        records += record(i, pixel(first.at(0)), pixel(first.at(1)), pixel(second.at(0)), pixel(second.at(1)));
    }
    // Any negative count means "as many as there are": a negative header could not be read back.
    const int n = count < 0 ? entries.size() : count;
    for (int i = entries.size(); i < qMin(n, kMaxPaddedAreas); ++i)
        records += record(i, 0, 0, 0, 0);
    return QStringLiteral("%1S%2").arg(n).arg(records);
}

bool fromCodeAreaString(const QString &text, QStringList &entries)
{
    const int s = text.indexOf(QLatin1Char('S'), 0, Qt::CaseSensitive);
    if (s < 0)
        return false;
    // n only bounds the loop: it comes from the reader and sizes nothing.
    const int n = decimal(text.left(s));
    if (n < 1)
        return false;
    const QString rest = text.mid(s + 1);
    int offset = 0;
    bool appended = false;
    for (int k = 0; k < n && offset <= rest.size(); ++k) {
        const QRegularExpressionMatch m = recordPattern().match(rest, offset);
        if (!m.hasMatch())
            break;
        const qint64 left = decimal(m.captured(QStringLiteral("left")));
        const qint64 top = decimal(m.captured(QStringLiteral("top")));
        const qint64 right = decimal(m.captured(QStringLiteral("right")));
        const qint64 bottom = decimal(m.captured(QStringLiteral("bottom")));
        // Right and bottom are the last pixel inside: a record must span two pixels each way.
        if (right - left + 1 > 1 && bottom - top + 1 > 1) {
            entries.append(QStringLiteral("%1#rect#%2,%3|%4,%5")
                               .arg(m.captured(QStringLiteral("index")))
                               .arg(left)
                               .arg(top)
                               .arg(right)
                               .arg(bottom));
            appended = true;
        }
        // The next search starts after this record even when text stood before it, so no
        // record is read twice.
        offset = m.capturedEnd(0);
    }
    return appended;
}

} // namespace BCodeAreaStrings
