#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QMap>
#include <QStringList>

#include <functional>

class VXDeviceCapabilities;
class VXDeviceImages;
class VXDevicePages;
class VXDeviceQueue;
class VXDeviceScripts;
class VXDeviceValues;
class VXEditJournal;
class VXEditSender;
class VXIndexedTags;
class VXModelLink;

// Loading a device's answer lists and reading them back after changes. The exchanges
// run on the calling thread (the command thread, mostly); every list change runs on the
// model's thread.
class STUDIO_DEVICE_EXPORT VXDeviceSync
{
public:
    // The code of an exchange given up (the link went while waiting).
    static constexpr int Abandoned = -999;
    // What syncImageSettings returns when the device answered the image query with nothing.
    static constexpr int ImageEmptyAnswer = -30;

    VXDeviceSync(VXModelLink &link, VXDeviceValues &values, VXEditJournal &journal,
                 VXDeviceCapabilities &caps, VXDeviceQueue &queue, VXDevicePages &pages,
                 VXDeviceScripts &scripts, VXDeviceImages &images, VXEditSender &edits)
        : m_link(link), m_values(values), m_journal(journal), m_caps(caps), m_queue(queue), m_pages(pages),
          m_scripts(scripts), m_images(images), m_edits(edits)
    {
    }
    VXDeviceSync(const VXDeviceSync &) = delete;
    VXDeviceSync &operator=(const VXDeviceSync &) = delete;

    bool syncDeviceSettings(bool full);
    int syncFormatSettings();
    int getSyncCmds();
    int syncGetLenCmds();
    int syncExtendData();
    int syncResizeCmds();
    bool rebuildConfigLibs();
    bool syncSettingsEx(bool emitChanged, bool valueChanged, QStringList *changed = nullptr);
    bool rereadAfterReconnect(QStringList *dropped);
    static VXJobResult syncSettingsExJob(VXDeviceCommandPtr model);
    int syncImageSettings();
    QMap<QString, QString> lenValues() const { return m_lenValues; }
    int luaSyncState() const { return m_luaSyncState; }

private:
    int queryInto(const QString &command, QMap<QString, QByteArray> &map, bool &ok);
    int storeSingleAnswers(const QStringList &cmds, VXIndexedTags &list, const char *failText);
    int queryEach(const QStringList &cmds, char marker, const char *failText,
                  const std::function<void(const QMap<QString, QByteArray> &)> &store);
    void storeAll(VXIndexedTags &list, const QMap<QString, QByteArray> &map);
    void storeRangeAnswers(const QMap<QString, QByteArray> &map);
    void storeInto(VXIndexedTags &list, const QString &cmd, const QByteArray &value);
    void normalizeIppSet(VXIndexedTags &list);
    QByteArray yuvCorrected(const QByteArray &gwh, const QString &format) const;

    VXModelLink &m_link;
    VXDeviceValues &m_values;
    VXEditJournal &m_journal;
    VXDeviceCapabilities &m_caps;
    VXDeviceQueue &m_queue;
    VXDevicePages &m_pages;
    VXDeviceScripts &m_scripts;
    VXDeviceImages &m_images;
    VXEditSender &m_edits;
    int m_luaSyncState = 0;
    QMap<QString, QString> m_lenValues;
};
