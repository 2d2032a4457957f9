#include "vxscriptfile.h"

#include "devicecodec.h"
#include "vxscripttext.h"
#include "vxconfig.h"

#include <QMutex>

#include "vxsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>

QString VXScriptFile::decode(const QByteArray &data) { return VXScriptText::decode(data, deviceCodec()); }

QByteArray VXScriptFile::encode(QString text)
{
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text.toUtf8();
}

QString VXScriptFile::documentPath(const QString &stem, const QString &suffix)
{
    return documentPath(stem, suffix, VXSettings::instance()->language());
}

QString VXScriptFile::documentPath(const QString &stem, const QString &suffix, const QString &language)
{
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
