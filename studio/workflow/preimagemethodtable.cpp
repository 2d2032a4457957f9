/*
 * Turns a device's limit text into method records with their permitted strengths, and renders
 * setting strings with translated names. load() rebuilds the names, then reads the tags "ZI", "ZS"
 * and "ZF" and, for each offered number, the tag that preImageMethodCode() gives. The table owns
 * the records and hands out plain pointers to them, so those pointers must not outlive it. Name
 * lookups may lengthen the mutable name list although they are const.
 */
#include "preimagemethodtable.h"

#include "preimagesetting.h"
#include "vxi18nutil.h"
#include "vxsplit.h"

#include <QSet>

#include <climits>

namespace {

// The first and the last part of "a-b" (or of "a"); a missing value reads as 0 and 0.
void readRange(const QString &value, int *minimum, int *maximum)
{
    // Keeping empty parts guarantees at least one part, so first() and last() are valid even for
    // an empty value. "1-8" gives 1 and 8, "5" gives 5 twice.
    const QStringList parts = value.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    *minimum = parts.first().toInt(nullptr, 10);
    *maximum = parts.last().toInt(nullptr, 10);
}

// The numbers of a value description ("1|3-5|9", anything from "_" on ignored) up to
// `maximum`, at most `most` of them: an offer such as "0-2000000000" costs no more than its
// first numbers.
QList<int> expand(const QString &description, int most, int maximum = INT_MAX)
{
    QList<int> numbers;
    const int cut = description.indexOf(QLatin1Char('_'));
    for (const QString &item : (cut < 0 ? description : description.left(cut)).split(QLatin1Char('|'))) {
        const QStringList ends = item.split(QLatin1Char('-'));
        // okTo starts as true because a single number has no upper end to convert. An item such as
        // "-5" splits into an empty first part, fails okFrom and is skipped.
        bool okFrom = false, okTo = true;
        const qint64 from = ends.first().trimmed().toLongLong(&okFrom, 10);
        const qint64 to = ends.size() == 2 ? ends.last().trimmed().toLongLong(&okTo, 10) : from;
        if (!okFrom || !okTo || ends.size() > 2)
            continue;
        // Numbers beyond int are no method or strength of any device.
        for (qint64 n = qMax<qint64>(from, 0); n <= qMin<qint64>(to, maximum) && numbers.size() < most; ++n)
            numbers.append(int(n));
        // Ends the outer loop too once the quota is filled: "1|3-5|9" gives 1, 3, 4, 5, 9, but
        // with `most` at 3 it stops after 1, 3, 4.
        if (numbers.size() >= most)
            break;
    }
    return numbers;
}

const int registered = [] {
    qRegisterMetaType<STRU_PREIMAGE_METHOD *>("STRU_PREIMAGE_METHOD*");
    qRegisterMetaType<STRU_PRE_METHOD_DATA>("STRU_PRE_METHOD_DATA");
    return 0;
}();

} // namespace

PreImageMethodTable::PreImageMethodTable()
{
    Q_UNUSED(registered);
    // Names are there before the first load, so a display text never shows bare numbers.
    buildStrengthNames();
    buildMethodNames();
}

PreImageMethodTable::~PreImageMethodTable()
{
    clearMethods();
}

void PreImageMethodTable::clearMethods()
{
    // Pointers obtained from findMethod() or methods() dangle from here on.
    qDeleteAll(m_methods);
    m_methods.clear();
}

void PreImageMethodTable::load(const QString &limitText)
{
    if (m_loaded)
        return;
    buildStrengthNames();
    buildMethodNames();
    loadCapabilities(limitText);
    m_loaded = true;
}

void PreImageMethodTable::buildStrengthNames()
{
    // The position in the list is the strength value, so strengthText(3) gives the ID_IMAGE_LOW
    // text and strengthText(4) plain "4".
    m_strengthNames = QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
        VXI18nUtil::textById(QStringLiteral("ID_IMAGE_LOW")), QStringLiteral("4"),
        VXI18nUtil::textById(QStringLiteral("ID_IMAGE_MIDDLE")), QStringLiteral("6"),
        VXI18nUtil::textById(QStringLiteral("ID_IMAGE_HIGH")), QStringLiteral("8"),
        VXI18nUtil::textById(QStringLiteral("ID_IMAGE_HIGHEST1"))};
}

