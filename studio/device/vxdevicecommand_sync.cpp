// Loading the answer lists from the device and reading them back after changes. Device
// exchanges run on the calling thread; every list change runs on the model's thread.
#include "configlib.h"
#include "dataformatcmdconfig.h"
#include "devicecodec.h"
#include "devicelogging.h"
#include "vxdatastreamframe.h"
#include "vxdatastreammaker.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommand.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxsplit.h"

#include <QDebug>

#include <array>

namespace {
constexpr int Abandoned = -999;
// The IPP SET value a device may report in its old form, and the form pages expect.
const QByteArray kIppSetOld =
    QByteArrayLiteral("0ZI8ZS1ZF0AB0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA");
const QByteArray kIppSetNew =
    QByteArrayLiteral("0ZI8ZS0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA0ZF0AA");

QByteArray acked(const QByteArray &value)
{
    return value + char(0x06);
}
} // namespace

void VXDeviceCommand::storeInto(VXIndexedTags &list, const QString &cmd, const QByteArray &value)
{
    list.update(cmd, acked(value));
}

void VXDeviceCommand::normalizeIppSet(VXIndexedTags &list)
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

QByteArray VXDeviceCommand::yuvCorrected(const QByteArray &gwh, const QString &format) const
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
    if (command.size() == 6 && !command.startsWith(QLatin1Char('@')) && !command.startsWith(QLatin1Char('#')))
        return QLatin1Char('@') + command + QLatin1Char(marker);
    return command;
}

int VXDeviceCommand::queryInto(const QString &command, QMap<QString, QByteArray> &map, bool &ok)
{
    int code = 0;
    ok = m_connector && m_connector->sendCommandForTagMap(DataProtocolShort, command, map, &code,
                                                          ExchangeTimeoutMs);
    if (!m_connector)
        code = -3;
    return code;
}

bool VXDeviceCommand::syncDeviceSettings(bool full)
{
    const auto loadList = [this](const char *query, VXIndexedTags &target) {
        if (!m_connector)
            return false;
        TagList list;
        int code = 0;
        if (!m_connector->sendCommandForTags(DataProtocolShort, QLatin1String(query), list, &code,
                                             ExchangeTimeoutMs))
            return false;
        if (list.isEmpty())
            return false;
        return onModelThread([&] { target.assign(list); });
    };
    if (full) {
        if (!loadList("@^", m_range) || !loadList("@&", m_default))
            return false;
    }
    if (!loadList("@*", m_current))
        return false;
    if (!full)
        return true;
    if (m_rfid)
        return syncGetLenCmds() != Abandoned;
    if (syncFormatSettings() == Abandoned || syncGetLenCmds() == Abandoned
        || syncExtendData() == Abandoned || syncResizeCmds() == Abandoned)
        return false;
    rebuildConfigLibs();
    return true;
}

int VXDeviceCommand::syncFormatSettings()
{
    if (storeSingleAnswers({QStringLiteral("DFMQFA"), QStringLiteral("IMGFMT")}, m_default,
                           "syncSettingsEx fail 1:")
        == Abandoned)
        return Abandoned;
    return getSyncCmds();
}

int VXDeviceCommand::storeSingleAnswers(const QStringList &cmds, VXIndexedTags &list,
                                        const char *failText)
{
    for (const QString &cmd : cmds) {
        QByteArray value;
        int code = 0;
        if (sendCommand(DataProtocolShort, cmd, value, QByteArray(), &code, ExchangeTimeoutMs)
            == DataResultAck)
            onModelThread([&] { storeInto(list, cmd, value); });
        else
            qCDebug(lcDevice) << failText << cmd;
        if (code == Abandoned)
            return Abandoned;
    }
    onModelThread([&] { normalizeIppSet(list); });
    return 0;
}

int VXDeviceCommand::queryEach(const QStringList &cmds, char marker, const char *failText,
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
        onModelThread([&] { store(map); });
    }
    return last;
}

void VXDeviceCommand::storeAll(VXIndexedTags &list, const QMap<QString, QByteArray> &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        storeInto(list, it.key(), it.value());
}

int VXDeviceCommand::getSyncCmds()
{
    const QStringList cmds = VXDeviceConfigs::instance()->syncCmds(m_rfid);
    qCDebug(lcDevice) << "getSyncCmds" << cmds;
    return queryEach(cmds, '^', "getSyncCmds fail 3:",
                     [this](const QMap<QString, QByteArray> &map) { storeRangeAnswers(map); });
}

void VXDeviceCommand::storeRangeAnswers(const QMap<QString, QByteArray> &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QByteArray v = it.key() == QLatin1String("IMGGWH")
            ? yuvCorrected(it.value(), getThirdValueString(QStringLiteral("IMGFMT")))
            : it.value();
        storeInto(m_range, it.key(), v);
    }
}

