// The settings export file.
#include "configlib.h"
#include "devicelogging.h"
#include "vxdevicecapabilities.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxdevicescripts.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxfilewrite.h"
#include "vxmodellink.h"
#include "vxsettingsfile.h"

#include <QBuffer>
#include <QXmlStreamWriter>

namespace {
// The text stops at the first zero byte, so the bytes "AB", zero, "C" give "AB". Without a zero
// byte all of them are taken, which is why -1 from indexOf is told apart from 0.
QString textUpToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}
} // namespace

// Fills m_exportCmds with two runs, each sorted by itself: commands the device's pages list, then
// commands found in the current values alone. When the pages cannot be collected it returns false
// and leaves the list as it was, so the next export tries again.
bool VXSettingsFile::buildExportCmds()
{
    const bool mpcql0 = m_caps.isSupportMPCQL0();
    QMap<QString, VXPageItem> exportable, restricted;
    if (!m_pages.collectExportableCmds(exportable, restricted))
        return false;
    ConfigLib *first = m_journal.libraries().isEmpty() ? nullptr : m_journal.libraries().first();
    QStringList pageList, extraList;
    for (const auto &entry : qAsConst(m_values.current())) {
        for (const _tagDataStreamSubTag &st : entry.second) {
            const QString cmd = entry.first + st.name;
            if (!m_link.isSettingCmd(cmd))
                continue;
            // Settings the first library has a key for get no line of their own here; exportValue
            // writes library contents as blocks in the value of MPCADD.
            if (!mpcql0 && m_caps.isSupportMPCADD() && first && first->hasKey(cmd))
                continue;
            if (restricted.contains(cmd))
                continue;
            // A command on a page is taken whatever its data; one that no page lists needs at
            // least two bytes of data and must not be restricted from export.
            if (exportable.contains(cmd))
                pageList.append(cmd);
            else if (st.data.size() >= 2 && !VXDeviceConfigs::instance()->isRestrictExportCmd(cmd, m_link.isRfidDevice()))
                extraList.append(cmd);
        }
    }
    pageList.sort(Qt::CaseSensitive);
    extraList.sort(Qt::CaseSensitive);
    m_exportCmds = pageList + extraList;
    return true;
}

QString VXSettingsFile::exportValue(const QString &cmd) const
{
    if (cmd == QLatin1String("MPCADD")) {
        QByteArray blocks;
        for (ConfigLib *lib : m_journal.configLibs()) {
            const QByteArray block = lib->blockText().toUtf8();
            if (block.isEmpty())
                continue;
            // The bar stands only between blocks that have text: A, an empty one and B give "A|B".
            // importConfigLibs splits on the same character.
            if (!blocks.isEmpty())
                blocks += '|';
            blocks += block;
        }
        if (blocks.isEmpty())
            blocks = m_journal.getEditedValue(cmd);
        return textUpToZero(blocks);
    }
    return textUpToZero(m_journal.getEditedValue(cmd));
}

bool VXSettingsFile::exportSettings(const QString &path)
{
    // The list is built by the first export and reused by later ones of this object; an empty list
    // is built again.
    if (m_exportCmds.isEmpty() && !buildExportCmds())
        return false;
    // Made whole in memory, then written aside and put in place only when on disk whole: a
    // failed export (a full volume too) keeps the old file.
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    const QString eol = QStringLiteral("\r\n");
    QXmlStreamWriter xml(&file);
    xml.setCodec("utf-8");
    xml.setAutoFormatting(false);
    xml.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\""));
    xml.writeCharacters(eol);
    xml.writeStartElement(QStringLiteral("Quorbix"));
    // checkImportFile compares this attribute with the connected product's name and uses the same
    // "UNKNOW" when there is no connector, so the two places must keep the same word.
    xml.writeAttribute(QStringLiteral("DeviceType"),
                       m_link.connector() ? m_link.connector()->productName() : QStringLiteral("UNKNOW"));
    xml.writeCharacters(eol);
    const auto line = [&](const QString &name, const QString &value) {
        xml.writeCharacters(QStringLiteral("  "));
        xml.writeEmptyElement(QStringLiteral("Command"));
        xml.writeAttribute(QStringLiteral("CommandName"), name);
        xml.writeAttribute(QStringLiteral("Value"), value);
        xml.writeCharacters(eol);
    };
    const QStringList endCmds = VXDeviceConfigs::instance()->endCmds(m_link.isRfidDevice());
    bool formats = false, formatQuery = false;
    QStringList deferred;
    for (const QString &cmd : qAsConst(m_exportCmds)) {
        if (cmd == QLatin1String("DFMADD")) {
            formats = true;
        } else if (cmd == QLatin1String("DFMQCU")) {
            formatQuery = true;
        } else if (cmd == QLatin1String("ATLSLP")) {
            continue;
        } else if (endCmds.contains(cmd)) {
            // Held back until the other lines are written, then put out in the order of endCmds
            // instead of the sorted order.
            deferred.append(cmd);
        } else if (cmd == QLatin1String("LUAQRY")) {
            // The script is read under LUAQRY but written as LUAADD; importSettings checks the sum
            // in that text and turns the name back.
            line(QStringLiteral("LUAADD"), VXDeviceScripts::luaScriptExportText(m_journal.getEditedValue(cmd)));
        } else {
            line(cmd, exportValue(cmd));
        }
    }
    if (formats || formatQuery) {
        bool pending = false;
        for (const ChangedCmdInfo &e : qAsConst(m_journal.history()))
            pending = pending || e.cmd == QLatin1String("DFMADD");
        // One DFMADD line stands for both format commands. The DFMQCU value is used only when it
        // was listed and the history holds no DFMADD edit; with such an edit, the DFMADD value is
        // turned into text instead.
        line(QStringLiteral("DFMADD"),
             formatQuery && !pending ? textUpToZero(m_journal.getEditedValue(QStringLiteral("DFMQCU")))
                                     : VXDeviceScripts::dataFormatsToText(textUpToZero(m_journal.getEditedValue(QStringLiteral("DFMADD")))));
    }
    if (m_scripts.atlslpState() == 1 && !m_scripts.atlslpExportValue().isEmpty())
        line(QStringLiteral("ATLSLP"), m_scripts.atlslpExportValue());
    for (const QString &cmd : endCmds) {
        if (deferred.contains(cmd))
            line(cmd, exportValue(cmd));
    }
    xml.writeEndElement();
    // The document's last line break is CR LF as well (the writer would end it with LF).
    file.write("\r\n");
    // Checked before the path is touched, so a document that failed in memory leaves an existing
    // file alone.
    if (xml.hasError())
        return false;
    const QString failure = VXFileWrite::writeFile(path, bytes);
    if (!failure.isEmpty())
        qCWarning(lcDevice) << "the export was not written whole:" << failure;
    return failure.isEmpty();
}
