#pragma once

#include "studio_device_global.h"

#include "vxdatastreamtypes.h"
#include "vxdevicecommandtypes.h"
#include "vxdevicecapabilities.h"
#include "vxdeviceimages.h"
#include "vxdevicepages.h"
#include "vxdevicequeue.h"
#include "vxdevicescripts.h"
#include "vxdevicesync.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxindexedtags.h"
#include "vxsavesequence.h"
#include "vxsettingsfile.h"
#include "vxpageitem.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <atomic>
#include <functional>

class ConfigLib;
class QPixmap;
class VXComposedCommands;
class VXDeviceConnector;
class VXDeviceCommandThread;
struct _tagVXPropertyInfo;
struct _tagVXPropertyItem;
struct _tagVXPropertyParam;
class VXPropertyValue;

// One connected device's model, over pieces that do one job each: the answer lists
// (values()), what the device offers (capabilities()), edits as they are made (edits()),
// the edits not yet saved and the configuration libraries (journal()), the queue to the
// command thread (queue()), saving and restoring (saveSequence()), reading the settings
// back (sync()), data formats and scripts (scripts()), the settings file
// (settingsFile()), images and code areas (images()) and the settings pages (pages()).
// The model itself keeps the command thread's life and hears its answers; its forwards to
// the pieces are inline and keep the callers of the whole model working.
//
// Every change of the model happens on the model's own (GUI) thread: code running on the
// command thread reaches members only through onModelThread().
class STUDIO_DEVICE_EXPORT VXDeviceCommand : public QObject
{
    Q_OBJECT
public:
    VXDeviceCommand(QPointer<VXDeviceConnector> connector, QObject *parent = nullptr);
    ~VXDeviceCommand() override;

    QPointer<VXDeviceConnector> connector() const { return m_connector; }
    // The device's composed commands (null without a connector): its replies are read with them.
    const VXComposedCommands *composedCommands() const;
    VXDeviceCommandThread *commandThread() const { return m_thread; }

    // Runs fn on the model's thread (at once there, blocking from other threads); false
    // and fn not run once the model is stopping.
    bool onModelThread(const std::function<void()> &fn);
    bool isStopping() const { return m_stopping; }

    // ---- life ---------------------------------------------------------------------
    void startThread(bool start);
    bool initialize(bool vision, bool quick);
    bool initializeThread(bool vision);
    void stopThread();
    bool waitImageAndStopThread();
    void setRfidDevice(bool rfid);
    bool isRfidDevice() const { return m_rfid; }
    // False for an action or a command control's command of this device's family: such a
    // command is never exported, imported, compared, taken over, recorded or saved as an edit.
    bool isSettingCmd(const QString &cmd) const;
    bool isImmediateMode() const { return m_immediate; }
    bool isVision() const { return m_vision; }

    // ---- values -------------------------------------------------------------------
    VXDeviceValues &values() { return m_values; }
    const VXDeviceValues &values() const { return m_values; }
    QByteArray getValue(const QString &cmd, bool base64 = false) const { return m_values.getValue(cmd, base64); }
    QString getValueString(const QString &cmd, bool base64 = false) const
    {
        return m_values.getValueString(cmd, base64);
    }
    QByteArray getOriginalValue(const QString &cmd, bool base64 = false) const
    {
        return m_values.getOriginalValue(cmd, base64);
    }
    QString getOriginalValueString(const QString &cmd, bool base64 = false) const
    {
        return m_values.getOriginalValueString(cmd, base64);
    }
    QByteArray getThirdValue(const QString &cmd, bool base64 = false) const
    {
        return m_values.getThirdValue(cmd, base64);
    }
    QString getThirdValueString(const QString &cmd, bool base64 = false) const
    {
        return m_values.getThirdValueString(cmd, base64);
    }
    QVariant getChangedValue(const QString &cmd, ConfigLib *lib = nullptr) const
    {
        return m_journal.getChangedValue(cmd, lib);
    }
    QByteArray getEditedValue(const QString &cmd, ConfigLib *lib = nullptr, bool base64 = false) const
    {
        return m_journal.getEditedValue(cmd, lib, base64);
    }
    QString getEditedValueString(const QString &cmd, ConfigLib *lib = nullptr, bool base64 = false) const
    {
        return m_journal.getEditedValueString(cmd, lib, base64);
    }
    QVariantMap getEditedValues(const QStringList &cmds, ConfigLib *lib = nullptr) const
    {
        return m_journal.getEditedValues(cmds, lib);
    }
    bool getCmdValues(const QString &cmd, QString &range, QString &def, QString &value,
                      ConfigLib *lib = nullptr) const
    {
        return m_values.getCmdValues(cmd, range, def, value, lib);
    }
    bool cmdTexts(const QString &cmd, VXDeviceValues::CmdTexts &out, ConfigLib *lib = nullptr) const
    {
        return m_values.cmdTexts(cmd, out, lib);
    }
    bool updateTagValue(const QString &cmd, const QByteArray &data) { return m_values.updateTagValue(cmd, data); }

