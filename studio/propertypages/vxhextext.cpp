/*
 * Converts between typed text, hex digits and bytes for two input types: "1" holds blank-separated
 * pairs ("41 42") and "0" an unbroken digit run ("4142"). typeKey and pasteText turn input into
 * digits, normalize tidies the pair form, complete fills up short texts, and preview decodes the
 * result for reading. The functions work on their arguments and keep no edit state between calls;
 * just the codec is cached.
 */
#include "vxhextext.h"

#include "vxuihelper.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

namespace VXHexText {

namespace {
// maxLength caps its byte count here, so the largest result, 3 * 1048576 - 1 = 3145727, fits an
// int.
constexpr qint64 kMaxBytes = 1048576;

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isHexDigit(QChar c) { return hexValue(c) >= 0; }

// Two-character parts between single blanks, the form the edit keeps in type "1". Such a text
// comes through the cleaning and regrouping below unchanged, so the edit can skip them on
// every key; upperHex narrows the parts to upper-case hex digits.
bool isPairForm(const QString &text, bool upperHex)
{
    // k pairs and their blanks take 3k - 1 characters, so a length such as 5 passes and 4 or 6
    // fails before the scan.
    const int n = text.size();
    if (n < 2 || n % 3 != 2)
        return false;
    const QChar *c = text.constData();
    for (int i = 0; i < n; ++i) {
        const ushort u = c[i].unicode();
        if (i % 3 == 2) {
            // Without upperHex a part may hold any non-blank characters, so "zz 41" passes;
            // callers that need digits must check them.
            if (u != ' ')
                return false;
        } else if (u == ' ' || (upperHex && !((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F')))) {
            return false;
        }
    }
    return true;
}

QString pairs(const QString &digits)
{
    QStringList out;
    // An odd digit count leaves a last part of one character: "414" gives "41 4".
    for (int i = 0; i < digits.size(); i += 2)
        out << digits.mid(i, 2);
    return out.join(QLatin1Char(' '));
}
// The helper's reading of a blank-separated hex text (a zero byte reads as a blank), taken
// straight from the digits when the text is all hex pairs.
QByteArray bytesOfPairs(const QString &text)
{
    if (!isPairForm(text, false))
        return VXUIHelper::hexTextToBytes(text);
    QByteArray out;
    out.reserve(text.size() / 3 + 1);
    const QChar *c = text.constData();
    for (int i = 0; i + 1 < text.size(); i += 3) {
        const int high = hexValue(c[i]);
        const int low = hexValue(c[i + 1]);
        // Pair form does not prove hex, so the first non-digit discards the bytes gathered so far
        // and leaves the whole text to the helper.
        if (high < 0 || low < 0)
            return VXUIHelper::hexTextToBytes(text);
        const int value = high * 16 + low;
        // "41 00 42" becomes the bytes of "A B".
        out += value == 0 ? ' ' : char(value);
    }
    return out;
}
} // namespace

QTextCodec *deviceCodec()
{
    // Looked up once; codecForName returns null for a codec Qt lacks, and UTF-8 then takes over.
    static QTextCodec *codec = QTextCodec::codecForName("GBK");
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

QString hexOfText(const QString &text)
{
    return QString::fromLatin1(deviceCodec()->fromUnicode(text).toHex().toUpper());
}

QString normalize(const QString &inputType, const QString &text, int *dropCursor)
{
    // -1 tells the caller that no part was dropped and the cursor needs no move.
    if (dropCursor)
        *dropCursor = -1;
    if (inputType == QLatin1String("0"))
        return text;
    if (inputType != QLatin1String("1"))
        return QString();
    if (isPairForm(text, false))
        return text;
    const QStringList parts = text.split(QLatin1Char(' '));
    QStringList kept;
    bool dropped = false;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &p = parts.at(i);
        if (p.size() < 2) {
            // Just the first dropped part sets the cursor, at the end of the pair before it: "41 4
            // 42" drops part 1 and gives 3 * 1 - 1 = 2, right after "41". An empty text is one
            // empty part and gives 0.
            if (!dropped && dropCursor)
                *dropCursor = i == 0 ? 0 : 3 * i - 1;
            dropped = true;
        } else if (p.size() == 2) {
            kept << p;
        } else {
            // Longer parts, such as a run pasted between blanks, are regrouped by the helper;
            // pieces that are not two characters long are left out.
            for (const QString &piece : VXUIHelper::removeNonHexChars(p).split(QLatin1Char(' '))) {
                if (piece.size() == 2)
                    kept << piece;
            }
        }
    }
    return kept.join(QLatin1Char(' '));
}

Edit insertPair(const QString &source, int cursor, int selStart, int selLength, const QString &token)
{
    QString text = source;
    if (selLength > 0 && selStart >= 0 && selStart + selLength <= text.size()) {
        const QString selected = text.mid(selStart, selLength);
        // A selection with a blank at both ends keeps the first one, or its neighbours would
        // merge: taking " 42 " out of "41 42 43" leaves "41 43", and a cursor at 6 moves to 3.
        if (selected.size() > 1 && selected.startsWith(QLatin1Char(' ')) && selected.endsWith(QLatin1Char(' '))) {
            text.remove(selStart + 1, selLength - 1);
            if (cursor != selStart)
                cursor -= selLength - 1;
        } else {
            text.remove(selStart, selLength);
            // The cursor moves back just when it stood at the selection's end; at the start it is
            // already right.
            if (cursor != selStart)
                cursor -= selLength;
        }
    }
    Edit e;
    // Past the start of the last part: the token is appended, as the join below would.
    if (3 * text.count(QLatin1Char(' ')) < cursor) {
        e.text = text + QLatin1Char(' ') + token;
        return e;
    }
    QStringList parts = text.split(QLatin1Char(' '));
    int at = -1;
    for (int i = 0; i < parts.size(); ++i) {
        // A cursor inside a pair goes on to the next boundary, so pairs are not split: in "41 42"
        // with the cursor at 1, the token lands at index 1 and the cursor at 5, behind it.
        if (3 * i >= cursor) {
            at = i;
            break;
        }
    }
    if (at >= 0) {
        parts.insert(at, token);
        e.cursor = 3 * at + 2;
    } else {
        parts.append(token);
    }
    e.text = parts.join(QLatin1Char(' '));
    return e;
}

Edit typeKey(const QString &inputType, const QString &source, int cursor, int selStart, int selLength,
             const QString &keyText, int keyCode)
{
    // In type "1" each key stands for its character, so typing 4 inserts its code "34", not a
    // digit.
    if (inputType == QLatin1String("1"))
        return insertPair(source, cursor, selStart, selLength, hexOfText(keyText));
    Edit e;
    if (inputType != QLatin1String("0")) {
        e.text = source;
        return e;
    }
    QString text = source;
    if (selLength > 0 && selStart >= 0 && selStart + selLength <= text.size()) {
        text.remove(selStart, selLength);
        if (cursor != selStart)
            cursor -= selLength;
    }
    // The key code has the same value for a and A, so both count as digits and the text is
    // upper-cased. In type "0" other keys insert their character code: G adds "47".
    const bool digitKey = (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'F');
    const QString token = digitKey ? keyText.toUpper() : hexOfText(keyText);
    // QString::insert pads with blanks beyond the end, so the cursor is bounded first.
    cursor = qBound(0, cursor, text.size());
    text.insert(cursor, token);
    e.text = text;
    e.cursor = cursor + token.size();
    return e;
}

QString pasteText(const QString &clipboard, const QString &cmdInputType)
{
    QString compact = clipboard;
    compact.remove(QLatin1Char(' '));
    if (compact.isEmpty())
        return QString();
    bool hex = true;
    for (QChar c : compact)
        hex = hex && isHexDigit(c);
    // With "41 42" on the clipboard, command type "0" yields "4142", while "1" takes the
    // characters themselves, blank included: "3431203432".
    if (hex && cmdInputType != QLatin1String("1"))
        return compact;
    return hexOfText(clipboard);
}

QString completeReference(const QString &text, const QString &reference, bool referenceOn)
{
    // The reference fills in by position, not by value: "41" over "FF5051" takes the last four
    // characters and gives "415051".
    if (referenceOn && !reference.isEmpty() && text.size() < reference.size())
        return text + reference.right(reference.size() - text.size());
    return text;
}

QString padOddBeforeLast(const QString &text)
{
    QString stripped = text;
    stripped.remove(QRegularExpression(QStringLiteral("\\s")));
    // Whitespace is left out of the count, yet an even text comes back with it. An odd one comes
    // back stripped: "41 4" becomes "4104".
    if (stripped.size() % 2 == 0)
        return text;
    stripped.insert(stripped.size() - 1, QLatin1Char('0'));
    return stripped;
}

QString complete(const QString &text, const QString &reference, bool referenceOn, const QString &cmdInputType)
{
    // The reference goes first, since the characters it adds decide whether the count is still
    // odd.
    const QString completed = completeReference(text, reference, referenceOn);
    return cmdInputType == QLatin1String("0") ? padOddBeforeLast(completed) : completed;
}

QString digitsOnly(const QString &text)
{
    QString d = text;
    d.remove(QLatin1Char(' '));
    return d;
}

QString padOddAtEnd(const QString &digits)
{
    // Here the zero follows the last digit, "414" to "4140", unlike padOddBeforeLast, which gives
    // "4104".
    return digits.size() % 2 ? digits + QLatin1Char('0') : digits;
}

QString regroup(const QString &newType, const QString &text)
{
    if (newType == QLatin1String("1"))
        return pairs(padOddAtEnd(digitsOnly(text)));
    if (newType == QLatin1String("0"))
        return digitsOnly(text);
    return text;
}

QString preview(const QString &inputType, const QString &text, bool padOdd)
{
    QString grouped;
    if (inputType == QLatin1String("0")) {
        QString digits = text;
        // Pads as padOddBeforeLast does, so the last digit reads as the low half of its byte.
        if (padOdd && digits.size() % 2)
            digits.insert(digits.size() - 1, QLatin1Char('0'));
        grouped = pairs(digits);
    } else if (inputType == QLatin1String("1")) {
        grouped = text;
    } else {
        return QString();
    }
    return readable(bytesOfPairs(grouped));
}

QString readable(const QByteArray &bytes)
{
    // Control characters read as their names ("0D0A" as "CR LF"), set off by blanks from
    // each other and from the text around them; the text runs decode as the device's.
    const QMap<int, QString> &names = VXUIHelper::controlCharNames();
    QStringList parts;
    QByteArray run;
    auto flush = [&] {
        if (!run.isEmpty())
            parts << VXUIHelper::bytesToDecodedText(run, false);
        // Clearing after each flush keeps a run from being decoded twice; an empty run adds no
        // part, so it adds no extra blank.
        run.clear();
    };
    for (const char c : bytes) {
        // Through uchar, bytes from 0x80 up stay positive; as a signed char they would pass the
        // test for codes below 32.
        const int code = int(uchar(c));
        if (code < 32 || code == 127) {
            flush();
            parts << names.value(code);
        } else {
            // Bytes gather in a run so that a multi-byte character reaches the decoder whole.
            run += c;
        }
    }
    flush();
    return parts.join(QLatin1Char(' '));
}

int maxLength(const QString &inputType, qint64 bytes)
{
    // -1 stands for no usable limit, both for counts below 1 and for an unknown input type.
    if (bytes < 1)
        return -1;
    bytes = qMin(bytes, kMaxBytes);
    // Four bytes need 3 * 4 - 1 = 11 characters with blanks, or 8 as plain digits.
    if (inputType == QLatin1String("1"))
        return int(3 * bytes - 1);
    if (inputType == QLatin1String("0"))
        return int(2 * bytes);
    return -1;
}

QString displayForm(const QString &inputType, const QString &value)
{
    // Lower-case or ungrouped values fail the strict pair check and go through the helper.
    if (inputType == QLatin1String("1"))
        return isPairForm(value, true) ? value : VXUIHelper::removeNonHexChars(value);
    if (inputType == QLatin1String("0"))
        return value;
    return QString();
}

} // namespace VXHexText
