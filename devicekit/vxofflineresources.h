#pragma once

// The demo camera's model and template groups (AMO*, BMI*, OST*), kept in memory for the
// connection and seeded from the sample folder's resources.json; template pictures from its
// templates/ folder. Uploads get a new uuid.

#include <QByteArray>
#include <QJsonArray>
#include <QMap>
#include <QString>

class VXOffLineResources
{
public:
    void load(const QString &folder);
    bool handles(const QString &command) const;
    // The answer's value; ok false for a refusal.
    QByteArray handle(const QString &command, const QByteArray &payload, bool &ok);

private:
    QJsonArray &groups(const QString &command);
    int groupIndex(const QJsonArray &list, const QString &uuid) const;
    QString newUuid(const char *prefix);

    QJsonArray m_models;
    QJsonArray m_templates;
    // Template uuid to its picture (thumbnail and full image are the same bytes here).
    QMap<QString, QByteArray> m_pictures;
    int m_serial = 0;
};
