/*
 * Splits a regular expression into a flat list of blocks and joins such a list back into text.
 * parseRegExpItems() cuts the pattern into tokens, looks each one up in the caller's catalogue and
 * descends into groups; text the catalogue does not know becomes a custom block instead of being
 * dropped. generateRegExpText() goes the other way by joining the pieces in list order. A
 * quantifier is kept in two forms, the raw one for the pattern and a translated one for display.
 */
#include "regexpitem.h"

#include "vxi18nutil.h"
#include "vxtr.h"

namespace {
using VXText::tr_;

// Text that is not a number, or does not fit an int, counts as 0.
int number(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : 0;
}

// The first character decides: the tokenizer keeps an escaped "\*" together, so that token starts
// with the backslash and is not taken for a count.
bool isQuantifierToken(const QString &token)
{
    if (token.isEmpty())
        return false;
    const QChar c = token.at(0);
    return c == QLatin1Char('{') || c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('?');
}

// PCRE2's default limit on nested parentheses.
constexpr int kMaxGroupDepth = 250;
} // namespace

// An empty t makes the pattern double as the display text.
RegExpItem::RegExpItem(const QString &n, const QString &p, const QString &t, bool r, bool c)
    : name(n), text(t.isEmpty() ? p : t), pattern(p), repeatable(r), custom(c)
{
}

// Structure symbols are quoted and show no count. Other blocks are quoted when their text is a
// single character. The quantifier text brings its own leading space.
QString RegExpItem::displayText(const RegExpItem &item)
{
    if (!item.repeatable && !item.custom)
        return item.name + QStringLiteral(" '") + item.text + QLatin1Char('\'');
    if (item.text.size() == 1)
        return item.name + QStringLiteral(" '") + item.text + QLatin1Char('\'') + item.quantifierText;
    return item.name + QLatin1Char(' ') + item.text + item.quantifierText;
}

QString quantifierDisplayText(const QString &quantifier)
{
    if (quantifier.isEmpty())
        return QString();
    QString q = quantifier;
    // "{2,5}" is reduced to "2,5"; the symbols + * ? have no braces and pass unchanged.
    if (q.startsWith(QLatin1Char('{')))
        q = q.mid(1, q.size() - 2);
    if (q == QLatin1String("1"))
        return QStringLiteral(" x 1 %1").arg(tr_("#IDS_REGEXP_TIMER"));
    if (q == QLatin1String("2") || q == QLatin1String("3"))
        return QStringLiteral(" x %1 %2").arg(q, tr_("#IDS_REGEXP_TIMERS"));
    if (q == QLatin1String("+"))
        return QStringLiteral(" x %1").arg(tr_("#IDS_REGEXP_ONE_OR_MORE"));
    if (q == QLatin1String("*"))
        return QStringLiteral(" x %1").arg(tr_("#IDS_REGEXP_ZERO_OR_MORE"));
    if (q == QLatin1String("?"))
        return QStringLiteral(" x %1").arg(tr_("#IDS_REGEXP_ZERO_OR_ONE"));
    const int comma = q.indexOf(QLatin1Char(','));
    if (comma < 0) {
        const int n = number(q);
        return QStringLiteral(" x %1 %2").arg(n).arg(tr_(n > 1 ? "#IDS_REGEXP_TIMERS" : "#IDS_REGEXP_TIMER"));
    }
    // No lower bound: ",5" reads as 0 to 5.
    if (comma == 0) {
        const int m = number(q.mid(1));
        if (m > 1)
            return QStringLiteral(" x 0 %1 %2 %3").arg(tr_("#IDS_REGEXP_TO")).arg(m).arg(tr_("#IDS_REGEXP_TIMERS"));
        return QStringLiteral(" x %1 %2").arg(m).arg(tr_("#IDS_REGEXP_TIMER"));
    }
    // No upper bound: "2," reads as at least 2.
    if (comma == q.size() - 1)
        return QStringLiteral(" x %1 %2 %3").arg(tr_("#IDS_REGEXP_ATLEAST")).arg(number(q.left(comma))).arg(tr_("#IDS_REGEXP_TIMERS"));
    return QStringLiteral(" x %1 %2 %3 %4")
        .arg(number(q.left(comma)))
        .arg(tr_("#IDS_REGEXP_TO"))
        .arg(number(q.mid(comma + 1)))
        .arg(tr_("#IDS_REGEXP_TIMERS"));
}

// Turns a typed count into a quantifier: "3" gives "{3}", "2," gives "{2,}" and ",5" gets an
// explicit lower bound, "{0,5}". An empty count or a bare comma means no quantifier.
QString quantifierForCount(const QString &count)
{
    if (count.isEmpty() || count == QLatin1String(","))
        return QString();
    if (count.startsWith(QLatin1Char(',')))
        return QStringLiteral("{0%1}").arg(count);
    return QStringLiteral("{%1}").arg(count);
}

// start must be the index of an opening bracket, since the depth has to rise before it can return
// to 0. In "(a(b)c)" from 0 the depth runs 1, 2, 1, 0 and the result is 6. Returns -1 when the
// bracket is never closed.
int findMatchingBracket(const QString &text, int start, QChar open, QChar close)
{
    int depth = 0;
    QChar previous;
    for (int i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool escaped = previous == QLatin1Char('\\');
        if (c == open && !escaped)
            ++depth;
        else if (c == close && !escaped && --depth == 0)
            return i;
        previous = c;
    }
    return -1;
}

