// Saving and restoring the edits, and the changed-command stream they travel in.
#include "vxsavesequence.h"

#include <algorithm>

#include "configlib.h"
#include "devicecodec.h"
#include "devicelogging.h"
#include "vxdatastreammaker.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxdevicescripts.h"
#include "vxdevicesync.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxmodellink.h"
#include "vxtr.h"
#include <QRegularExpression>
#include <QSet>

#include <QDebug>

#include <cstring>

using VXText::tr_;

namespace {
// Only the list of commands is wanted here; the single command and payload that the check also
// returns are dropped.
QStringList frameCommands(const QByteArray &frame)
{
    QString cmd;
    QByteArray payload;
    QStringList cmds;
    VXCheckDataStreamCmd(frame, cmd, payload, &cmds);
    return cmds;
}

// Commands that take no value (actions, and the queries a script or format send ends with):
// their bare form is no emptied text.
bool isValuelessAction(const QString &cmd)
{
    return cmd == QLatin1String("DFMCAL") || cmd == QLatin1String("DLPCLR") || cmd == QLatin1String("LUACLR")
        || cmd == QLatin1String("DFMQCU") || cmd == QLatin1String("DFMQFA") || cmd.endsWith(QLatin1String("QRY"));
}

// The command thread's frame, so a script piece keeps its last ";" here as well.
QByteArray shortFrame(QChar prefix, const QByteArray &body)
{
    QByteArray frame;
    _struCmdRequest::makeFrame(body, frame, prefix);
    return frame;
}
} // namespace

// Lists the settings that a frame sends with no value, which is how a text is emptied. A bare
// "232DAT" would be listed, a bare "DLPCLR" would not, as it is an action. A frame that does not
// parse gives an empty list.
QStringList emptiedSettings(const QByteArray &frame, const VXComposedCommands *composed)
{
    QStringList out;
    const VXDataStreamParser request(frame, DataTypeCommand, composed);
    if (!request.isValid())
        return out;
    for (const auto &entry : request.getSubTagDatas())
        if (entry.first.size() == 6 && entry.second.isEmpty() && !isValuelessAction(entry.first))
            out.append(entry.first);
    return out;
}

// Compares what was sent empty with what the device answered. A command counts as kept only if the
// reply holds a non-empty value for it; one that is missing or answered empty is taken as emptied.
QMap<QString, QByteArray> keptOnEmptying(const QStringList &emptied, const QByteArray &reply,
                                         const VXComposedCommands *composed)
{
    QMap<QString, QByteArray> kept;
    if (emptied.isEmpty())
        return kept;
    const QMap<QString, QByteArray> answered = VXDataStreamParser(reply, DataTypeAnswer, composed).getTagMap(true);
    for (const QString &cmd : emptied) {
        const auto it = answered.constFind(cmd);
        if (it != answered.constEnd() && !it->isEmpty())
            kept.insert(cmd, *it);
    }
    return kept;
}

// Gives one line per command, in command order. A command without a display name is shown by its
// code. Both texts go into a single arg call, so a "%1" inside a device value is not replaced in
// turn.
QString VXSaveSequence::keptText(const QMap<QString, QByteArray> &kept, const QMap<QString, QString> &names)
{
    QStringList lines;
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
        const QString name = names.value(it.key());
        lines.append(tr_("#IDS_Text_NotEmptied")
                         .arg(name.isEmpty() ? it.key() : tr_(name), QString::fromUtf8(*it)));
    }
    return lines.join(QLatin1Char('\n'));
}

// m_kept covers the whole last send; only the commands among these entries are reported. The text
// is added below whatever failText already holds.
void VXSaveSequence::tellKept(const QVector<ChangedCmdInfo> &entries, QString *failText) const
{
    if (m_kept.isEmpty() || !failText)
        return;
    QMap<QString, QString> names;
    QMap<QString, QByteArray> kept;
    for (const ChangedCmdInfo &e : entries) {
        names.insert(e.cmd, e.name);
        if (m_kept.contains(e.cmd))
            kept.insert(e.cmd, m_kept.value(e.cmd));
    }
    if (kept.isEmpty())
        return;
    const QString text = keptText(kept, names);
    *failText = failText->isEmpty() ? text : *failText + QLatin1Char('\n') + text;
}

// ---- saving -------------------------------------------------------------------------

