// Loading the answer lists from the device and reading them back after changes. Device
// exchanges run on the calling thread; every list change runs on the model's thread.
#include "vxdevicesync.h"

#include "configlib.h"
#include "dataformatcmdconfig.h"
#include "devicecodec.h"
#include "devicelogging.h"
#include "vxdatastreamframe.h"
#include "vxdatastreammaker.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdeviceimages.h"
#include "vxdevicepages.h"
#include "vxdevicequeue.h"
#include "vxdevicescripts.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxmodellink.h"
#include "vxsplit.h"
#include "vxtr.h"

#include <QDebug>

#include <array>

using VXText::tr_;

namespace {
// The IPP SET value a device may report in its old form, and the form pages expect.
const QByteArray kIppSetOld =
    QByteArrayLiteral("0ZI8ZS1ZF0AB0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA");
const QByteArray kIppSetNew =
    QByteArrayLiteral("0ZI8ZS0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA");

// The lists hold raw answers, whose last byte is the status. A value taken from an exchange has
// lost that byte, so ACK is put back here; without it the readers would not count the value as
// answered.
QByteArray acked(const QByteArray &value)
{
    return value + char(0x06);
}
} // namespace

void VXDeviceSync::storeInto(VXIndexedTags &list, const QString &cmd, const QByteArray &value)
{
    list.update(cmd, acked(value));
}

// Compares the whole stored answer, status byte included, so a SET value that differs in a single
// character stays as it is. The walk ends at the first match.
void VXDeviceSync::normalizeIppSet(VXIndexedTags &list)
{
    auto editor = list.edit();
    for (auto &entry : *editor) {
        if (entry.first != QLatin1String("IPP"))
            continue;
        for (_tagDataStreamSubTag &st : entry.second) {
            if (st.name == QLatin1String("SET") && st.data == acked(kIppSetOld)) {
                st.data = acked(kIppSetNew);
                return;
            }
        }
    }
}

// Two thirds of the height are kept for the YUV420 format, which may be given by name or as "1";
// in other formats the text passes through unchanged. The division comes first and drops the
// remainder: 1280 by 720 gives "1280W480H", while a height of 500 gives 166 * 2 = 332.
QByteArray VXDeviceSync::yuvCorrected(const QByteArray &gwh, const QString &format) const
{
    if (format != QLatin1String("YUV420") && format != QLatin1String("1"))
        return gwh;
    const VXSplit split(QString::fromUtf8(gwh), false);
    int w = 0, h = 0;
    split.toInt(QStringLiteral("W"), w);
    split.toInt(QStringLiteral("H"), h);
    return QStringLiteral("%1W%2H").arg(w).arg((h / 3) * 2).toUtf8();
}

// A rule file names commands; a bare command is asked for its allowed values (marker "^")
// or its current value ("*").
static QString queryText(const QString &command, char marker)
{
    // "IMGGWH" with marker '^' becomes "@IMGGWH^". Text of another length, or with a prefix
    // already on it, goes out as written, so a rule can carry its own marker or name several
    // commands.
    if (command.size() == 6 && !command.startsWith(QLatin1Char('@')) && !command.startsWith(QLatin1Char('#')))
        return QLatin1Char('@') + command + QLatin1Char(marker);
    return command;
}

// With no connector, ok is false and the code is -3, which is distinct from Abandoned. Callers
// must look at ok as well as the code, since a failed query can still come with code 0.
int VXDeviceSync::queryInto(const QString &command, QMap<QString, QByteArray> &map, bool &ok)
{
    int code = 0;
    ok = m_link.connector() && m_link.connector()->sendCommandForTagMap(DataProtocolShort, command, map, &code,
                                                          ExchangeTimeoutMs);
    if (!m_link.connector())
        code = -3;
    return code;
}

