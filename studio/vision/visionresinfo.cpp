/*
 * Turns a resource reference into compact JSON text and back, keeping the group's uuid beside the
 * four fields of the resource; a reference without a uuid is refused both ways.
 */
#include "visionresinfo.h"

#include "vxjson.h"

bool VisionResInfo::toJson(const VisionResInfo &info, const QString &groupUuid, QString &text)
{
    // Refused before text is touched, so the caller's string keeps its old content.
    if (info.uuid.isEmpty())
        return false;
    const QJsonObject o{{QStringLiteral("group_uuid"), groupUuid}, {QStringLiteral("name"), info.name},
                        {QStringLiteral("op"), info.op},          {QStringLiteral("path"), info.path},
                        {QStringLiteral("uuid"), info.uuid}};
    text = QString::fromUtf8(jsonObjectToBytes(o));
    return true;
}

bool VisionResInfo::fromJson(const QString &text, VisionResInfo &info, QString &groupUuid)
{
    const QJsonObject o = jsonObjectFromString(text);
    if (o.isEmpty())
        return false;
    jsonGetString(o, QStringLiteral("uuid"), info.uuid);
    jsonGetString(o, QStringLiteral("name"), info.name);
    jsonGetString(o, QStringLiteral("path"), info.path);
    jsonGetString(o, QStringLiteral("op"), info.op);
    jsonGetString(o, QStringLiteral("group_uuid"), groupUuid);
    // The uuid is checked after the reads, so the outputs may have changed even on false.
    return !info.uuid.isEmpty();
}
