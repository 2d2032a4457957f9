// Typed and pasted text through the hex entry rules: whatever comes in, the edit holds
// only hex digits, in type "1" as pairs with single blanks between them.
#include "fuzzquiet.h"
#include "vxhextext.h"

#include <QRegularExpression>
#include <QString>

#include <cstdint>

// Types the input into an edit one character at a time, each step starting from the text and
// cursor the last one left, then pastes it whole. Text that breaks its pattern traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtMessages();
    if (size < 2)
        return 0;
    const QString type = (data[0] & 1) ? QStringLiteral("1") : QStringLiteral("0");
    // The cap bounds the loop below, which normalizes and matches the whole text after each
    // character.
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1)).left(2048);
    static const QRegularExpression pairs(QStringLiteral("^([0-9A-F]{2}( [0-9A-F]{2})*)?$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]*$"));

    QString text;
    int cursor = 0;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        // A character code divisible by 7 comes with a selection of 1 to text.size() characters.
        // For F (70) on a text of 4 the length is 1 + 70 % 4 = 3, and a cursor at 4 gives start 1.
        const int selLength = (c.unicode() % 7 == 0 && !text.isEmpty()) ? 1 + c.unicode() % text.size() : 0;
        const int selStart = selLength ? qMax(0, qMin(cursor, text.size() - selLength)) : cursor;
        const int key = c.toUpper().unicode();
        VXHexText::Edit e = VXHexText::typeKey(type, text, cursor, selStart, qMin(selLength, text.size() - selStart),
                                               QString(c), key);
        text = VXHexText::normalize(type, e.text);
        cursor = e.cursor >= 0 ? qMin(e.cursor, text.size()) : text.size();
        const bool ok = type == QLatin1String("1") ? pairs.match(text).hasMatch() : digits.match(text).hasMatch();
        if (!ok)
            __builtin_trap();
    }
    const QString pasted = VXHexText::pasteText(input, type);
    // Pasted text must be bare digits in both types, so a blank traps even in type "1".
    if (!digits.match(pasted).hasMatch())
        __builtin_trap();
    VXHexText::preview(type, text, true);
    VXHexText::regroup(type, pasted);
    VXHexText::complete(text, input.left(16), true, type);
    return 0;
}