// A full load fills ranges, defaults and current values, then runs the follow-up queries;
// otherwise only the current values are replaced. The three lists come first because the later
// steps add to them and read from them.
bool VXDeviceSync::syncDeviceSettings(bool full)
{
    const auto loadList = [this](const char *query, VXIndexedTags &target) {
        if (!m_link.connector())
            return false;
        TagList list;
        int code = 0;
        if (!m_link.connector()->sendCommandForTags(DataProtocolShort, QLatin1String(query), list, &code,
                                             ExchangeTimeoutMs))
            return false;
        // An empty answer counts as a failure, so the list held before stays in place instead of
        // being wiped.
        if (list.isEmpty())
            return false;
        return m_link.onModelThread([&] { target.assign(list); });
    };
    if (full) {
        if (!loadList("@^", m_values.range()) || !loadList("@&", m_values.defaults()))
            return false;
    }
    if (!loadList("@*", m_values.current()))
        return false;
    if (!full)
        return true;
    // An RFID device needs only the length commands after its lists; the format, extended and
    // resize steps and the library rebuild are skipped.
    if (m_link.isRfidDevice())
        return syncGetLenCmds() != Abandoned;
    // The order matters: the format step stores IMGFMT among the defaults, where the range answers
    // look it up. Only Abandoned ends the load here; other failure codes let the next step run.
    if (syncFormatSettings() == Abandoned || syncGetLenCmds() == Abandoned
        || syncExtendData() == Abandoned || syncResizeCmds() == Abandoned)
        return false;
    rebuildConfigLibs();
    return true;
}

int VXDeviceSync::syncFormatSettings()
{
    if (storeSingleAnswers({QStringLiteral("DFMQFA"), QStringLiteral("IMGFMT")}, m_values.defaults(),
                           "syncSettingsEx fail 1:")
        == Abandoned)
        return Abandoned;
    return getSyncCmds();
}

// Sends the commands one at a time through the queue. A refused or failed command is logged and
// skipped, so 0 means only that no exchange was abandoned, not that each command was stored.
int VXDeviceSync::storeSingleAnswers(const QStringList &cmds, VXIndexedTags &list,
                                     const char *failText)
{
    for (const QString &cmd : cmds) {
        QByteArray value;
        int code = 0;
        if (m_queue.sendCommand(DataProtocolShort, cmd, value, QByteArray(), &code, ExchangeTimeoutMs)
            == DataResultAck)
            m_link.onModelThread([&] { storeInto(list, cmd, value); });
        else
            qCDebug(lcDevice) << failText << cmd;
        if (code == Abandoned)
            return Abandoned;
    }
    // Runs over the whole list, not just the commands stored above, and also when some of them
    // failed.
    m_link.onModelThread([&] { normalizeIppSet(list); });
    return 0;
}

// Queries the commands in turn and hands each good answer to store on the model's thread. The
// result is the code of the last command alone: if the first of three fails and the third
// succeeds, the caller sees the third's code. No commands at all give 0.
int VXDeviceSync::queryEach(const QStringList &cmds, char marker, const char *failText,
                            const std::function<void(const QMap<QString, QByteArray> &)> &store)
{
    int last = 0;
    for (const QString &cmd : cmds) {
        QMap<QString, QByteArray> map;
        bool ok = false;
        last = queryInto(queryText(cmd, marker), map, ok);
        if (last == Abandoned)
            return Abandoned;
        if (!ok) {
            qCDebug(lcDevice) << failText << cmd;
            continue;
        }
        m_link.onModelThread([&] { store(map); });
    }
    return last;
}

void VXDeviceSync::storeAll(VXIndexedTags &list, const QMap<QString, QByteArray> &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        storeInto(list, it.key(), it.value());
}

// The '^' marker asks for allowed values, so the answers go to the range list.
int VXDeviceSync::getSyncCmds()
{
    const QStringList cmds = VXDeviceConfigs::instance()->syncCmds(m_link.isRfidDevice());
    qCDebug(lcDevice) << "getSyncCmds" << cmds;
    return queryEach(cmds, '^', "getSyncCmds fail 3:",
                     [this](const QMap<QString, QByteArray> &map) { storeRangeAnswers(map); });
}

void VXDeviceSync::storeRangeAnswers(const QMap<QString, QByteArray> &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // The frame size is corrected by the IMGFMT held among the defaults, not by one in this
        // map. If no acknowledged IMGFMT is held, the format is empty and the size is stored as
        // received.
        const QByteArray v = it.key() == QLatin1String("IMGGWH")
            ? yuvCorrected(it.value(), m_values.getThirdValueString(QStringLiteral("IMGFMT")))
            : it.value();
        storeInto(m_values.range(), it.key(), v);
    }
}

