#pragma once

// One decoded device log record: the studio's local time of decoding, the level (-1 when the
// frame carries none) and the log line.

#include <QList>
#include <QMetaType>
#include <QString>

struct stLogData
{
    QString time;
    int level = -1;
    QString data;
};

Q_DECLARE_METATYPE(stLogData)
Q_DECLARE_METATYPE(QList<stLogData>)
