#pragma once

#include "studio_device_global.h"

#include <QMetaType>
#include <QString>

// Where a device command is shown: one entry of the command-to-page map.
struct STUDIO_DEVICE_TEST_EXPORT VXPageItem
{
    QString cmd;
    QString displayName;
    QString stringList;
    QString controlType;
    int reboot = 0;
    QString pageName;
    QString pageId;
    int pageKind = 0;
    // A password (Password="1"): its value is never shown.
    bool secret = false;
};
Q_DECLARE_METATYPE(VXPageItem)
