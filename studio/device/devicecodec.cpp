#include "devicecodec.h"

#include <QRegularExpression>
#include <QTextCodec>

QTextCodec *deviceCodec()
{
    static QTextCodec *const codec = [] {
        QTextCodec *c = QTextCodec::codecForName("GBK");
        return c ? c : QTextCodec::codecForName("UTF-8");
    }();
    return codec;
}

QByteArray toDeviceBytes(const QString &text)
{
    return deviceCodec()->fromUnicode(text);
}

QString fromDeviceBytes(const QByteArray &bytes)
{
    return deviceCodec()->toUnicode(bytes);
}

bool isSafeCommandValue(const QByteArray &value)
{
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == ';' || c == ',')
            return false;
    }
    return true;
}

namespace {
bool isDecimalText(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool isColorRangeValue(const QString &text)
{
    const int bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0 || text.leftRef(bar).contains(QLatin1Char(',')))
        return false;
    for (const QString &part : text.mid(bar + 1).split(QLatin1Char(':'))) {
        if (!part.contains(QLatin1Char(',')))
            continue;
        const QStringList numbers = part.split(QLatin1Char(','));
        if (numbers.size() != 6)
            return false;
        for (const QString &n : numbers)
            if (!isDecimalText(n))
                return false;
    }
    return true;
}

// Every "," is the comma of "{digits,digits}" or "{digits,}" whose "{" is not escaped.
bool isQuantifierCommaPattern(const QString &text)
{
    if (!QRegularExpression(text).isValid())
        return false;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char(','))
            continue;
        int open = i - 1;
        while (open >= 0 && text.at(open).isDigit() && text.at(open).unicode() < 128)
            --open;
        if (open < 0 || open == i - 1 || text.at(open) != QLatin1Char('{'))
            return false;
        int backslashes = 0;
        for (int b = open - 1; b >= 0 && text.at(b) == QLatin1Char('\\'); --b)
            ++backslashes;
        if (backslashes % 2)
            return false;
        int close = i + 1;
        while (close < text.size() && text.at(close).isDigit() && text.at(close).unicode() < 128)
            ++close;
        if (close >= text.size() || text.at(close) != QLatin1Char('}'))
            return false;
    }
    return true;
}
} // namespace

bool isComposedCommandValue(const QString &grammar, const QByteArray &value)
{
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == ';')
            return false;
    }
    const QString text = QString::fromUtf8(value);
    if (grammar == QLatin1String("ColorRange"))
        return isColorRangeValue(text);
    if (grammar == QLatin1String("RegExpEdit"))
        return isQuantifierCommaPattern(text);
    return false;
}
