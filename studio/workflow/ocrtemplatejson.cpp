/*
 * Splits one JSON object into the texts of its "unprocesseds" and "templates" arrays, clearing
 * both outputs first so that a failure leaves them empty.
 */
#include "ocrtemplatejson.h"

#include "workflowlogging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool parseOcrTemplateJson(const QByteArray &json, QByteArray *unprocesseds, QByteArray *templates)
{
    if (unprocesseds)
        unprocesseds->clear();
    if (templates)
        templates->clear();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(lcWorkflow).noquote() << QStringLiteral("JSON 解析失败:") << error.errorString();
        return false;
    }
    if (!doc.isObject()) {
        qCDebug(lcWorkflow).noquote() << QStringLiteral("JSON 根节点不是对象");
        return false;
    }
    const QJsonObject root = doc.object();
    // A missing key leaves its output empty, while a value that is not an array yields the text of
    // an empty array, because toArray() then returns one.
    const auto take = [&root](const char *key, QByteArray *out) {
        if (out && root.contains(QLatin1String(key)))
            *out = QJsonDocument(root.value(QLatin1String(key)).toArray()).toJson(QJsonDocument::Indented);
    };
    take("unprocesseds", unprocesseds);
    take("templates", templates);
    return true;
}
