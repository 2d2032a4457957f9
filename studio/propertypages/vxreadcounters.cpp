/*
 * Reads three counters tagged N, M and T out of a reply text, keeps them, and puts them into a
 * translated sentence with the average T per M. A failed parse leaves the earlier counters as they
 * were.
 */
#include "vxreadcounters.h"
#include "vxtr.h"


#include <QMap>

using VXText::tr_;

namespace {
bool isTagLetter(QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')); }
} // namespace

bool VXReadCounters::parse(const QString &answer)
{
    // A value is the run of other characters before its run of tag letters.
    QMap<QString, QString> values;
    QString value, tag;
    // The added null character ends the last tag: 12N10M345T stores N=12 and M=10 when the next
    // digit arrives, and T=345 at the null. The average is then shown as 34.50.
    for (const QChar c : answer + QLatin1Char('\0')) {
        if (isTagLetter(c)) {
            tag += c;
            continue;
        }
        if (!tag.isEmpty()) {
            values.insert(tag, value);
            value.clear();
            tag.clear();
        }
        if (c != QLatin1Char('\0'))
            value += c;
    }
    bool ok[3] = {false, false, false};
    const qint64 reads = values.value(QStringLiteral("N")).toLongLong(&ok[0]);
    const qint64 good = values.value(QStringLiteral("M")).toLongLong(&ok[1]);
    const qint64 total = values.value(QStringLiteral("T")).toLongLong(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return false;
    m_reads = reads;
    m_good = good;
    m_totalMs = total;
    return true;
}

double VXReadCounters::averageMs() const { return m_good > 0 ? double(m_totalMs) / double(m_good) : 0.0; }

QString VXReadCounters::words() const
{
    return tr_("#IDS_ReadCounters_Words")
        .arg(m_reads)
        .arg(m_good)
        .arg(QString::number(averageMs(), 'f', 2));
}
