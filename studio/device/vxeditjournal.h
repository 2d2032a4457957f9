#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QMap>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class ConfigLib;
class VXDeviceCommand;

// A device's edits not yet saved (the change history, newest last), the imported edits
// waiting for the next save, and its configuration libraries. Part of a VXDeviceCommand,
// which announces every change of the history.
class STUDIO_DEVICE_EXPORT VXEditJournal
{
public:
    explicit VXEditJournal(VXDeviceCommand &model) : m_model(model) {}
    ~VXEditJournal();
    VXEditJournal(const VXEditJournal &) = delete;
    VXEditJournal &operator=(const VXEditJournal &) = delete;

    // The value of an edit not yet saved: the library's when it holds the command.
    QVariant getChangedValue(const QString &cmd, ConfigLib *lib = nullptr) const;
    // The edit's value, else the device's.
    QByteArray getEditedValue(const QString &cmd, ConfigLib *lib = nullptr, bool base64 = false) const;
    QString getEditedValueString(const QString &cmd, ConfigLib *lib = nullptr, bool base64 = false) const;
    QVariantMap getEditedValues(const QStringList &cmds, ConfigLib *lib = nullptr) const;

    void addChangedCmd(const ChangedCmdInfo &info);
    void removeChangedCmd(const QString &cmd);
    void clearChangedCmds();
    const QVector<ChangedCmdInfo> &changedCmds() const { return m_history; }
    QVector<ChangedCmdInfo> &history() { return m_history; }
    QVector<ChangedCmdInfo> &pendingImportCmds() { return m_importCmds; }

    ConfigLib *configLib(int id) const { return m_configLibs.value(id, nullptr); }
    QString configLibName(int id) const;
    QMap<int, QString> configLibNames() const;
    QStringList configLibIdTexts() const;
    int configLibCount() const { return m_configLibs.size(); }
    bool hasEnabledConfigLib() const;
    const QMap<int, ConfigLib *> &configLibs() const { return m_configLibs; }
    QMap<int, ConfigLib *> &libraries() { return m_configLibs; }

private:
    VXDeviceCommand &m_model;
    QVector<ChangedCmdInfo> m_history;
    QVector<ChangedCmdInfo> m_importCmds;
    QMap<int, ConfigLib *> m_configLibs;
};
