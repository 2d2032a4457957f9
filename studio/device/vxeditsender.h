#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class ConfigLib;
class QEventLoop;
class VXDeviceQueue;
class VXDeviceScripts;
class VXDeviceValues;
class VXEditJournal;
class VXModelLink;
class VXSaveSequence;

// Edits as they are made: on a device that takes values at once they go to it and are
// recorded once acknowledged; otherwise (and for values that need a restart) they are
// recorded to be saved; the journal records them.
class STUDIO_DEVICE_EXPORT VXEditSender
{
public:
    VXEditSender(VXModelLink &link, VXDeviceValues &values, VXEditJournal &journal, VXDeviceQueue &queue,
                 VXDeviceScripts &scripts, VXSaveSequence &save)
        : m_link(link), m_values(values), m_journal(journal), m_queue(queue), m_scripts(scripts), m_save(save)
    {
    }
    VXEditSender(const VXEditSender &) = delete;
    VXEditSender &operator=(const VXEditSender &) = delete;

    bool setCmdValue(const ChangedCmdInfo &info, _struResultUserDatas &callbacks, ConfigLib *lib = nullptr);
    bool setCmdValues(const QVector<ChangedCmdInfo> &infos, _struResultUserDatas &callbacks,
                      ConfigLib *lib = nullptr, bool blockSignals = false);
    bool updateCmdValue(const QString &cmd, const QString &value);
    bool isFlowMode() const;
    bool sendCmd(const ChangedCmdInfo &info, _struResultUserDatas &callbacks, bool permanent,
                 bool syncAfter, bool noFollowUp);
    void applyEditResult(const QByteArray &reply, const QByteArray &userData);
    // Sends the entries at once (command thread), stores the acknowledged values and emits
    // cmdValueChanged for them; the refused commands go to failed.
    bool applyImportedCmds(const QVector<ChangedCmdInfo> &entries, QStringList &failed);
    bool recordImportRebootCmds(const QVector<ChangedCmdInfo> &entries, bool blockSignals);
    // An edit let go after a reconnect: its answer no longer announces it.
    void forgetImmediate(const QString &cmd) { m_lastImmediate.remove(cmd); }
    // What asks about the pending changes or leaves a page calls this first: an edit still
    // being typed is finished and sent, and the answers of edits on their way are waited
    // for (up to timeoutMs), so the pending changes hold what the device holds. False when
    // an answer is still missing after the wait.
    bool settleEdits(int timeoutMs = 20000);
    // Edits sent at once whose answer has not come yet: they join the pending changes only
    // when it comes.
    int unanswered() const { return m_unanswered; }

private:
    VXRequestHandler immediateAnswer(const ChangedCmdInfo &info);
    void countUntilAnswered(_struResultUserDatas &callbacks);
    void recordAccepted(const QVector<ChangedCmdInfo> &entries, const QStringList &failed,
                        const QVariantMap &deferredMap, bool blockSignals);

    VXModelLink &m_link;
    VXDeviceValues &m_values;
    VXEditJournal &m_journal;
    VXDeviceQueue &m_queue;
    VXDeviceScripts &m_scripts;
    VXSaveSequence &m_save;
    // The last value sent at once per command: an earlier set's answer that arrives after
    // it must not show its older value again.
    QHash<QString, QVariant> m_lastImmediate;
    int m_unanswered = 0;
    // The waits of settleEdits under way: the last answer ends them all.
    QVector<QEventLoop *> m_settling;
};
