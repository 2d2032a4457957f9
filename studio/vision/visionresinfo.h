#pragma once

// A resource kept on a camera (a model or a template) and its group.

#include "studio_vision_global.h"

#include <QList>
#include <QMetaType>
#include <QString>

struct STUDIO_VISION_EXPORT VisionResInfo
{
    QString uuid;
    QString name;
    QString path;
    QString op;

    // The resource reference a tool parameter holds: compact JSON with the group's uuid.
    static bool toJson(const VisionResInfo &info, const QString &groupUuid, QString &text);
    static bool fromJson(const QString &text, VisionResInfo &info, QString &groupUuid);
};

struct STUDIO_VISION_TEST_EXPORT VisionResGroup
{
    QString uuid;
    QString name;
    QList<VisionResInfo> list;
};

Q_DECLARE_METATYPE(VisionResInfo)
Q_DECLARE_METATYPE(VisionResGroup)
