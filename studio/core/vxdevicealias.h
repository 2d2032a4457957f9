#pragma once
#include "studio_core_global.h"

#include <QMap>
#include <QObject>
#include <QString>

// The user's own names for devices, keyed by serial number, kept in "alias.ini" (JSON).
class STUDIO_CORE_EXPORT VXDeviceAlias : public QObject
{
    Q_OBJECT
public:
    static VXDeviceAlias *instance();

    QString alias(const QString &serialNumber) const;
    bool isAliasTaken(const QString &serialNumber, const QString &alias) const;
    void setAlias(const QString &serialNumber, const QString &alias);

    QString filePath() const { return m_filePath; }
    QMap<QString, QString> aliases() const { return m_aliases; }
    // Re-reads the file (tests and a fresh data folder).
    void reload();

private:
    VXDeviceAlias();
    bool save() const;

    QString m_filePath;
    QMap<QString, QString> m_aliases;
};
