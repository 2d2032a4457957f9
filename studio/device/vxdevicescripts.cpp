// Data formats, configuration libraries and scripts: the device's forms of them and how
// a script travels.
#include "vxdevicescripts.h"

#include "configlib.h"
#include "dataformatcmdconfig.h"
#include "devicecodec.h"
#include "devicelogging.h"
#include "vxdatastreamframe.h"
#include "vxdatastreammaker.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicequeue.h"
#include "vxdevicesync.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxmodellink.h"
#include "vxsplit.h"

#include <QDebug>

#include <array>

// ---- data formats, libraries and scripts --------------------------------------------

QString VXDeviceScripts::currentDataFormats() const
{
    QString form;
    if (!DataFormatCmdConfig::convert(m_values.getValueString(QStringLiteral("DFMQCU")), form))
        return QString();
    return form;
}

QString VXDeviceScripts::dataFormatsToText(const QString &deviceForm)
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

bool VXDeviceScripts::reloadConfigLibs()
{
    const QByteArray value = m_values.getValue(QStringLiteral("MPCADD"));
    if (value.isEmpty())
        return false;
    for (const QByteArray &block : value.split('|')) {
        const QByteArray idBytes = QByteArray::fromHex(block.left(4));
        if (idBytes.size() < 2)
            continue;
        const qint16 id = qint16(quint8(idBytes[0]) | (quint8(idBytes[1]) << 8));
        if (ConfigLib *lib = m_journal.libraries().value(id, nullptr))
            lib->parseBlock(block);
    }
    return true;
}

quint32 VXDeviceScripts::crc32(const QByteArray &data)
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

bool VXDeviceScripts::makeLuaScriptCmds(const ChangedCmdInfo &info,
                                        QList<QPair<QString, QByteArray>> &pieces,
                                        bool trailingQuery, int chunkSize)
{
    // Scripts travel as UTF-8 text: the check sum is over exactly those bytes.
    const QByteArray script = info.value.isValid() ? info.value.toString().toUtf8() : QByteArray();
    if (script.isEmpty()) {
        pieces.append({QStringLiteral("LUACLR"), QByteArray()});
        return true;
    }
    const int k = chunkSize == -1 ? qMax(128, m_bufferSize()) : qMax(1, chunkSize);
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

QString VXDeviceScripts::luaScriptExportText(const QByteArray &script)
{
    if (script.isEmpty())
        return QString();
    return QString::fromLatin1(luaHeader(script.size(), 0, 0, script.size(), crc32(script)))
        + QString::fromUtf8(script);
}

bool VXDeviceScripts::sendLuaScript(const ChangedCmdInfo &info, _struResultUserDatas &callbacks)
{
    QList<QPair<QString, QByteArray>> pieces;
    makeLuaScriptCmds(info, pieces, false, -1);
    if (!m_link.commandThread())
        return false;
    QList<QByteArray> frames;
    for (const auto &piece : qAsConst(pieces)) {
        QByteArray frame;
        if (_struCmdRequest::makeFrame(piece.first.toUtf8() + piece.second, frame, QLatin1Char('#')))
            frames.append(frame);
    }
    m_queue.queueRequest(QString(), frames, _struResultUserDatas(), 0, false);
    m_queue.queueCmdRequest(QStringLiteral("LUAQRY"), QByteArray(), callbacks, QLatin1Char('#'), 0, false);
    return true;
}

void VXDeviceScripts::readAtlslp()
{
    // A failed read is tried again at the next synchronisation.
    m_link.onModelThread([this] { m_atlslpState = 0; });
    QMap<QString, QByteArray> map;
    int code = 0;
    if (!m_link.connector()
        || !m_link.connector()->sendCommandForTagMap(DataProtocolShort, QStringLiteral("@ATLSLP*"), map,
                                              &code, ExchangeTimeoutMs)
        || code == VXDeviceSync::Abandoned || !map.contains(QStringLiteral("ATLSLP")))
        return;
    m_link.onModelThread([&] {
        m_atlslpRestore = false;
        m_atlslpState = 1;
        m_atlslpValue = m_atlslpExport = QString::fromUtf8(map.value(QStringLiteral("ATLSLP")));
    });
}

void VXDeviceScripts::restoreAtlslp()
{
    if (m_atlslpState != 1 || !m_atlslpRestore || m_atlslpValue.isEmpty() || !m_link.connector())
        return;
    QMap<QString, QByteArray> map;
    m_link.connector()->sendCommandForTagMap(DataProtocolShort, QStringLiteral("#ATLSLP") + m_atlslpValue,
                                      map, nullptr, ExchangeTimeoutMs);
}

void VXDeviceScripts::setAtlslpImport(const QString &value)
{
    m_atlslpExport = value;
    m_atlslpRestore = true;
}
