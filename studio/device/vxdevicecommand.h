#pragma once

#include "studio_device_global.h"

#include "vxdatastreamtypes.h"
#include "vxdevicecommandtypes.h"
#include "vxindexedtags.h"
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
class VXDeviceConnector;
class VXDeviceCommandThread;
struct _tagVXPropertyInfo;
struct _tagVXPropertyItem;
struct _tagVXPropertyParam;
class VXPropertyValue;

// One connected device's model: its three answer lists, pending edits and their history,
// configuration libraries, image parameters and its command thread.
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
    bool isImmediateMode() const { return m_immediate; }
    bool isVision() const { return m_vision; }

    // ---- values -------------------------------------------------------------------
    QByteArray getValue(const QString &cmd, bool base64 = false) const;
    QString getValueString(const QString &cmd, bool base64 = false) const;
    QByteArray getOriginalValue(const QString &cmd, bool base64 = false) const;
    QString getOriginalValueString(const QString &cmd, bool base64 = false) const;
    QByteArray getThirdValue(const QString &cmd, bool base64 = false) const;
    QString getThirdValueString(const QString &cmd, bool base64 = false) const;
    QVariant getChangedValue(const QString &cmd, ConfigLib *lib = nullptr) const;
    QByteArray getEditedValue(const QString &cmd, ConfigLib *lib = nullptr, bool base64 = false) const;
    QString getEditedValueString(const QString &cmd, ConfigLib *lib = nullptr, bool base64 = false) const;
    QVariantMap getEditedValues(const QStringList &cmds, ConfigLib *lib = nullptr) const;
    bool getCmdValues(const QString &cmd, QString &range, QString &def, QString &value,
                      ConfigLib *lib = nullptr) const;
    bool updateTagValue(const QString &cmd, const QByteArray &data);

    const TagList &currentTags() const { return m_current; }
    const TagList &rangeTags() const { return m_range; }
    const TagList &defaultTags() const { return m_default; }
    // Tests load answer lists directly.
    void setTagLists(const TagList &current, const TagList &range, const TagList &def);

    // ---- capabilities -------------------------------------------------------------
    bool isCmdSupported(const QString &cmd) const;
    bool isSupportMPCADD();
    bool isSupportMPCQL0();
    bool hasDBGCNT();
    void requestStatistics(bool reset);
    bool isComType0();
    bool isSupportGetImage();
    bool isOffline() const;
    bool isDeviceRemoved() const;
    bool isCmdInConfigLib(const QString &cmd);
    bool hasEnabledConfigLib() const;
    int incqfeLevel();

    ConfigLib *configLib(int id) const { return m_configLibs.value(id, nullptr); }
    QString configLibName(int id) const;
    QMap<int, QString> configLibNames() const;
    int configLibCount() const { return m_configLibs.size(); }
    const QMap<int, ConfigLib *> &configLibs() const { return m_configLibs; }
    QString normalizeConfigLibValue(const QString &text);

    // ---- device access without the queue ------------------------------------------
    EDataResult sendCommand(EDataProtocol protocol, const QString &command, QByteArray &value,
                            const QByteArray &extra = QByteArray(), int *error = nullptr,
                            int timeoutMs = 60000);
    bool sendCommandParsed(EDataProtocol protocol, const QString &command, TagList &tags,
                           int *error = nullptr, int timeoutMs = 60000);

    // ---- queue --------------------------------------------------------------------
    void queueQuery(const QByteArray &frame, const _struResultUserDatas &receivers, int mode);
    void queueQueryWithCallback(const QByteArray &frame, int mode, PFUNResultProcessing pfn,
                                QObject *receiver, const QVariant &userData);
    void queueCmdRequest(const QString &command, const QByteArray &value,
                         const _struResultUserDatas &receivers, QChar prefix = QLatin1Char('#'),
                         int mode = 0, bool skip = false);
    void queueCmds(const QString &command, const QByteArray &value, QChar prefix, int mode,
                   PFUNResultProcessing pfn, QObject *receiver, const QVariant &userData,
                   bool skip = false);
    void requestAsync(PFUNProcessing fn, const QVariant &param, PFUNResultProcessing pfn,
                      QObject *receiver, const QVariant &userData);
    void processAsync(const std::function<VXJobResult(VXDeviceCommandPtr)> &job,
                      const std::function<void(VXDeviceCommandPtr, VXJobResult)> &callback);
    bool processOnce(QElapsedTimer &imageTimer, bool statistics);
    bool startImageFetching();
    bool stopImageFetching();
    // The image of the last read, once: unlike startImageFetching it starts no polling.
    bool requestReadImage();
    // Drops the queued requests, answering each with failure as the stop path does.
    void clearRequests();
    // An image request is on its way to or from the device.
    bool isImageRequestRunning() const { return !m_imageReady; }
    // Test kit: jobs and callbacks run at once on the caller's thread.
    void setInlineJobs(bool on) { m_inlineJobs = on; }

    // ---- edits --------------------------------------------------------------------
    bool setCmdValue(const ChangedCmdInfo &info, _struResultUserDatas &callbacks,
                     ConfigLib *lib = nullptr);
    bool setCmdValues(const QVector<ChangedCmdInfo> &infos, _struResultUserDatas &callbacks,
                      ConfigLib *lib = nullptr, bool blockSignals = false);
    void addChangedCmd(const ChangedCmdInfo &info);
    void removeChangedCmd(const QString &cmd);
    void clearChangedCmds();
    bool updateCmdValue(const QString &cmd, const QString &value);
    bool isFlowMode() const;
    bool sendCmd(const ChangedCmdInfo &info, _struResultUserDatas &callbacks, bool permanent,
                 bool syncAfter, bool noFollowUp);
    static int onSetCmdValueResult(bool ok, const QByteArray &reply, QPointer<QObject> receiver,
                                   const QVariant &userData);
    static int onSendCmdResult(bool ok, const QByteArray &reply, QPointer<QObject> receiver,
                               const QVariant &userData);
    void applyEditResult(const QByteArray &reply, const QByteArray &userData);
    const QVector<ChangedCmdInfo> &changedCmds() const { return m_history; }
    QVector<ChangedCmdInfo> &pendingImportCmds() { return m_importCmds; }

    // ---- saving and restoring -----------------------------------------------------
    bool saveChangedCmds(QString *failText, bool quiet);
    bool saveChangedCmd(const QString &cmd, QString *failText, bool quiet);
    bool checkInterfaceChange(QString *message);
    bool formatCmdFailText(const QStringList &failed, bool save, QString *text);
    bool restoreChangedCmds(QString *failText, bool quiet);
    bool restoreChangedCmd(const QString &cmd, QString *failText, bool quiet);

    // ---- stream -------------------------------------------------------------------
    int bufferSize();
    bool buildChangedCmdStream(QVector<ChangedCmdInfo> entries, bool permanent,
                               QList<QByteArray> &frames, QVariantMap &deferred,
                               QStringList *refused = nullptr);
    bool sendChangedCmds(const QList<QByteArray> &frames, QStringList &failed, bool permanent,
                         bool syncAfter, bool quiet);

    // ---- data formats and scripts -------------------------------------------------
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

    // ---- synchronisation ----------------------------------------------------------
    bool syncDeviceSettings(bool full);
    int syncFormatSettings();
    int getSyncCmds();
    int syncGetLenCmds();
    int syncExtendData();
    int syncResizeCmds();
    bool rebuildConfigLibs();
    // changed, when given, receives the commands whose value the device reported anew.
    bool syncSettingsEx(bool emitChanged, bool valueChanged, QStringList *changed = nullptr);
    // After the link came back by itself: reads the settings again and keeps of the pending
    // edits sent at once only those the device still holds; dropped receives a text naming
    // each one let go. Runs on the command thread (device exchanges block the caller).
    bool rereadAfterReconnect(QStringList *dropped);
    static bool syncSettingsExJob(VXDeviceCommand *model, const QVariant &param = QVariant());
    static constexpr int SyncImageEmptyAnswer = -30;
    int syncImageSettings();
    // The lengths this device reported for the family's GetLenCmds ids.
    QMap<QString, QString> lenValues() const { return m_lenValues; }
    int luaSyncState() const { return m_luaSyncState; }

    // ---- export -------------------------------------------------------------------
    bool exportSettings(const QString &path);
    const QStringList &exportCmds() const { return m_exportCmds; }

    // ---- import -------------------------------------------------------------------
    bool applyImportedCmds(const QVector<ChangedCmdInfo> &entries, QStringList &failed);
    // Sends the entries at once (command thread), stores the acknowledged values and emits
    // cmdValueChanged for them; the refused commands go to failed.
    bool applyCmdInfos(const QVector<ChangedCmdInfo> &entries, QStringList &failed)
    {
        return applyImportedCmds(entries, failed);
    }
    int checkImportFile(const QString &path, QStringList &unknown);
    bool importSettings(const QString &path, QStringList &failed);
    bool collectCmdItems(QMap<QString, VXPageItem> &items, QMap<QString, VXPageItem> &allItems, bool import);
    bool importConfigLibs(const QString &text);
    bool importUnlistedCmds(const QVector<ChangedCmdInfo> &unlisted, QStringList &failed);
    bool recordImportRebootCmds(const QVector<ChangedCmdInfo> &entries, bool blockSignals);

    // ---- images and code areas ----------------------------------------------------
    void readImageSize();
    void loadImageParams();
    ImageRequestParams imageParams() const { return m_imageParams; }
    bool getImage(QByteArray &imgData, QByteArray &extData, QPixmap *pixmap, bool trigger);
    bool prepareImageData(const QByteArray &imgData, const QByteArray &extData, QByteArray &out);
    // The image size an answer's header carries, taken when the known one does not fit the data.
    static void sizeFromReply(const QByteArray &header, qint64 dataSize, bool yuv, int &width, int &height);
    void requestTriggerImage();
    bool fetchJgtImage();
    bool fetchImage(bool trigger, bool bgt, bool jgt);
    void adjustCodeAreaRanges();
    QPoint referencePoint() const { return QPoint(m_refX, m_refY); }
    QString getROIData(int mode) const;
    bool setROIData(int mode, const QVariant &data);
    void addRoiChange(const QString &cmd, const QString &name, int value,
                      QVector<ChangedCmdInfo> &changes) const;
    static QMap<QChar, QPair<int, int>> parseLetterRanges(const QString &text);

    // ---- pages --------------------------------------------------------------------
    QStringList pageNames() const;
    QStringList configLibIdTexts() const;
    bool bindPropertyItem(_tagVXPropertyItem *item, _tagVXPropertyParam &out, ConfigLib *lib = nullptr);
    bool bindPropertyInfo(_tagVXPropertyInfo *info, VXPropertyValue *values, ConfigLib *lib = nullptr);
    _tagVXPropertyInfo *loadBarcodePages(const QString &fileName, VXPropertyValue *values,
                                         const QString &pageId = QString(), ConfigLib *lib = nullptr);
    _tagVXPropertyInfo *loadRfidPages(const QString &fileName, VXPropertyValue *values,
                                      const QString &pageId = QString());
    _tagVXPropertyInfo *loadToolPages(const QString &fileName, VXPropertyValue *values);
    _tagVXPropertyInfo *readBarcodePageSet(const QString &fileName, const QString &pageId);
    // A page file of the resource package with its rules and texts, no values bound (the
    // controls that build pages of their own bind their items themselves).
    _tagVXPropertyInfo *loadResourcePage(const QString &fileName, const QString &pageId,
                                         const QVariantMap & = QVariantMap())
    {
        return readBarcodePageSet(fileName, pageId);
    }
    bool hasSupportedItems(const QString &fileName);
    bool loadPropertyInfos(QVector<ChangedCmdInfo> &records);
    QMap<QString, VXPageItem> &pageItems();
    bool buildPageItems();
    bool collectExportableCmds(QMap<QString, VXPageItem> &exportable,
                               QMap<QString, VXPageItem> &restricted);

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