int VXDeviceCommand::syncGetLenCmds()
{
    const QStringList ids = VXDeviceConfigs::instance()->getLenCmds(m_rfid);
    onModelThread([this] { m_lenValues.clear(); });
    if (ids.isEmpty() || !m_connector)
        return 0;
    VXDataStreamMaker maker(DataProtocolShort);
    for (const QString &id : ids) {
        if (!maker.addCmd(id, QByteArray()))
            qCDebug(lcDevice) << "Add SyncGetLenCmds fail!" << id;
    }
    QByteArray reply;
    int code = 0;
    if (!m_connector->sendBinary(maker.toByteArray(false), reply, &code, ExchangeTimeoutMs)) {
        if (code == Abandoned)
            return Abandoned;
        qCDebug(lcDevice) << "Send SyncGetLenCmds fail!" << reply.size() << "bytes";
        return code;
    }
    const VXDataStreamParser parser(reply, DataTypeAnswer, &m_connector->composedCommands());
    QMap<QString, QString> values;
    for (const auto &entry : parser.getTagList()) {
        for (const _tagDataStreamSubTag &st : entry.second) {
            QByteArray value;
            const QString cmd = entry.first + st.name;
            if (VXParseDataStreamResult(st.data, value, DataProtocolShort) == DataResultAck
                && VXDeviceConfigs::instance()->isLenCmd(cmd, m_rfid))
                values.insert(cmd, QString::fromUtf8(value));
        }
    }
    onModelThread([&] { m_lenValues = values; });
    return code;
}

int VXDeviceCommand::syncExtendData()
{
    if (storeSingleAnswers({QStringLiteral("DFMQCU"), QStringLiteral("IMGFMT")}, m_current,
                           "syncSettingsEx fail 2:")
        == Abandoned)
        return Abandoned;
    const int last = queryEach(VXDeviceConfigs::instance()->syncExtendData(m_rfid), '*',
                               "syncExtendData fail 3:", [this](const QMap<QString, QByteArray> &map) {
        if (map.contains(QStringLiteral("LUAQRY"))) {
            m_luaSyncState = 2;
            updateTagValue(QStringLiteral("LUAQRY"), acked(map.value(QStringLiteral("LUAQRY"))));
        }
        storeAll(m_current, map);
    });
    if (last == Abandoned)
        return Abandoned;
    onModelThread([this] {
        if (m_luaSyncState == 0)
            m_luaSyncState = 1;
    });
    if (!m_vision)
        readAtlslp();
    return last;
}

int VXDeviceCommand::syncResizeCmds()
{
    const int last = queryEach(VXDeviceConfigs::instance()->resizeCmds(m_rfid), '*',
                               "syncSettingsEx fail 3:",
                               [this](const QMap<QString, QByteArray> &map) { storeAll(m_current, map); });
    if (last == Abandoned)
        return Abandoned;
    onModelThread([this] {
        readImageSize();
        adjustCodeAreaRanges();
    });
    return last;
}

bool VXDeviceCommand::rebuildConfigLibs()
{
    onModelThread([this] {
        if (isSupportMPCADD()) {
            qDeleteAll(m_configLibs);
            m_configLibs.clear();
            const QByteArray value = getValue(QStringLiteral("MPCADD"));
            if (!value.isEmpty()) {
                for (const QByteArray &block : value.split('|')) {
                    auto *lib = new ConfigLib(QPointer<VXDeviceCommand>(this), this);
                    if (lib->parseBlock(block)) {
                        delete m_configLibs.value(lib->id(), nullptr);
                        m_configLibs.insert(lib->id(), lib);
                    } else {
                        delete lib;
                    }
                }
            }
        }
        loadImageParams();
    });
    return true;
}