void VXSaveSequence::announceSaved(const QVariantMap &saved)
{
    // An empty map sends no signal at all, so a save in which nothing was applied stays silent.
    if (saved.isEmpty())
        return;
    m_link.cmdChanged(saved.keys(), true);
    m_link.cmdValueChanged(saved, true);
}

// Works in three steps: the edits are copied and turned into frames on the model's thread, the
// frames are sent from the calling thread, and the journal is updated on the model's thread again.
// The result is true only if the send succeeded and that last step could run.
bool VXSaveSequence::saveChangedCmds(QString *failText, bool quiet)
{
    // The tools bar saves from the command thread: the history is read and written on the
    // model's thread only.
    QVector<ChangedCmdInfo> copy;
    QList<QByteArray> frames;
    QVariantMap deferred;
    QStringList failed;
    bool built = false, reboot = false;
    if (!m_link.onModelThread([&] {
            // Shared, not copied, while no import waits.
            copy = m_journal.pendingImportCmds().isEmpty()
                ? m_journal.history()
                : m_journal.history() + m_journal.pendingImportCmds();
            if (copy.isEmpty())
                return;
            built = buildChangedCmdStream(copy, true, frames, deferred, &failed);
            // A change that calls for a reboot switches off the reread after sending.
            reboot = built && checkInterfaceChange(nullptr);
        }))
        return false;
    // Nothing to save counts as success.
    if (copy.isEmpty())
        return true;
    // No frame came out, for example because each edit was refused. The history stays as it is,
    // and reasons for values out of range remain in m_leftOut until they are taken.
    if (!built)
        return false;
    // The send can outlast the owner of this object. Once the guard is null, no member may be
    // touched, so the function leaves at once.
    QPointer<QObject> self(m_link.life());
    bool result = sendChangedCmds(frames, failed, true, !reboot, quiet);
    if (!self)
        return false;
    const bool applied = m_link.onModelThread([&] {
        // If INTERF is the only edit, the save counts as successful whatever the send returned.
        // The edit stays in the history and nothing is announced.
        if (m_journal.history().size() == 1 && m_journal.history().first().cmd == QLatin1String("INTERF")) {
            m_journal.pendingImportCmds().clear();
            result = true;
            return;
        }
        QVariantMap saved;
        // A successful send can still leave names in failed: edits refused while the stream was
        // built. With edits A, B and C and B out of range, A and C are sent and leave the history,
        // B stays, and failText names it.
        if (result) {
            // An import is dropped only once the device took it.
            m_journal.pendingImportCmds().clear();
            QVector<ChangedCmdInfo> &history = m_journal.history();
            // Only the announcement needs the saved values; with nothing failed the whole
            // history goes at once.
            if (!quiet || !failed.isEmpty()) {
                // Runs from the end, so removing an entry does not shift those still to be
                // visited.
                for (int i = history.size() - 1; i >= 0; --i) {
                    const ChangedCmdInfo &e = history.at(i);
                    if (failed.contains(e.cmd))
                        continue;
                    // Where the device kept its text, the announced value is the device's, not the
                    // one the user entered.
                    if (!quiet)
                        saved.insert(e.cmd, m_kept.contains(e.cmd) ? QVariant(QString::fromUtf8(m_kept.value(e.cmd))) : e.value);
                    if (!failed.isEmpty())
                        history.removeAt(i);
                }
            }
            if (failed.isEmpty())
                history = QVector<ChangedCmdInfo>(); // drops the share with the sent copy, no detach

            m_link.historyChanged(!m_journal.history().isEmpty());
            // Must come before tellKept: this call replaces the text, tellKept adds to it.
            formatCmdFailText(failed, true, failText);
            tellKept(copy, failText);
        }
        if (!quiet)
            announceSaved(saved);
    });
    return applied && result;
}