    const TagList &currentTags() const { return m_values.currentTags(); }
    const TagList &rangeTags() const { return m_values.rangeTags(); }
    const TagList &defaultTags() const { return m_values.defaultTags(); }
    // Tests load answer lists directly.
    void setTagLists(const TagList &current, const TagList &range, const TagList &def)
    {
        m_values.setTagLists(current, range, def);
    }

    // ---- capabilities -------------------------------------------------------------
    bool isCmdSupported(const QString &cmd) const { return m_values.isCmdSupported(cmd); }
    bool isCmdAnswered(const QString &cmd) const { return m_values.isCmdAnswered(cmd); }
    VXDeviceCapabilities &capabilities() { return m_caps; }
    bool isSupportMPCADD() { return m_caps.isSupportMPCADD(); }
    bool isSupportMPCQL0() { return m_caps.isSupportMPCQL0(); }
    bool hasDBGCNT() { return m_caps.hasDBGCNT(); }
    void requestStatistics(bool reset) { m_caps.requestStatistics(reset); }
    bool isComType0() { return m_caps.isComType0(); }
    bool isSupportGetImage() { return m_caps.isSupportGetImage(); }
    bool isOffline() const { return m_caps.isOffline(); }
    bool isDeviceRemoved() const { return m_caps.isDeviceRemoved(); }
    bool isCmdInConfigLib(const QString &cmd) { return m_caps.isCmdInConfigLib(cmd); }
    bool hasEnabledConfigLib() const { return m_journal.hasEnabledConfigLib(); }
    int incqfeLevel() { return m_caps.incqfeLevel(); }

    ConfigLib *configLib(int id) const { return m_journal.configLib(id); }
    QString configLibName(int id) const { return m_journal.configLibName(id); }
    QMap<int, QString> configLibNames() const { return m_journal.configLibNames(); }
    QStringList configLibIdTexts() const { return m_journal.configLibIdTexts(); }
    int configLibCount() const { return m_journal.configLibCount(); }
    const QMap<int, ConfigLib *> &configLibs() const { return m_journal.configLibs(); }
    QString normalizeConfigLibValue(const QString &text);

    // ---- device access without the queue ------------------------------------------
    EDataResult sendCommand(EDataProtocol protocol, const QString &command, QByteArray &value,
                            const QByteArray &extra = QByteArray(), int *error = nullptr,
                            int timeoutMs = 60000)
    {
        return m_queue.sendCommand(protocol, command, value, extra, error, timeoutMs);
    }
    bool sendCommandParsed(EDataProtocol protocol, const QString &command, TagList &tags,
                           int *error = nullptr, int timeoutMs = 60000)
    {
        return m_queue.sendCommandParsed(protocol, command, tags, error, timeoutMs);
    }