bool VXDeviceCommand::syncSettingsEx(bool emitChanged, bool valueChanged, QStringList *changed)
{
    QPointer<VXDeviceCommand> self(this);
    if (!m_connector)
        return false;
    TagList list;
    int code = 0;
    if (!m_connector->sendCommandForTags(DataProtocolShort, QStringLiteral("@*"), list, &code,
                                         ExchangeTimeoutMs)
        || !self)
        return false;
    QStringList changedCmds;
    if (!onModelThread([&] {
            TagList changed, missing;
            VXCompareTags(list, *m_current.edit(), changed, missing, true);
            // New commands are stored too, and reported along with the changed ones.
            for (const auto &entry : qAsConst(missing)) {
                for (const _tagDataStreamSubTag &st : entry.second) {
                    m_current.update(entry.first + st.name, st.data);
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
    if (!m_rfid) {
        if (queryEach(VXDeviceConfigs::instance()->syncCmds(m_rfid), '^', "syncSettingsEx fail 3:",
                      [this](const QMap<QString, QByteArray> &map) { storeRangeAnswers(map); })
            == Abandoned)
            return false;
        onModelThread([this] { loadImageParams(); });
        if (syncExtendData() == Abandoned)
            return false;
        onModelThread([this] { reloadConfigLibs(); });
    }
    if (emitChanged && !changedCmds.isEmpty())
        onModelThread([&] { emit cmdChanged(changedCmds, valueChanged); });
    if (changed)
        *changed = changedCmds;
    return true;
}

bool VXDeviceCommand::rereadAfterReconnect(QStringList *dropped)
{
    QPointer<VXDeviceCommand> self(this);
    // The pending edits that reached the device as temporary sets, each with the value it is
    // marked against. Save-only edits never reached it, and library, script and data-format
    // edits are not single values to compare: they stay as they are.
    QVector<QPair<ChangedCmdInfo, QByteArray>> sent;
    if (!onModelThread([&] {
            if (!m_immediate)
                return;
            for (const ChangedCmdInfo &e : qAsConst(m_history)) {
                if (e.reboot != 0 || e.cmd == QLatin1String("MPCADD") || e.cmd == QLatin1String("LUAQRY")
                    || e.cmd == QLatin1String("DFMADD"))
                    continue;
                if (const QByteArray *raw = m_current.data(e.cmd))
                    sent.append({e, *raw});
            }
        }))
        return false;
    QStringList changed;
    if (!syncSettingsEx(false, false, &changed) || !self)
        return false;
    QStringList texts;
    const bool done = onModelThread([&] {
        QStringList shown;
        for (const QString &cmd : qAsConst(changed))
            if (!shown.contains(cmd))
                shown.append(cmd);
        for (const auto &p : qAsConst(sent)) {
            const ChangedCmdInfo &e = p.first;
            if (getValue(e.cmd) == e.value.toByteArray()) {
                // Still in use on the device: the reference stays the value a restore sends back.
                m_current.setData(e.cmd, p.second);
                shown.removeAll(e.cmd);
                continue;
            }
            // A restarted device has forgotten it: the page shows what the device holds.
            removeChangedCmd(e.cmd);
            m_lastImmediate.remove(e.cmd);
            if (!shown.contains(e.cmd))
                shown.append(e.cmd);
            const QString named = e.name.isEmpty() ? m_pageItems.value(e.cmd).displayName : e.name;
            texts.append(named.isEmpty() ? e.cmd
                                         : QStringLiteral("%1 (%2)").arg(VXI18nUtil::translate(named), e.cmd));
        }
        if (!shown.isEmpty())
            emit cmdChanged(shown, false);
    });
    if (dropped)
        *dropped = texts;
    return done;
}

bool VXDeviceCommand::syncSettingsExJob(VXDeviceCommand *model, const QVariant &)
{
    return model && model->syncSettingsEx(true, true);
}

int VXDeviceCommand::syncImageSettings()
{
    QMap<QString, QByteArray> map;
    bool ok = false;
    const int code = queryInto(QStringLiteral("@IMGFMT,GWH,GET^,TGT^,GLI^"), map, ok);
    if (!ok)
        // An answer without commands must not read as success to the reopening loop.
        return code == 0 ? VXDeviceCommand::SyncImageEmptyAnswer : code;
    if (!map.contains(QStringLiteral("IMGGWH"))) {
        onModelThread([&] { storeAll(m_range, map); });
        return -1;
    }
    onModelThread([&] {
        storeAll(m_range, map);
        const QString format = QString::fromUtf8(map.value(QStringLiteral("IMGFMT")));
        storeInto(m_range, QStringLiteral("IMGGWH"), yuvCorrected(map.value(QStringLiteral("IMGGWH")), format));
    });
    QMap<QString, QByteArray> counters;
    const int last = queryInto(QStringLiteral("@DBGCNT"), counters, ok);
    if (ok)
        onModelThread([&] {
            for (auto it = counters.cbegin(); it != counters.cend(); ++it)
                storeInto(m_range, it.key(), it.value());
        });
    return last;
}

// ---- data formats, libraries and scripts --------------------------------------------

QString VXDeviceCommand::currentDataFormats() const
{
    QString form;
    if (!DataFormatCmdConfig::convert(getValueString(QStringLiteral("DFMQCU")), form))
        return QString();
    return form;
}

QString VXDeviceCommand::dataFormatsToText(const QString &deviceForm)
{
    QString text;
    const QStringList pieces = deviceForm.isEmpty() ? QStringList() : deviceForm.split(QLatin1Char('|'));
    for (int n = 0; n < 4; ++n) {
        QStringList entries;
        for (const QString &p : pieces)
            if (!p.isEmpty() && p.at(0).unicode() - '0' == n)
                entries.append(p);
        text += QStringLiteral("Data Format %1:").arg(n) + entries.join(QLatin1Char('|'))
            + QLatin1String(";\r\n");
    }
    return text;
}

bool VXDeviceCommand::reloadConfigLibs()
{
    const QByteArray value = getValue(QStringLiteral("MPCADD"));
    if (value.isEmpty())
        return false;
    for (const QByteArray &block : value.split('|')) {
        const QByteArray idBytes = QByteArray::fromHex(block.left(4));
        if (idBytes.size() < 2)
            continue;
        const qint16 id = qint16(quint8(idBytes[0]) | (quint8(idBytes[1]) << 8));
        if (ConfigLib *lib = m_configLibs.value(id, nullptr))
            lib->parseBlock(block);
    }
    return true;
}

quint32 VXDeviceCommand::crc32(const QByteArray &data)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data)
        crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

namespace {
QByteArray luaHeader(int total, int index, int offset, int length, quint32 crc)
{
    return toDeviceBytes(QStringLiteral("%1A%2S%3O%4L%5C")
                             .arg(total)
                             .arg(index)
                             .arg(offset)
                             .arg(length)
                             .arg(QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0'))));
}
} // namespace

bool VXDeviceCommand::makeLuaScriptCmds(const ChangedCmdInfo &info,
                                        QList<QPair<QString, QByteArray>> &pieces,
                                        bool trailingQuery, int chunkSize)
{
    // Scripts travel as UTF-8 text: the check sum is over exactly those bytes.
    const QByteArray script = info.value.isValid() ? info.value.toString().toUtf8() : QByteArray();
    if (script.isEmpty()) {
        pieces.append({QStringLiteral("LUACLR"), QByteArray()});
        return true;
    }
    const int k = chunkSize == -1 ? qMax(128, bufferSize()) : qMax(1, chunkSize);
    const quint32 crc = crc32(script);
    const int n = script.size();
    for (int index = 0, offset = 0; offset < n; ++index) {
        const QByteArray chunk = script.mid(offset, k);
        pieces.append({QStringLiteral("LUAADD"),
                       luaHeader(n, index, offset, chunk.size(), crc) + chunk});
        offset += chunk.size();
    }
    if (trailingQuery)
        pieces.append({QStringLiteral("LUAQRY"), QByteArray()});
    return true;
}

QString VXDeviceCommand::luaScriptExportText(const QByteArray &script)
{
    if (script.isEmpty())
        return QString();
    return QString::fromLatin1(luaHeader(script.size(), 0, 0, script.size(), crc32(script)))
        + QString::fromUtf8(script);
}

bool VXDeviceCommand::sendLuaScript(const ChangedCmdInfo &info, _struResultUserDatas &callbacks)
{
    QList<QPair<QString, QByteArray>> pieces;
    makeLuaScriptCmds(info, pieces, false, -1);
    if (!m_thread)
        return false;
    _struCmdRequest request;
    request.mode = 0;
    for (const auto &piece : qAsConst(pieces))
        request.addCommand(piece.first, piece.second, QLatin1Char('#'));
    m_thread->addCommandRequest(request, false);
    queueCmdRequest(QStringLiteral("LUAQRY"), QByteArray(), callbacks, QLatin1Char('#'), 0, false);
    return true;
}

void VXDeviceCommand::readAtlslp()
{
    // A failed read is tried again at the next synchronisation.
    onModelThread([this] { m_atlslpState = 0; });
    QMap<QString, QByteArray> map;
    int code = 0;
    if (!m_connector
        || !m_connector->sendCommandForTagMap(DataProtocolShort, QStringLiteral("@ATLSLP*"), map,
                                              &code, ExchangeTimeoutMs)
        || code == Abandoned || !map.contains(QStringLiteral("ATLSLP")))
        return;
    onModelThread([&] {
        m_atlslpRestore = false;
        m_atlslpState = 1;
        m_atlslpValue = m_atlslpExport = QString::fromUtf8(map.value(QStringLiteral("ATLSLP")));
    });
}

void VXDeviceCommand::restoreAtlslp()
{
    if (m_atlslpState != 1 || !m_atlslpRestore || m_atlslpValue.isEmpty() || !m_connector)
        return;
    QMap<QString, QByteArray> map;
    m_connector->sendCommandForTagMap(DataProtocolShort, QStringLiteral("#ATLSLP") + m_atlslpValue,
                                      map, nullptr, ExchangeTimeoutMs);
}

void VXDeviceCommand::setAtlslpImport(const QString &value)
{
    m_atlslpExport = value;
    m_atlslpRestore = true;
}
