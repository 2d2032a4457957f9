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
QByteArray valueBytes(const QVariant &v)
{
    return v.toByteArray();
}

} // namespace

// ---- edit recording -----------------------------------------------------------------

bool VXDeviceCommand::setCmdValue(const ChangedCmdInfo &info, _struResultUserDatas &callbacks,
                                  ConfigLib *lib)
{
    if (info.cmd != QLatin1String("LUAQRY") && !isSafeEditValue(info.composed, valueBytes(info.value))) {
        qCDebug(lcDevice) << "VXDeviceCommand::setCmdValue...refused value of" << info.cmd;
        return false;
    }
    if (!info.composed.isEmpty())
        VXRegisterComposedCommand(info.cmd);
    if (m_immediate) {
        if (lib && lib->hasKey(info.cmd)) {
            ChangedCmdInfo entry = info;
            if (!lib->takeEdit(info.cmd, entry))
                return false;
            callbacks.add(this, nullptr, QVariant::fromValue(entry), true);
            return sendCmd(entry, callbacks, false, false, false);
        }
        if (info.cmd == QLatin1String("LUAQRY")) {
            callbacks.addHandler(immediateAnswer(info), QVariant::fromValue(info), true);
            return sendLuaScript(info, callbacks);
        }
        if (info.cmd == QLatin1String("DFMADD"))
            queueCmdRequest(QStringLiteral("DFMCAL"), QByteArray(), callbacks, QLatin1Char('#'), 0, false);
        if (info.reboot == 0) {
            m_lastImmediate.insert(info.cmd, info.value);
            callbacks.addHandler(immediateAnswer(info), QVariant::fromValue(info), true);
            queueCmdRequest(info.cmd, valueBytes(info.value), callbacks, QLatin1Char('#'), 1, false);
            return true;
        }
    }
    addChangedCmd(info);
    emit cmdValueChanged(QVariantMap{{info.cmd, info.value}}, true);
    return true;
}

VXRequestHandler VXDeviceCommand::immediateAnswer(const ChangedCmdInfo &info)
{
    const QPointer<VXDeviceCommand> model(this);
    return [model, info](bool ok, const QByteArray &) {
        if (!model || !ok)
            return;
        // Quick steps send several values; the answer to an earlier one must not put it back on
        // the pages while the later sets are on their way: the last one's answer announces its value.
        if (model->m_lastImmediate.value(info.cmd) != info.value)
            return;
        emit model->cmdValueChanged(QVariantMap{{info.cmd, info.value}}, true);
    };
}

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
    recordAccepted(infos, failed, deferredMap, blockSignals);
    return result;
}

// The earlier entry of a command listed twice is the one kept and announced.
void VXDeviceCommand::recordAccepted(const QVector<ChangedCmdInfo> &entries, const QStringList &failed,
                                     const QVariantMap &deferredMap, bool blockSignals)
{
    QVariantMap ordinary, deferred;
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
    return !v.isEmpty() && v.toInt() == 1;
}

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
    if (!info.composed.isEmpty())
        VXRegisterComposedCommand(info.cmd);
    VXDataStreamMaker maker(DataProtocolShort);
    if (info.cmd == QLatin1String("DFMADD")) {
        if (!maker.addCmd(QStringLiteral("DFMCAL"), QByteArray()))
            return false;
        if (!value.isEmpty() && !maker.addCmd(QStringLiteral("DFMADD"), value))
            return false;
    } else if (!maker.addCmd(info.cmd, value, false, !isSafeCommandValue(value))) {
        return false;
    }
    const QByteArray frame = maker.toByteArray(permanent);
    QByteArray flags(3, 0);
    flags[0] = permanent ? 1 : 0;
    flags[1] = syncAfter ? 1 : 0;
    flags[2] = noFollowUp ? 1 : 0;
    const QPointer<VXDeviceCommand> model(this);
    callbacks.addHandler([model, flags](bool, const QByteArray &reply) {
        if (model)
            model->applyEditResult(reply, flags);
    });
    return m_queue.queueRequest(QString(), {frame}, callbacks, 2, false);
}

void VXDeviceCommand::applyEditResult(const QByteArray &reply, const QByteArray &userData)
{
    VXDataStreamParser parser(reply, DataTypeAnswer);
    QStringList failed;
    if (!parser.checkAllCmdAck(failed))
        qCDebug(lcDevice) << "***SAVE CMDS Fail 2!" << failed << reply.right(10).toHex();
    if (userData.size() != 3 || userData[2] != 0 || userData[0] == 0)
        return;
    if (userData[1]) {
        if (m_thread)
            m_thread->addJob(&VXDeviceCommand::syncSettingsExJob, VXJobCallback(), true);
        return;
    }
    TagList changed, missing;
    if (VXCompareTags(parser.getTagList(), *m_values.current().edit(), changed, missing, true)) {
        QStringList cmds;
        for (const auto &entry : qAsConst(changed))
            for (const _tagDataStreamSubTag &st : entry.second)
                cmds.append(entry.first + st.name);
        if (!cmds.isEmpty())
            emit cmdChanged(cmds, true);
    }
}
