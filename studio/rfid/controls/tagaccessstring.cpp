/*
 * Converts between the fields of a tag operation and its parameter string, in which a value stands
 * before its letter, as in "1000T". build() writes such a string and parse() reads it back, while
 * ranges() takes the input limits from a string of the same kind. The remaining functions judge a
 * reply and choose the text keys that explain it.
 */
#include "tagaccessstring.h"

#include "rfidanswers.h"
#include "vxsplit.h"

namespace TagAccess {

QString commandName(Kind kind)
{
    // Indexed by the kind, as is the table in keyPrefix(): a new kind needs an entry at the same
    // place in both.
    static const char *names[] = {"@URFTKL", "@URFTLK", "@URFTRD", "@URFTWR"};
    return QLatin1String(names[kind]);
}

QString keyPrefix(Kind kind)
{
    static const char *keys[] = {"#ID_KILL_TAG", "#ID_LOCK_TAG", "#ID_READ_TAG", "#ID_WRITE_TAG"};
    return QLatin1String(keys[kind]);
}

QChar passwordTag(Kind kind) { return kind == Kill ? QLatin1Char('K') : QLatin1Char('W'); }

QString defaultString(Kind kind)
{
    switch (kind) {
    case Kill:
        return QStringLiteral("K1M32P96L00V1000T1N");
    case Lock:
        return QStringLiteral("W1M32P96L00V1X0Y1000T1N");
    case Read:
        return QStringLiteral("W1M32P8L00V2X0Y6Z1000T1N");
    case Write:
        return QStringLiteral("W1M32P8L00V3X0Y0000Z1000T1N");
    }
    return QString();
}

// Fills the match up to whole bytes: "E20" becomes "E200", while an even length stays as it is.
QString padMatch(const QString &hex)
{
    QString text = hex;
    if (text.size() % 2)
        text += QLatin1Char('0');
    return text;
}

// With bank 1, match "E200", area 2, y 0, z "6", time-out 1000 and antenna 1, a read gives the
// password followed by "W1H62V23ZI976D3Z8E3W2556R2P".
QString build(Kind kind, const Fields &f)
{
    const QString password = f.password.isEmpty() ? NoPassword : f.password;
    const QString match = padMatch(f.match);
    QString s = password + passwordTag(kind);
    s += QStringLiteral("%1M").arg(f.bank);
    // In bank 1 the EPC itself begins at bit 32, behind the checksum and the protocol control
    // word. The length after it counts bits too, four per hex digit.
    s += f.bank == 1 ? QStringLiteral("32P") : QStringLiteral("0P");
    s += QStringLiteral("%1L%2V").arg(match.size() * 4).arg(match);
    if (kind != Kill) {
        s += QStringLiteral("%1X%2Y").arg(f.area).arg(f.y);
        if (kind == Read || kind == Write)
            s += f.z + QLatin1Char('Z');
    }
    s += QStringLiteral("%1T%2N").arg(f.timeout).arg(f.antenna);
    return s;
}

// "12345678W1M" becomes "W1M". The first such letter ends the password, because K and W are not
// hex digits.
QString withoutPassword(Kind kind, const QString &text)
{
    // The password leads the string, up to its tag.
    const int at = text.indexOf(passwordTag(kind));
    return at < 0 ? text : text.mid(at);
}

Fields parse(Kind kind, const QString &text)
{
    const VXSplit split(text, true);
    Fields f;
    f.password = split.value(QString(passwordTag(kind)));
    // A missing or non-numeric value takes the fallback. P and L are not read at all, since
    // build() derives them from the bank and the match.
    auto number = [&split](const char *tag, int fallback) {
        bool ok = false;
        const int v = split.value(QLatin1String(tag)).toInt(&ok);
        return ok ? v : fallback;
    };
    f.bank = number("M", 1);
    f.match = split.value(QStringLiteral("V"));
    f.area = number("X", 0);
    f.y = number("Y", 0);
    // Kept as text, because it is a count for a read but hex data for a write.
    f.z = split.value(QStringLiteral("Z"));
    f.timeout = number("T", 1000);
    f.antenna = number("N", 1);
    return f;
}

Ranges ranges(const QString &limit)
{
    const VXSplit split(limit, true);
    Ranges r;
    int lo = 0;
    int hi = 0;
    // The upper end alone matters here: it becomes the number of antennas, held between 1 and
    // MaxAntennas.
    if (split.toRange(QStringLiteral("N"), lo, hi))
        r.antennas = qBound(1, hi, RfidAnswers::MaxAntennas);
    // A reversed range is ignored, so the defaults of Ranges stay in force.
    if (split.toRange(QStringLiteral("T"), lo, hi) && lo <= hi) {
        r.tLo = lo;
        r.tHi = hi;
    }
    if (split.toRange(QStringLiteral("Y"), lo, hi) && lo <= hi) {
        r.yLo = lo;
        r.yHi = hi;
    }
    if (split.toRange(QStringLiteral("Z"), lo, hi) && lo <= hi) {
        r.zLo = lo;
        r.zHi = hi;
    }
    return r;
}

bool succeeded(const QString &reply)
{
    const QString r = VXSplit(reply, true).value(QStringLiteral("R"));
    return r == QLatin1String("0");
}

int resultCode(const QString &reply)
{
    bool ok = false;
    const int code = VXSplit(reply, true).value(QStringLiteral("R")).toInt(&ok);
    // -1 keeps a reply without a numeric code apart from code 0, which is success.
    return ok ? code : -1;
}

QString causeKey(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("#ID_TAG_CAUSE_NO_TAG");
    case 2:
        return QStringLiteral("#ID_TAG_CAUSE_PARAMETERS");
    case 3:
        return QStringLiteral("#ID_TAG_CAUSE_PASSWORD");
    case 4:
        return QStringLiteral("#ID_TAG_CAUSE_LOCKED");
    default:
        return QString();
    }
}

