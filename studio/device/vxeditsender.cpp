// Edits as they are made: sent to the device at once or recorded to be saved.
#include "vxeditsender.h"

#include "configlib.h"
#include "devicecodec.h"
#include "devicelogging.h"
#include "vxdatastreammaker.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicequeue.h"
#include "vxdevicescripts.h"
#include "vxdevicesync.h"
#include "vxdevicevalues.h"
#include "vxeditcommit.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxmodellink.h"
#include "vxsavesequence.h"
#include <QEventLoop>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <QDebug>

namespace {
QByteArray valueBytes(const QVariant &v)
{
    return v.toByteArray();
}

} // namespace

// ---- edit recording -----------------------------------------------------------------

bool VXEditSender::setCmdValue(const ChangedCmdInfo &info, _struResultUserDatas &callbacks,
                                  ConfigLib *lib)
{
    // LUAQRY goes out through sendLuaScript() and not as a command's value, so this check does not
    // apply to it. A refused value is neither sent nor recorded.
    if (info.cmd != QLatin1String("LUAQRY") && !isSafeEditValue(info.composed, valueBytes(info.value))) {
        qCDebug(lcDevice) << "VXDeviceCommand::setCmdValue...refused value of" << info.cmd;
        return false;
    }
    if (!info.composed.isEmpty() && m_link.connector())
        m_link.connector()->registerComposedCommand(info.cmd);
    if (m_link.isImmediateMode()) {
        // The library decides what is sent for its own commands: takeEdit() fills the entry, and
        // that entry goes out in place of info.
        if (lib && lib->hasKey(info.cmd)) {
            ChangedCmdInfo entry = info;
            if (!lib->takeEdit(info.cmd, entry))
                return false;
            callbacks.addHandler(VXRequestHandler(), QVariant::fromValue(entry), true);
            // Counted before sending, because the handler that takes the count back must be in
            // callbacks when the request is handed over.
            countUntilAnswered(callbacks);
            return sendCmd(entry, callbacks, false, false, false);
        }
        if (info.cmd == QLatin1String("LUAQRY")) {
            callbacks.addHandler(immediateAnswer(info), QVariant::fromValue(info), true);
            countUntilAnswered(callbacks);
            return m_scripts.sendLuaScript(info, callbacks);
        }
        // DFMCAL without a value goes ahead of DFMADD, the same order sendCmd() uses inside its
        // single frame.
        if (info.cmd == QLatin1String("DFMADD"))
            m_queue.queueCmdRequest(QStringLiteral("DFMCAL"), QByteArray(), callbacks, QLatin1Char('#'), 0, false);
        if (info.reboot == 0) {
            // Noted before the request is queued, so that immediateAnswer() compares with the
            // newest value. After quick steps 10, 11 and 12 this holds 12: the answers to 10 and
            // 11 no longer match, and only the last one is announced.
            m_lastImmediate.insert(info.cmd, info.value);
            callbacks.addHandler(immediateAnswer(info), QVariant::fromValue(info), true);
            countUntilAnswered(callbacks);
            m_queue.queueCmdRequest(info.cmd, valueBytes(info.value), callbacks, QLatin1Char('#'), 1, false);
            return true;
        }
    }
    // Reached when the device does not take values at once, or when the value needs a restart. The
    // journal comes first, so a page that reads the edited value on the signal already finds the
    // new one.
    m_journal.addChangedCmd(info);
    m_link.cmdValueChanged(QVariantMap{{info.cmd, info.value}}, true);
    return true;
}

void VXEditSender::countUntilAnswered(_struResultUserDatas &callbacks)
{
    // Every request is answered once, with failure when it never ran.
    ++m_unanswered;
    // The model may be gone when the answer comes. The handler tests this pointer before it
    // touches any member, since this object goes with the model.
    const QPointer<QObject> life(m_link.life());
    callbacks.addHandler([life, this](bool, const QByteArray &) {
        if (!life)
            return;
        if (m_unanswered > 0)
            --m_unanswered;
        if (m_unanswered == 0) {
            m_link.editsAnswered();
            for (QEventLoop *loop : qAsConst(m_settling))
                loop->quit();
        }
    });
}

// The handler keeps its own copy of info, because the caller's may be gone by the time of the
// answer. A failed set announces nothing.
VXRequestHandler VXEditSender::immediateAnswer(const ChangedCmdInfo &info)
{
    const QPointer<QObject> life(m_link.life());
    return [life, this, info](bool ok, const QByteArray &) {
        if (!life || !ok)
            return;
        // Quick steps send several values; the answer to an earlier one must not put it back on
        // the pages while the later sets are on their way: the last one's answer announces its value.
        if (m_lastImmediate.value(info.cmd) != info.value)
            return;
        m_link.cmdValueChanged(QVariantMap{{info.cmd, info.value}}, true);
    };
}