// Joining the tokens gives the pattern back unchanged. "ab[0-9]{2}" becomes "ab", "[0-9]" and
// "{2}".
QStringList tokenizeRegExp(const QString &pattern)
{
    QStringList tokens;
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            tokens << run;
        run.clear();
    };
    const auto bracketed = [&](int &i, QChar open, QChar close) {
        flush();
        const int end = findMatchingBracket(pattern, i, open, close);
        // An opening bracket without a partner starts a new text run, and scanning goes on right
        // after it.
        if (end < 0) {
            run += open;
            return;
        }
        tokens << pattern.mid(i, end - i + 1);
        // Leaves i on the closing bracket, so the loop's own increment steps past it.
        i = end;
    };
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // The pair stays in the run, so an escaped bracket or symbol does not start a token. A
        // lone backslash at the end falls through to plain text.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            run += c;
            run += pattern.at(++i);
        } else if (c == QLatin1Char('[')) {
            bracketed(i, QLatin1Char('['), QLatin1Char(']'));
        } else if (c == QLatin1Char('(')) {
            bracketed(i, QLatin1Char('('), QLatin1Char(')'));
        } else if (c == QLatin1Char('{')) {
            bracketed(i, QLatin1Char('{'), QLatin1Char('}'));
        } else if (c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('?') || c == QLatin1Char('.')
                   || c == QLatin1Char('^') || c == QLatin1Char('$') || c == QLatin1Char('|')) {
            flush();
            tokens << QString(c);
        } else {
            run += c;
        }
    }
    flush();
    return tokens;
}

namespace {
RegExpItem customItem(const RegExpCatalogue &catalogue, const QString &piece)
{
    return RegExpItem(catalogue.customName, piece, piece, true, true);
}

void withQuantifier(RegExpItem &item, const QString &quantifier)
{
    item.quantifier = quantifier;
    item.quantifierText = quantifierDisplayText(quantifier);
}

// Appends the blocks of one nesting level to out in pattern order; groups recurse into the same
// list, which therefore stays flat.
void parseInto(const QString &pattern, const RegExpCatalogue &catalogue, int depth, QList<RegExpItem> &out)
{
    const QStringList tokens = tokenizeRegExp(pattern);
    for (int i = 0; i < tokens.size(); ++i) {
        const QString &token = tokens.at(i);
        if (token.isEmpty())
            continue;
        const bool quantified = i + 1 < tokens.size() && isQuantifierToken(tokens.at(i + 1));
        if (token.startsWith(QLatin1Char('|'))) {
            out << RegExpItem(catalogue.orName, QStringLiteral("|"), QStringLiteral("|"), false, false);
            continue;
        }
        if (token.startsWith(QLatin1Char('('))) {
            // A counted group stays one custom block because its start and end symbols cannot hold
            // the count. The depth limit bounds the recursion, and an unclosed "(ab" is kept as
            // text.
            if (quantified || depth >= kMaxGroupDepth || token.size() < 2 || !token.endsWith(QLatin1Char(')'))) {
                RegExpItem item = customItem(catalogue, token);
                if (quantified)
                    withQuantifier(item, tokens.at(++i));
                out << item;
                continue;
            }
            out << RegExpItem(catalogue.groupStartName, QStringLiteral("("), QStringLiteral("("), false, false);
            // "(a|b)" yields five blocks: start, a, or, b, end.
            parseInto(token.mid(1, token.size() - 2), catalogue, depth + 1, out);
            out << RegExpItem(catalogue.groupEndName, QStringLiteral(")"), QStringLiteral(")"), false, false);
            continue;
        }
        const auto found = catalogue.patternItems.constFind(token);
        if (found != catalogue.patternItems.constEnd()) {
            // A structure symbol takes no count (it would be lost); a ")" that the
            // class-blind bracket search left alone is kept as text with its count after it.
            if (quantified && found->repeatable) {
                // Works on a copy, so the count does not stick to the catalogue entry.
                RegExpItem item = found.value();
                withQuantifier(item, tokens.at(++i));
                out << item;
            } else {
                out << customItem(catalogue, token);
            }
            continue;
        }
        int tailAt = -1;
        // Only blocks that take a count can be a tail: a structure symbol there is an
        // escaped character ("\(") and would lose the count that follows.
        for (int k = token.size() - 1; k >= 1; --k) {
            const auto tail = catalogue.patternItems.constFind(token.mid(k));
            if (tail != catalogue.patternItems.constEnd() && tail->repeatable) {
                tailAt = k;
                break;
            }
        }
        // No known tail: the run stays whole, and a count after it is handled as the next token.
        if (tailAt < 0) {
            out << customItem(catalogue, token);
            continue;
        }
        out << customItem(catalogue, token.left(tailAt));
        RegExpItem tail = catalogue.patternItems.value(token.mid(tailAt));
        if (quantified)
            withQuantifier(tail, tokens.at(++i));
        out << tail;
    }
}
} // namespace

QList<RegExpItem> parseRegExpItems(const QString &pattern, const RegExpCatalogue &catalogue)
{
    QList<RegExpItem> out;
    parseInto(pattern, catalogue, 0, out);
    return out;
}

QString generateRegExpText(const QList<RegExpItem> &items)
{
    QString out;
    for (const RegExpItem &item : items)
        out += item.patternPiece();
    return out;
}
