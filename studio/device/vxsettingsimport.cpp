// Reading a settings export file back into a device.
#include "configlib.h"
#include "dataformatcmdconfig.h"
#include "devicecodec.h"
#include "devicelogging.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamtags.h"
#include "vxdevicecapabilities.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxdevicequeue.h"
#include "vxdevicescripts.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxmodellink.h"
#include "vxsavesequence.h"
#include "vxsettingsfile.h"
#include "vxtr.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

using VXText::tr_;

namespace {
// This is 16,777,216 bytes; a file of exactly that size is still read.
constexpr qint64 MaxImportBytes = 16 * 1024 * 1024;

// The commands stay in file order with repeated names kept, and neither names nor values are
// checked at this stage.
struct ImportFile
{
    QString deviceType;
    QList<QPair<QString, QString>> commands;
};

// 0 read, 1 not readable (or too large), 2 not XML, 3 wrong root.
int readImportFile(const QString &path, ImportFile &out)
{
    QFile file(path);
    if (file.size() > MaxImportBytes || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    // Asking for one byte more than the limit shows when the file holds more than its size said,
    // for instance because it grew after the first test.
    const QByteArray bytes = file.read(MaxImportBytes + 1);
    file.close();
    if (bytes.size() > MaxImportBytes)
        return 1;
    QXmlStreamReader probe(bytes);
    // The probe walks the whole text before QDomDocument sees it, since a document type
    // declaration has to be refused before its entities could be expanded. The same walk finds
    // malformed XML, which hasError reports below.
    while (!probe.atEnd()) {
        if (probe.readNext() == QXmlStreamReader::DTD)
            return 2; // no entities from a user's file
    }
    QDomDocument doc;
    if (probe.hasError() || !doc.setContent(bytes))
        return 2;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("Quorbix") && root.tagName() != QLatin1String("Qourbix"))
        return 3;
    out.deviceType = root.attribute(QStringLiteral("DeviceType"));
    // Elements are found at any depth under the root. A missing attribute reads as an empty
    // string, and both callers skip entries with an empty name.
    const QDomNodeList list = root.elementsByTagName(QStringLiteral("Command"));
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement e = list.at(i).toElement();
        out.commands.append({e.attribute(QStringLiteral("CommandName")), e.attribute(QStringLiteral("Value"))});
    }
    return 0;
}

// Both markers are removed wherever they occur, not just at the start, and only in capitals.
// "VXS_AB12" and "VXS-AB12" both become "AB12".
QString withoutPrefixes(QString name)
{
    name.remove(QStringLiteral("VXS_"));
    name.remove(QStringLiteral("VXS-"));
    return name;
}

// A command name from a file: six of A-Z and 0-9, one leading "@" or "#" dropped.
bool normaliseName(QString &name)
{
    // "#PRESTR" becomes "PRESTR" and passes; "##PRESTR" loses one sign and fails, as does
    // "prestr". The name is changed even when the answer is false, so a refused name is reported
    // without its sign.
    if (name.startsWith(QLatin1Char('@')) || name.startsWith(QLatin1Char('#')))
        name.remove(0, 1);
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}
} // namespace

// Gives two views of the commands: items are those that take part, allItems also those known but
// not taking part. For an import every setting in the current values or ranges takes part;
// otherwise restricted commands, library keys and commands without a page are left out. Both maps
// stay untouched when the pages cannot be collected.
bool VXSettingsFile::collectCmdItems(QMap<QString, VXPageItem> &items, QMap<QString, VXPageItem> &allItems,
                                     bool import)
{
    const bool mpcql0 = m_caps.isSupportMPCQL0();
    QMap<QString, VXPageItem> exportable, restricted;
    if (!m_pages.collectExportableCmds(exportable, restricted))
        return false;
    allItems = exportable;
    for (auto it = restricted.cbegin(); it != restricted.cend(); ++it)
        allItems.insert(it.key(), it.value());
    // Serves as a set that keeps the order of first sight, so a command present in both values and
    // ranges is handled once.
    QStringList set;
    const auto gather = [this, &set](const TagList &list) {
        for (const auto &e : list)
            for (const _tagDataStreamSubTag &st : e.second)
                if (!set.contains(e.first + st.name) && m_link.isSettingCmd(e.first + st.name))
                    set.append(e.first + st.name);
    };
    gather(m_values.current());
    if (import) {
        gather(m_values.range());
        for (const QString &cmd : qAsConst(set)) {
            // A command that no page describes still gets an item, carrying nothing but its
            // command.
            VXPageItem bare;
            bare.cmd = cmd;
            items.insert(cmd, allItems.value(cmd, bare));
        }
        return true;
    }
    ConfigLib *first = m_journal.libraries().isEmpty() ? nullptr : m_journal.libraries().first();
    for (const QString &cmd : qAsConst(set)) {
        if (!allItems.contains(cmd))
            continue;
        if (!mpcql0 && m_caps.isSupportMPCADD() && first && first->hasKey(cmd))
            continue;
        if (restricted.contains(cmd))
            continue;
        items.insert(cmd, allItems.value(cmd));
    }
    // Runs after items is filled, so a command known only by its range joins allItems without
    // being offered in items.
    for (const auto &e : qAsConst(m_values.range())) {
        for (const _tagDataStreamSubTag &st : e.second) {
            if (!allItems.contains(e.first + st.name)) {
                VXPageItem bare;
                bare.cmd = e.first + st.name;
                allItems.insert(bare.cmd, bare);
            }
        }
    }
    return true;
}

