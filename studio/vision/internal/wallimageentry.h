#pragma once

// One image of the vision image wall: the bytes as received, its result, its thumbnail and
// the run's statistics.

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QPixmap>
#include <QString>

struct WallImageEntry
{
    QString type;
    QByteArray data;
    QByteArray ext;
    QByteArray raw;
    QPixmap thumbnail;
    int width = 0;
    int height = 0;
    QDateTime time = QDateTime::currentDateTime();
    QMap<QString, QString> statistics;

    void reset()
    {
        *this = WallImageEntry();
    }
};
