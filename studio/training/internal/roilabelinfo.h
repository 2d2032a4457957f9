#pragma once
#include "studio_training_global.h"

#include <QJsonObject>
#include <QString>

// The label of one ROI of an image.
struct STUDIO_TRAINING_TEST_EXPORT RoiLabelInfo
{
    int index = 0;
    QString uuid;
    QString label;

    bool fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
};
