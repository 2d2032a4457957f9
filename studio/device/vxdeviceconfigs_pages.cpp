// The catalogue's rules applied to page sets.
#include "vxdeviceconfigs.h"

#include "vxconfig.h"
#include "vxcontrolcreator.h"
#include "vxpageitem.h"
#include "vxpropertyinfo.h"

#include <QDir>

// Changes the given page set in place. It needs a finished init(), since before that the rule
// tables may be empty and the pages would pass for processed.
bool VXDeviceConfigs::applyRules(_tagVXPropertyInfo *info, bool rfid,
                                 const QMap<QString, QString> &lenValues) const
{
    if (!m_initialized || !info)
        return false;
    const VXDeviceConfig &rules = family(rfid);
    for (_tagVXPropertyPage *page : qAsConst(info->pages)) {
        for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
            auto g = rules.triggerSets().constFind(group->id);
            // Without a rule for its id, a group or item keeps the triggers it came with; a rule
            // replaces them as a whole.
            if (g != rules.triggerSets().cend())
                group->triggers = g.value();
            for (_tagVXPropertyItem *item : qAsConst(group->items)) {
                auto t = rules.triggerSets().constFind(item->id);
                if (t != rules.triggerSets().cend())
                    item->triggers = t.value();
                const QString ref = rules.refs().value(item->id);
                if (!ref.isEmpty())
                    item->setAttribute(QStringLiteral("Ref"), ref);
                QString length;
                // The empty test matters: findLenValue() also returns true when the table names
                // the item but lenValues has no length for it, and an empty MaxLength would then
                // overwrite the item's own.
                if (findLenValue(item->id, lenValues, length, rfid) && !length.isEmpty())
                    item->setAttribute(QStringLiteral("MaxLength"), length);
            }
        }
    }
    return true;
}

namespace {
// A reader command: six capital letters or digits.
bool isCommandName(const QString &id)
{
    // Length alone does not settle it: "1D.xml" has six characters too and is refused at its dot.
    if (id.size() != 6)
        return false;
    for (const QChar c : id)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}
} // namespace

bool VXDeviceConfigs::isSettingCmd(const QString &cmd, bool rfid) const
{
    if (family(rfid).actionCmds().contains(cmd))
        return false;
    // One slot per family, 0 for barcode and 1 for RFID. The slots are mutable because this const
    // method fills them.
    CommandControlCmds &known = m_commandControlCmds[rfid ? 1 : 0];
    const int registered = VXControlCreator::instance()->count();
    // The count starts at -1, so the first question reads the pages. Which items count as command
    // controls depends on the registered controls, so a changed count makes the list stale and it
    // is rebuilt from nothing.
    if (known.registered != registered) {
        known.registered = registered;
        known.cmds.clear();
        const QDir pages(QStringLiteral("%1/pages").arg(rfid ? VXConfig::rfidSettingDir() : VXConfig::barcodeSettingDir()));
        for (const QString &file : pages.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            _tagVXPropertyInfo *info = readPropertyFile(pages.filePath(file), QStringList());
            // A page that cannot be read is passed over, and the others still contribute their
            // commands.
            if (!info)
                continue;
            for (const _tagVXPropertyPage *page : qAsConst(info->pages))
                for (const _tagVXPropertyGroup *group : qAsConst(page->groups))
                    for (const _tagVXPropertyItem *item : qAsConst(group->items))
                        if (VXControlsMnt::instance()->isCommandControl(item->controlType))
                            known.cmds.append(item->id);
            // The page set read above belongs to this loop and must be freed on each round.
            delete info;
        }
    }
    return !known.cmds.contains(cmd);
}

// Adds to both maps without clearing them, so a caller can gather several pages; an id met again
// in the same map replaces its earlier entry. False means the page could not be read, with both
// maps untouched.
bool VXDeviceConfigs::collectExportItems(const QString &pageName, const QString &folder,
                                         QMap<QString, VXPageItem> &exportable,
                                         QMap<QString, VXPageItem> &restricted) const
{
    _tagVXPropertyInfo *info =
        readPropertyFile(QStringLiteral("%1/pages/%2.xml").arg(folder, pageName), QStringList());
    if (!info)
        return false;
    for (const _tagVXPropertyPage *page : qAsConst(info->pages)) {
        for (const _tagVXPropertyGroup *group : qAsConst(page->groups)) {
            for (const _tagVXPropertyItem *item : qAsConst(group->items)) {
                // Only commands: a page also holds panels, items named by their file ("1D.xml").
                if (!isCommandName(item->id))
                    continue;
                // A command control shows a command; it holds no value to list or carry.
                if (VXControlsMnt::instance()->isCommandControl(item->controlType))
                    continue;
                const VXPageItem entry{item->id, item->displayName, item->stringList,
                                       item->controlType, item->attribute(QStringLiteral("Reboot")).toInt(),
                                       pageName, page->id, 0,
                                       item->attribute(QStringLiteral("Password")).toString() == QLatin1String("1")};
                // The presence of the attribute decides, not its value: Exportable="0" and
                // Exportable="1" both put the item among the restricted ones.
                if (item->attributes.contains(QStringLiteral("Exportable")))
                    restricted.insert(item->id, entry);
                else
                    exportable.insert(item->id, entry);
            }
        }
    }
    delete info;
    return true;
}
