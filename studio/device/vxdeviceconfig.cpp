/*
 * Reads a device's rule files and tool layouts from XML into lookup tables and lists. Files share
 * one path: a size check, a scan that refuses document type declarations, the DOM, then a check of
 * the root tag before any entry is used. load() adds to the member tables without clearing them
 * first, while readUILayout() fills only the caller's list. The length values are the one part
 * that changes afterwards, through getLenCmds() and setLenValue().
 */
#include "vxdeviceconfig.h"

#include "vxconfig.h"
#include "vxtr.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

using VXText::tr_;

namespace {
// 16777216 bytes; a file of exactly this size is still read.
constexpr qint64 MaxRuleFileBytes = 16 * 1024 * 1024;
} // namespace

// Finds elements at any depth, not just direct children, in document order. The result is a plain
// list, so callers can use it in a range-based for.
QList<QDomElement> vxElementsBelow(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> result;
    const QDomNodeList nodes = parent.elementsByTagName(name);
    for (int i = 0; i < nodes.size(); ++i)
        result.append(nodes.at(i).toElement());
    return result;
}

bool vxReadXmlFileBytes(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file never fills memory. A missing file
    // has size 0 and fails at open() instead; in both cases bytes stays as it was.
    if (file.size() > MaxRuleFileBytes || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bytes = file.readAll();
    return true;
}

bool vxReadXmlFile(const QString &path, QDomDocument &doc)
{
    QByteArray bytes;
    return vxReadXmlFileBytes(path, bytes) && vxParseXml(bytes, doc);
}

// Parses twice: the first pass walks the whole text and rejects malformed input and any DTD, so no
// entity declared in the file can be expanded. Only then is doc filled.
bool vxParseXml(const QByteArray &bytes, QDomDocument &doc)
{
    QXmlStreamReader probe(bytes);
    while (!probe.atEnd()) {
        if (probe.readNext() == QXmlStreamReader::DTD)
            return false;
    }
    if (probe.hasError())
        return false;
    return doc.setContent(bytes);
}

// Both files are required. If Refs.xml fails, the triggers already read from Events.xml stay in
// place.
bool VXDeviceConfig::load(const QString &folder)
{
    if (!readEvents(folder + QLatin1String("/Events.xml")))
        return false;
    return readRefs(folder + QLatin1String("/Refs.xml"));
}

bool VXDeviceConfig::readEvents(const QString &path)
{
    QDomDocument doc;
    if (!vxReadXmlFile(path, doc) || doc.documentElement().tagName() != QLatin1String("Event"))
        return false;
    const QDomElement root = doc.documentElement();
    for (const QDomElement &command : vxElementsBelow(root, QStringLiteral("Command"))) {
        const QString ids = command.attribute(QStringLiteral("Id"));
        if (ids.isEmpty())
            continue;
        _tagVXPropertyTriggers set;
        // Only direct children count as groups here, while the triggers inside a group are found
        // at any depth.
        for (QDomNode n = command.firstChild(); !n.isNull(); n = n.nextSibling()) {
            const QDomElement group = n.toElement();
            if (group.isNull() || group.tagName() != QLatin1String("Triggers"))
                continue;
            _tagVXPropertyTriggerCondition condition;
            // Mode is 1 for Flag="1" alone; a missing flag, another number or text that is no
            // number gives 0.
            condition.mode = group.hasAttribute(QStringLiteral("Flag"))
                    && group.attribute(QStringLiteral("Flag")).toInt() == 1
                ? 1
                : 0;
            for (const QDomElement &t : vxElementsBelow(group, QStringLiteral("Trigger"))) {
                _tagVXPropertyTrigger trigger;
                trigger.link = t.attribute(QStringLiteral("Link"));
                trigger.value = t.text();
                trigger.flag = t.attribute(QStringLiteral("Flag")).toInt();
                condition.conditions.append(trigger);
            }
            if (!condition.conditions.isEmpty())
                set.addCondition(condition);
        }
        if (set.isEmpty())
            continue;
        // Each id gets its own copy of the set, and a repeated id collects conditions. With
        // Ids="A,B" and later Ids="B", A has the first set and B has both. Ids are not trimmed, so
        // a space after a comma becomes part of the id.
        for (const QString &id : ids.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
            auto it = m_triggers.find(id);
            if (it == m_triggers.end()) {
                m_triggers.insert(id, set);
                continue;
            }
            for (const _tagVXPropertyTriggerCondition &c : qAsConst(set.conditions))
                it.value().addCondition(c);
        }
    }
    return true;
}

// A wrong root tag fails before anything is stored. Past that point, entries without an id, or
// without text where text is needed, are skipped and the load still succeeds.
bool VXDeviceConfig::readRefs(const QString &path)
{
    QDomDocument doc;
    if (!vxReadXmlFile(path, doc))
        return false;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("Command"))
        return false;

    for (const QDomElement &section : vxElementsBelow(root, QStringLiteral("Refs"))) {
        for (const QDomElement &e : vxElementsBelow(section, QStringLiteral("Ref"))) {
            const QString id = e.attribute(QStringLiteral("id"));
            const QString text = e.text();
            if (!id.isEmpty() && !text.isEmpty())
                m_refs.insert(id, text);
        }
    }
    // Appends ids in document order and keeps duplicates; several sections of the same name run
    // together into one list.
    const auto readIds = [&root](const QString &sectionName, QStringList &out) {
        for (const QDomElement &section : vxElementsBelow(root, sectionName)) {
            for (const QDomElement &e : vxElementsBelow(section, QStringLiteral("Cmd"))) {
                const QString id = e.attribute(QStringLiteral("id"));
                if (!id.isEmpty())
                    out.append(id);
            }
        }
    };
    readIds(QStringLiteral("EndCmds"), m_endCmds);
    readIds(QStringLiteral("SyncCmds"), m_syncCmds);
    readIds(QStringLiteral("SyncExtendData"), m_syncExtendData);
    for (const QDomElement &section : vxElementsBelow(root, QStringLiteral("GetLenCmds"))) {
        for (const QDomElement &e : vxElementsBelow(section, QStringLiteral("Cmd"))) {
            const QString id = e.attribute(QStringLiteral("id"));
            const QString text = e.text();
            // The text lists the commands this one gives the length for; the value starts empty
            // until setLenValue() fills it.
            if (!id.isEmpty() && !text.isEmpty())
                m_lenCmds.insert(id, VXLenCmdInfo{text.split(QLatin1Char(','), Qt::KeepEmptyParts), QString()});
        }
    }
    QStringList restricted;
    readIds(QStringLiteral("RestrictExportCmds"), restricted);
    // Each id is stored as its own key and value, so the table serves for lookup by id.
    for (const QString &id : restricted)
        m_restrictExportCmds.insert(id, id);
    readIds(QStringLiteral("ResizeCmds"), m_resizeCmds);
    readIds(QStringLiteral("ActionCmds"), m_actionCmds);
    for (const QDomElement &section : vxElementsBelow(root, QStringLiteral("Script"))) {
        for (const QDomElement &e : vxElementsBelow(section, QStringLiteral("Cmd"))) {
            const QString id = e.attribute(QStringLiteral("id"));
            QString text = e.text();
            // Spaces go before the split, so "A, B" gives "A" and "B". Tabs and line breaks are
            // not removed.
            text.remove(QLatin1Char(' '));
            if (!id.isEmpty() && !text.isEmpty())
                m_scripts.insert(id, text.split(QLatin1Char(','), Qt::KeepEmptyParts));
        }
    }
    return true;
}

