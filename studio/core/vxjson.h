#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariant>

// JSON helpers that never report parse errors: what cannot be had is simply absent.
QJsonObject jsonObjectFromBytes(const QByteArray &bytes);
QJsonObject jsonObjectFromString(const QString &text);
bool isValidJson(const QByteArray &bytes);
QByteArray jsonObjectToBytes(const QJsonObject &object,
                             QJsonDocument::JsonFormat format = QJsonDocument::Compact);
QVariant jsonValueOf(const QJsonObject &object, const QString &key);
QVariant jsonValueFromBytes(const QByteArray &bytes, const QString &key);
QJsonArray jsonArrayOf(const QJsonObject &object, const QString &key);
bool jsonGetString(const QJsonObject &object, const QString &key, QString &text);
bool jsonGetStringFromBytes(const QByteArray &bytes, const QString &key, QString &text);
bool jsonGetInt(const QJsonObject &object, const QString &key, int &value);
bool jsonGetDouble(const QJsonObject &object, const QString &key, double &value);