// Returns the reader's codes 1 to 3 unchanged. Once the file is read, unknown receives the setting
// commands this device does not list, even when the answer is 4 for another model, so the caller
// can show both.
int VXSettingsFile::checkImportFile(const QString &path, QStringList &unknown)
{
    ImportFile file;
    const int code = readImportFile(path, file);
    if (code != 0)
        return code;
    const QString product = m_link.connector() ? m_link.connector()->productName() : QStringLiteral("UNKNOW");
    // The markers go first, then case is ignored: a product "VXS_AB12" and a file of type "ab12"
    // match and give 0.
    const int result = withoutPrefixes(product).compare(withoutPrefixes(file.deviceType), Qt::CaseInsensitive) == 0 ? 0 : 4;
    QMap<QString, VXPageItem> items, all;
    collectCmdItems(items, all, true);
    // These two count as known on a device with libraries even if its values and ranges do not
    // list them.
    if (m_caps.isSupportMPCADD()) {
        if (!items.contains(QStringLiteral("MPCADD")))
            items.insert(QStringLiteral("MPCADD"), VXPageItem{QStringLiteral("MPCADD"), tr_("#IDS_ConfigLib")});
        if (!items.contains(QStringLiteral("CADMRI")))
            items.insert(QStringLiteral("CADMRI"), VXPageItem{QStringLiteral("CADMRI"), tr_("#IDS_CADMRI")});
    }
    // The export writes the script of LUAQRY under the name LUAADD, so without this entry a
    // device's own export would show an unknown command.
    if (items.contains(QStringLiteral("LUAQRY")))
        items.insert(QStringLiteral("LUAADD"), VXPageItem{QStringLiteral("LUAADD"), QStringLiteral("LUAADD")});
    for (const auto &c : qAsConst(file.commands)) {
        if (!c.first.isEmpty() && !items.contains(c.first) && m_link.isSettingCmd(c.first))
            unknown.append(c.first);
    }
    return result;
}

