#pragma once

#include "studio_device_global.h"

#include "vxdatastreamtypes.h"
#include "vxdevicecommandtypes.h"
#include "vxindexedtags.h"
#include "vxpageitem.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

class VXComposedCommands;
class VXDeviceCapabilities;
class VXDeviceCommandThread;
class VXDeviceConnector;
class VXDeviceImages;
class VXDevicePages;
class VXDeviceQueue;
class VXDeviceScripts;
class VXDeviceSync;
class VXDeviceValues;
class VXEditJournal;
class VXEditSender;
class VXSaveSequence;
class VXSettingsFile;

// One connected device's model. It keeps the command thread's life and hears its answers;
// everything else is a piece of one job, which callers name and include themselves: the
// answer lists (values(), vxdevicevalues.h), what the device offers (capabilities()), edits
// as they are made (edits()), the edits not yet saved and the configuration libraries
// (journal()), the queue to the command thread (queue()), saving and restoring
// (saveSequence()), reading the settings back (sync()), data formats and scripts (scripts()),
// the settings file (settingsFile()), images and code areas (images()) and the settings pages
// (pages()). The model builds each piece with the pieces that piece works with and a link back
// (VXModelLink) for the rest. A new job goes to a piece, not here (studio_layers counts).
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

    // ---- the pieces ---------------------------------------------------------------
    VXDeviceValues &values() { return *m_values; }
    const VXDeviceValues &values() const { return *m_values; }
    VXDeviceCapabilities &capabilities() { return *m_caps; }
    const VXDeviceCapabilities &capabilities() const { return *m_caps; }
    VXDeviceQueue &queue() { return *m_queue; }
    const VXDeviceQueue &queue() const { return *m_queue; }
    VXEditSender &edits() { return *m_edits; }
    const VXEditSender &edits() const { return *m_edits; }
    VXEditJournal &journal() { return *m_journal; }
    const VXEditJournal &journal() const { return *m_journal; }
    VXSaveSequence &saveSequence() { return *m_save; }
    const VXSaveSequence &saveSequence() const { return *m_save; }
    VXDeviceScripts &scripts() { return *m_scripts; }
    const VXDeviceScripts &scripts() const { return *m_scripts; }
    VXDeviceSync &sync() { return *m_sync; }
    const VXDeviceSync &sync() const { return *m_sync; }
    VXSettingsFile &settingsFile() { return *m_settingsFile; }
    const VXSettingsFile &settingsFile() const { return *m_settingsFile; }
    VXDeviceImages &images() { return *m_images; }
    const VXDeviceImages &images() const { return *m_images; }
    VXDevicePages &pages() { return *m_pages; }
    const VXDevicePages &pages() const { return *m_pages; }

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

    class Link;
    // Built in this order, each after the pieces it is given.
    std::unique_ptr<Link> m_link;
    std::unique_ptr<VXDeviceValues> m_values;
    std::unique_ptr<VXEditJournal> m_journal;
    std::unique_ptr<VXDeviceCapabilities> m_caps;
    std::unique_ptr<VXDeviceQueue> m_queue;
    std::unique_ptr<VXDevicePages> m_pages;
    std::unique_ptr<VXDeviceScripts> m_scripts;
    std::unique_ptr<VXSaveSequence> m_save;
    std::unique_ptr<VXEditSender> m_edits;
    std::unique_ptr<VXDeviceImages> m_images;
    std::unique_ptr<VXDeviceSync> m_sync;
    std::unique_ptr<VXSettingsFile> m_settingsFile;
    QPointer<VXDeviceConnector> m_connector;
    VXDeviceCommandThread *m_thread = nullptr;
    bool m_vision = false;
    bool m_rfid = false;
    bool m_immediate = true;
    std::atomic<bool> m_stopping{false};
};
Q_DECLARE_METATYPE(VXDeviceCommandPtr)
