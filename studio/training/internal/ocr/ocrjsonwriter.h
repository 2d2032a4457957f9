#pragma once
#include "studio_training_global.h"

#include <QByteArray>
#include <QJsonValue>

// Writes JSON as the camera's own tools do: four-space indent, members sorted by key,
// "key": value, integral numbers without a fraction, non-ASCII text unescaped, UTF-8.
class STUDIO_TRAINING_TEST_EXPORT OcrJsonWriter
{
public:
    static QByteArray write(const QJsonValue &value);
};
