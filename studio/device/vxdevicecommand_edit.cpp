// Edits, their history, saving, restoring and the changed-command stream.
#include "configlib.h"
#include "devicecodec.h"
#include "devicelogging.h"
#include "vxdatastreammaker.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommand.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include <QSet>

#include <QDebug>

namespace {
// A string value becomes its UTF-8 bytes, and an invalid variant becomes an empty array, which is
// then sent as an empty value.
QByteArray valueBytes(const QVariant &v)
{
    return v.toByteArray();
}

// Lists the command names inside a frame. sendChangedCmds() uses it to mark a whole frame as
// failed when the reply does not say which command was refused.
QStringList frameCommands(const QByteArray &frame)
{
    QString cmd;
    QByteArray payload;
    QStringList cmds;
    VXCheckDataStreamCmd(frame, cmd, payload, &cmds);
    return cmds;
}

// The command thread's frame, so a script piece keeps its last ";" here as well.
QByteArray shortFrame(QChar prefix, const QByteArray &body)
{
    QByteArray frame;
    _struCmdRequest::makeFrame(body, frame, prefix);
    return frame;
}
} // namespace

// ---- edit recording -----------------------------------------------------------------

bool VXDeviceCommand::setCmdValue(const ChangedCmdInfo &info, _struResultUserDatas &callbacks,
                                  ConfigLib *lib)
{
    // A refused value is neither sent nor recorded. LUAQRY is exempt because its value is script
    // text, which sendLuaScript() handles in its own way.
    if (info.cmd != QLatin1String("LUAQRY") && !isSafeEditValue(info.composed, valueBytes(info.value))) {
        qCDebug(lcDevice) << "VXDeviceCommand::setCmdValue...refused value of" << info.cmd;
        return false;
    }
    // Done before anything is sent, so that the reply can already be read with this command known
    // as composed.
    if (!info.composed.isEmpty() && m_connector)
        m_connector->registerComposedCommand(info.cmd);
    // In immediate mode the edit goes to the device now and enters the history when it is
    // accepted. What no branch here takes, such as an edit with a reboot mark, falls through and
    // is recorded without being sent.
    if (m_immediate) {
        if (lib && lib->hasKey(info.cmd)) {
            ChangedCmdInfo entry = info;
            if (!lib->takeEdit(info.cmd, entry))
                return false;
            // There is no callback to run, but the true marks the entry as an edit, so
            // slot_ResultProcessing() records it once the device has accepted it.
            callbacks.add(this, nullptr, QVariant::fromValue(entry), true);
            return sendCmd(entry, callbacks, false, false, false);
        }
        if (info.cmd == QLatin1String("LUAQRY")) {
            callbacks.add(this, &VXDeviceCommand::onSetCmdValueResult, QVariant::fromValue(info), true);
            return sendLuaScript(info, callbacks);
        }
        // DFMCAL is queued ahead of the DFMADD that follows below, the same order that sendCmd()
        // and buildChangedCmdStream() keep.
        if (info.cmd == QLatin1String("DFMADD"))
            queueCmdRequest(QStringLiteral("DFMCAL"), QByteArray(), callbacks, QLatin1Char('#'), 0, false);
        if (info.reboot == 0) {
            // Noted before the request is queued, so that onSetCmdValueResult() can tell whether a
            // newer value has been set since.
            m_lastImmediate.insert(info.cmd, info.value);
            callbacks.add(this, &VXDeviceCommand::onSetCmdValueResult, QVariant::fromValue(info), true);
            queueCmdRequest(info.cmd, valueBytes(info.value), callbacks, QLatin1Char('#'), 1, false);
            return true;
        }
    }
    addChangedCmd(info);
    emit cmdValueChanged(QVariantMap{{info.cmd, info.value}}, true);
    return true;
}

// Runs when a value sent at once has been answered. It returns -1 when the receiver is gone, 0
// when there is nothing to announce because of a failure, and 1 otherwise.
int VXDeviceCommand::onSetCmdValueResult(bool ok, const QByteArray &, QPointer<QObject> receiver,
                                         const QVariant &userData)
{
    if (!receiver)
        return -1;
    auto *model = qobject_cast<VXDeviceCommand *>(receiver.data());
    if (!model || !ok)
        return 0;
    const ChangedCmdInfo info = userData.value<ChangedCmdInfo>();
    // Quick steps send several values; the answer to an earlier one must not put it back on
    // the pages while the later sets are on their way: the last one's answer announces its value.
    if (model->m_lastImmediate.value(info.cmd) != info.value)
        return 1;
    emit model->cmdValueChanged(QVariantMap{{info.cmd, info.value}}, true);
    return 1;
}

