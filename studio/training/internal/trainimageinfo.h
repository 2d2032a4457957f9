#pragma once
#include "studio_training_global.h"

#include <QJsonObject>
#include <QString>

// One image of a training project. Its uuid names the image's annotation files, so only a
// brace uuid is accepted from a file.
class STUDIO_TRAINING_TEST_EXPORT TrainImageInfo
{
public:
    TrainImageInfo();

    QString imageFileName;
    QString imageFilePath;
    QString imageFilePathName;
    bool bIsChecked = false;
    bool bIsSelected = false;
    bool bIsMarked = false;
    QString imageLabel;
    QString uuid;

    // False, record unchanged, when a key is missing. A uuid that is not "{8-4-4-4-12}" in
    // hexadecimal digits is replaced by a fresh one.
    bool fromJson(const QJsonObject &o);
    QJsonObject toJson() const;

    static QString newUuid();
    static bool isValidUuid(const QString &uuid);
};