    // ---- queue --------------------------------------------------------------------
    VXDeviceQueue &queue() { return m_queue; }
    void queueQuery(const QByteArray &frame, const _struResultUserDatas &receivers, int mode)
    {
        m_queue.queueQuery(frame, receivers, mode);
    }
    void queueQueryWithCallback(const QByteArray &frame, int mode, PFUNResultProcessing pfn,
                                QObject *receiver, const QVariant &userData)
    {
        m_queue.queueQueryWithCallback(frame, mode, pfn, receiver, userData);
    }
    void queueCmdRequest(const QString &command, const QByteArray &value,
                         const _struResultUserDatas &receivers, QChar prefix = QLatin1Char('#'),
                         int mode = 0, bool skip = false)
    {
        m_queue.queueCmdRequest(command, value, receivers, prefix, mode, skip);
    }
    void queueCmds(const QString &command, const QByteArray &value, QChar prefix, int mode,
                   PFUNResultProcessing pfn, QObject *receiver, const QVariant &userData,
                   bool skip = false)
    {
        m_queue.queueCmds(command, value, prefix, mode, pfn, receiver, userData, skip);
    }
    // The one way to run work on the command thread: the job runs there, the callback on
    // the model's thread; a job that never ran (the thread stopped first) is answered with
    // an empty result. Without a context, jobs run ahead of the queued requests.
    void processAsync(const VXJobFunction &job, const VXJobCallback &callback)
    {
        m_queue.processAsync(job, callback);
    }
    void processAsync(const VXJobContext &context, const VXJobFunction &job,
                      const VXContextCallback &callback)
    {
        m_queue.processAsync(context, job, callback);
    }
    bool processOnce(QElapsedTimer &imageTimer, bool statistics)
    {
        return m_queue.processOnce(imageTimer, statistics);
    }
    bool startImageFetching() { return m_queue.startImageFetching(); }
    bool stopImageFetching() { return m_queue.stopImageFetching(); }
    // The image of the last read, once: unlike startImageFetching it starts no polling.
    bool requestReadImage() { return m_queue.requestReadImage(); }
    // Drops the queued requests, answering each with failure as the stop path does.
    void clearRequests() { m_queue.clearRequests(); }
    // An image request is on its way to or from the device.
    bool isImageRequestRunning() const { return m_images.isImageRequestRunning(); }
    // Test kit: jobs and callbacks run at once on the caller's thread.
    void setInlineJobs(bool on) { m_queue.setInlineJobs(on); }

    // ---- edits --------------------------------------------------------------------
    VXEditSender &edits() { return m_edits; }
    bool setCmdValue(const ChangedCmdInfo &info, _struResultUserDatas &callbacks,
                     ConfigLib *lib = nullptr)
    {
        return m_edits.setCmdValue(info, callbacks, lib);
    }
    bool setCmdValues(const QVector<ChangedCmdInfo> &infos, _struResultUserDatas &callbacks,
                      ConfigLib *lib = nullptr, bool blockSignals = false)
    {
        return m_edits.setCmdValues(infos, callbacks, lib, blockSignals);
    }
    // What asks about the pending changes or leaves a page calls this first: an edit still
    // being typed is finished and sent, and the answers of edits on their way are waited
    // for (up to timeoutMs), so the pending changes hold what the device holds. False when
    // an answer is still missing after the wait.
    bool settleEdits(int timeoutMs = 20000);
    VXEditJournal &journal() { return m_journal; }
    const VXEditJournal &journal() const { return m_journal; }
    void addChangedCmd(const ChangedCmdInfo &info) { m_journal.addChangedCmd(info); }
    void removeChangedCmd(const QString &cmd) { m_journal.removeChangedCmd(cmd); }
    void clearChangedCmds() { m_journal.clearChangedCmds(); }
    bool updateCmdValue(const QString &cmd, const QString &value) { return m_edits.updateCmdValue(cmd, value); }
    bool isFlowMode() const { return m_edits.isFlowMode(); }
    bool sendCmd(const ChangedCmdInfo &info, _struResultUserDatas &callbacks, bool permanent,
                 bool syncAfter, bool noFollowUp)
    {
        return m_edits.sendCmd(info, callbacks, permanent, syncAfter, noFollowUp);
    }
    void applyEditResult(const QByteArray &reply, const QByteArray &userData)
    {
        m_edits.applyEditResult(reply, userData);
    }
    const QVector<ChangedCmdInfo> &changedCmds() const { return m_journal.changedCmds(); }
    QVector<ChangedCmdInfo> &pendingImportCmds() { return m_journal.pendingImportCmds(); }

    // ---- saving and restoring -----------------------------------------------------
    VXSaveSequence &saveSequence() { return m_save; }
    bool saveChangedCmds(QString *failText, bool quiet) { return m_save.saveChangedCmds(failText, quiet); }
    bool saveChangedCmd(const QString &cmd, QString *failText, bool quiet)
    {
        return m_save.saveChangedCmd(cmd, failText, quiet);
    }
    bool checkInterfaceChange(QString *message) { return m_save.checkInterfaceChange(message); }
    bool formatCmdFailText(const QStringList &failed, bool save, QString *text)
    {
        return m_save.formatCmdFailText(failed, save, text);
    }
    bool restoreChangedCmds(QString *failText, bool quiet) { return m_save.restoreChangedCmds(failText, quiet); }
    // The reasons why values of those commands were left out (outside what the device announced).
    QStringList takeLeftOut(const QStringList &cmds) { return m_save.takeLeftOut(cmds); }
    bool restoreChangedCmd(const QString &cmd, QString *failText, bool quiet)
    {
        return m_save.restoreChangedCmd(cmd, failText, quiet);
    }