// Puts all the length commands into one binary request instead of one exchange each. The old
// values are cleared before anything is sent, so after a failed exchange lenValues() is empty
// rather than out of date.
int VXDeviceSync::syncGetLenCmds()
{
    const QStringList ids = VXDeviceConfigs::instance()->getLenCmds(m_link.isRfidDevice());
    m_link.onModelThread([this] { m_lenValues.clear(); });
    if (ids.isEmpty() || !m_link.connector())
        return 0;
    VXDataStreamMaker maker(DataProtocolShort);
    for (const QString &id : ids) {
        if (!maker.addCmd(id, QByteArray()))
            qCDebug(lcDevice) << "Add SyncGetLenCmds fail!" << id;
    }
    QByteArray reply;
    int code = 0;
    if (!m_link.connector()->sendBinary(maker.toByteArray(false), reply, &code, ExchangeTimeoutMs)) {
        if (code == Abandoned)
            return Abandoned;
        qCDebug(lcDevice) << "Send SyncGetLenCmds fail!" << reply.size() << "bytes";
        return code;
    }
    const VXDataStreamParser parser(reply, DataTypeAnswer, VXDeviceConnector::composedCommandsOf(m_link.connector()));
    QMap<QString, QString> values;
    for (const auto &entry : parser.getTagList()) {
        for (const _tagDataStreamSubTag &st : entry.second) {
            QByteArray value;
            const QString cmd = entry.first + st.name;
            // A reply may hold refused commands or ones that are not length commands; both are
            // left out. The key is tag plus sub-tag name, for example "IMG" and "FMT" giving
            // "IMGFMT".
            if (VXParseDataStreamResult(st.data, value, DataProtocolShort) == DataResultAck
                && VXDeviceConfigs::instance()->isLenCmd(cmd, m_link.isRfidDevice()))
                values.insert(cmd, QString::fromUtf8(value));
        }
    }
    // The map is built aside and put in place in one step on the model's thread, so code there
    // does not meet a half-filled one.
    m_link.onModelThread([&] { m_lenValues = values; });
    return code;
}

// Stores the extended current values and settles the script state: 0 until a run gets through its
// queries, 1 when that run brought no LUAQRY answer, 2 once one has arrived.
int VXDeviceSync::syncExtendData()
{
    if (storeSingleAnswers({QStringLiteral("DFMQCU"), QStringLiteral("IMGFMT")}, m_values.current(),
                           "syncSettingsEx fail 2:")
        == Abandoned)
        return Abandoned;
    const int last = queryEach(VXDeviceConfigs::instance()->syncExtendData(m_link.isRfidDevice()), '*',
                               "syncExtendData fail 3:", [this](const QMap<QString, QByteArray> &map) {
        if (map.contains(QStringLiteral("LUAQRY"))) {
            m_luaSyncState = 2;
            m_values.updateTagValue(QStringLiteral("LUAQRY"), acked(map.value(QStringLiteral("LUAQRY"))));
        }
        storeAll(m_values.current(), map);
    });
    if (last == Abandoned)
        return Abandoned;
    m_link.onModelThread([this] {
        // Only 0 moves to 1, so a later run without a LUAQRY answer does not take back a 2.
        if (m_luaSyncState == 0)
            m_luaSyncState = 1;
    });
    if (!m_link.isVision())
        m_scripts.readAtlslp();
    return last;
}

int VXDeviceSync::syncResizeCmds()
{
    const int last = queryEach(VXDeviceConfigs::instance()->resizeCmds(m_link.isRfidDevice()), '*',
                               "syncSettingsEx fail 3:",
                               [this](const QMap<QString, QByteArray> &map) { storeAll(m_values.current(), map); });
    if (last == Abandoned)
        return Abandoned;
    // Both image steps wait until the resize answers are in the current list, and run on the
    // model's thread like the other list work.
    m_link.onModelThread([this] {
        m_images.readImageSize();
        m_images.adjustCodeAreaRanges();
    });
    return last;
}