// Searches backwards, from a command to the length entry whose list contains it; the first match
// in table order wins. True with an empty value means that the length has not been set since the
// last getLenCmds(). On false, value is untouched.
bool VXDeviceConfig::findLenValue(const QString &cmd, QString &value) const
{
    for (auto it = m_lenCmds.cbegin(); it != m_lenCmds.cend(); ++it) {
        if (it.value().cmds.contains(cmd)) {
            value = it.value().value;
            return true;
        }
    }
    return false;
}

// Not a plain getter: it wipes all stored lengths, so that values from an earlier round cannot be
// mistaken for new ones. Call it first, then setLenValue() for each key, then findLenValue().
QStringList VXDeviceConfig::getLenCmds()
{
    for (auto it = m_lenCmds.begin(); it != m_lenCmds.end(); ++it)
        it.value().value.clear();
    return m_lenCmds.keys();
}

// Accepts only the keys that getLenCmds() returns; an unknown command returns false and adds no
// entry.
bool VXDeviceConfig::setLenValue(const QString &cmd, const QString &value)
{
    auto it = m_lenCmds.find(cmd);
    if (it == m_lenCmds.end())
        return false;
    it.value().value = value;
    return true;
}

// Picks the folder by device kind, then leaves the reading to the overload that takes a path.
bool VXDeviceConfig::readUILayout(const QString &section, QList<QMap<QString, QString>> &tools, bool rfid)
{
    return readUILayout((rfid ? VXConfig::rfidSettingDir() : VXConfig::barcodeSettingDir())
                            + QLatin1String("/UILayout.xml"),
                        section, tools);
}

bool VXDeviceConfig::readUILayout(const QString &path, const QString &section,
                                  QList<QMap<QString, QString>> &tools)
{
    QDomDocument doc;
    if (!vxReadXmlFile(path, doc) || doc.documentElement().tagName() != QLatin1String("Layout"))
        return false;
    for (const QDomElement &part : vxElementsBelow(doc.documentElement(), section)) {
        for (const QDomElement &tool : vxElementsBelow(part, QStringLiteral("Tool"))) {
            const QString id = tool.attribute(QStringLiteral("id"));
            if (id.isEmpty())
                continue;
            // An entry always has "id"; the other keys exist only if the attribute does, so a
            // reader can tell a missing icon from an empty one. Only the text is translated.
            QMap<QString, QString> entry{{QStringLiteral("id"), id}};
            if (tool.hasAttribute(QStringLiteral("text")))
                entry.insert(QStringLiteral("text"), tr_(tool.attribute(QStringLiteral("text"))));
            for (const char *key : {"icon", "property"})
                if (tool.hasAttribute(QLatin1String(key)))
                    entry.insert(QLatin1String(key), tool.attribute(QLatin1String(key)));
            tools.append(entry);
        }
    }
    // Judges the whole list, to which tools were appended. Pass it in empty if the result is to
    // tell whether the section had any.
    return !tools.isEmpty();
}
