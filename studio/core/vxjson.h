#pragma once
#include "studio_core_global.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariant>

// JSON helpers that never report parse errors: what cannot be had is simply absent.
STUDIO_CORE_EXPORT QJsonObject jsonObjectFromBytes(const QByteArray &bytes);
STUDIO_CORE_EXPORT QJsonObject jsonObjectFromString(const QString &text);
STUDIO_CORE_EXPORT bool isValidJson(const QByteArray &bytes);
STUDIO_CORE_EXPORT QByteArray jsonObjectToBytes(const QJsonObject &object,
                             QJsonDocument::JsonFormat format = QJsonDocument::Compact);
STUDIO_CORE_EXPORT QVariant jsonValueOf(const QJsonObject &object, const QString &key);
STUDIO_CORE_EXPORT QVariant jsonValueFromBytes(const QByteArray &bytes, const QString &key);
STUDIO_CORE_EXPORT QJsonArray jsonArrayOf(const QJsonObject &object, const QString &key);
STUDIO_CORE_EXPORT bool jsonGetString(const QJsonObject &object, const QString &key, QString &text);
STUDIO_CORE_EXPORT bool jsonGetStringFromBytes(const QByteArray &bytes, const QString &key, QString &text);
STUDIO_CORE_EXPORT bool jsonGetInt(const QJsonObject &object, const QString &key, int &value);
STUDIO_CORE_EXPORT bool jsonGetDouble(const QJsonObject &object, const QString &key, double &value);
