/*
 * Converts one label record to and from a JSON object; reading needs all three keys and leaves the
 * record untouched when one is missing.
 */
#include "roilabelinfo.h"

bool RoiLabelInfo::fromJson(const QJsonObject &o)
{
    if (!o.contains(QStringLiteral("index")) || !o.contains(QStringLiteral("uuid"))
        || !o.contains(QStringLiteral("label")))
        return false;
    // Only presence is checked: a value of another type reads as 0 or as an empty string.
    index = o.value(QStringLiteral("index")).toInt();
    uuid = o.value(QStringLiteral("uuid")).toString();
    label = o.value(QStringLiteral("label")).toString();
    return true;
}

QJsonObject RoiLabelInfo::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("index"), index);
    o.insert(QStringLiteral("uuid"), uuid);
    o.insert(QStringLiteral("label"), label);
    return o;
}
