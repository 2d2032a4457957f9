#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class VXDeviceQueue;
class VXDeviceValues;
class VXEditJournal;
class VXModelLink;

// A device's data formats, its configuration libraries' answer, and its scripts: the
// script pieces a set travels in and the one script kept aside ("ATLSLP") for a restore.
class STUDIO_DEVICE_EXPORT VXDeviceScripts
{
public:
    // bufferSize gives the most a request to the device may carry (a script travels in
    // pieces that fit).
    VXDeviceScripts(VXModelLink &link, const VXDeviceValues &values, VXEditJournal &journal, VXDeviceQueue &queue,
                    std::function<int()> bufferSize)
        : m_link(link), m_values(values), m_journal(journal), m_queue(queue), m_bufferSize(std::move(bufferSize))
    {
    }
    VXDeviceScripts(const VXDeviceScripts &) = delete;
    VXDeviceScripts &operator=(const VXDeviceScripts &) = delete;

    QString currentDataFormats() const;
    static QString dataFormatsToText(const QString &deviceForm);
    bool reloadConfigLibs();
    bool makeLuaScriptCmds(const ChangedCmdInfo &info, QList<QPair<QString, QByteArray>> &pieces,
                           bool trailingQuery, int chunkSize = -1);
    static QString luaScriptExportText(const QByteArray &script);
    bool sendLuaScript(const ChangedCmdInfo &info, _struResultUserDatas &callbacks);
    void readAtlslp();
    void restoreAtlslp();
    static quint32 crc32(const QByteArray &data);
    int atlslpState() const { return m_atlslpState; }
    bool atlslpRestorePending() const { return m_atlslpRestore; }
    QString atlslpExportValue() const { return m_atlslpExport; }
    void setAtlslpImport(const QString &value);

private:
    VXModelLink &m_link;
    const VXDeviceValues &m_values;
    VXEditJournal &m_journal;
    VXDeviceQueue &m_queue;
    std::function<int()> m_bufferSize;
    int m_atlslpState = -1;
    bool m_atlslpRestore = false;
    QString m_atlslpValue, m_atlslpExport;
};
