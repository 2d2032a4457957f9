#pragma once
#include "studio_dataformat_global.h"

// One block of the regular-expression builder and the text side of the builder: quantifier
// display, tokenizer and parse-back. No widgets here, so the fuzz target takes it alone.

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

struct STUDIO_DATAFORMAT_TEST_EXPORT RegExpItem
{
    RegExpItem() = default;
    RegExpItem(const QString &name, const QString &pattern, const QString &text, bool repeatable, bool custom);

    QString name;
    QString text;
    QString pattern;
    bool repeatable = true;
    bool custom = false;
    QString quantifier;
    QString quantifierText;

    // The block's row text: name, its characters and its count.
    static QString displayText(const RegExpItem &item);
    // What the block contributes to the pattern.
    QString patternPiece() const { return repeatable || custom ? pattern + quantifier : pattern; }
};
Q_DECLARE_METATYPE(RegExpItem)

// " x 2 times" and the like for a quantifier in pattern syntax ("{2}", "+", "{2,5}").
STUDIO_DATAFORMAT_TEST_EXPORT QString quantifierDisplayText(const QString &quantifier);

// A count typed in the count dialog as the quantifier it stands for: "4" → "{4}",
// "2,5" → "{2,5}", "5," → "{5,}", ",5" → "{0,5}" (PCRE2 reads "{,5}" as literal text).
// Empty for an empty text or a lone ",".
STUDIO_DATAFORMAT_TEST_EXPORT QString quantifierForCount(const QString &count);

// Index of the bracket closing the one at start, or -1; a bracket right after a backslash
// does not count.
STUDIO_DATAFORMAT_TEST_EXPORT int findMatchingBracket(const QString &text, int start, QChar open, QChar close);
// Literal runs, classes "[..]", groups "(..)", quantifiers and the symbols . ^ $ |.
STUDIO_DATAFORMAT_TEST_EXPORT QStringList tokenizeRegExp(const QString &pattern);

// The built-in block templates, keyed by pattern, and the names the parse-back gives the
// blocks it makes itself.
struct STUDIO_DATAFORMAT_TEST_EXPORT RegExpCatalogue
{
    QMap<QString, RegExpItem> patternItems;
    QString customName;
    QString orName;
    QString groupStartName;
    QString groupEndName;
};

// The blocks of a pattern. Groups nest no deeper than PCRE2 lets a pattern nest; deeper
// ones stay one custom block. For a pattern that compiles the blocks regenerate its text.
STUDIO_DATAFORMAT_TEST_EXPORT QList<RegExpItem> parseRegExpItems(const QString &pattern, const RegExpCatalogue &catalogue);
STUDIO_DATAFORMAT_TEST_EXPORT QString generateRegExpText(const QList<RegExpItem> &items);
