#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"
#include "vxpageitem.h"

#include <QMap>
#include <QStringList>
#include <QVector>

class VXDeviceCapabilities;
class VXDevicePages;
class VXDeviceQueue;
class VXDeviceScripts;
class VXDeviceValues;
class VXEditJournal;
class VXEditSender;
class VXModelLink;
class VXSaveSequence;

// A device's settings export file: writing the device's settings into one and reading
// one back into the device.
class STUDIO_DEVICE_EXPORT VXSettingsFile
{
public:
    VXSettingsFile(VXModelLink &link, VXDeviceValues &values, VXEditJournal &journal,
                   VXDeviceCapabilities &caps, VXDeviceQueue &queue, VXDevicePages &pages,
                   VXDeviceScripts &scripts, VXSaveSequence &save, VXEditSender &edits)
        : m_link(link), m_values(values), m_journal(journal), m_caps(caps), m_queue(queue), m_pages(pages),
          m_scripts(scripts), m_save(save), m_edits(edits)
    {
    }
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

    VXModelLink &m_link;
    VXDeviceValues &m_values;
    VXEditJournal &m_journal;
    VXDeviceCapabilities &m_caps;
    VXDeviceQueue &m_queue;
    VXDevicePages &m_pages;
    VXDeviceScripts &m_scripts;
    VXSaveSequence &m_save;
    VXEditSender &m_edits;
    QStringList m_exportCmds;
};
