#pragma once
#include "studio_training_global.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

// Every file of a training project goes through here: written as UTF-8 through a save file
// (an old file survives a failed write), read as UTF-8, or as GBK when the bytes are not
// valid UTF-8 (projects written by older tools in the local code page).
class STUDIO_TRAINING_TEST_EXPORT TrainingFiles
{
public:
    static bool writeText(const QString &path, const QString &text);
    static bool writeBytes(const QString &path, const QByteArray &bytes);
    static bool writeJson(const QString &path, const QJsonDocument &doc);
    // False when the file is missing or unreadable.
    static bool readText(const QString &path, QString *text);
    static QString decode(const QByteArray &bytes);
    // Indented JSON with four spaces, object keys sorted, CR LF line ends.
    static QString jsonText(const QJsonDocument &doc);
    // The folder and its parents; the result is not looked at by callers.
    static void ensureDir(const QString &path);
    // True when path lies inside folder (both cleaned, no "..").
    static bool isInside(const QString &path, const QString &folder);
};
