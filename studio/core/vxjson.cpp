#include "vxjson.h"

#include "vxuihelper.h"

#include <QDomDocument>
#include <QTextStream>


QJsonObject jsonObjectFromBytes(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && doc.isObject() ? doc.object() : QJsonObject();
}

QJsonObject jsonObjectFromString(const QString &text) { return jsonObjectFromBytes(text.toUtf8()); }

bool isValidJson(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && !doc.isNull();
}

QByteArray jsonObjectToBytes(const QJsonObject &object, QJsonDocument::JsonFormat format)
{
    return QJsonDocument(object).toJson(format);
}

QVariant jsonValueOf(const QJsonObject &object, const QString &key)
{
    return object.contains(key) ? object.value(key).toVariant() : QVariant();
}

QVariant jsonValueFromBytes(const QByteArray &bytes, const QString &key)
{
    return jsonValueOf(jsonObjectFromBytes(bytes), key);
}

QJsonArray jsonArrayOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

bool jsonGetString(const QJsonObject &object, const QString &key, QString &text)
{
    const QJsonValue value = object.value(key);
    if (!(value.isString() || value.isDouble() || value.isBool()))
        return false;
    text = value.toVariant().toString();
    return true;
}

bool jsonGetStringFromBytes(const QByteArray &bytes, const QString &key, QString &text)
{
    return jsonGetString(jsonObjectFromBytes(bytes), key, text);
}

bool jsonGetInt(const QJsonObject &object, const QString &key, int &value)
{
    const QVariant v = jsonValueOf(object, key);
    if (!v.isValid() || !v.canConvert<int>())
        return false;
    bool ok = false;
    // A double member rounds to the nearest integer.
    const int type = int(v.type());
    if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::ULongLong) {
        // Beyond the int range (1e+60 from a device) the rounding itself would be undefined,
        // and a wider integer would be cut to another number.
        const double d = v.toDouble(&ok);
        // (qRound of a negative steps one below it: the lowest int itself is left out.)
        ok = ok && d >= -2147483647.0 && d < 2147483647.5;
        value = ok ? qRound(d) : 0;
    } else {
        value = v.toInt(&ok);
    }
    if (!ok)
        value = 0;
    return ok;
}

bool jsonGetDouble(const QJsonObject &object, const QString &key, double &value)
{
    const QVariant v = jsonValueOf(object, key);
    if (!v.isValid() || !v.canConvert<double>())
        return false;
    bool ok = false;
    value = v.toDouble(&ok);
    if (!ok)
        value = 0;
    return ok;
}

bool VXUIHelper::appendXmlFragment(QDomNode &parent, const QString &xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml, false))
        return false;
    parent.appendChild(doc.documentElement());
    return true;
}

bool VXUIHelper::findChildElement(const QDomNode &parent, const QString &name, QString &text)
{
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull() || element.tagName() != name)
            continue;
        QTextStream stream(&text);
        element.save(stream, 4);
        return true;
    }
    return false;
}
