#pragma once

// The update server's reply to a version check.

#include "studio_tools_global.h"

#include <QString>
#include <QUrl>

struct STUDIO_TOOLS_TEST_EXPORT VXUpdateInfo
{
    QString code;
    QString AppName;
    QString Version;
    QUrl Url;
    QString md5;
    qint64 size = 0;

    // Reads a reply; false when it is not a JSON object (every member stays empty).
    static bool fromReply(const QByteArray &body, VXUpdateInfo *info);
    // A check's result from its reply: 1 a package is offered, 0 the studio is the latest
    // (also for a reply that is no JSON object: how a server says "nothing newer" is its own).
    static int checkResult(const QByteArray &body, VXUpdateInfo *info);
    // A package for this studio is offered: code "0000", our product, a version, a valid URL.
    bool offersPackage() const;
    // The version as a file-name part: letters, digits, ".", "_" and "-", at most 32.
    bool hasSafeVersion() const;
    // The downloaded package's file name ("Quorbix_V<version>.zip", one "V" also when the
    // version text begins with one); empty for an unsafe version.
    QString packageFileName() const;
    // The version as the user reads it: "V9.99.000.1" whether or not the reply gave the "V".
    QString displayVersion() const;
};