// Saves the latest edit of one command and leaves the others pending. A command without an edit
// returns true. The threads are used as in saveChangedCmds, with one entry in place of the whole
// history.
bool VXSaveSequence::saveChangedCmd(const QString &cmd, QString *failText, bool quiet)
{
    // Jobs on the command thread save one command before they start: the history is read
    // and written on the model's thread only, as saveChangedCmds does.
    ChangedCmdInfo entry;
    QList<QByteArray> frames;
    QVariantMap deferred;
    QStringList failed;
    bool found = false, built = false, syncAfter = true;
    if (!m_link.onModelThread([&] {
            // Searches from the end, so the most recent edit of the command is the one sent.
            for (int i = m_journal.history().size() - 1; i >= 0 && !found; --i) {
                if (m_journal.history().at(i).cmd == cmd) {
                    entry = m_journal.history().at(i);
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
    QPointer<QObject> self(m_link.life());
    // The send is not quiet even when the caller asked for it, so the reread still takes place;
    // here quiet only holds back the final announcement.
    const bool result = sendChangedCmds(frames, failed, true, syncAfter, false);
    if (!self)
        return false;
    const bool applied = m_link.onModelThread([&] {
        QVariantMap saved;
        if (result) {
            // A refused command keeps its edit in the history and is reported below.
            if (!failed.contains(cmd)) {
                saved.insert(cmd, m_kept.contains(cmd) ? QVariant(QString::fromUtf8(m_kept.value(cmd))) : entry.value);
                for (int i = 0; i < m_journal.history().size(); ++i) {
                    if (m_journal.history().at(i).cmd == cmd) {
                        m_journal.history().removeAt(i);
                        break;
                    }
                }
                m_link.historyChanged(!m_journal.history().isEmpty());
            }
            formatCmdFailText(failed, true, failText);
            tellKept({entry}, failText);
        }
        if (!quiet)
            announceSaved(saved);
    });
    return applied && result;
}

// Tells whether the pending edits need a reboot and, if message is given, why. The first matching
// rule wins, so the order of the tests decides the text. Reads the journal and must therefore run
// on the model's thread.
bool VXSaveSequence::checkInterfaceChange(QString *message)
{
    const auto info = [this](const char *key) {
        return m_link.connector() ? m_link.connector()->deviceInfo(QLatin1String(key)) : QString();
    };
    const auto hasInfo = [this](const char *key) {
        return m_link.connector() && m_link.connector()->deviceInfoMap().contains(QLatin1String(key));
    };
    // Holds only edits flagged for reboot; other edits cannot trigger a rule through this map.
    QMap<QString, QString> view;
    for (const ChangedCmdInfo &e : qAsConst(m_journal.history()))
        if (e.reboot)
            view.insert(e.cmd, e.value.toString());
    const auto say = [message](const char *key) {
        if (message)
            *message = tr_(key);
        return true;
    };
    // With this key present no reboot is called for, whatever was edited.
    if (hasInfo("offLine"))
        return false;
    if (view.contains(QStringLiteral("INTERF")))
        return say("#IDS_InterfChange_Reboot");
    const QString id = m_link.connector() ? m_link.connector()->deviceId() : QString();
    // The serial settings count only if the device id itself names a COM port.
    if (id.contains(QLatin1String(":COM"))) {
        for (const char *c : {"232AFL", "232FLW", "232DAT", "232STP", "232PAR", "232BAD"})
            if (view.contains(QLatin1String(c)))
                return say("#IDS_RS232Change_Reboot");
    }
    const QByteArray interf = m_journal.getEditedValue(QStringLiteral("INTERF"));
    // Without an INTERF value only the two USB settings are tested, and only if the device gave
    // its type.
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
    const bool autour0 = view.value(QStringLiteral("AUTOUR"), QStringLiteral("x")) == QLatin1String("0");
    if (number == 3 || number == 19) {
        if (view.contains(QStringLiteral("KBWPOR")))
            return say("#IDS_KbwChange_Reboot");
        if (view.contains(QStringLiteral("KBWCDM")))
            return say("#IDS_InterfChange_Reboot");
        if (comType == QLatin1String("0") && autour0)
            return say("#IDS_InterfChange_Reboot");
    } else if (number == 2 || number == 6) {
        // An unknown COM Type never asks for a reboot here. With interface 2, COM Type "0" and
        // AUTOUR edited to "0" the answer is yes; with COM Type "1" it is no.
        if (!comType.isEmpty() && comType != QLatin1String("1") && autour0)
            return say("#IDS_InterfChange_Reboot");
    } else if (number == 0) {
        if (!comType.isEmpty() && comType != QLatin1String("0") && autour0)
            return say("#IDS_InterfChange_Reboot");
    }
    return false;
}

// Builds one line from a heading and an entry per failed command, replacing what text held.
// Returns true whenever something failed, even if text is null.
bool VXSaveSequence::formatCmdFailText(const QStringList &failed, bool save, QString *text)
{
    if (failed.isEmpty())
        return false;
    QStringList parts{tr_(save ? QStringLiteral("#IDS_CmdSave_Fail")
                                                 : QStringLiteral("#IDS_CmdRestore_Fail"))};
    const QString cmdWord = tr_("#IDS_Cmd");
    // take removes the reason, so it is told once and does not turn up again after a later save.
    for (const QString &c : failed) {
        // A value left out names itself and why; the device's refusals name the command.
        const QString why = m_leftOut.take(c);
        parts.append(why.isEmpty() ? QStringLiteral("%1:[%2]").arg(cmdWord, c) : why);
    }
    if (text)
        *text = parts.join(QLatin1Char(' '));
    return true;
}

// ---- restoring ----------------------------------------------------------------------

bool VXSaveSequence::changedRestoreEntry(const ChangedCmdInfo &entry, ChangedCmdInfo &restore) const
{
    // Only edits already sent to the device in immediate mode need sending back. Edits that wait
    // for a reboot, and DFMSIN, have nothing to restore there.
    if (!m_link.isImmediateMode() || entry.reboot != 0 || entry.cmd == QLatin1String("DFMSIN"))
        return false;
    restore = entry;
    if (entry.cmd == QLatin1String("DFMADD")) {
        restore.value = m_scripts.currentDataFormats();
    } else if (entry.cmd == QLatin1String("DLPSET")) {
        // A stored "0000" is restored by the clearing command instead of a value. DLPCLR is listed
        // as valueless, so its bare form is not mistaken for an emptied text.
        const QByteArray stored = m_values.getValue(QStringLiteral("DLPSET"));
        if (stored == "0000") {
            restore.cmd = QStringLiteral("DLPCLR");
            restore.value = QString();
        } else {
            restore.value = stored;
        }
    } else {
        restore.value = m_values.getValue(entry.cmd);
    }
    return true;
}

// Drops the edits and, where the device has already been given them, sends the stored values back.
// Edits that need no sending just leave the history, so with none to send the device is not
// contacted and the call succeeds.
bool VXSaveSequence::restoreChangedCmds(QString *failText, bool quiet)
{
    QVector<ChangedCmdInfo> restores;
    for (const ChangedCmdInfo &e : qAsConst(m_journal.history())) {
        ChangedCmdInfo r;
        if (changedRestoreEntry(e, r))
            restores.append(r);
    }
    bool result = true;
    QStringList failed;
    if (!restores.isEmpty()) {
        QList<QByteArray> frames;
        QVariantMap deferred;
        // There was something to restore but no frame came of it, so the history is left
        // untouched.
        if (!buildChangedCmdStream(restores, false, frames, deferred, &failed))
            return false;
        QPointer<QObject> self(m_link.life());
        // Restores go out as non-permanent frames and without a reread.
        result = sendChangedCmds(frames, failed, false, false, false);
        if (!self)
            return false;
    }
    // A failed send keeps the whole history, so the restore can be tried again.
    if (!result)
        return false;
    QVariantMap map;
    for (int i = m_journal.history().size() - 1; i >= 0; --i) {
        const QString cmd = m_journal.history().at(i).cmd;
        // An edit whose restore was refused stays pending and is named in failText.
        if (failed.contains(cmd))
            continue;
        for (const ChangedCmdInfo &r : qAsConst(restores)) {
            // DFMADD is announced with the text "DFMQCU" instead of the format data; for a kept
            // text the device's value is used.
            if (r.cmd == cmd)
                map.insert(cmd, cmd == QLatin1String("DFMADD") ? QVariant(QStringLiteral("DFMQCU"))
                                : m_kept.contains(cmd)       ? QVariant(QString::fromUtf8(m_kept.value(cmd)))
                                                             : r.value);
        }
        m_journal.history().removeAt(i);
    }
    m_link.historyChanged(!m_journal.history().isEmpty());
    formatCmdFailText(failed, false, failText);
    tellKept(restores, failText);
    if (!quiet && !map.isEmpty()) {
        // The libraries are reloaded before the pages are told, so that listeners find them up to
        // date.
        m_scripts.reloadConfigLibs();
        m_link.cmdValueChanged(map, true);
    }
    return true;
}

// Restores a single command. If it has no edit, nothing is sent and the call succeeds.
bool VXSaveSequence::restoreChangedCmd(const QString &cmd, QString *failText, bool quiet)
{
    int index = -1;
    for (int i = 0; i < m_journal.history().size() && index < 0; ++i)
        if (m_journal.history().at(i).cmd == cmd)
            index = i;
    bool result = true;
    QStringList failed;
    ChangedCmdInfo restore;
    bool hasRestore = false;
    if (index >= 0) {
        const ChangedCmdInfo entry = m_journal.history().at(index);
        // The device has not been given this edit, so it is enough to drop it and show the stored
        // value again. This is announced even when quiet is set.
        if (!m_link.isImmediateMode() || entry.reboot != 0) {
            QVariantMap map{{cmd, QVariant(m_values.getValue(cmd))}};
            m_journal.removeChangedCmd(cmd);
            m_link.cmdValueChanged(map, true);
            return true;
        }
        // After the test above, only DFMSIN comes back false; its edit is removed without sending
        // anything.
        hasRestore = changedRestoreEntry(entry, restore);
        if (hasRestore) {
            QList<QByteArray> frames;
            QVariantMap deferred;
            if (!buildChangedCmdStream({restore}, false, frames, deferred, &failed))
                return false;
            QPointer<QObject> self(m_link.life());
            result = sendChangedCmds(frames, failed, false, false, false);
            if (!self)
                return false;
        }
    }
    QVariantMap map;
    if (result) {
        for (int i = m_journal.history().size() - 1; i >= 0; --i) {
            if (m_journal.history().at(i).cmd != cmd || failed.contains(cmd))
                continue;
            // A restore sent under another command, such as DLPCLR for DLPSET, puts no value in
            // the map and so causes no announcement below.
            if (hasRestore && restore.cmd == cmd)
                map.insert(cmd, cmd == QLatin1String("DFMADD") ? QVariant(QStringLiteral("DFMQCU"))
                                : m_kept.contains(cmd)       ? QVariant(QString::fromUtf8(m_kept.value(cmd)))
                                                             : restore.value);
            m_journal.history().removeAt(i);
        }
        m_link.historyChanged(!m_journal.history().isEmpty());
        formatCmdFailText(failed, false, failText);
        if (hasRestore)
            tellKept({restore}, failText);
    }
    if (!quiet && !map.isEmpty()) {
        if (cmd == QLatin1String("MPCADD"))
            m_scripts.reloadConfigLibs();
        m_link.cmdChanged(map.keys(), true);
    }
    return result;
}

// ---- stream -------------------------------------------------------------------------

int VXSaveSequence::bufferSize()
{
    // The first result is kept and reused while it is above zero.
    if (m_bufferSize > 0)
        return m_bufferSize;
    const QByteArray v = m_values.getOriginalValue(QStringLiteral("BUFQRY"));
    // An empty answer gives 512 bytes. Anything else is at least 128: "2048" gives 2048, while
    // "64" or unreadable text gives 128.
    if (v.isEmpty())
        m_bufferSize = 512;
    else
        m_bufferSize = qMax(128, v.toInt());
    return m_bufferSize;
}

// Turns edits into frames in two stages. First each edit is checked and sorted into ordinary,
// deferred or closing commands; then their texts are packed in that order into frames up to the
// buffer size. Refused edits are named in refused and the rest go on. Returns false if frames is
// empty at the end.
bool VXSaveSequence::buildChangedCmdStream(QVector<ChangedCmdInfo> entries, bool permanent,
                                           QList<QByteArray> &frames, QVariantMap &deferredMap,
                                           QStringList *refused)
{
    // "@" starts a permanent change, "#" one that is only tried out or restored.
    const QChar prefix = permanent ? QLatin1Char('@') : QLatin1Char('#');
    VXDeviceConfigs *configs = VXDeviceConfigs::instance();
    const QStringList endCmds = configs->endCmds(m_link.isRfidDevice());
    // The set answers membership quickly; the list is still needed for the order in which closing
    // commands are sent.
    const QSet<QString> endSet(endCmds.cbegin(), endCmds.cend());
    QList<QByteArray> main;
    main.reserve(entries.size());
    // A composed value with "," inside takes the rest of its ";" group: nothing joins it.
    QSet<QByteArray> composedTexts;
    QVector<ChangedCmdInfo> deferred, ends;
    const auto refuse = [refused](const QString &cmd) {
        if (refused && !refused->contains(cmd))
            refused->append(cmd);
    };
    const int sizeBefore = frames.size();
    for (const ChangedCmdInfo &e : qAsConst(entries)) {
        // Edits that need a reboot are passed over without being refused, as they are sent only
        // permanently.
        if (!permanent && e.reboot != 0)
            continue;
        if (!m_link.isSettingCmd(e.cmd)) {
            refuse(e.cmd);
            continue;
        }
        const QByteArray value = e.value.toByteArray();
        // A text value converts to the same bytes both ways: convert it once.
        const auto valueText = [&e, &value] {
            return e.value.userType() == QMetaType::QString ? value : e.value.toString().toUtf8();
        };
        // LUAQRY is exempt because its value is not sent as it stands: makeLuaScriptCmds cuts it
        // into pieces first.
        if (e.cmd != QLatin1String("LUAQRY") && !isSafeEditValue(e.composed, value)) {
            refuse(e.cmd);
            continue;
        }
        // The reason is stored by command and later replaces the bare command name in the failure
        // text.
        if (leaveOutOfRange(e.cmd, valueText())) {
            refuse(e.cmd);
            continue;
        }
        if (endSet.contains(e.cmd)) {
            ends.append(e);
            continue;
        }
        QString rule;
        // A rule has the form kind:command or kind:command:Unequal and limits this value by
        // another command's value.
        if (configs->refOf(e.cmd, rule, m_link.isRfidDevice())) {
            const QStringList parts = rule.split(QLatin1Char(':'));
            if (parts.size() < 2) {
                // A broken rule keeps the edit pending instead of losing it.
                refuse(e.cmd);
                continue;
            }
            const QString ref = QString::fromUtf8(m_journal.getEditedValue(parts.at(1)));
            // Without the other value the limit cannot be tested, so the edit is refused and stays
            // pending.
            if (ref.isEmpty()) {
                refuse(e.cmd);
                continue;
            }
            const bool unequal = parts.size() > 2
                && parts.at(2).compare(QLatin1String("Unequal"), Qt::CaseInsensitive) == 0;
            const int v = e.value.toString().toInt(), r = ref.toInt();
            bool violated = false;
            // With "Maximum" and both values 50, the edit passes, as 50 > 50 is false; with
            // "Unequal" added it is violated, as 50 >= 50 is true. An unknown kind is never
            // violated.
            if (parts.at(0) == QLatin1String("Maximum"))
                violated = unequal ? v >= r : v > r;
            else if (parts.at(0) == QLatin1String("Minimum"))
                violated = unequal ? v <= r : v < r;
            if (violated) {
                // A violated limit does not refuse the edit; it only moves it behind the ordinary
                // settings.
                deferred.append(e);
                continue;
            }
        }
        if (e.cmd == QLatin1String("DFMADD")) {
            // The old formats are cleared before the new ones are added. Both texts share the tag
            // "DFM", so they normally pack as "DFMCAL,ADD" followed by the value.
            main.append("DFMCAL");
            main.append("DFMADD" + value);
        } else if (e.cmd == QLatin1String("LUAQRY")) {
            QList<QPair<QString, QByteArray>> pieces;
            m_scripts.makeLuaScriptCmds(e, pieces, true, -1);
            // Script pieces become frames of their own at once, so they go out ahead of all
            // settings packed further down.
            for (const auto &piece : qAsConst(pieces))
                frames.append(shortFrame(prefix, piece.first.toUtf8() + piece.second));
        } else if (e.cmd == QLatin1String("MPCADD")) {
            // Each block becomes a command of its own: "a|b" gives "MPCADDa" and "MPCADDb".
            for (const QByteArray &block : value.split('|'))
                main.append("MPCADD" + block);
        } else {
            main.append(e.cmd.toUtf8() + valueText());
            if (!isSafeCommandValue(value)) {
                // The text must not share its group when packed, and the connector has to know the
                // command so that requests and answers with such a value are parsed correctly.
                composedTexts.insert(main.last());
                if (m_link.connector())
                    m_link.connector()->registerComposedCommand(e.cmd);
            }
        }
    }
    for (const ChangedCmdInfo &e : qAsConst(deferred)) {
        main.append(e.cmd.toUtf8() + e.value.toString().toUtf8());
        deferredMap.insert(e.cmd, e.value);
    }
    // Closing commands follow the configured order, not the order of editing, and each is sent at
    // most once per stream.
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
    QByteArray body;
    body.reserve(limit + 16);
    // The tag of the text added last: up to three bytes, none after a composed text.
    char lastTag[3];
    int lastTagSize = 0;
    // Wraps the collected body in a frame and empties it; with an empty body it does nothing, so
    // no empty frame arises.
    const auto close = [&] {
        if (!body.isEmpty())
            frames.append(shortFrame(prefix, body));
        body.resize(0);
    };
    for (const QByteArray &text : qAsConst(main)) {
        // With a limit of 512, a body of 500 and a text of 20, the sum of 520 closes the frame
        // first. A single text longer than the limit is not split but gets a frame to itself.
        if (!body.isEmpty() && body.size() + text.size() > limit)
            close();
        const bool composed = !composedTexts.isEmpty() && composedTexts.contains(text);
        const int tagSize = qMin(3, text.size());
        if (body.isEmpty()) {
            // A text with the same tag as the one before is joined by "," without repeating the
            // tag. "232STP1", "232DAT8" and "CDCSPD1" pack as "232STP1,DAT8;CDCSPD1".
            body.append(text);
        } else if (!composed && tagSize == lastTagSize && memcmp(text.constData(), lastTag, size_t(tagSize)) == 0) {
            body.append(',');
            body.append(text.constData() + tagSize, text.size() - tagSize);
        } else {
            body.append(';');
            body.append(text);
        }
        // A size of 0 matches no following text, so the next one starts a new group after a
        // composed value.
        lastTagSize = composed ? 0 : tagSize;
        memcpy(lastTag, text.constData(), size_t(lastTagSize));
    }
    // The last body has not reached the limit and is still open here.
    close();
    Q_UNUSED(sizeBefore)
    return !frames.isEmpty();
}

// Sends the frames one by one and goes on after a failure, so one bad frame does not hold back the
// rest. Commands not applied are added to failed, and texts the device would not empty go to
// m_kept. The result is true only if each frame was sent and acknowledged and any reread
// succeeded.
bool VXSaveSequence::sendChangedCmds(const QList<QByteArray> &frames, QStringList &failed,
                                     bool permanent, bool syncAfter, bool quiet)
{
    bool result = true, skipLua = false;
    QStringList changedCmds;
    QPointer<QObject> self(m_link.life());
    // Results of an earlier send must not be reported with this one.
    m_kept.clear();
    for (const QByteArray &frame : frames) {
        // The first command of a frame starts at offset 7 and has six characters.
        const QByteArray cmd = frame.mid(7, 6);
        // Once a script piece could not be sent, the remaining script frames are skipped, so the
        // device is not given a script with a gap.
        if (skipLua && (cmd == "LUAADD" || cmd == "LUAQRY"))
            continue;
        QByteArray reply;
        const bool sent = m_link.connector() && m_link.connector()->sendBinary(frame, reply, nullptr, ExchangeTimeoutMs);
        // The owner may have gone away during the exchange; no member is used after that.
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
        VXDataStreamParser parser(reply, DataTypeAnswer, VXDeviceConnector::composedCommandsOf(m_link.connector()));
        // Remembers the count to tell whether the acknowledgement check named a command itself.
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
        // A text the device kept is not emptied, however it acknowledged: the edit is done
        // with (the device cannot take it), the user is told, and the pages show the value
        // the device holds.
        const VXComposedCommands *composed = VXDeviceConnector::composedCommandsOf(m_link.connector());
        QStringList emptied = emptiedSettings(frame, composed);
        // Only settings can be emptied; other commands sent without a value are taken out.
        emptied.erase(std::remove_if(emptied.begin(), emptied.end(),
                                     [this](const QString &c) { return !m_link.isSettingCmd(c); }),
                      emptied.end());
        const QMap<QString, QByteArray> kept = keptOnEmptying(emptied, reply, composed);
        for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
            qCDebug(lcDevice) << "sendChangedCmds...not emptied" << it.key();
            m_kept.insert(it.key(), it.value());
            // Values are changed on the model's thread only, and this function may run on another.
            m_link.onModelThread([&] { m_values.updateTagValue(it.key(), it.value() + char(0x06)); });
        }
        // Without a reread to follow, the answers themselves show which values now differ. They
        // are collected here and announced after the last frame.
        if (!quiet && permanent && !syncAfter) {
            TagList changed, missing;
            if (VXCompareTags(parser.getTagList(), *m_values.current().edit(), changed, missing, true)) {
                for (const auto &entry : qAsConst(changed))
                    for (const _tagDataStreamSubTag &st : entry.second)
                        changedCmds.append(entry.first + st.name);
            }
        }
    }
    // A quiet send ends here: it announces nothing and does not reread, even if syncAfter is set.
    if (quiet)
        return result;
    if (!result)
        return false;
    if (!changedCmds.isEmpty())
        m_link.cmdChanged(changedCmds, true);
    if (permanent && syncAfter)
        return m_reread();
    return true;
}

// ---- what the device announced ----------------------------------------------------------

QString VXSaveSequence::rangeRefusal(const QString &cmd, const QByteArray &value)
{
    // Typed values only: the controls that check a range or a length as the user types.
    static const QStringList numbers{QStringLiteral("SpinBox"), QStringLiteral("SpinSlider"), QStringLiteral("Slider")};
    static const QStringList texts{QStringLiteral("LineEdit"), QStringLiteral("TextEdit")};
    // Gives the reason why a value breaks the range the device stated, or an empty text if it fits
    // or cannot be judged. Commands that are on no page, or have another kind of control, are not
    // checked.
    const QMap<QString, VXPageItem> &items = m_pages.pageItems();
    const auto item = items.constFind(cmd);
    if (item == items.constEnd())
        return QString();
    const bool number = numbers.contains(item->controlType);
    if (!number && !texts.contains(item->controlType))
        return QString();
    QString range, def, current;
    m_values.getCmdValues(cmd, range, def, current);
    // Both limits may be negative: "-10-20" reads as -10 and 20. Twelve digits at most keep each
    // limit within 64 bits. What follows the first "_" is cut off beforehand, and a range in
    // another form is not checked.
    static const QRegularExpression pattern(QStringLiteral("^(-?\\d{1,12})-(-?\\d{1,12})$"));
    const QRegularExpressionMatch m = pattern.match(range.section(QLatin1Char('_'), 0, 0).trimmed());
    if (!m.hasMatch())
        return QString();
    const qlonglong lo = m.captured(1).toLongLong(), hi = m.captured(2).toLongLong();
    // A reversed range can hold no value, so it is ignored instead of refusing everything.
    if (lo > hi)
        return QString();
    const QString name = item->displayName.isEmpty() ? cmd : QStringLiteral("%1 (%2)").arg(item->displayName, cmd);
    if (number) {
        bool ok = false;
        const qlonglong v = value.trimmed().toLongLong(&ok);
        // Text that is no whole number, including an empty one, fails the conversion and is
        // refused as out of range.
        if (ok && v >= lo && v <= hi)
            return QString();
        return tr_("#IDS_Value_OutOfRange")
            .arg(name, QString::fromUtf8(value.left(32)), QString::number(lo), QString::number(hi));
    }
    // The device counts a text's length in the bytes it is sent.
    const int length = value.size();
    // Here the range limits the length: with 1-8, nine bytes are refused, and a character outside
    // ASCII takes more than one byte in UTF-8.
    if (length >= lo && length <= hi)
        return QString();
    // A password appears as one star per character, while the reported length counts bytes, so the
    // two can differ.
    const QString shown = item->secret ? QString(QString::fromUtf8(value).size(), QLatin1Char('*'))
                                       : QString::fromUtf8(value.left(64));
    return tr_("#IDS_Text_LengthOutOfRange")
        .arg(name, shown, QString::number(length), QString::number(lo), QString::number(hi));
}

// Returns true if the value must not be sent, and files the reason for formatCmdFailText or
// takeLeftOut. A newer reason for the same command replaces the older one.
bool VXSaveSequence::leaveOutOfRange(const QString &cmd, const QByteArray &value)
{
    const QString why = rangeRefusal(cmd, value);
    if (why.isEmpty())
        return false;
    // Logs only the size, since the value may be a password.
    qCDebug(lcDevice) << "VXSaveSequence: left out of range" << cmd << value.size() << "bytes";
    m_leftOut.insert(cmd, why);
    return true;
}

// Hands over the reasons for the given commands in their order and forgets them; a command without
// a reason adds nothing.
QStringList VXSaveSequence::takeLeftOut(const QStringList &cmds)
{
    QStringList out;
    for (const QString &c : cmds) {
        const QString why = m_leftOut.take(c);
        if (!why.isEmpty())
            out.append(why);
    }
    return out;
}
