#pragma once
// ".ifp" packages: a zip with "upgrade.lua", "cfg.json" and one firmware file, unpacked into
// a folder of this process under the application data location, and the package's upgrade
// check, which runs "CheckUpGrade" in the Lua sandbox.
#include "vxdevicekit_global.h"

#include <QByteArray>
#include <QString>

#include <mutex>

class QLockFile;

class VXDEVICEKIT_INTERNAL IfpPackage
{
public:
    static IfpPackage &instance();

    static bool isIfp(const QString &path);
    bool extract(const QString &path);
    // 0 accepted; 605-608 script failures; any other value is the script's own verdict.
    int checkUpgrade(const QString &qrysys, const QString &basqsy, const QString &ifpchk);
    void removeUnpacked();

    QString folder() const { return m_folder; }
    QString packagePath() const { return m_packagePath; }
    QString scriptPath() const { return m_scriptPath; }
    QString configurationPath() const { return m_configurationPath; }
    QString firmwarePath() const { return m_firmwarePath; }
    QString firmwareSuffix() const { return m_firmwareSuffix; }
    QByteArray configuration() const { return m_configuration; }
    QByteArray configurationHex() const { return m_configurationHex; }

    // Per-process unpack folder: ".../VXFirmware/<uuid>", with a lock file other processes
    // see; start-up clears only folders whose lock is free.
    static QString baseFolder();

private:
    IfpPackage();
    ~IfpPackage();
    void clearStale();

    QString m_folder;
    QString m_packagePath;
    QString m_scriptPath;
    QString m_configurationPath;
    QString m_firmwarePath;
    QString m_firmwareSuffix;
    QByteArray m_configuration;
    QByteArray m_configurationHex;
    QLockFile *m_lock = nullptr;
};