bool VXEditSender::setCmdValues(const QVector<ChangedCmdInfo> &infos, _struResultUserDatas &,
                                   ConfigLib *lib, bool blockSignals)
{
    // The library's commands travel together as the one entry it makes. Commands it does not have
    // follow in a second call without a library, and only after that entry was sent; the return
    // value speaks for the library's entry alone.
    if (lib) {
        QVector<ChangedCmdInfo> others;
        for (const ChangedCmdInfo &e : infos) {
            if (!lib->hasKey(e.cmd))
                others.append(e);
        }
        ChangedCmdInfo entry;
        if (!lib->makeHistoryEntry(entry))
            return false;
        _struResultUserDatas list;
        list.addHandler(VXRequestHandler(), QVariant::fromValue(entry), true);
        if (!sendCmd(entry, list, false, false, false))
            return false;
        if (!others.isEmpty()) {
            _struResultUserDatas fresh;
            setCmdValues(others, fresh, nullptr, blockSignals);
        }
        return true;
    }
    QList<QByteArray> frames;
    QVariantMap deferredMap;
    QStringList failed;
    if (!m_save.buildChangedCmdStream(infos, false, frames, deferredMap, &failed))
        return false;
    const bool result = m_save.sendChangedCmds(frames, failed, false, false, false);
    // Runs even when result is false: failed names the refused commands one by one, and the others
    // still have to be recorded. It must follow the sending, which can add to failed.
    recordAccepted(infos, failed, deferredMap, blockSignals);
    return result;
}

// The earlier entry of a command listed twice is the one kept and announced.
void VXEditSender::recordAccepted(const QVector<ChangedCmdInfo> &entries, const QStringList &failed,
                                     const QVariantMap &deferredMap, bool blockSignals)
{
    // Walking backwards lets the earlier entry overwrite the later one, in the journal and in the
    // maps alike. For A=1, B=2, A=3 the visits are A=3, B=2, A=1, so A ends as 1 and stands after
    // B in the history.
    QVariantMap ordinary, deferred;
    for (int i = entries.size() - 1; i >= 0; --i) {
        const ChangedCmdInfo &e = entries.at(i);
        if (failed.contains(e.cmd))
            continue;
        m_journal.addChangedCmd(e);
        (deferredMap.contains(e.cmd) ? deferred : ordinary).insert(e.cmd, e.value);
    }
    if (!ordinary.isEmpty())
        m_link.cmdValueChanged(ordinary, blockSignals);
    if (!deferred.isEmpty())
        m_link.cmdValueChanged(deferred, blockSignals);
}

bool VXEditSender::updateCmdValue(const QString &cmd, const QString &value)
{
    // The pending edit is dropped even when the device's value already matches, as it would
    // otherwise keep hiding that value.
    m_journal.removeChangedCmd(cmd);
    if (m_values.getValueString(cmd) == value)
        return true;
    // Stored answers end with their status byte; without it the new value would read empty.
    m_values.updateTagValue(cmd, value.toUtf8() + char(0x06));
    m_link.cmdChanged(QStringList{cmd}, true);
    return true;
}

bool VXEditSender::isFlowMode() const
{
    // A pending edit counts already, before it is saved. An empty or non-numeric value means
    // false.
    const QByteArray v = m_journal.getEditedValue(QStringLiteral("IPPOPM"));
    return !v.isEmpty() && v.toInt() == 1;
}

// The device's verdict is not in the return value; it reaches applyEditResult() through the
// handler added last.
bool VXEditSender::sendCmd(const ChangedCmdInfo &info, _struResultUserDatas &callbacks,
                              bool permanent, bool syncAfter, bool noFollowUp)
{
    if (!m_link.commandThread())
        return false;
    if (info.cmd == QLatin1String("LUAQRY"))
        return m_scripts.sendLuaScript(info, callbacks);
    const QByteArray value = valueBytes(info.value);
    if (!isSafeEditValue(info.composed, value))
        return false;
    // applyEditResult() parses the reply with the connector's composed commands, so the command
    // has to be registered before its frame goes out.
    if (!info.composed.isEmpty() && m_link.connector())
        m_link.connector()->registerComposedCommand(info.cmd);
    VXDataStreamMaker maker(DataProtocolShort);
    if (info.cmd == QLatin1String("DFMADD")) {
        if (!maker.addCmd(QStringLiteral("DFMCAL"), QByteArray()))
            return false;
        // An empty value sends DFMCAL alone.
        if (!value.isEmpty() && !maker.addCmd(QStringLiteral("DFMADD"), value))
            return false;
    } else if (!maker.addCmd(info.cmd, value, false, !isSafeCommandValue(value))) {
        return false;
    }
    const QByteArray frame = maker.toByteArray(permanent);
    // applyEditResult() reads these three bytes by position, so their order and number must change
    // in both places together.
    QByteArray flags(3, 0);
    flags[0] = permanent ? 1 : 0;
    flags[1] = syncAfter ? 1 : 0;
    flags[2] = noFollowUp ? 1 : 0;
    const QPointer<QObject> life(m_link.life());
    callbacks.addHandler([life, this, flags](bool, const QByteArray &reply) {
        if (life)
            applyEditResult(reply, flags);
    });
    return m_queue.queueRequest(QString(), {frame}, callbacks, 2, false);
}