    // ---- stream -------------------------------------------------------------------
    int bufferSize() { return m_save.bufferSize(); }
    bool buildChangedCmdStream(QVector<ChangedCmdInfo> entries, bool permanent,
                               QList<QByteArray> &frames, QVariantMap &deferred,
                               QStringList *refused = nullptr)
    {
        return m_save.buildChangedCmdStream(std::move(entries), permanent, frames, deferred, refused);
    }
    bool sendChangedCmds(const QList<QByteArray> &frames, QStringList &failed, bool permanent,
                         bool syncAfter, bool quiet)
    {
        return m_save.sendChangedCmds(frames, failed, permanent, syncAfter, quiet);
    }

    // ---- data formats and scripts -------------------------------------------------
    VXDeviceScripts &scripts() { return m_scripts; }
    QString currentDataFormats() const { return m_scripts.currentDataFormats(); }
    static QString dataFormatsToText(const QString &deviceForm)
    {
        return VXDeviceScripts::dataFormatsToText(deviceForm);
    }
    bool reloadConfigLibs() { return m_scripts.reloadConfigLibs(); }
    bool makeLuaScriptCmds(const ChangedCmdInfo &info, QList<QPair<QString, QByteArray>> &pieces,
                           bool trailingQuery, int chunkSize = -1)
    {
        return m_scripts.makeLuaScriptCmds(info, pieces, trailingQuery, chunkSize);
    }
    static QString luaScriptExportText(const QByteArray &script)
    {
        return VXDeviceScripts::luaScriptExportText(script);
    }
    bool sendLuaScript(const ChangedCmdInfo &info, _struResultUserDatas &callbacks)
    {
        return m_scripts.sendLuaScript(info, callbacks);
    }
    void readAtlslp() { m_scripts.readAtlslp(); }
    void restoreAtlslp() { m_scripts.restoreAtlslp(); }
    static quint32 crc32(const QByteArray &data) { return VXDeviceScripts::crc32(data); }
    int atlslpState() const { return m_scripts.atlslpState(); }
    bool atlslpRestorePending() const { return m_scripts.atlslpRestorePending(); }
    QString atlslpExportValue() const { return m_scripts.atlslpExportValue(); }
    void setAtlslpImport(const QString &value) { m_scripts.setAtlslpImport(value); }

    // ---- synchronisation ----------------------------------------------------------
    VXDeviceSync &sync() { return m_sync; }
    const VXDeviceSync &sync() const { return m_sync; }
    bool syncDeviceSettings(bool full) { return m_sync.syncDeviceSettings(full); }
    int syncFormatSettings() { return m_sync.syncFormatSettings(); }
    int getSyncCmds() { return m_sync.getSyncCmds(); }
    int syncGetLenCmds() { return m_sync.syncGetLenCmds(); }
    int syncExtendData() { return m_sync.syncExtendData(); }
    int syncResizeCmds() { return m_sync.syncResizeCmds(); }
    bool rebuildConfigLibs() { return m_sync.rebuildConfigLibs(); }
    // changed, when given, receives the commands whose value the device reported anew.
    bool syncSettingsEx(bool emitChanged, bool valueChanged, QStringList *changed = nullptr)
    {
        return m_sync.syncSettingsEx(emitChanged, valueChanged, changed);
    }
    // After the link came back by itself: reads the settings again and keeps of the pending
    // edits sent at once only those the device still holds; dropped receives a text naming
    // each one let go. Runs on the command thread (device exchanges block the caller).
    bool rereadAfterReconnect(QStringList *dropped) { return m_sync.rereadAfterReconnect(dropped); }
    static VXJobResult syncSettingsExJob(VXDeviceCommandPtr model) { return VXDeviceSync::syncSettingsExJob(model); }
    static constexpr int SyncImageEmptyAnswer = -30;
    int syncImageSettings() { return m_sync.syncImageSettings(); }
    // The lengths this device reported for the family's GetLenCmds ids.
    QMap<QString, QString> lenValues() const { return m_sync.lenValues(); }
    int luaSyncState() const { return m_sync.luaSyncState(); }
    // An edit let go after a reconnect: its answer no longer announces it.
    void forgetImmediate(const QString &cmd) { m_edits.forgetImmediate(cmd); }

