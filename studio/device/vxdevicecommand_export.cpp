// The settings export file.
#include "configlib.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {
QString textUpToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}
} // namespace

bool VXDeviceCommand::buildExportCmds()
{
    const bool mpcql0 = isSupportMPCQL0();
    QMap<QString, VXPageItem> exportable, restricted;
    if (!collectExportableCmds(exportable, restricted))
        return false;
    ConfigLib *first = m_configLibs.isEmpty() ? nullptr : m_configLibs.first();
    QStringList pageList, extraList;
    for (const auto &entry : qAsConst(m_current)) {
        for (const _tagDataStreamSubTag &st : entry.second) {
            const QString cmd = entry.first + st.name;
            if (!mpcql0 && isSupportMPCADD() && first && first->hasKey(cmd))
                continue;
            if (restricted.contains(cmd))
                continue;
            if (exportable.contains(cmd))
                pageList.append(cmd);
            else if (st.data.size() >= 2 && !VXDeviceConfigs::instance()->isRestrictExportCmd(cmd, m_rfid))
                extraList.append(cmd);
        }
    }
    pageList.sort(Qt::CaseSensitive);
    extraList.sort(Qt::CaseSensitive);
    m_exportCmds = pageList + extraList;
    return true;
}

QString VXDeviceCommand::exportValue(const QString &cmd) const
{
    if (cmd == QLatin1String("MPCADD")) {
        QByteArray blocks;
        for (ConfigLib *lib : m_configLibs) {
            const QByteArray block = lib->blockText().toUtf8();
            if (block.isEmpty())
                continue;
            if (!blocks.isEmpty())
                blocks += '|';
            blocks += block;
        }
        if (blocks.isEmpty())
            blocks = getEditedValue(cmd);
        return textUpToZero(blocks);
    }
    return textUpToZero(getEditedValue(cmd));
}

bool VXDeviceCommand::exportSettings(const QString &path)
{
    // Written aside and put in place only when complete: a failed export keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (m_exportCmds.isEmpty() && !buildExportCmds()) {
        file.cancelWriting();
        return false;
    }
    const QString eol = QStringLiteral("\r\n");
    QXmlStreamWriter xml(&file);
    xml.setCodec("utf-8");
    xml.setAutoFormatting(false);
    xml.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\""));
    xml.writeCharacters(eol);
    xml.writeStartElement(QStringLiteral("Quorbix"));
    xml.writeAttribute(QStringLiteral("DeviceType"),
                       m_connector ? m_connector->productName() : QStringLiteral("UNKNOW"));
    xml.writeCharacters(eol);
    const auto line = [&](const QString &name, const QString &value) {
        xml.writeCharacters(QStringLiteral("  "));
        xml.writeEmptyElement(QStringLiteral("Command"));
        xml.writeAttribute(QStringLiteral("CommandName"), name);
        xml.writeAttribute(QStringLiteral("Value"), value);
        xml.writeCharacters(eol);
    };
    const QStringList endCmds = VXDeviceConfigs::instance()->endCmds(m_rfid);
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
            deferred.append(cmd);
        } else if (cmd == QLatin1String("LUAQRY")) {
            line(QStringLiteral("LUAADD"), luaScriptExportText(getEditedValue(cmd)));
        } else {
            line(cmd, exportValue(cmd));
        }
    }
    if (formats || formatQuery) {
        bool pending = false;
        for (const ChangedCmdInfo &e : qAsConst(m_history))
            pending = pending || e.cmd == QLatin1String("DFMADD");
        line(QStringLiteral("DFMADD"),
             formatQuery && !pending ? textUpToZero(getEditedValue(QStringLiteral("DFMQCU")))
                                     : dataFormatsToText(textUpToZero(getEditedValue(QStringLiteral("DFMADD")))));
    }
    if (m_atlslpState == 1 && !m_atlslpExport.isEmpty())
        line(QStringLiteral("ATLSLP"), m_atlslpExport);
    for (const QString &cmd : endCmds) {
        if (deferred.contains(cmd))
            line(cmd, exportValue(cmd));
    }
    xml.writeEndElement();
    // The document's last line break is CR LF as well (the writer would end it with LF).
    file.write("\r\n");
    if (xml.hasError() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