void PreImageMethodTable::buildMethodNames()
{
    // The position of a key is its method number: ID_PRE_PRO_GAUSSBLUR is 2 and ID_IPPSET12 is 16.
    // Inserting or reordering keys would rename methods; numbers from 17 on get generic names.
    static const char *const keys[] = {"ID_PRE_PRO_NONE", "ID_PRE_PRO_ORIIMG", "ID_PRE_PRO_GAUSSBLUR",
        "ID_PRE_PRO_MEANBLUR", "ID_PRE_PRO_CONTRASTSTRETCH", "ID_PRE_PRO_ENHANCE", "ID_PRE_PRO_HISTEQUAL",
        "ID_PRE_PRO_LIGHTEQUAL", "ID_PRE_PRO_OPEN", "ID_PRE_PRO_CLOSE", "ID_PRE_PRO_MIDBLUR",
        "ID_PRE_PRO_BILATERALFILT", "ID_PRE_PRO_DEMOVEBLUR", "ID_PRE_PRO_gamma", "ID_IPPSET10",
        "ID_IPPSET11", "ID_IPPSET12"};
    m_methodNames.clear();
    for (const char *key : keys)
        m_methodNames.append(VXI18nUtil::textById(QLatin1String(key)));
}

void PreImageMethodTable::loadCapabilities(const QString &limitText)
{
    clearMethods();
    const VXSplit tags(limitText, false);
    readRange(tags.value(QStringLiteral("ZI")), &m_indexMin, &m_indexMax);
    readRange(tags.value(QStringLiteral("ZS")), &m_slotMin, &m_slotMax);
    QSet<int> offered;
    // The quota is twice the 676 possible numbers, which leaves room for duplicates and still
    // bounds the loop.
    for (const int n : expand(tags.value(QStringLiteral("ZF")), 2 * (MaxMethodNumber + 1), MaxMethodNumber)) {
        // A number offered twice is one method.
        if (offered.contains(n))
            continue;
        offered.insert(n);
        auto *m = new STRU_PREIMAGE_METHOD;
        m->method = n;
        const QString description = tags.value(preImageMethodCode(n));
        // An empty description or "0" leaves the strengths empty and both limits 0, so
        // acceptsStrength() takes just 0.
        if (!description.isEmpty() && description != QLatin1String("0")) {
            m->strengthDescription = description;
            m->strengths = expand(description, MaxStrengths);
        }
        if (!m->strengths.isEmpty()) {
            m->strengthMin = m->strengths.first();
            m->strengthMax = m->strengths.last();
        }
        m->name = methodName(n);
        m_methods.append(m);
    }
}

void PreImageMethodTable::extendMethodNames(int method) const
{
    if (method > MaxMethodNumber)
        return;
    const QString generic = VXI18nUtil::textById(QStringLiteral("ID_IPPSET13"));
    // Starting at the current size keeps position and number equal: with 17 names, asking for 18
    // appends the names of 17 and 18.
    for (int n = m_methodNames.size(); n <= method; ++n)
        m_methodNames.append(QStringLiteral("%1%2").arg(generic).arg(n));
}

QString PreImageMethodTable::methodName(int method) const
{
    if (method < 0)
        return QString();
    extendMethodNames(method);
    if (method < m_methodNames.size())
        return m_methodNames.at(method);
    // Reached above MaxMethodNumber, where the name is composed for each call and not stored.
    return VXI18nUtil::textById(QStringLiteral("ID_IPPSET13")) + QString::number(method);
}

QString PreImageMethodTable::strengthText(int strength) const
{
    if (strength >= 0 && strength < m_strengthNames.size())
        return m_strengthNames.at(strength);
    return QString::number(strength);
}

const STRU_PREIMAGE_METHOD *PreImageMethodTable::findMethod(int method) const
{
    for (const STRU_PREIMAGE_METHOD *m : m_methods) {
        if (m->method == method)
            return m;
    }
    return nullptr;
}

QString PreImageMethodTable::toDisplayText(const QString &setting) const
{
    int index = 0;
    QStringList methods, strengths;
    if (!parsePreImageSetting(setting, &index, &methods, &strengths) || methods.size() > MaxDisplayEntries)
        return setting;
    QString text;
    for (int i = 0; i < methods.size(); ++i) {
        int m = methods.at(i).toInt(nullptr, 10);
        const int s = strengths.at(i).toInt(nullptr, 10);
        // A leading 0 is shown under the name of method 1, and a later 0 or 1 ends the text.
        // "1ZI3ZS5ZF3AF0ZF0AA0ZF0AA" therefore shows the name of method 5 with the text of
        // strength 3 in brackets, and stops at the second entry.
        if (m == 0) {
            if (i > 0)
                break;
            m = 1;
        } else if (m == 1 && i > 0) {
            break;
        }
        if (i > 0)
            text += QLatin1Char(',');
        text += methodName(m);
        if (s != 0)
            text += QLatin1Char('(') + strengthText(s) + QLatin1Char(')');
    }
    return text;
}