    // ---- export -------------------------------------------------------------------
    VXSettingsFile &settingsFile() { return m_settingsFile; }
    bool exportSettings(const QString &path) { return m_settingsFile.exportSettings(path); }
    const QStringList &exportCmds() const { return m_settingsFile.exportCmds(); }

    // ---- import -------------------------------------------------------------------
    bool applyImportedCmds(const QVector<ChangedCmdInfo> &entries, QStringList &failed)
    {
        return m_edits.applyImportedCmds(entries, failed);
    }
    // Sends the entries at once (command thread), stores the acknowledged values and emits
    // cmdValueChanged for them; the refused commands go to failed.
    bool applyCmdInfos(const QVector<ChangedCmdInfo> &entries, QStringList &failed)
    {
        return applyImportedCmds(entries, failed);
    }
    int checkImportFile(const QString &path, QStringList &unknown)
    {
        return m_settingsFile.checkImportFile(path, unknown);
    }
    bool importSettings(const QString &path, QStringList &failed)
    {
        return m_settingsFile.importSettings(path, failed);
    }
    bool collectCmdItems(QMap<QString, VXPageItem> &items, QMap<QString, VXPageItem> &allItems, bool import)
    {
        return m_settingsFile.collectCmdItems(items, allItems, import);
    }
    bool importConfigLibs(const QString &text, QStringList *leftOut = nullptr)
    {
        return m_settingsFile.importConfigLibs(text, leftOut);
    }
    bool importUnlistedCmds(const QVector<ChangedCmdInfo> &unlisted, QStringList &failed)
    {
        return m_settingsFile.importUnlistedCmds(unlisted, failed);
    }
    bool recordImportRebootCmds(const QVector<ChangedCmdInfo> &entries, bool blockSignals)
    {
        return m_edits.recordImportRebootCmds(entries, blockSignals);
    }

    // ---- images and code areas ----------------------------------------------------
    VXDeviceImages &images() { return m_images; }
    const VXDeviceImages &images() const { return m_images; }
    void readImageSize() { m_images.readImageSize(); }
    void loadImageParams() { m_images.loadImageParams(); }
    ImageRequestParams imageParams() const { return m_images.imageParams(); }
    bool getImage(QByteArray &imgData, QByteArray &extData, QPixmap *pixmap, bool trigger)
    {
        return m_images.getImage(imgData, extData, pixmap, trigger);
    }
    bool prepareImageData(const QByteArray &imgData, const QByteArray &extData, QByteArray &out)
    {
        return m_images.prepareImageData(imgData, extData, out);
    }
    static void sizeFromReply(const QByteArray &header, qint64 dataSize, bool yuv, int &width, int &height)
    {
        VXDeviceImages::sizeFromReply(header, dataSize, yuv, width, height);
    }
    void requestTriggerImage() { m_images.requestTriggerImage(); }
    bool fetchJgtImage() { return m_images.fetchJgtImage(); }
    bool fetchImage(bool trigger, bool bgt, bool jgt) { return m_images.fetchImage(trigger, bgt, jgt); }
    void adjustCodeAreaRanges() { m_images.adjustCodeAreaRanges(); }
    QPoint referencePoint() const { return m_images.referencePoint(); }
    QString getROIData(int mode) const { return m_images.getROIData(mode); }
    bool setROIData(int mode, const QVariant &data) { return m_images.setROIData(mode, data); }
    void addRoiChange(const QString &cmd, const QString &name, int value,
                      QVector<ChangedCmdInfo> &changes) const
    {
        m_images.addRoiChange(cmd, name, value, changes);
    }
    static QMap<QChar, QPair<int, int>> parseLetterRanges(const QString &text)
    {
        return VXDeviceImages::parseLetterRanges(text);
    }

