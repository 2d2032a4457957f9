#pragma once
#include "studio_core_global.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// The studio's file-system locations: the per-user data folder chosen at start-up and the
// application folder with its read-only "models" tree. Nothing is cached; every call looks
// at the file system again.
class STUDIO_CORE_EXPORT VXConfig : public QObject
{
    Q_OBJECT
public:
    static VXConfig *instance();

    // Chooses the data folder, installs the crash handler and starts the logger.
    void init();

    QString dataPath() const;
    QString dataSubDir(const QString &name = QString()) const;
    QString modelsDir(const QString &name) const;
    QString devicesDir(const QString &deviceId) const;
    QString databaseDir() const;
    QString softwareIniPath() const;
    QString aliasFilePath() const;

    static QString appDir();
    static QString barcodeSettingDir();
    static QString offlineSettingDir();
    static QString rfidSettingDir();
    static QString resourcesDir();
    static QString localSettingDir();
    static QString trainingSettingDir();
    QString findModelsSubDir(const QString &name) const;
    static QString imagesDir(const QString &relative, const QString &base = QString());
    static QString tempDir();
    static QList<QPair<QString, QString>> languageList();
    static QString crashDumpPath();

    // Device-supplied text made safe as one folder name: ':' and anything outside
    // [A-Za-z0-9._-] become '_'; "", "." and ".." give empty text.
    static QString safeFolderName(const QString &text);
    // The data folder that init() would choose now (from VX_DATA_PATH, the user's folder
    // and the application folder, in this order).
    static QString chooseDataFolder();
    // Points the application folder elsewhere (empty: the executable's folder again).
    static void setAppDirOverride(const QString &path);
    // The program version text ("V2.03.006.4").
    static QString programVersion();

private:
    VXConfig();
    QString m_dataPath;
};
