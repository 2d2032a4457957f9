#pragma once
#include "studio_core_global.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <limits>

// JSON helpers that never report parse errors: what cannot be had is simply absent.
STUDIO_CORE_EXPORT QJsonObject jsonObjectFromBytes(const QByteArray &bytes);
STUDIO_CORE_EXPORT QJsonObject jsonObjectFromString(const QString &text);
STUDIO_CORE_EXPORT bool isValidJson(const QByteArray &bytes);
STUDIO_CORE_EXPORT QByteArray jsonObjectToBytes(const QJsonObject &object,
                             QJsonDocument::JsonFormat format = QJsonDocument::Compact);
STUDIO_CORE_TEST_EXPORT QVariant jsonValueOf(const QJsonObject &object, const QString &key);
STUDIO_CORE_EXPORT QVariant jsonValueFromBytes(const QByteArray &bytes, const QString &key);
STUDIO_CORE_EXPORT QJsonArray jsonArrayOf(const QJsonObject &object, const QString &key);
STUDIO_CORE_EXPORT bool jsonGetString(const QJsonObject &object, const QString &key, QString &text);
STUDIO_CORE_EXPORT bool jsonGetStringFromBytes(const QByteArray &bytes, const QString &key, QString &text);
STUDIO_CORE_EXPORT bool jsonGetInt(const QJsonObject &object, const QString &key, int &value);
STUDIO_CORE_EXPORT bool jsonGetDouble(const QJsonObject &object, const QString &key, double &value);

// A number read from outside (a device's JSON) as an integer type. Converting NaN or a value
// outside the type's range is undefined behaviour, so those give the fallback instead.
template<typename Int>
constexpr bool jsonNumberFits(double d)
{
    // The upper bound as max + 1, which a double holds exactly for every integer type.
    return d >= double(std::numeric_limits<Int>::min())
        && d < 2.0 * double(std::numeric_limits<Int>::max() / 2 + 1);
}
template<typename Int>
constexpr Int jsonNumberAs(double d, Int fallback = 0)
{
    return jsonNumberFits<Int>(d) ? Int(d) : fallback;
}
