#include "vxscripttext.h"

#include <QTextCodec>

namespace {
QString upToZero(const QString &text)
{
    const int zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}
} // namespace

QString VXScriptText::decode(const QByteArray &data, QTextCodec *local)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return upToZero(QString::fromUtf8(data.mid(3)));
    const bool le = data.startsWith("\xFF\xFE"), be = data.startsWith("\xFE\xFF");
    if (le || be) {
        // An odd trailing byte is no code unit.
        QString text;
        const int units = data.size() / 2;
        text.reserve(units);
        for (int i = 1; i < units; ++i) {
            const uchar a = uchar(data.at(2 * i)), b = uchar(data.at(2 * i + 1));
            text.append(QChar(le ? ushort(a | b << 8) : ushort(a << 8 | b)));
        }
        return text;
    }
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), data.size(), &state);
    // A sequence cut off at the end is as invalid as a wrong byte.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return upToZero(utf8);
    return local ? local->toUnicode(data) : QString::fromLatin1(data);
}
