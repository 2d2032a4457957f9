// Bytes shown as text and text read back into bytes.
#include "vxuihelper.h"

#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>

QString VXUIHelper::bytesToNumberText(const QByteArray &bytes, int base, int fieldWidth)
{
    QString out;
    out.reserve(bytes.size() * (fieldWidth + 1));
    for (const char c : bytes) {
        if (base == 10 || base == 8) {
            const int value = int(qint8(c));
            if (value < 0)
                out += QLatin1Char('-');
            out += QString::number(qAbs(value), base);
        }
        else
            out += QStringLiteral("%1").arg(uint(quint8(c)), fieldWidth, base, QLatin1Char('0'));
        out += QLatin1Char(' ');
    }
    return out;
}

QString VXUIHelper::bytesToDisplayText(const QByteArray &bytes, int mode)
{
    switch (mode) {
    case 0:
        return bytesToNumberText(bytes, 2, 8);
    case 1:
        return bytesToNumberText(bytes, 8, 3);
    case 2:
        return bytesToNumberText(bytes, 10, 3);
    case 3:
        return bytesToNumberText(bytes, 16, 2);
    case 4:
        return QString::fromLatin1(bytes.constData(), bytes.size());
    default:
        return QString::fromUtf8(bytes.constData(), bytes.size());
    }
}

QByteArray VXUIHelper::textToBytesByMode(const QString &text, int mode)
{
    static const int bases[] = {2, 8, 10, 16};
    if (mode < 0 || mode > 4)
        return text.toUtf8();
    if (mode == 4)
        return text.toLatin1();
    QByteArray out;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out += char(token.toLongLong(nullptr, bases[mode]) & 0xff);
    return out;
}

QString VXUIHelper::hexToText(const QString &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

QByteArray VXUIHelper::hexTextToBytes(const QString &text)
{
    QByteArray out;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qlonglong value = token.toLongLong(nullptr, 16);
        out += value == 0 ? ' ' : char(value & 0xff);
    }
    return out;
}

QString VXUIHelper::removeNonHexChars(const QString &text)
{
    static const QRegularExpression nonHex(QStringLiteral("[^0-9a-fA-F]"));
    const QString digits = QString(text).remove(nonHex).toUpper();
    QString out;
    out.reserve(digits.size() * 3 / 2 + 1);
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 2 == 0)
            out += QLatin1Char(' ');
        out += digits.at(i);
    }
    return out;
}

const QMap<int, QString> &VXUIHelper::controlCharNames()
{
    static const QMap<int, QString> names = [] {
        static const char *const list[] = {
            "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
            "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
            "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
        QMap<int, QString> map;
        for (int i = 0; i < 32; ++i)
            map.insert(i, QString::fromLatin1(list[i]));
        map.insert(32, QStringLiteral(" "));
        map.insert(127, QStringLiteral("DEL"));
        return map;
    }();
    return names;
}

namespace {
bool decodeStrict(const char *codecName, const QByteArray &bytes, QString *out)
{
    QTextCodec *codec = QTextCodec::codecForName(codecName);
    if (!codec)
        return false;
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    *out = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return false;
    // Qt's GBK table maps bytes it has no character for into the private-use area.
    for (const QChar c : *out) {
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            return false;
    }
    return true;
}
} // namespace

QString VXUIHelper::bytesToDecodedText(const QByteArray &bytes, bool escapeControlChars)
{
    const QMap<int, QString> &names = controlCharNames();
    QByteArray text;
    if (escapeControlChars) {
        text.reserve(bytes.size());
        for (const char c : bytes) {
            const int code = int(qint8(c));
            auto it = names.constFind(code);
            if (it != names.constEnd()) {
                text += '<';
                text += it->toLatin1();
                text += '>';
            } else {
                text += c;
            }
        }
    } else {
        text = bytes;
        text.replace('\0', ' ');
    }
    // Plain ASCII, most of what readers send, is the same text in every codec tried below: no
    // codec lookup and no second pass over the characters.
    if (std::all_of(text.cbegin(), text.cend(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(text.constData(), text.size());
    QString out;
    if (decodeStrict("UTF-8", text, &out) || decodeStrict("GBK", text, &out))
        return out;
    return QString::fromLatin1(text.constData(), text.size());
}

QString VXUIHelper::bytesToEscapedText(const QByteArray &bytes, bool keepLineBreaks)
{
    if (bytes.isEmpty())
        return QString();
    const QMap<int, QString> &names = controlCharNames();
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (keepLineBreaks && (u == 0x0a || u == 0x0d || u == 0x20)) {
            out += QLatin1Char(char(u));
            continue;
        }
        auto it = names.constFind(u);
        if (it != names.constEnd())
            out += QStringLiteral("<%1>").arg(*it);
        else
            out += QChar(ushort(u));
    }
    return out;
}

QString VXUIHelper::charDisplayName(int code)
{
    const QMap<int, QString> &names = controlCharNames();
    auto it = names.constFind(code);
    if (it != names.constEnd())
        return *it;
    if (code >= 128 && code <= 159)
        return QStringLiteral(" ");
    return QString(QChar(ushort(code)));
}

QString VXUIHelper::charactersForMessage(const QString &characters)
{
    // Printable characters stay together; a coded one stands apart, so "U+DC01" cannot run into
    // the letters around it.
    QStringList parts;
    bool lastPrintable = false;
    for (int i = 0; i < characters.size(); ++i) {
        const QChar c = characters.at(i);
        uint code = c.unicode();
        QString one(c);
        if (c.isHighSurrogate() && i + 1 < characters.size() && characters.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, characters.at(i + 1));
            one = characters.mid(i++, 2);
        }
        const bool printable = QChar::isPrint(code) && !QChar::isSurrogate(code);
        if (!printable)
            one = QStringLiteral("U+") + QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        if (printable && lastPrintable)
            parts.last() += one;
        else
            parts << one;
        lastPrintable = printable;
    }
    return parts.join(QLatin1Char(' '));
}

bool VXUIHelper::isDigitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}
