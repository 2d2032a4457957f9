#pragma once
#include "studio_core_global.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

// Resolves text keys ("#IDS_OK") into the current language: the studio's table with the
// user's overrides merged in, and the table of the device model in use on top of it.
class STUDIO_CORE_EXPORT VXI18nUtil : public QObject
{
    Q_OBJECT
public:
    static VXI18nUtil *instance();

    static QString translate(const QString &key, const QString &variant = QString(),
                             bool *found = nullptr);
    static QString textById(const QString &id);
    static bool isCurrentLanguage(const QString &language);

    bool loadLanguage(const QString &language);
    bool loadDeviceTexts(const QString &deviceModel, const QString &folder = QString());
    void mergeTexts(const QMap<QString, QString> &texts);

    QString language() const { return m_language; }

    // Reads one table file into the map; false when missing, malformed or not "language".
    static bool loadTable(const QString &path, QHash<QString, QString> *texts);

private:
    VXI18nUtil();
    QString m_language;
    QHash<QString, QString> m_mainTexts;
    QHash<QString, QString> m_deviceTexts;
};
