/*
 * Converts between a setting string such as "1ZI2ZS5ZF3AF0ZF0AA" and its index and entries. The
 * builder puts a two-letter method code after each strength. The splitter works from the end and
 * relies on that code, since the nearest letter before an entry's number closes the previous
 * entry.
 */
#include "preimagesetting.h"

namespace {

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

} // namespace

QString preImageMethodCode(int method)
{
    // Negative numbers never come from a built chain; they take the code of 0.
    const int n = qMax(0, method);
    // Two base-26 digits: 5 gives "AF", 27 gives "BB", and 676 wraps round to "AA".
    return QString(QChar(ushort('A' + (n / 26) % 26))) + QChar(ushort('A' + n % 26));
}

QStringList splitPreImageEntries(const QString &text)
{
    QStringList entries;
    int end = text.size();
    int searchFrom = text.size() - 1;
    // lastIndexOf reads a negative start as counted from the end: stop before that.
    while (searchFrom >= 0) {
        const int zf = text.lastIndexOf(QLatin1String("ZF"), searchFrom);
        if (zf < 0)
            break;
        int begin = zf;
        while (begin > 0 && !isAsciiLetter(text.at(begin - 1)))
            --begin;
        entries.prepend(text.mid(begin, end - begin));
        end = begin;
        // A whole "ZF" in front of this entry can start at begin - 2 at the latest.
        searchFrom = begin - 2;
    }
    return entries;
}

bool parsePreImageSetting(const QString &setting, int *index, QStringList *methods, QStringList *strengths)
{
    if (methods)
        methods->clear();
    if (strengths)
        strengths->clear();
    const int zi = setting.indexOf(QLatin1String("ZI"));
    if (zi < 0)
        return false;
    if (index)
        *index = setting.left(zi).toInt(nullptr, 10);
    const int zs = setting.indexOf(QLatin1String("ZS"), zi);
    if (zs < 0)
        return false;
    for (const QString &entry : splitPreImageEntries(setting.mid(zs + 2))) {
        const int zf = entry.indexOf(QLatin1String("ZF"));
        const QString rest = entry.mid(zf + 2);
        if (methods)
            methods->append(entry.left(zf));
        // Drops the two code letters unchecked, so "3AF" gives "3"; a shorter rest gives an empty
        // strength.
        if (strengths)
            strengths->append(rest.left(qMax(0, rest.size() - 2)));
    }
    return true;
}

QString buildPreImageSetting(int index, int slotCount, const QList<PreImageEntry> &entries)
{
    QString s = QString::number(index) + QLatin1String("ZI") + QString::number(slotCount) + QLatin1String("ZS");
    for (const PreImageEntry &e : entries)
        s += e.methodText + QLatin1String("ZF") + e.strengthText
             + preImageMethodCode(e.methodText.toInt(nullptr, 10));
    // Pads free slots; entries beyond slotCount are all kept.
    for (int i = entries.size(); i < slotCount; ++i)
        s += QLatin1String("0ZF0AA");
    return s;
}