// Names one memory of one tag, so that a lock and a later write can be compared. Without a match
// the tag is unknown and there is no key. Locking area 1 of tag "e200" in bank 1 gives "1|E200|3",
// the same key as writing its user memory.
QString memoryKey(Kind kind, const Fields &f)
{
    if (kind == Kill || f.match.isEmpty())
        return QString();
    int area = f.area;
    if (kind == Lock) {
        // Lock areas are EPC, user, access password and kill password. Both passwords lie in bank
        // 0, so they share a key.
        static const int lockToBank[] = {1, 3, 0, 0};
        if (area < 0 || area > 3)
            return QString();
        area = lockToBank[area];
    }
    return QStringLiteral("%1|%2|%3").arg(f.bank).arg(padMatch(f.match).toUpper()).arg(area);
}

QString lockedCauseKey(bool passwordGiven, bool lockedForEver)
{
    return passwordGiven || lockedForEver ? QStringLiteral("#ID_TAG_CAUSE_LOCKED_FOREVER")
                                          : QStringLiteral("#ID_TAG_CAUSE_LOCKED");
}

// Lock actions 2 and 3 are the two "for ever" entries of the form's action list.
bool isIrreversible(Kind kind, int lockAction)
{
    return kind == Kill || (kind == Lock && (lockAction == 2 || lockAction == 3));
}

bool isZeroPassword(const QString &hex)
{
    // An empty password counts as zero too, because the loop finds no other digit.
    for (const QChar c : hex)
        if (c != QLatin1Char('0') && c != QLatin1Char(' '))
            return false;
    return true;
}

QString readData(const QString &reply)
{
    // The data follows the result's letter: "0RE200" gives "E200".
    const int at = reply.indexOf(QLatin1Char('R'));
    return at < 0 ? QString() : reply.mid(at + 1);
}

} // namespace TagAccess