private slots:
    void slot_ResultProcessing(bool bRet, QByteArray byteResponse, _struResultUserDatas struUserData);
    void slot_ResultProcessCallback(VXDeviceCommandPtr devCommand, QMap<QString, QByteArray> mapResult,
                                    _struProcessCallback struCB);

private:
    void createThread();
    void connectThread();
    static bool stopThreadWorker(QPointer<QObject> object, const QVariant &param);
    void answerDiscarded();
    QVariant storedValueVariant(const QString &cmd) const;
    int queryInto(const QString &command, QMap<QString, QByteArray> &map, bool &ok);
    int storeSingleAnswers(const QStringList &cmds, VXIndexedTags &list, const char *failText);
    int queryEach(const QStringList &cmds, char marker, const char *failText,
                  const std::function<void(const QMap<QString, QByteArray> &)> &store);
    void storeAll(VXIndexedTags &list, const QMap<QString, QByteArray> &map);
    void storeRangeAnswers(const QMap<QString, QByteArray> &map);
    void storeInto(VXIndexedTags &list, const QString &cmd, const QByteArray &value);
    void normalizeIppSet(VXIndexedTags &list);
    QByteArray yuvCorrected(const QByteArray &gwh, const QString &format) const;
    bool changedRestoreEntry(const ChangedCmdInfo &entry, ChangedCmdInfo &restore) const;
    void announceSaved(const QVariantMap &saved);
    void recordAccepted(const QVector<ChangedCmdInfo> &entries, const QStringList &failed,
                        const QVariantMap &deferredMap, bool blockSignals);
    bool buildExportCmds();
    QString exportValue(const QString &cmd) const;

    QVector<ChangedCmdInfo> m_importCmds;
    VXIndexedTags m_current;
    VXIndexedTags m_range;
    VXIndexedTags m_default;
    QMap<int, ConfigLib *> m_configLibs;
    QVector<ChangedCmdInfo> m_history;
    QStringList m_exportCmds;
    ImageRequestParams m_imageParams;
    std::atomic<bool> m_imageReady{true};
    int m_luaSyncState = 0;
    int m_capMPCQL0 = -1, m_capMPCADD = -1, m_capImage = -1, m_capComType0 = -1,
        m_bufferSize = 0, m_capDBGCNT = -1;
    QPointer<VXDeviceConnector> m_connector;
    VXDeviceCommandThread *m_thread = nullptr;
    bool m_vision = false;
    int m_refX = 0, m_refY = 0;
    QByteArray m_rangeCache[4];
    QMap<QString, VXPageItem> m_pageItems;
    int m_atlslpState = -1;
    bool m_atlslpRestore = false;
    QString m_atlslpValue, m_atlslpExport;
    bool m_rfid = false;
    bool m_immediate = true;
    // The last value sent at once per command: an earlier set's answer that arrives after
    // it must not show its older value again.
    QHash<QString, QVariant> m_lastImmediate;
    int m_incqfe = -1;
    QMap<QString, QString> m_lenValues;
    std::atomic<bool> m_stopping{false};
    bool m_inlineJobs = false;
};
Q_DECLARE_METATYPE(VXDeviceCommandPtr)
