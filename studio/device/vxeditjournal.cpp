// The edits of a device not yet saved, the imported ones waiting to be sent and the
// configuration libraries.
#include "vxeditjournal.h"

#include "configlib.h"
#include "vxdevicevalues.h"
#include "vxmodellink.h"

#include <QDateTime>

// m_configLibs holds plain pointers, and this destructor deletes none of the libraries behind
// them.
VXEditJournal::~VXEditJournal() = default;

// A value that lib holds wins over the history. An invalid QVariant means there is no edit, which
// getEditedValue() must tell apart from an edit to an empty text.
QVariant VXEditJournal::getChangedValue(const QString &cmd, ConfigLib *lib) const
{
    QVariant value;
    if (lib && lib->getValue(cmd, value))
        return value;
    for (const ChangedCmdInfo &info : m_history) {
        if (info.cmd == cmd)
            return info.value;
    }
    return QVariant();
}

QByteArray VXEditJournal::getEditedValue(const QString &cmd, ConfigLib *lib, bool base64) const
{
    QByteArray result;
    const QVariant changed = getChangedValue(cmd, lib);
    if (changed.isValid()) {
        // All libraries share this one command, so the recorded value only shows that there is an
        // edit. The text is joined anew from every library in ascending id order, unmodified ones
        // included: blocks "A", "" and "B" give "A|B".
        if (cmd == QLatin1String("MPCADD")) {
            for (ConfigLib *l : m_configLibs) {
                const QByteArray block = l->blockText().toUtf8();
                if (block.isEmpty())
                    continue;
                if (!result.isEmpty())
                    result += '|';
                result += block;
            }
        } else {
            result = changed.toByteArray();
        }
    } else {
        result = m_values.getValue(cmd, false);
    }
    return base64 ? QByteArray::fromBase64(result) : result;
}

QString VXEditJournal::getEditedValueString(const QString &cmd, ConfigLib *lib, bool base64) const
{
    return QString::fromUtf8(getEditedValue(cmd, lib, base64));
}

QVariantMap VXEditJournal::getEditedValues(const QStringList &cmds, ConfigLib *lib) const
{
    QVariantMap map;
    for (const QString &cmd : cmds) {
        const QByteArray v = getEditedValue(cmd, lib, false);
        // A command with an empty value gets no key, so callers cannot tell it from one without an
        // answer.
        if (!v.isEmpty())
            map.insert(cmd, v);
    }
    return map;
}

bool VXEditJournal::hasEnabledConfigLib() const
{
    for (ConfigLib *lib : m_configLibs) {
        if (lib->isEnabled())
            return true;
    }
    return false;
}

QString VXEditJournal::configLibName(int id) const
{
    ConfigLib *lib = configLib(id);
    return lib ? lib->name() : QString();
}

QMap<int, QString> VXEditJournal::configLibNames() const
{
    QMap<int, QString> names;
    for (auto it = m_configLibs.cbegin(); it != m_configLibs.cend(); ++it)
        names.insert(it.key(), it.value()->name());
    return names;
}

QStringList VXEditJournal::configLibIdTexts() const
{
    QStringList ids;
    for (auto it = m_configLibs.cbegin(); it != m_configLibs.cend(); ++it)
        ids.append(QString::number(it.key()));
    return ids;
}

// The earlier entry of the command goes before anything is compared, so an edit back to the stored
// value ends as no edit. With 5 stored, an edit to 7 is recorded; a following edit to 5 removes it
// and stops at the comparison below.
void VXEditJournal::addChangedCmd(const ChangedCmdInfo &info)
{
    removeChangedCmd(info.cmd);
    // An action or a command control's command was done, not changed: nothing to save or undo.
    if (!m_link.isSettingCmd(info.cmd))
        return;
    if (info.cmd == QLatin1String("MPCADD")) {
        QByteArray joined;
        bool any = false;
        for (ConfigLib *lib : qAsConst(m_configLibs)) {
            // Unlike getEditedValue(), the entry takes the modified libraries only. The value
            // passed in info is not used here, and without a modified library the command simply
            // stays out of the history.
            if (!lib->isModified())
                continue;
            if (any)
                joined += '|';
            joined += lib->blockText().toUtf8();
            any = true;
        }
        if (!any)
            return;
        ChangedCmdInfo entry{info.cmd, info.name, joined, joined, 0};
        entry.changedAt = QDateTime::currentDateTime();
        m_history.append(entry);
        m_link.historyChanged(true);
        return;
    }
    const QVariant stored = info.cmd == QLatin1String("DFMADD") ? QVariant(m_dataFormats())
                                                                : QVariant(m_values.getValue(info.cmd, false));
    if (stored == info.value)
        return;
    m_history.append(info);
    // A time the caller has set is kept; only an entry without one is stamped.
    if (!m_history.last().changedAt.isValid())
        m_history.last().changedAt = QDateTime::currentDateTime();
    m_link.historyChanged(true);
}

void VXEditJournal::removeChangedCmd(const QString &cmd)
{
    for (int i = 0; i < m_history.size(); ++i) {
        if (m_history.at(i).cmd == cmd) {
            m_history.removeAt(i);
            // Replacing the only entry therefore announces false here and then true from
            // addChangedCmd().
            m_link.historyChanged(!m_history.isEmpty());
            return;
        }
    }
}

void VXEditJournal::clearChangedCmds()
{
    m_history.clear();
    m_link.historyChanged(false);
}


// Each block is parsed into a temporary library, so m_configLibs stays untouched. With an
// unreadable middle block, "A|?|C" comes back as the first and third block texts with a single "|"
// between them.
QString VXEditJournal::normalizeConfigLibValue(const QString &text)
{
    QByteArray result;
    for (const QString &part : text.split(QLatin1Char('|'))) {
        ConfigLib lib(m_link.handle());
        if (!lib.parseBlock(part.toUtf8()))
            continue;
        if (!result.isEmpty())
            result += '|';
        result += lib.blockText().toUtf8();
    }
    return QString::fromUtf8(result);
}
