/*
 * Turns the update server's JSON reply into plain fields and decides from them whether a package
 * is offered. Parsing only normalises the fields; judging the offer and the version text are
 * separate steps, so a caller must test the version before it uses the file name.
 */
#include "vxupdateinfo.h"

#include "updatenames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

bool VXUpdateInfo::fromReply(const QByteArray &body, VXUpdateInfo *info)
{
    *info = VXUpdateInfo();
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    // A missing key or a value that isn't a string becomes an empty string, which offersPackage()
    // then rejects where the field is required.
    auto text = [&o](const char *key) {
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isString() ? v.toString() : QString();
    };
    info->code = text("code");
    info->AppName = text("AppName");
    info->Version = text("Version");
    info->Url = QUrl(text("Url"), QUrl::TolerantMode);
    info->md5 = text("md5");
    const QJsonValue size = o.value(QStringLiteral("size"));
    const double d = size.toDouble(-1);
    // Accepts whole numbers from 0 to 2147483647: 1024 stays 1024, while 10.5, -3 or the string
    // "1024" become 0. The range tests come first, so the cast to qint64 can't overflow.
    info->size = size.isDouble() && d >= 0 && d <= 2147483647.0 && d == qint64(d) ? qint64(d) : 0;
    return true;
}

bool VXUpdateInfo::offersPackage() const
{
    return code == QLatin1String("0000") && AppName == QLatin1String("Quorbix") && !Version.isEmpty() && !Url.isEmpty()
        && Url.isValid();
}

bool VXUpdateInfo::hasSafeVersion() const
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9._-]{1,32}$"));
    // "." and ".." pass the pattern but name directories, so they are excluded separately.
    return safe.match(Version).hasMatch() && Version != QLatin1String(".") && Version != QLatin1String("..");
}

int VXUpdateInfo::checkResult(const QByteArray &body, VXUpdateInfo *info)
{
    // The return value can be ignored: a failed parse leaves the fields empty, which yields 0.
    fromReply(body, info);
    return info->offersPackage() ? 1 : 0;
}

QString VXUpdateInfo::packageFileName() const
{
    if (!hasSafeVersion())
        return QString();
    return QStringLiteral("%1_%2.%3")
        .arg(QLatin1String(VXUpdateNames::kProductWord), displayVersion(), QLatin1String(VXUpdateNames::kPackageSuffix));
}

QString VXUpdateInfo::displayVersion() const
{
    // The studio's own version text already carries its "V" ("V2.03.006.4").
    if (Version.startsWith(QLatin1Char('V')) || Version.startsWith(QLatin1Char('v')))
        return QLatin1Char('V') + Version.mid(1);
    return QLatin1Char('V') + Version;
}
