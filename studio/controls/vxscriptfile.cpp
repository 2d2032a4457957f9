#include "vxscriptfile.h"

#include "devicecodec.h"
#include "vxconfig.h"

#include <QMutex>

#include "vxsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>

namespace {
QString upToZero(const QString &text)
{
    const int zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}
} // namespace

QString VXScriptFile::decode(const QByteArray &data)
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
    if (state.invalidChars == 0)
        return upToZero(utf8);
    return deviceCodec()->toUnicode(data);
}

QByteArray VXScriptFile::encode(QString text)
{
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text.toUtf8();
}

QString VXScriptFile::documentPath(const QString &stem, const QString &suffix)
{
    const QString language = VXSettings::instance()->language();
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z_-]+$"));
    if (!safe.match(language).hasMatch())
        return QString();
    bool known = false;
    for (const auto &entry : VXConfig::languageList())
        known = known || entry.first == language;
    if (!known)
        return QString();
    const QString folder = QDir::cleanPath(VXConfig::resourcesDir() + QStringLiteral("/doc"));
    const QString path = QDir::cleanPath(QStringLiteral("%1/%2_%3.%4").arg(folder, stem, language, suffix));
    if (!path.startsWith(folder + QLatin1Char('/')) || !QFileInfo(path).isFile())
        return QString();
    return path;
}