// Works in two stages. Planning on the model's thread sorts the file's commands into libraries,
// listed commands, formats and unlisted ones, dropping values the device already has. Then the
// libraries are taken over, the listed commands applied, ATLSLP queued and the unlisted commands
// sent. It returns false before any of that when the file cannot be read or planning could not
// run; refused names collect in failed.
bool VXSettingsFile::importSettings(const QString &path, QStringList &failed)
{
    ImportFile file;
    if (readImportFile(path, file) != 0)
        return false;
    QVector<ChangedCmdInfo> changed, unlisted, reboots, qr;
    QStringList special;
    QString formats, libraries;
    bool formatFlag = false, hasAtlslp = false;
    const auto refuse = [&failed](const QString &name) {
        if (!failed.contains(name))
            failed.append(name);
    };
    // Planning reads the model; it runs on the model's thread.
    const bool planned = m_link.onModelThread([&] {
        for (auto c : qAsConst(file.commands)) {
            QString name = c.first;
            QString value = c.second;
            if (name.isEmpty())
                continue;
            // A malformed name is reported as failed, while a well-formed one that is no setting
            // is passed over silently just below.
            if (!normaliseName(name)) {
                refuse(name);
                continue;
            }
            // Files of older exports carry actions and command controls: no settings, left out.
            if (!m_link.isSettingCmd(name))
                continue;
            if (name == QLatin1String("ATLSLP")) {
                hasAtlslp = true;
                m_scripts.setAtlslpImport(value);
                continue;
            }
            QByteArray stored;
            // Commands without an entry in the current values take a separate way and are sent
            // last. Their value is checked here because the continue keeps them from reaching the
            // check further down.
            if (VXGetDataStreamResult(m_values.current(), name, stored, QString(), DataProtocolShort) != DataResultAck) {
                if (!isSafeCommandValue(value.toUtf8()))
                    refuse(name);
                else
                    unlisted.append(ChangedCmdInfo{name, QString(), value, value, 0});
                continue;
            }
            if (name == QLatin1String("LUAADD")) {
                // The eight characters after the first "L" are the check sum, one character is
                // skipped, and the rest is the script. With "L" at index 2 the sum is at 3 to 10
                // and the script starts at 12.
                const int l = value.indexOf(QLatin1Char('L'));
                const QString sum = l < 0 ? QString() : value.mid(l + 1, 8);
                const QString script = l < 0 ? QString() : value.mid(l + 10);
                // The check sum is over the UTF-8 bytes the export wrote it for.
                const QString actual = QStringLiteral("%1").arg(VXDeviceScripts::crc32(script.toUtf8()), 8, 16, QLatin1Char('0'));
                if (l < 0 || actual.compare(sum, Qt::CaseInsensitive) != 0) {
                    refuse(QStringLiteral("LUAADD")); // a damaged script never clears the device's
                    continue;
                }
                value = script;
                // From here on the script goes by the name its value is kept under, so that the
                // comparison with the journal finds the present script.
                name = QStringLiteral("LUAQRY");
            }
            const QByteArray effective = m_journal.getEditedValue(name);
            // An empty QByteArray equals a null one, so the null test is needed: an empty value
            // from the file is skipped only if the journal really holds an empty value.
            if (!effective.isNull() && effective == value.toUtf8())
                continue;
            qCDebug(lcDevice) << "ImportCmd:" << name << value.size() << "characters";
            if (name == QLatin1String("DFMQCU") && formats.isEmpty()) {
                QString form;
                if (DataFormatCmdConfig::convert(value, form)) {
                    formats = form;
                    formatFlag = true;
                } else {
                    qCDebug(lcDevice) << "ImportCmd Fail!:" << name;
                }
            } else if (name == QLatin1String("DFMADD")) {
                QString form;
                // A value containing "Data Format" is the written-out text and has to be
                // converted; any other value is taken as it stands.
                if (!value.contains(QLatin1String("Data Format")))
                    formats = value;
                else if (DataFormatCmdConfig::convert(value, form))
                    formats = form;
                formatFlag = true;
            } else if (name == QLatin1String("MPCADD")) {
                libraries = value;
            } else {
                if (name != QLatin1String("LUAQRY") && !isSafeCommandValue(value.toUtf8())) {
                    refuse(name);
                    continue;
                }
                ChangedCmdInfo entry{name, QString(), value, value, 0};
                if (name == QLatin1String("CADMRI"))
                    entry.name = tr_("#IDS_CADMRI");
                // Noted in addition to being sent as a normal change; the list is used at the very
                // end, once the import has succeeded.
                if (name == QLatin1String("ATLPAS"))
                    special.append(name);
                changed.append(entry);
            }
        }
        // The device's own formats again (an export read back): nothing to clear or add.
        if (formatFlag && formats == m_scripts.currentDataFormats())
            formatFlag = false;
        // The formats become a single DFMADD entry behind the other changes, however many lines of
        // the file supplied them.
        if (formatFlag) {
            if (isSafeCommandValue(formats.toUtf8()))
                changed.append(ChangedCmdInfo{QStringLiteral("DFMADD"), QString(), formats, formats, 0});
            else
                refuse(QStringLiteral("DFMADD"));
        }
    });
    if (!planned)
        return false;
    bool result = true;
    if (!libraries.isEmpty()) {
        bool ok = false;
        QStringList leftOut;
        // Since ok starts as false, a call that never ran on the model's thread counts as a
        // failure as well.
        m_link.onModelThread([&] { ok = importConfigLibs(libraries, &leftOut); });
        result = ok;
        for (const QString &c : qAsConst(leftOut))
            refuse(c);
    }
    if (!changed.isEmpty()) {
        m_link.onModelThread([&] {
            // Must come before the loop: the entries were planned with reboot 0, and the loop
            // sorts them by the reboot value filled in here.
            m_pages.loadPropertyInfos(changed);
            // Going backwards keeps removeAt from shifting entries that are still to be visited.
            for (int i = changed.size() - 1; i >= 0; --i) {
                ChangedCmdInfo e = changed.at(i);
                // QRCURD goes to the front of qr and the other two to its end, so it precedes them
                // whatever the file's order. QRCURB, PRESTR, QRCURD leaves PRESTR in changed, and
                // with qr added the send order is PRESTR, QRCURD, QRCURB. Setting reboot to 0
                // clears any reboot mark they were given.
                if (e.cmd == QLatin1String("QRCURD")) {
                    e.reboot = 0;
                    qr.prepend(e);
                    changed.removeAt(i);
                } else if (e.cmd == QLatin1String("QRCURB") || e.cmd == QLatin1String("QRCURW")) {
                    e.reboot = 0;
                    qr.append(e);
                    changed.removeAt(i);
                } else if (e.reboot == 1) {
                    reboots.append(e);
                    changed.removeAt(i);
                }
            }
            // Entries that need a reboot are recorded here and are no longer in changed, so
            // applyImportedCmds does not get them.
            m_edits.recordImportRebootCmds(reboots, false);
        });
        changed += qr;
        if (!changed.isEmpty() && !m_edits.applyImportedCmds(changed, failed))
            result = false;
    }
    // The value read from the file was handed to m_scripts during planning and is fetched back
    // from there; it is queued only in state 1.
    if (hasAtlslp && m_scripts.atlslpState() == 1)
        m_queue.queueQuery(VXMakeDataStreamCmd((QStringLiteral("@ATLSLP") + m_scripts.atlslpExportValue()).toUtf8(), DataProtocolShort, true),
                   _struResultUserDatas(), 0);
    // Called even with nothing unlisted, because it also clears the pending list of an earlier
    // import. Its result does not alter the return value; refusals show up in failed.
    importUnlistedCmds(unlisted, failed);
    if (result && !special.isEmpty())
        m_link.onModelThread([&] { m_link.importResultSpecialCmds(special); });
    return result;
}