void VXEditSender::applyEditResult(const QByteArray &reply, const QByteArray &userData)
{
    VXDataStreamParser parser(reply, DataTypeAnswer, VXDeviceConnector::composedCommandsOf(m_link.connector()));
    QStringList failed;
    // Refused commands are only logged; the handling of the reply goes on.
    if (!parser.checkAllCmdAck(failed))
        qCDebug(lcDevice) << "***SAVE CMDS Fail 2!" << failed << reply.right(10).toHex();
    // Only a permanent edit without noFollowUp gets past here. Flags 1,0,0 lead to the comparison
    // below and 1,1,0 to the job, while 0,0,0, as setCmdValue() and setCmdValues() send, ends at
    // this point.
    if (userData.size() != 3 || userData[2] != 0 || userData[0] == 0)
        return;
    if (userData[1]) {
        if (m_link.commandThread())
            m_link.commandThread()->addJob(&VXDeviceSync::syncSettingsExJob, VXJobCallback(), true);
        return;
    }
    TagList changed, missing;
    // The Editor that edit() returns is a temporary that dies at the end of this condition. Its
    // destructor rebuilds the lookup, so the pages that react to cmdChanged below already read
    // through the new one. Holding it in a variable across the signal would leave them the old
    // lookup.
    if (VXCompareTags(parser.getTagList(), *m_values.current().edit(), changed, missing, true)) {
        QStringList cmds;
        for (const auto &entry : qAsConst(changed))
            for (const _tagDataStreamSubTag &st : entry.second)
                cmds.append(entry.first + st.name);
        if (!cmds.isEmpty())
            m_link.cmdChanged(cmds, true);
    }
}

// ---- edits sent at once -------------------------------------------------------------

bool VXEditSender::applyImportedCmds(const QVector<ChangedCmdInfo> &entries, QStringList &failed)
{
    // Runs as a job too: the model is read and written on its own thread, the frames go
    // out on the calling one.
    QList<QByteArray> frames;
    QVariantMap deferred;
    bool built = false;
    // Two failures are told apart from success here: the call did not run on the model's thread,
    // or it ran and the build failed. The lambda writes to locals by reference, so it must be
    // finished when onModelThread() returns.
    if (!m_link.onModelThread([&] { built = m_save.buildChangedCmdStream(entries, false, frames, deferred, &failed); }) || !built)
        return false;
    const bool result = m_save.sendChangedCmds(frames, failed, false, false, false);
    // As in setCmdValues(), the accepted entries are recorded even when part of the sending
    // failed.
    m_link.onModelThread([&] { recordAccepted(entries, failed, deferred, false); });
    return result;
}

bool VXEditSender::recordImportRebootCmds(const QVector<ChangedCmdInfo> &entries, bool blockSignals)
{
    QVariantMap map;
    // Backwards for the same reason as in recordAccepted(): the earlier of two entries for a
    // command is kept.
    for (int i = entries.size() - 1; i >= 0; --i) {
        const ChangedCmdInfo &e = entries.at(i);
        // Entries that need no restart are passed over, so a caller may hand in the whole import.
        if (e.reboot != 1)
            continue;
        // Kept for the save, which would leave it out: it is not recorded at all.
        if (m_save.leaveOutOfRange(e.cmd, valueBytes(e.value)))
            continue;
        map.insert(e.cmd, e.value);
        m_journal.addChangedCmd(e);
    }
    if (!map.isEmpty())
        m_link.importRebootValuesChanged(map, blockSignals);
    return true;
}

bool VXEditSender::settleEdits(int timeoutMs)
{
    // This comes before the count is read, because finishing an edit can send it and so raise the
    // count.
    VXEditCommit::finishAll();
    if (m_unanswered == 0)
        return true;
    qCDebug(lcDevice) << "VXDeviceCommand::settleEdits...waiting for" << m_unanswered;
    // The user's clicks and keys wait; the device's answers and the window's timers go on.
    // The model going away takes this piece with it.
    const QPointer<QObject> self(m_link.life());
    QEventLoop loop;
    // The loop has three ways to end: the last answer, the model's destruction and the timeout.
    // Without this connection a destroyed model would leave the wait running until the timeout.
    QObject::connect(m_link.life(), &QObject::destroyed, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when the loop goes out of
    // scope calls nothing.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (m_unanswered > 0) {
        m_settling.append(&loop);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // Members must not be touched before this test, as this object may have gone during the
        // wait. With the model gone there is nothing left to settle, hence true.
        if (!self)
            return true;
        // The loop lives on this stack frame; left in the list, a later answer would call quit()
        // on a dead object.
        m_settling.removeOne(&loop);
    }
    // After a timeout the count stays as it is, and late answers still bring it down.
    return m_unanswered == 0;
}