// Replaces the journal's configuration libraries with those described by the MPCADD value, one per
// block between '|' characters. An empty value leaves no libraries; a device without MPCADD
// support keeps the map as it was. The image parameters are loaded in either case.
bool VXDeviceSync::rebuildConfigLibs()
{
    m_link.onModelThread([this] {
        if (m_caps.isSupportMPCADD()) {
            // qDeleteAll frees the objects but leaves their pointers in the map, so the clear has
            // to follow before anything looks a library up.
            qDeleteAll(m_journal.libraries());
            m_journal.libraries().clear();
            const QByteArray value = m_values.getValue(QStringLiteral("MPCADD"));
            if (!value.isEmpty()) {
                for (const QByteArray &block : value.split('|')) {
                    auto *lib = new ConfigLib(m_link.handle(), m_link.life());
                    if (lib->parseBlock(block)) {
                        // Two blocks may carry the same id. The later one wins, and the earlier
                        // object is deleted first because insert would only overwrite its pointer
                        // and leak it.
                        delete m_journal.libraries().value(lib->id(), nullptr);
                        m_journal.libraries().insert(lib->id(), lib);
                    } else {
                        delete lib;
                    }
                }
            }
        }
        m_images.loadImageParams();
    });
    return true;
}

// Rereads the current values, works out which commands differ from the list held, and refreshes
// what depends on them. changed is written only when the result is true; valueChanged is just
// passed on with the notification.
bool VXDeviceSync::syncSettingsEx(bool emitChanged, bool valueChanged, QStringList *changed)
{
    // The model can be destroyed while this thread waits for the device. The guard is tested right
    // after the exchange, before another member is used.
    QPointer<QObject> self(m_link.life());
    if (!m_link.connector())
        return false;
    TagList list;
    int code = 0;
    if (!m_link.connector()->sendCommandForTags(DataProtocolShort, QStringLiteral("@*"), list, &code,
                                         ExchangeTimeoutMs)
        || !self)
        return false;
    QStringList changedCmds;
    if (!m_link.onModelThread([&] {
            TagList changed, missing;
            VXCompareTags(list, *m_values.current().edit(), changed, missing, true);
            // New commands are stored too, and reported along with the changed ones.
            for (const auto &entry : qAsConst(missing)) {
                for (const _tagDataStreamSubTag &st : entry.second) {
                    m_values.current().update(entry.first + st.name, st.data);
                    // DFMSIN is stored like the rest but never reported as changed, here or in the
                    // loop below.
                    if (entry.first + st.name != QLatin1String("DFMSIN"))
                        changedCmds.append(entry.first + st.name);
                }
            }
            for (const auto &entry : qAsConst(changed))
                for (const _tagDataStreamSubTag &st : entry.second)
                    if (entry.first + st.name != QLatin1String("DFMSIN"))
                        changedCmds.append(entry.first + st.name);
        }))
        return false;
    // The "@*" answer brings current values only, so the ranges and the extended commands are
    // queried again here. RFID devices skip this part.
    if (!m_link.isRfidDevice()) {
        if (queryEach(VXDeviceConfigs::instance()->syncCmds(m_link.isRfidDevice()), '^', "syncSettingsEx fail 3:",
                      [this](const QMap<QString, QByteArray> &map) { storeRangeAnswers(map); })
            == Abandoned)
            return false;
        m_link.onModelThread([this] { m_images.loadImageParams(); });
        if (syncExtendData() == Abandoned)
            return false;
        m_link.onModelThread([this] { m_scripts.reloadConfigLibs(); });
    }
    // Comes after the ranges, image parameters and libraries are refreshed, so whoever handles the
    // notification reads the new state.
    if (emitChanged && !changedCmds.isEmpty())
        m_link.onModelThread([&] { m_link.cmdChanged(changedCmds, valueChanged); });
    if (changed)
        *changed = changedCmds;
    return true;
}