// Takes over library blocks separated by bars. Each block stands alone: a bad one turns the result
// to false while the others are still imported. On a device without MPCADD nothing is done and the
// answer is true.
bool VXSettingsFile::importConfigLibs(const QString &text, QStringList *leftOut)
{
    if (!m_caps.isSupportMPCADD())
        return true;
    bool result = true, changedAny = false;
    for (const QString &part : text.split(QLatin1Char('|'))) {
        // The block is parsed into a temporary library, so the device's library stays unchanged
        // until all of the block's values have been examined.
        ConfigLib temp{m_link.handle()};
        ConfigLib *existing = nullptr;
        // The id must belong to a library the journal already has; a block with another id is not
        // added as a new library.
        if (!temp.parseBlock(part.toUtf8()) || !(existing = m_journal.libraries().value(temp.id(), nullptr))) {
            result = false;
            continue;
        }
        // The library's own value stays where the block's is no setting or out of range.
        bool refused = false;
        for (const auto &pair : temp.subTagDatas()) {
            // The order matters: leaveOutOfRange notes a reason for each value it rejects, and
            // should be asked only about real settings.
            if (m_link.isSettingCmd(pair.first) && !m_save.leaveOutOfRange(pair.first, pair.second))
                continue;
            if (leftOut && !leftOut->contains(pair.first))
                leftOut->append(pair.first);
            QVariant kept;
            // If the library holds a value for the rejected command, that value replaces the
            // block's and the rest of the block can go in. If it holds none, the whole block is
            // dropped, since taking it would add the rejected command.
            if (existing->getValue(pair.first, kept))
                temp.setValue(pair.first, kept, false);
            else
                refused = true;
        }
        if (refused) {
            result = false;
            continue;
        }
        // A block equal to the library causes neither an assignment nor a notice.
        if (existing->differsFrom(part)) {
            existing->assignFrom(&temp, true);
            changedAny = true;
        }
    }
    // Sent once after the last block, not once for each library that changed.
    if (changedAny)
        m_link.configLibsImported();
    return result;
}

bool VXSettingsFile::importUnlistedCmds(const QVector<ChangedCmdInfo> &unlisted, QStringList &failedOut)
{
    // Cleared first, so that afterwards the list holds only commands of this import.
    m_link.onModelThread([this] { m_journal.pendingImportCmds().clear(); });
    QList<QByteArray> frames;
    QVariantMap deferred;
    bool built = false;
    QStringList failed;
    m_link.onModelThread([&] { built = m_save.buildChangedCmdStream(unlisted, true, frames, deferred, &failed); });
    if (!built)
        return false;
    const bool result = m_save.sendChangedCmds(frames, failed, false, false, false);
    m_link.onModelThread([&] {
        // By now failed holds the names refused while building the frames and those that failed in
        // sending; the rest are kept as pending. The list comes out reversed: of three entries
        // with the second failed, it holds the third, then the first.
        for (int i = unlisted.size() - 1; i >= 0; --i) {
            if (!failed.contains(unlisted.at(i).cmd))
                m_journal.pendingImportCmds().append(unlisted.at(i));
        }
    });
    // A command the device refused is reported, not silently dropped.
    for (const QString &c : qAsConst(failed))
        if (!failedOut.contains(c))
            failedOut.append(c);
    return result;
}
