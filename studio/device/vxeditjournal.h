#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QMap>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>

class ConfigLib;
class VXDeviceValues;
class VXModelLink;

// A device's edits not yet saved (the change history, newest last), the imported edits
// waiting for the next save, and its configuration libraries. Every change of the history is
// announced through the model's link.
class STUDIO_DEVICE_EXPORT VXEditJournal
{
public:
    // dataFormats gives the device's data formats as the scripts hold them (an edit of them
    // that matches is no change).
    VXEditJournal(VXModelLink &link, const VXDeviceValues &values, std::function<QString()> dataFormats)
        : m_link(link), m_values(values), m_dataFormats(std::move(dataFormats))
    {
    }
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
    // A configuration libraries' value as the libraries write it back: blocks that cannot
    // be read are left out.
    QString normalizeConfigLibValue(const QString &text);

private:
    VXModelLink &m_link;
    const VXDeviceValues &m_values;
    std::function<QString()> m_dataFormats;
    QVector<ChangedCmdInfo> m_history;
    QVector<ChangedCmdInfo> m_importCmds;
    QMap<int, ConfigLib *> m_configLibs;
};