// Takes the reference values of the sent edits, rereads the device, then settles each edit by what
// the device now reports. dropped receives a text for each edit that was lost.
bool VXDeviceSync::rereadAfterReconnect(QStringList *dropped)
{
    QPointer<QObject> self(m_link.life());
    // The pending edits that reached the device as temporary sets, each with the value it is
    // marked against. Save-only edits never reached it, and library, script and data-format
    // edits are not single values to compare: they stay as they are.
    QVector<QPair<ChangedCmdInfo, QByteArray>> sent;
    if (!m_link.onModelThread([&] {
            // Outside immediate mode sent stays empty; the reread and the notification still take
            // place.
            if (!m_link.isImmediateMode())
                return;
            for (const ChangedCmdInfo &e : qAsConst(m_journal.history())) {
                if (e.reboot != 0 || e.cmd == QLatin1String("MPCADD") || e.cmd == QLatin1String("LUAQRY")
                    || e.cmd == QLatin1String("DFMADD"))
                    continue;
                // The reference must be copied now: the reread below overwrites the list that raw
                // points into.
                if (const QByteArray *raw = m_values.current().data(e.cmd))
                    sent.append({e, *raw});
            }
        }))
        return false;
    QStringList changed;
    if (!syncSettingsEx(false, false, &changed) || !self)
        return false;
    QStringList texts;
    const bool done = m_link.onModelThread([&] {
        QStringList shown;
        for (const QString &cmd : qAsConst(changed))
            if (!shown.contains(cmd))
                shown.append(cmd);
        // Walks the copies in sent, because removing an edit below alters the journal's own
        // history.
        for (const auto &p : qAsConst(sent)) {
            const ChangedCmdInfo &e = p.first;
            // Say the reference is 10 and the edit set 20. If the device reports 20, the edit
            // lives on: the reference goes back to 10 and no change is announced. If it reports
            // 10, the edit is dropped and the command announced.
            if (m_values.getValue(e.cmd) == e.value.toByteArray()) {
                // Still in use on the device: the reference stays the value a restore sends back.
                m_values.current().setData(e.cmd, p.second);
                shown.removeAll(e.cmd);
                continue;
            }
            // A restarted device has forgotten it: the page shows what the device holds.
            m_journal.removeChangedCmd(e.cmd);
            m_edits.forgetImmediate(e.cmd);
            // Added even when the reread saw no difference: the device may hold the reference
            // value again while the page still shows the edit.
            if (!shown.contains(e.cmd))
                shown.append(e.cmd);
            // An edit without a name of its own takes the page item's display name; if that is
            // empty too, the command stands alone in the text.
            const QString named = e.name.isEmpty() ? m_pages.builtPageItems().value(e.cmd).displayName : e.name;
            texts.append(named.isEmpty() ? e.cmd
                                         : QStringLiteral("%1 (%2)").arg(tr_(named), e.cmd));
        }
        if (!shown.isEmpty())
            m_link.cmdChanged(shown, false);
    });
    if (dropped)
        *dropped = texts;
    return done;
}

VXJobResult VXDeviceSync::syncSettingsExJob(VXDeviceCommandPtr model)
{
    return vxJobDone(model && model->sync().syncSettingsEx(true, true));
}

// Reads the image format, size and related ranges in one query, then the counters in a second.
// When both are sent, the result is the code of the counter query.
int VXDeviceSync::syncImageSettings()
{
    QMap<QString, QByteArray> map;
    bool ok = false;
    const int code = queryInto(QStringLiteral("@IMGFMT,GWH,GET^,TGT^,GLI^"), map, ok);
    if (!ok)
        // An answer without commands must not read as success to the reopening loop.
        return code == 0 ? ImageEmptyAnswer : code;
    // Without a frame size the call reports -1, but the other answers are still stored.
    if (!map.contains(QStringLiteral("IMGGWH"))) {
        m_link.onModelThread([&] { storeAll(m_values.range(), map); });
        return -1;
    }
    m_link.onModelThread([&] {
        storeAll(m_values.range(), map);
        const QString format = QString::fromUtf8(map.value(QStringLiteral("IMGFMT")));
        // Overwrites the uncorrected size storeAll has just written, using the format from this
        // same reply rather than the one among the defaults.
        storeInto(m_values.range(), QStringLiteral("IMGGWH"), yuvCorrected(map.value(QStringLiteral("IMGGWH")), format));
    });
    QMap<QString, QByteArray> counters;
    const int last = queryInto(QStringLiteral("@DBGCNT"), counters, ok);
    if (ok)
        m_link.onModelThread([&] {
            for (auto it = counters.cbegin(); it != counters.cend(); ++it)
                storeInto(m_values.range(), it.key(), it.value());
        });
    return last;
}