// Sets several values in one go. With a library, its own edits are gathered into one history entry
// and queued through sendCmd(), and commands the library does not hold take the path without a
// library. That path builds '#' frames and sends them before returning, so it blocks for the
// exchange.
bool VXDeviceCommand::setCmdValues(const QVector<ChangedCmdInfo> &infos, _struResultUserDatas &,
                                   ConfigLib *lib, bool blockSignals)
{
    if (lib) {
        QVector<ChangedCmdInfo> others;
        for (const ChangedCmdInfo &e : infos) {
            if (!lib->hasKey(e.cmd))
                others.append(e);
        }
        ChangedCmdInfo entry;
        if (!lib->makeHistoryEntry(entry))
            return false;
        _struResultUserDatas list(this);
        // Marked as an edit, so the library's entry is recorded when its answer arrives and not
        // here.
        list.add(this, nullptr, QVariant::fromValue(entry), true);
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
    if (!buildChangedCmdStream(infos, false, frames, deferredMap, &failed))
        return false;
    const bool result = sendChangedCmds(frames, failed, false, false, false);
    // Runs even when the send failed in part, because the commands missing from the failed list
    // did take effect. Entries with a reboot mark are in neither the frames nor that list, so they
    // are recorded as pending.
    recordAccepted(infos, failed, deferredMap, blockSignals);
    return result;
}

// The earlier entry of a command listed twice is the one kept and announced.
void VXDeviceCommand::recordAccepted(const QVector<ChangedCmdInfo> &entries, const QStringList &failed,
                                     const QVariantMap &deferredMap, bool blockSignals)
{
    // Two maps, so that values held back by a limit rule are announced after the values sent ahead
    // of them.
    QVariantMap ordinary, deferred;
    // Walking backwards lets the earlier entry overwrite the later one: for a command listed with
    // 1 and then 2, the map gets 2 first and ends with 1, and addChangedCmd() replaces the entry
    // in the same way.
    for (int i = entries.size() - 1; i >= 0; --i) {
        const ChangedCmdInfo &e = entries.at(i);
        if (failed.contains(e.cmd))
            continue;
        addChangedCmd(e);
        (deferredMap.contains(e.cmd) ? deferred : ordinary).insert(e.cmd, e.value);
    }
    if (!ordinary.isEmpty())
        emit cmdValueChanged(ordinary, blockSignals);
    if (!deferred.isEmpty())
        emit cmdValueChanged(deferred, blockSignals);
}

// Records one pending edit per command. The old entry goes first, and a new one is added only when
// the value differs from the stored one: with 3 stored, an edit to 5 is recorded, and an edit back
// to 3 removes it and adds nothing.
void VXDeviceCommand::addChangedCmd(const ChangedCmdInfo &info)
{
    removeChangedCmd(info.cmd);
    // The value passed in is ignored for MPCADD. The entry is rebuilt from the libraries that are
    // modified now, their blocks joined with '|', which buildChangedCmdStream() splits again.
    if (info.cmd == QLatin1String("MPCADD")) {
        QByteArray joined;
        // A flag is kept rather than testing joined for emptiness, as a modified library may have
        // an empty block text and must still count.
        bool any = false;
        for (ConfigLib *lib : qAsConst(m_configLibs)) {
            if (!lib->isModified())
                continue;
            if (any)
                joined += '|';
            joined += lib->blockText().toUtf8();
            any = true;
        }
        // With no library modified there is nothing pending, and the earlier entry has already
        // been removed above.
        if (!any)
            return;
        ChangedCmdInfo entry{info.cmd, info.name, joined, joined, 0};
        entry.changedAt = QDateTime::currentDateTime();
        m_history.append(entry);
        emit signal_ChangedCmdsHistoryChange(true);
        return;
    }
    // Data formats are compared as the whole current list, since that list is what a DFMADD edit
    // carries.
    const QVariant stored = info.cmd == QLatin1String("DFMADD") ? QVariant(currentDataFormats())
                                                                : storedValueVariant(info.cmd);
    if (stored == info.value)
        return;
    m_history.append(info);
    // A time set by the caller is kept; only an entry without one gets the present time.
    if (!m_history.last().changedAt.isValid())
        m_history.last().changedAt = QDateTime::currentDateTime();
    emit signal_ChangedCmdsHistoryChange(true);
}

// Removes the first match and stops, which is enough because addChangedCmd() keeps one entry per
// command. Nothing is signalled when the command is not in the history.
void VXDeviceCommand::removeChangedCmd(const QString &cmd)
{
    for (int i = 0; i < m_history.size(); ++i) {
        if (m_history.at(i).cmd == cmd) {
            m_history.removeAt(i);
            emit signal_ChangedCmdsHistoryChange(!m_history.isEmpty());
            return;
        }
    }
}

void VXDeviceCommand::clearChangedCmds()
{
    m_history.clear();
    emit signal_ChangedCmdsHistoryChange(false);
}

// Takes a value as the device's own: a pending edit of the command is dropped and the stored
// answer is replaced, with nothing sent. When the stored value is already equal, no change is
// announced.
bool VXDeviceCommand::updateCmdValue(const QString &cmd, const QString &value)
{
    removeChangedCmd(cmd);
    if (getValueString(cmd) == value)
        return true;
    // Stored answers end with their status byte; without it the new value would read empty.
    updateTagValue(cmd, value.toUtf8() + char(0x06));
    emit cmdChanged(QStringList{cmd}, true);
    return true;
}

bool VXDeviceCommand::isFlowMode() const
{
    const QByteArray v = getEditedValue(QStringLiteral("IPPOPM"));
    // A missing answer counts as no. The comparison is by number, so "01" is the same as "1".
    return !v.isEmpty() && v.toInt() == 1;
}

// Queues one edit for the command thread and returns at once. True means that it was queued, not
// that the device took it; the outcome arrives in onSendCmdResult().
bool VXDeviceCommand::sendCmd(const ChangedCmdInfo &info, _struResultUserDatas &callbacks,
                              bool permanent, bool syncAfter, bool noFollowUp)
{
    if (!m_thread)
        return false;
    if (info.cmd == QLatin1String("LUAQRY"))
        return sendLuaScript(info, callbacks);
    const QByteArray value = valueBytes(info.value);
    if (!isSafeEditValue(info.composed, value))
        return false;
    if (!info.composed.isEmpty() && m_connector)
        m_connector->registerComposedCommand(info.cmd);
    VXDataStreamMaker maker(DataProtocolShort);
    if (info.cmd == QLatin1String("DFMADD")) {
        if (!maker.addCmd(QStringLiteral("DFMCAL"), QByteArray()))
            return false;
        // An empty format list is sent as DFMCAL alone, with no DFMADD behind it.
        if (!value.isEmpty() && !maker.addCmd(QStringLiteral("DFMADD"), value))
            return false;
    } else if (!maker.addCmd(info.cmd, value, false, !isSafeCommandValue(value))) {
        return false;
    }
    const QByteArray frame = maker.toByteArray(permanent);
    // The three choices travel with the request as one byte each, in the order applyEditResult()
    // reads them: a permanent edit followed by a read-back is 1, 1, 0.
    QByteArray flags(3, 0);
    flags[0] = permanent ? 1 : 0;
    flags[1] = syncAfter ? 1 : 0;
    flags[2] = noFollowUp ? 1 : 0;
    // Added with false because its data is these flags and not an edit, so slot_ResultProcessing()
    // must not record it.
    callbacks.add(this, &VXDeviceCommand::onSendCmdResult, flags, false);
    _struCmdRequest request;
    request.setFrame(frame, callbacks, 2);
    m_thread->addCommandRequest(request, false);
    return true;
}

// The success flag is ignored here, since applyEditResult() reads the acknowledgements from the
// reply itself.
int VXDeviceCommand::onSendCmdResult(bool, const QByteArray &reply, QPointer<QObject> receiver,
                                     const QVariant &userData)
{
    if (!receiver)
        return -1;
    auto *model = qobject_cast<VXDeviceCommand *>(receiver.data());
    if (!model)
        return 0;
    model->applyEditResult(reply, userData.toByteArray());
    return 1;
}

void VXDeviceCommand::applyEditResult(const QByteArray &reply, const QByteArray &userData)
{
    VXDataStreamParser parser(reply, DataTypeAnswer, VXDeviceConnector::composedCommandsOf(m_connector));
    QStringList failed;
    if (!parser.checkAllCmdAck(failed))
        qCDebug(lcDevice) << "***SAVE CMDS Fail 2!" << failed << reply.right(10).toHex();
    // Only a permanent edit without the no-follow-up flag goes on. Flags 1, 0, 0 lead to the
    // comparison below, 1, 1, 0 to a read-back, and 0, 1, 0 ends here.
    if (userData.size() != 3 || userData[2] != 0 || userData[0] == 0)
        return;
    // The read-back is put on the command thread as a job, so this method does not wait for it.
    if (userData[1]) {
        if (m_thread) {
            _struProcessRequest request;
            request.fn = &VXDeviceCommand::syncSettingsExJob;
            request.owner = this;
            m_thread->addRequest(request);
        }
        return;
    }
    // Without a read-back, the reply is all there is to learn from: its tags are compared with the
    // current answers, and the commands that differ are announced by full name, tag and sub-tag
    // joined, as "DFM" and "ADD" give "DFMADD".
    TagList changed, missing;
    if (VXCompareTags(parser.getTagList(), *m_current.edit(), changed, missing, true)) {
        QStringList cmds;
        for (const auto &entry : qAsConst(changed))
            for (const _tagDataStreamSubTag &st : entry.second)
                cmds.append(entry.first + st.name);
        if (!cmds.isEmpty())
            emit cmdChanged(cmds, true);
    }
}

// ---- saving -------------------------------------------------------------------------

void VXDeviceCommand::announceSaved(const QVariantMap &saved)
{
    // Stops here when nothing was saved, so listeners do not get signals with empty lists.
    if (saved.isEmpty())
        return;
    emit cmdChanged(saved.keys(), true);
    emit cmdValueChanged(saved, true);
}

// Saves all pending edits and imports in three steps: copy and build on the model's thread, send
// on the calling thread, then update the history on the model's thread. No reference into the
// history is held during the send, which may take long and let the history change.
bool VXDeviceCommand::saveChangedCmds(QString *failText, bool quiet)
{
    // The tools bar saves from the command thread: the history is read and written on the
    // model's thread only.
    QVector<ChangedCmdInfo> copy;
    QList<QByteArray> frames;
    QVariantMap deferred;
    QStringList failed;
    bool built = false, reboot = false;
    if (!onModelThread([&] {
            copy = m_history + m_importCmds;
            if (copy.isEmpty())
                return;
            built = buildChangedCmdStream(copy, true, frames, deferred, &failed);
            // Asked while the edits are still in the history, because checkInterfaceChange() reads
            // them from there.
            reboot = built && checkInterfaceChange(nullptr);
        }))
        return false;
    // Having nothing to save is a success, and it is tested before built, which is false in that
    // case too.
    if (copy.isEmpty())
        return true;
    if (!built)
        return false;
    QPointer<VXDeviceCommand> self(this);
    // An edit that changes the connection in use is not followed by a read-back, which would need
    // that same connection. The model may be destroyed during the exchange, hence the weak pointer
    // tested afterwards.
    bool result = sendChangedCmds(frames, failed, true, !reboot, quiet);
    if (!self)
        return false;
    const bool applied = onModelThread([&] {
        // A lone INTERF edit counts as saved whatever the send returned. Its entry stays in the
        // history and nothing is announced.
        if (m_history.size() == 1 && m_history.first().cmd == QLatin1String("INTERF")) {
            m_importCmds.clear();
            result = true;
            return;
        }
        QVariantMap saved;
        if (result) {
            // An import is dropped only once the device took it.
            m_importCmds.clear();
            // Walks backwards so that removing an entry does not shift those still to be visited.
            // Commands that were refused while the frames were built are in the failed list even
            // on success, and they stay pending.
            for (int i = m_history.size() - 1; i >= 0; --i) {
                const ChangedCmdInfo &e = m_history.at(i);
                if (failed.contains(e.cmd))
                    continue;
                saved.insert(e.cmd, e.value);
                m_history.removeAt(i);
            }
            emit signal_ChangedCmdsHistoryChange(!m_history.isEmpty());
            formatCmdFailText(failed, true, failText);
        }
        if (!quiet)
            announceSaved(saved);
    });
    // False as well when the model began to stop during the send, since the history was then not
    // updated.
    return applied && result;
}

// Saves the pending edit of one command in the same three steps as saveChangedCmds(), leaving
// other edits and the imports alone. A command without a pending edit gives true.
bool VXDeviceCommand::saveChangedCmd(const QString &cmd, QString *failText, bool quiet)
{
    // Jobs on the command thread save one command before they start: the history is read
    // and written on the model's thread only, as saveChangedCmds does.
    ChangedCmdInfo entry;
    QList<QByteArray> frames;
    QVariantMap deferred;
    QStringList failed;
    bool found = false, built = false, syncAfter = true;
    if (!onModelThread([&] {
            for (int i = m_history.size() - 1; i >= 0 && !found; --i) {
                if (m_history.at(i).cmd == cmd) {
                    entry = m_history.at(i);
                    found = true;
                }
            }
            if (!found)
                return;
            built = buildChangedCmdStream({entry}, true, frames, deferred, &failed);
            syncAfter = built && !checkInterfaceChange(nullptr);
        }))
        return false;
    if (!found)
        return true;
    if (!built)
        return false;
    QPointer<VXDeviceCommand> self(this);
    const bool result = sendChangedCmds(frames, failed, true, syncAfter, false);
    if (!self)
        return false;
    const bool applied = onModelThread([&] {
        QVariantMap saved;
        if (result) {
            if (!failed.contains(cmd)) {
                saved.insert(cmd, entry.value);
                // Searched again by name instead of keeping the index found earlier, because the
                // history may have changed during the send.
                for (int i = 0; i < m_history.size(); ++i) {
                    if (m_history.at(i).cmd == cmd) {
                        m_history.removeAt(i);
                        break;
                    }
                }
                emit signal_ChangedCmdsHistoryChange(!m_history.isEmpty());
            }
            formatCmdFailText(failed, true, failText);
        }
        if (!quiet)
            announceSaved(saved);
    });
    return applied && result;
}

// Tells whether the pending edits would alter the connection the device is used over. It reads the
// history and sends nothing. A message is filled in only when one is asked for, so null may be
// passed for a plain yes or no.
bool VXDeviceCommand::checkInterfaceChange(QString *message)
{
    const auto info = [this](const char *key) {
        return m_connector ? m_connector->deviceInfo(QLatin1String(key)) : QString();
    };
    const auto hasInfo = [this](const char *key) {
        return m_connector && m_connector->deviceInfoMap().contains(QLatin1String(key));
    };
    // Only edits with a reboot mark are looked at; others have no say in the answer.
    QMap<QString, QString> view;
    for (const ChangedCmdInfo &e : qAsConst(m_history))
        if (e.reboot)
            view.insert(e.cmd, e.value.toString());
    const auto say = [message](const char *key) {
        if (message)
            *message = VXI18nUtil::translate(QLatin1String(key));
        return true;
    };
    // An offline device has no connection to lose, so this comes before the other tests.
    if (hasInfo("offLine"))
        return false;
    if (view.contains(QStringLiteral("INTERF")))
        return say("#IDS_InterfChange_Reboot");
    const QString id = m_connector ? m_connector->deviceId() : QString();
    // The serial parameters matter only when the device is connected through a COM port; over
    // another connection the same edits do not count.
    if (id.contains(QLatin1String(":COM"))) {
        for (const char *c : {"232AFL", "232FLW", "232DAT", "232STP", "232PAR", "232BAD"})
            if (view.contains(QLatin1String(c)))
                return say("#IDS_RS232Change_Reboot");
    }
    const QByteArray interf = getEditedValue(QStringLiteral("INTERF"));
    // Without an INTERF answer, the two commands below are the only ones left to test, and only
    // when the device reports its type.
    if (interf.isEmpty()) {
        if (!hasInfo("Device Type"))
            return false;
        if (view.contains(QStringLiteral("CDCSPD")))
            return say("#IDS_CDCSPD_Reboot");
        if (view.contains(QStringLiteral("BOCUSB")))
            return say("#IDS_UsbOutputChange_Reboot");
        return false;
    }
    const int number = interf.toInt();
    const QString comType = info("COM Type");
    // The fallback "x" keeps an AUTOUR that was not edited from being taken for an edit to "0".
    const bool autour0 = view.value(QStringLiteral("AUTOUR"), QStringLiteral("x")) == QLatin1String("0");
    if (number == 3 || number == 19) {
        if (view.contains(QStringLiteral("KBWPOR")))
            return say("#IDS_KbwChange_Reboot");
        if (view.contains(QStringLiteral("KBWCDM")))
            return say("#IDS_InterfChange_Reboot");
        if (comType == QLatin1String("0") && autour0)
            return say("#IDS_InterfChange_Reboot");
    } else if (number == 2 || number == 6) {
        // For example, number 2 with COM Type "3" and AUTOUR edited to "0" gives true; COM Type
        // "1", or none reported, gives false.
        if (!comType.isEmpty() && comType != QLatin1String("1") && autour0)
            return say("#IDS_InterfChange_Reboot");
    } else if (number == 0) {
        if (!comType.isEmpty() && comType != QLatin1String("0") && autour0)
            return say("#IDS_InterfChange_Reboot");
    }
    return false;
}

// Writes a heading and then one "word:[command]" part for each failed command, separated by
// spaces. With no failures it returns false and leaves the text as it was.
bool VXDeviceCommand::formatCmdFailText(const QStringList &failed, bool save, QString *text)
{
    if (failed.isEmpty())
        return false;
    QStringList parts{VXI18nUtil::translate(save ? QStringLiteral("#IDS_CmdSave_Fail")
                                                 : QStringLiteral("#IDS_CmdRestore_Fail"))};
    const QString cmdWord = VXI18nUtil::translate(QStringLiteral("#IDS_Cmd"));
    for (const QString &c : failed)
        parts.append(QStringLiteral("%1:[%2]").arg(cmdWord, c));
    if (text)
        *text = parts.join(QLatin1Char(' '));
    return true;
}

// ---- restoring ----------------------------------------------------------------------

bool VXDeviceCommand::changedRestoreEntry(const ChangedCmdInfo &entry, ChangedCmdInfo &restore) const
{
    // Picks the edits that need something sent back. Those that only waited in the history, such
    // as edits with a reboot mark, give false and can simply be dropped.
    if (!m_immediate || entry.reboot != 0 || entry.cmd == QLatin1String("DFMSIN"))
        return false;
    restore = entry;
    if (entry.cmd == QLatin1String("DFMADD")) {
        restore.value = currentDataFormats();
    } else if (entry.cmd == QLatin1String("DLPSET")) {
        const QByteArray stored = getValue(QStringLiteral("DLPSET"));
        // A stored "0000" is restored by sending DLPCLR with no value instead of DLPSET. The
        // restore entry then has a different name from the edit, so the callers' comparison by
        // name finds no value to announce for it.
        if (stored == "0000") {
            restore.cmd = QStringLiteral("DLPCLR");
            restore.value = QString();
        } else {
            restore.value = stored;
        }
    } else {
        restore.value = getValue(entry.cmd);
    }
    return true;
}

// Puts the stored values back in place of the edits sent at once, then empties the history. Edits
// that were not sent are dropped without any exchange.
bool VXDeviceCommand::restoreChangedCmds(QString *failText, bool quiet)
{
    QVector<ChangedCmdInfo> restores;
    for (const ChangedCmdInfo &e : qAsConst(m_history)) {
        ChangedCmdInfo r;
        if (changedRestoreEntry(e, r))
            restores.append(r);
    }
    bool result = true;
    QStringList failed;
    if (!restores.isEmpty()) {
        QList<QByteArray> frames;
        QVariantMap deferred;
        // When no frame can be built, the history is left untouched and the restore fails.
        if (!buildChangedCmdStream(restores, false, frames, deferred, &failed))
            return false;
        QPointer<VXDeviceCommand> self(this);
        result = sendChangedCmds(frames, failed, false, false, false);
        if (!self)
            return false;
    }
    // A failure of any frame keeps the whole history, so the restore can be tried again.
    if (!result)
        return false;
    QVariantMap map;
    for (int i = m_history.size() - 1; i >= 0; --i) {
        const QString cmd = m_history.at(i).cmd;
        if (failed.contains(cmd))
            continue;
        for (const ChangedCmdInfo &r : qAsConst(restores)) {
            // For DFMADD the listeners get the name DFMQCU as the value and not the format list.
            if (r.cmd == cmd)
                map.insert(cmd, cmd == QLatin1String("DFMADD") ? QVariant(QStringLiteral("DFMQCU")) : r.value);
        }
        m_history.removeAt(i);
    }
    emit signal_ChangedCmdsHistoryChange(!m_history.isEmpty());
    formatCmdFailText(failed, false, failText);
    if (!quiet && !map.isEmpty()) {
        // Done before the signal, so that whoever reads the libraries in answer to it finds them
        // reloaded.
        reloadConfigLibs();
        emit cmdValueChanged(map, true);
    }
    return true;
}

// Undoes the edit of one command. It differs from restoreChangedCmds() in that it announces the
// stored value even for an edit that was not sent, and reloads the libraries only for MPCADD. A
// command without an edit gives true.
bool VXDeviceCommand::restoreChangedCmd(const QString &cmd, QString *failText, bool quiet)
{
    int index = -1;
    for (int i = 0; i < m_history.size() && index < 0; ++i)
        if (m_history.at(i).cmd == cmd)
            index = i;
    bool result = true;
    QStringList failed;
    ChangedCmdInfo restore;
    bool hasRestore = false;
    if (index >= 0) {
        const ChangedCmdInfo entry = m_history.at(index);
        // The device does not have this edit, so going back means dropping the entry and showing
        // the stored value again.
        if (!m_immediate || entry.reboot != 0) {
            QVariantMap map{{cmd, QVariant(getValue(cmd))}};
            removeChangedCmd(cmd);
            emit cmdValueChanged(map, true);
            return true;
        }
        hasRestore = changedRestoreEntry(entry, restore);
        if (hasRestore) {
            QList<QByteArray> frames;
            QVariantMap deferred;
            if (!buildChangedCmdStream({restore}, false, frames, deferred, &failed))
                return false;
            QPointer<VXDeviceCommand> self(this);
            result = sendChangedCmds(frames, failed, false, false, false);
            if (!self)
                return false;
        }
    }
    QVariantMap map;
    if (result) {
        // The history is walked again, because the index found before the send may no longer fit.
        for (int i = m_history.size() - 1; i >= 0; --i) {
            if (m_history.at(i).cmd != cmd || failed.contains(cmd))
                continue;
            if (hasRestore && restore.cmd == cmd)
                map.insert(cmd, cmd == QLatin1String("DFMADD") ? QVariant(QStringLiteral("DFMQCU")) : restore.value);
            m_history.removeAt(i);
        }
        emit signal_ChangedCmdsHistoryChange(!m_history.isEmpty());
        formatCmdFailText(failed, false, failText);
    }
    if (!quiet && !map.isEmpty()) {
        if (cmd == QLatin1String("MPCADD"))
            reloadConfigLibs();
        emit cmdChanged(map.keys(), true);
    }
    return result;
}

// ---- stream -------------------------------------------------------------------------

int VXDeviceCommand::bufferSize()
{
    // Worked out once and then kept, so a BUFQRY answer that arrives after the first call is not
    // looked at.
    if (m_bufferSize > 0)
        return m_bufferSize;
    const QByteArray v = getOriginalValue(QStringLiteral("BUFQRY"));
    if (v.isEmpty())
        m_bufferSize = 512;
    else
        m_bufferSize = qMax(128, v.toInt());
    return m_bufferSize;
}

// Turns edits into frames no longer than the device's buffer allows. Script pieces become frames
// at once, so they go out first; then come ordinary commands, those held back by a limit rule, and
// the end commands. Refused commands are listed in refused, and the result is false when there is
// no frame to send. Frames are added to the list given, so callers pass an empty one.
bool VXDeviceCommand::buildChangedCmdStream(QVector<ChangedCmdInfo> entries, bool permanent,
                                            QList<QByteArray> &frames, QVariantMap &deferredMap,
                                            QStringList *refused)
{
    // '@' makes the setting permanent on the device and '#' does not.
    const QChar prefix = permanent ? QLatin1Char('@') : QLatin1Char('#');
    VXDeviceConfigs *configs = VXDeviceConfigs::instance();
    const QStringList endCmds = configs->endCmds(m_rfid);
    QList<QByteArray> main;
    // A composed value with "," inside takes the rest of its ";" group: nothing joins it.
    QSet<QByteArray> composedTexts;
    QVector<ChangedCmdInfo> deferred, ends;
    const auto refuse = [refused](const QString &cmd) {
        if (refused && !refused->contains(cmd))
            refused->append(cmd);
    };
    const int sizeBefore = frames.size();
    for (const ChangedCmdInfo &e : qAsConst(entries)) {
        // An edit with a reboot mark goes out only when saving, and skipping it is not a refusal,
        // so it stays pending.
        if (!permanent && e.reboot != 0)
            continue;
        const QByteArray value = valueBytes(e.value);
        if (e.cmd != QLatin1String("LUAQRY") && !isSafeEditValue(e.composed, value)) {
            refuse(e.cmd);
            continue;
        }
        if (endCmds.contains(e.cmd)) {
            ends.append(e);
            continue;
        }
        QString rule;
        if (configs->refOf(e.cmd, rule, m_rfid)) {
            const QStringList parts = rule.split(QLatin1Char(':'));
            if (parts.size() < 2) {
                // A broken rule keeps the edit pending instead of losing it.
                refuse(e.cmd);
                continue;
            }
            // The limit is the other command's value with its edits counted. Without such a value
            // the rule cannot be checked, and the edit is refused.
            const QString ref = QString::fromUtf8(getEditedValue(parts.at(1)));
            if (ref.isEmpty()) {
                refuse(e.cmd);
                continue;
            }
            // For a rule "Maximum" whose limit is 10, 12 is held back and 10 passes; with
            // "Unequal" as third part, 10 is held back too.
            const bool unequal = parts.size() > 2
                && parts.at(2).compare(QLatin1String("Unequal"), Qt::CaseInsensitive) == 0;
            const int v = e.value.toString().toInt(), r = ref.toInt();
            bool violated = false;
            if (parts.at(0) == QLatin1String("Maximum"))
                violated = unequal ? v >= r : v > r;
            else if (parts.at(0) == QLatin1String("Minimum"))
                violated = unequal ? v <= r : v < r;
            if (violated) {
                // Held back, not refused: it is still sent, but behind the ordinary commands, so
                // that an edit of the limit in the same batch reaches the device first.
                deferred.append(e);
                continue;
            }
        }
        if (e.cmd == QLatin1String("DFMADD")) {
            // Two separate texts with the same tag, which the loop below joins into "DFMCAL,ADD"
            // and the value.
            main.append("DFMCAL");
            main.append("DFMADD" + value);
        } else if (e.cmd == QLatin1String("LUAQRY")) {
            QList<QPair<QString, QByteArray>> pieces;
            makeLuaScriptCmds(e, pieces, true, -1);
            for (const auto &piece : qAsConst(pieces))
                frames.append(shortFrame(prefix, piece.first.toUtf8() + piece.second));
        } else if (e.cmd == QLatin1String("MPCADD")) {
            // Each library block becomes a command of its own, the reverse of the joining in
            // addChangedCmd().
            for (const QByteArray &block : value.split('|'))
                main.append("MPCADD" + block);
        } else {
            main.append(e.cmd.toUtf8() + e.value.toString().toUtf8());
            if (!isSafeCommandValue(value)) {
                // Remembered by its full text, because that is all the framing loop below has to
                // recognise it by.
                composedTexts.insert(main.last());
                if (m_connector)
                    m_connector->registerComposedCommand(e.cmd);
            }
        }
    }
    for (const ChangedCmdInfo &e : qAsConst(deferred)) {
        main.append(e.cmd.toUtf8() + e.value.toString().toUtf8());
        // Tells recordAccepted() which values to announce second.
        deferredMap.insert(e.cmd, e.value);
    }
    // The end commands follow the order of the configured list, not that of the edits, and for one
    // listed twice the first entry is the one sent.
    for (const QString &endCmd : endCmds) {
        bool done = false;
        for (const ChangedCmdInfo &e : qAsConst(ends)) {
            if (e.cmd == endCmd && !done) {
                main.append(e.cmd.toUtf8() + e.value.toString().toUtf8());
                done = true;
            }
        }
        if (done)
            ends.erase(std::remove_if(ends.begin(), ends.end(),
                                      [&endCmd](const ChangedCmdInfo &x) { return x.cmd == endCmd; }),
                       ends.end());
    }
    const int limit = bufferSize();
    QByteArray body, lastTag;
    const auto close = [&] {
        if (!body.isEmpty())
            frames.append(shortFrame(prefix, body));
        body.clear();
    };
    for (const QByteArray &text : qAsConst(main)) {
        // With a limit of 512, a body of 500 and a text of 20 do not fit, so the body is closed
        // and the text starts a new one. A single text longer than the limit is not cut; it gets a
        // frame to itself.
        if (!body.isEmpty() && body.size() + text.size() > limit)
            close();
        // A composed text does not join the group before it, and clearing the last tag below keeps
        // the next text from joining it with a comma.
        const bool composed = composedTexts.contains(text);
        // A repeated tag is written once: "DFMCAL", "DFMADD1" and "AUTOUR0" become
        // "DFMCAL,ADD1;AUTOUR0".
        if (body.isEmpty())
            body = text;
        else if (text.left(3) == lastTag && !composed)
            body += ',' + text.mid(3);
        else
            body += ';' + text;
        lastTag = composed ? QByteArray() : text.left(3);
    }
    close();
    Q_UNUSED(sizeBefore)
    return !frames.isEmpty();
}

// Sends the frames one after another through the connector, past the queue, and waits for each
// reply. A failed frame does not stop those behind it; its commands are added to failed, which may
// already hold refusals from the building step.
bool VXDeviceCommand::sendChangedCmds(const QList<QByteArray> &frames, QStringList &failed,
                                      bool permanent, bool syncAfter, bool quiet)
{
    bool result = true, skipLua = false;
    QStringList changedCmds;
    QPointer<VXDeviceCommand> self(this);
    for (const QByteArray &frame : frames) {
        // The first command's six-letter name starts at byte 7 of the frame.
        const QByteArray cmd = frame.mid(7, 6);
        // Once a LUAADD frame could not be sent, the rest of the script is skipped, since it would
        // continue a script with a piece missing.
        if (skipLua && (cmd == "LUAADD" || cmd == "LUAQRY"))
            continue;
        QByteArray reply;
        const bool sent = m_connector && m_connector->sendBinary(frame, reply, nullptr, ExchangeTimeoutMs);
        // The exchange may outlast the model, so no member is touched before this test.
        if (!self)
            return false;
        if (!sent) {
            result = false;
            qCDebug(lcDevice) << "***sendChangedCmds Fail 1!" << reply.size() << "bytes";
            // Nothing of an unsent frame counts as applied.
            for (const QString &c : frameCommands(frame))
                if (!failed.contains(c))
                    failed.append(c);
            if (cmd == "LUAADD")
                skipLua = true;
            continue;
        }
        VXDataStreamParser parser(reply, DataTypeAnswer, VXDeviceConnector::composedCommandsOf(m_connector));
        const int failedBefore = failed.size();
        if (!parser.checkAllCmdAck(failed)) {
            result = false;
            // An answer that names nothing tells nothing was applied.
            if (failed.size() == failedBefore)
                for (const QString &c : frameCommands(frame))
                    if (!failed.contains(c))
                        failed.append(c);
            qCDebug(lcDevice) << "***sendChangedCmds Fail 2!" << failed << reply.right(10).toHex();
        }
        // Collected only when no read-back follows; otherwise syncSettingsEx() below reads the
        // settings again.
        if (!quiet && permanent && !syncAfter) {
            TagList changed, missing;
            if (VXCompareTags(parser.getTagList(), *m_current.edit(), changed, missing, true)) {
                for (const auto &entry : qAsConst(changed))
                    for (const _tagDataStreamSubTag &st : entry.second)
                        changedCmds.append(entry.first + st.name);
            }
        }
    }
    // A quiet call neither signals nor reads back, even when syncAfter is set.
    if (quiet)
        return result;
    // One failed frame is enough to leave out both the signal and the read-back, although other
    // frames may have been accepted.
    if (!result)
        return false;
    if (!changedCmds.isEmpty())
        emit cmdChanged(changedCmds, true);
    // The result is then that of the read-back, so a save whose frames were all accepted still
    // returns false when reading back fails.
    if (permanent && syncAfter)
        return syncSettingsEx(true, true);
    return true;
}
