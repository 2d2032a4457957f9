#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"
#include "vxpageitem.h"

#include <QMap>
#include <QStringList>
#include <QVector>

class VXDeviceCommand;

// A device's settings export file: writing the device's settings into one and reading
// one back into the device. Part of a VXDeviceCommand, whose values, edits and stream it uses.
class STUDIO_DEVICE_EXPORT VXSettingsFile
{
public:
    explicit VXSettingsFile(VXDeviceCommand &model) : m_model(model) {}
    VXSettingsFile(const VXSettingsFile &) = delete;
    VXSettingsFile &operator=(const VXSettingsFile &) = delete;

    bool exportSettings(const QString &path);
    const QStringList &exportCmds() const { return m_exportCmds; }

    // 0 the file fits the device, 4 it is another model's; 1 to 3 it cannot be read.
    int checkImportFile(const QString &path, QStringList &unknown);
    bool importSettings(const QString &path, QStringList &failed);
    bool collectCmdItems(QMap<QString, VXPageItem> &items, QMap<QString, VXPageItem> &allItems, bool import);
    // leftOut receives the library commands whose values were not taken (no settings, or
    // outside what the device announced); a block that would add one is not taken at all.
    bool importConfigLibs(const QString &text, QStringList *leftOut = nullptr);
    bool importUnlistedCmds(const QVector<ChangedCmdInfo> &unlisted, QStringList &failed);

private:
    bool buildExportCmds();
    QString exportValue(const QString &cmd) const;

    VXDeviceCommand &m_model;
    QStringList m_exportCmds;
};
