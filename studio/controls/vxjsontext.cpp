/*
 * Parses and prints JSON through cJSON while keeping numbers exactly as they were written. After a
 * parse the number tokens are collected from the text a second time, and keepTexts turns the
 * matching number nodes into raw nodes carrying those tokens. Other code must therefore use
 * isNumber and numberText, as a parsed number is usually no longer of cJSON's number type. Trees
 * from parse are owned by Ptr, whose deleter frees them whole.
 */
#include "vxjsontext.h"

#include <QRegularExpression>

#include <cjson/cJSON.h>

#include <cstring>

namespace VXJsonText {

void Deleter::operator()(cJSON *node) const { cJSON_Delete(node); }

namespace {
// The number tokens of a JSON text in document order; strings are skipped whole.
QList<QByteArray> numberTokens(const QByteArray &text)
{
    QList<QByteArray> tokens;
    const int n = text.size();
    for (int i = 0; i < n;) {
        const char c = text.at(i);
        if (c == '"') {
            for (++i; i < n && text.at(i) != '"'; ++i) {
                // Steps over the escaped character, so that \" does not end the string.
                if (text.at(i) == '\\')
                    ++i;
            }
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            int j = i;
            // strchr also finds the terminating zero of its list, hence the separate test for
            // '\0'.
            while (j < n && (std::strchr("0123456789+-.eE", text.at(j)) && text.at(j) != '\0'))
                ++j;
            tokens << text.mid(i, j - i);
            i = j;
        } else {
            ++i;
        }
    }
    return tokens;
}

// Follows siblings in the loop and children by recursion, which is document order, so next stays
// in step with the tokens. It fails when the tree has more numbers than there are tokens.
bool keepTexts(cJSON *node, const QList<QByteArray> &tokens, int &next)
{
    for (; node; node = node->next) {
        if (cJSON_IsNumber(node)) {
            if (next >= tokens.size())
                return false;
            const QByteArray &token = tokens.at(next++);
            // cJSON also takes forms JSON does not ("01", "1."); those keep cJSON's value.
            if (!isNumberLiteral(QString::fromLatin1(token)))
                continue;
            // Allocated by cJSON's own allocator because cJSON_Delete frees valuestring. The extra
            // byte copies the token's terminating zero.
            char *copy = static_cast<char *>(cJSON_malloc(size_t(token.size()) + 1));
            if (!copy)
                return false;
            std::memcpy(copy, token.constData(), size_t(token.size()) + 1);
            // A raw node is printed verbatim, so "1.10" keeps its last zero and long integers lose
            // no digits.
            node->type = cJSON_Raw;
            node->valuestring = copy;
        } else if (node->child && !keepTexts(node->child, tokens, next)) {
            return false;
        }
    }
    return true;
}
} // namespace

Ptr parse(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    if (text.isEmpty())
        return Ptr();
    const char *end = nullptr;
    // The length takes in the terminating zero so that trailing garbage is refused.
    Ptr root(cJSON_ParseWithLengthOpts(text.constData(), size_t(text.size()) + 1, &end, 1));
    if (!root)
        return root;
    int next = 0;
    const QList<QByteArray> tokens = numberTokens(text);
    // Leftover tokens mean that numbers and nodes were paired wrongly, so the whole result is
    // given up; root frees the tree.
    if (!keepTexts(root.get(), tokens, next) || next != tokens.size())
        return Ptr();
    return root;
}

bool isNumber(const cJSON *node) { return node && (cJSON_IsNumber(node) || cJSON_IsRaw(node)); }

QString numberText(const cJSON *node)
{
    if (!node)
        return QString();
    if (cJSON_IsRaw(node))
        return QString::fromLatin1(node->valuestring);
    if (cJSON_IsNumber(node)) {
        // Whole values within int range print without a fraction, 3.0 as "3". The rest get 17
        // digits, enough to read the same double back.
        if (node->valuedouble == double(node->valueint))
            return QString::number(node->valueint);
        return QString::number(node->valuedouble, 'g', 17);
    }
    return QString();
}

// The pattern is JSON's number grammar: "-0.5e3" matches, "01", "1." and "+1" do not. \z is used
// because $ would also accept a trailing newline.
bool isNumberLiteral(const QString &text)
{
    static const QRegularExpression literal(
        QStringLiteral("\\A-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?\\z"));
    return literal.match(text).hasMatch();
}

cJSON *createNumberText(const QString &literal)
{
    if (!isNumberLiteral(literal))
        return cJSON_CreateNumber(0);
    // cJSON copies the text, so the temporary byte array may go away.
    return cJSON_CreateRaw(literal.toLatin1().constData());
}

QByteArray printCompact(const cJSON *node)
{
    if (!node)
        return QByteArray();
    char *printed = cJSON_PrintUnformatted(node);
    if (!printed)
        return QByteArray();
    QByteArray out(printed);
    cJSON_free(printed);
    return out;
}

QByteArray hexDigitsToBytes(const QByteArray &text)
{
    QByteArray digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
            digits += c;
    }
    // fromHex pairs digits from the end, so an odd count would shift every byte. "4a4" is cut to
    // "4a" instead of becoming 04 a4.
    if (digits.size() % 2)
        digits.chop(1);
    return QByteArray::fromHex(digits);
}

} // namespace VXJsonText