    // ---- pages --------------------------------------------------------------------
    VXDevicePages &pages() { return m_pages; }
    QStringList pageNames() const { return m_pages.pageNames(); }
    bool bindPropertyItem(_tagVXPropertyItem *item, _tagVXPropertyParam &out, ConfigLib *lib = nullptr)
    {
        return m_pages.bindPropertyItem(item, out, lib);
    }
    bool bindPropertyInfo(_tagVXPropertyInfo *info, VXPropertyValue *values, ConfigLib *lib = nullptr)
    {
        return m_pages.bindPropertyInfo(info, values, lib);
    }
    _tagVXPropertyInfo *loadBarcodePages(const QString &fileName, VXPropertyValue *values,
                                         const QString &pageId = QString(), ConfigLib *lib = nullptr)
    {
        return m_pages.loadBarcodePages(fileName, values, pageId, lib);
    }
    _tagVXPropertyInfo *loadRfidPages(const QString &fileName, VXPropertyValue *values,
                                      const QString &pageId = QString())
    {
        return m_pages.loadRfidPages(fileName, values, pageId);
    }
    _tagVXPropertyInfo *loadToolPages(const QString &fileName, VXPropertyValue *values)
    {
        return m_pages.loadToolPages(fileName, values);
    }
    _tagVXPropertyInfo *readBarcodePageSet(const QString &fileName, const QString &pageId)
    {
        return m_pages.readBarcodePageSet(fileName, pageId);
    }
    // A page file of the resource package with its rules and texts, no values bound (the
    // controls that build pages of their own bind their items themselves).
    _tagVXPropertyInfo *loadResourcePage(const QString &fileName, const QString &pageId,
                                         const QVariantMap & = QVariantMap())
    {
        return m_pages.readBarcodePageSet(fileName, pageId);
    }
    bool hasSupportedItems(const QString &fileName) { return m_pages.hasSupportedItems(fileName); }
    bool loadPropertyInfos(QVector<ChangedCmdInfo> &records) { return m_pages.loadPropertyInfos(records); }
    QMap<QString, VXPageItem> &pageItems() { return m_pages.pageItems(); }
    bool buildPageItems() { return m_pages.buildPageItems(); }
    bool collectExportableCmds(QMap<QString, VXPageItem> &exportable,
                               QMap<QString, VXPageItem> &restricted)
    {
        return m_pages.collectExportableCmds(exportable, restricted);
    }

signals:
    void cmdChanged(QStringList cmds, bool bEmitValueChanged = false);
    void cmdValueChanged(QVariantMap changed_cmds, bool bBlockSignals = false);
    void roiAreaAttributeChanged(QVariantMap changed_cmds);
    void cmdValueChanged_ImportReboot(QVariantMap changed_cmds, bool bBlockSignals = false);
    void imageReceived(QByteArray img_data, QByteArray ext_data);
    void MPCADDImportChangeUI();
    void signal_ImageData(bool bResult, QByteArray img_data, QByteArray ext_data, QImage image);
    void signal_ChangedCmdsHistoryChange(bool bEmpty);
    void signal_ResultGetStatistics(QByteArray byteResponse);
    void signal_ImportResultSpecialCmds(QStringList cmds);
    // The last edit sent at once has been answered.
    void editsAnswered();

private slots:
    void slot_ResultProcessing(bool bRet, QByteArray byteResponse, _struResultUserDatas struUserData);
    void slot_ResultProcessCallback(VXDeviceCommandPtr devCommand, QMap<QString, QByteArray> mapResult,
                                    _struProcessCallback struCB);

private:
    void createThread();
    void connectThread();
    static bool stopThreadWorker(QPointer<QObject> object, const QVariant &param);

    VXDeviceValues m_values;
    VXDeviceImages m_images{*this};
    VXEditJournal m_journal{*this};
    VXDeviceQueue m_queue{*this};
    VXSettingsFile m_settingsFile{*this};
    VXSaveSequence m_save{*this};
    VXDeviceSync m_sync{*this};
    VXDeviceScripts m_scripts{*this};
    VXDevicePages m_pages{*this};
    VXDeviceCapabilities m_caps{*this};
    VXEditSender m_edits{*this};
    QPointer<VXDeviceConnector> m_connector;
    VXDeviceCommandThread *m_thread = nullptr;
    bool m_vision = false;
    bool m_rfid = false;
    bool m_immediate = true;
    std::atomic<bool> m_stopping{false};
};
Q_DECLARE_METATYPE(VXDeviceCommandPtr)
