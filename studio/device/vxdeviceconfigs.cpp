/*
 * Answers questions about known reader models, symbologies, command rules and frequency regions
 * from tables read out of the setting folders. init() fills the catalogue, the symbologies and the
 * two rule families in that order, and the const lookups then work on those tables. Model names
 * are reduced by modelKey() or normalizeModelName() before they are matched, and lookup() does the
 * matching for both findDevice() and findDevicePicture(). Frequency tables stand apart from
 * init(): frequencyList() reads them when it finds none. composedCommandsIn() touches no member
 * and keeps a locked cache of its own.
 */
#include "vxdeviceconfigs.h"

#include "vxconfig.h"
#include "vxdeviceconfig.h"
#include "vxsettings.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QXmlStreamReader>

namespace {
QMutex g_instanceMutex;
VXDeviceConfigs *g_instance = nullptr;
} // namespace

VXDeviceConfigs::VXDeviceConfigs(QObject *parent) : QObject(parent) {}

VXDeviceConfigs *VXDeviceConfigs::instance(QObject *parent)
{
    if (!g_instance) {
        QMutexLocker lock(&g_instanceMutex);
        if (!g_instance)
            g_instance = new VXDeviceConfigs(parent);
    }
    return g_instance;
}

void VXDeviceConfigs::initInstance()
{
    instance()->init();
}

void VXDeviceConfigs::release()
{
    delete g_instance;
    g_instance = nullptr;
}

// Only the two catalogue files decide success. When one of them cannot be read, m_initialized
// stays false, so the next call starts over and applyRules() refuses to work until a call
// succeeds. After a success, further calls return at once without reading anything.
bool VXDeviceConfigs::init()
{
    if (m_initialized)
        return true;
    const QString dir = VXConfig::barcodeSettingDir();
    if (!readDevices(dir + QLatin1String("/devices/Devices.xml")))
        return false;
    if (!readSymbologies(dir + QLatin1String("/Symbologies.xml")))
        return false;
    m_barcodeRules.load(dir);
    m_rfidRules.load(VXConfig::rfidSettingDir());
    m_initialized = true;
    return true;
}

// Catalogue ids and the names asked for both pass through here, so "VXS-AB12-U" and "AB12-U" meet
// under the key "AB12-U". The dash suffix stays, unlike in normalizeModelName(), because lookup()
// shortens it step by step itself. The removal is case-sensitive.
QString VXDeviceConfigs::modelKey(const QString &id)
{
    QString key = id;
    key.remove(QStringLiteral("VXS-"));
    key.remove(QStringLiteral("VXS_"));
    return key;
}

bool VXDeviceConfigs::readDevices(const QString &path)
{
    QDomDocument doc;
    if (!vxReadXmlFile(path, doc))
        return false;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("Devices"))
        return false;
    // A missing attribute leaves the member as it was: type 0 and filter off on a fresh object. A
    // Filter attribute with a value other than "0" turns the filter on.
    if (root.hasAttribute(QStringLiteral("Type")))
        m_type = root.attribute(QStringLiteral("Type")).toInt();
    if (root.hasAttribute(QStringLiteral("Filter")))
        m_filter = root.attribute(QStringLiteral("Filter")) != QLatin1String("0");

    const QString language = VXSettings::instance()->language();
    const QString offlinePrefix = VXConfig::offlineSettingDir() + QLatin1Char('/');
    for (const QDomElement &category : vxElementsBelow(root, QStringLiteral("Category"))) {
        const QString categoryId = category.attribute(QStringLiteral("id"));
        if (categoryId.isEmpty())
            continue;
        QMap<QString, VXModelInfo> entries;
        for (const QDomElement &device : vxElementsBelow(category, QStringLiteral("Device"))) {
            VXModelInfo info;
            info.id = device.attribute(QStringLiteral("id"));
            if (info.id.isEmpty())
                continue;
            const QString lang = device.attribute(QStringLiteral("lang"));
            // An entry without languages suits all of them. With "en|de" it is kept for "de" and
            // skipped for "fr"; a whole part must match. The skip comes before the insert below,
            // so an entry for another language cannot replace the one that applies.
            if (!lang.isEmpty() && !lang.split(QLatin1Char('|')).contains(language))
                continue;
            info.name = device.attribute(QStringLiteral("name"));
            info.icon = device.attribute(QStringLiteral("icon"));
            const QString xml = device.attribute(QStringLiteral("xml"));
            if (!xml.isEmpty())
                info.xml = offlinePrefix + xml;
            info.cmpkey = device.attribute(QStringLiteral("cmpkey"));
            info.hide = device.attribute(QStringLiteral("hide")) == QLatin1String("1");
            info.vision = device.attribute(QStringLiteral("vision")) == QLatin1String("1");
            info.set = device.attribute(QStringLiteral("set"));
            if (info.set.isEmpty())
                info.set = QStringLiteral("SETUPE");
            // Ids that reduce to the same key share one slot, and the later one in the document
            // wins: "VXS-AB12" followed by "AB12" leaves only the second.
            entries.insert(modelKey(info.id), info);
        }
        // A second Category with the same id replaces the whole map of the first; the two are not
        // merged.
        m_models.insert(categoryId, entries);
    }
    return true;
}

bool VXDeviceConfigs::readSymbologies(const QString &path)
{
    QDomDocument doc;
    if (!vxReadXmlFile(path, doc))
        return false;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("setting"))
        return false;
    for (const QDomElement &group : vxElementsBelow(root, QStringLiteral("Symbologies"))) {
        for (const QDomElement &node : vxElementsBelow(group, QStringLiteral("node"))) {
            const QString name = node.attribute(QStringLiteral("name"));
            const QString value = node.attribute(QStringLiteral("value"));
            if (name.isEmpty() || value.isEmpty())
                continue;
            VXSymbologyInfo info;
            info.name = name;
            info.type = node.hasAttribute(QStringLiteral("type")) ? node.attribute(QStringLiteral("type"))
                                                                 : QStringLiteral("1");
            // The table is keyed by number, so symbologyName() and isSymbology2D() must convert
            // their text id with toInt() too. A node without a type counts as "1", which
            // isSymbology2D() answers with false.
            m_symbologies.insert(value.toInt(), info);
        }
    }
    return true;
}

// The removals run from the longer prefixes to the bare one. Were "VXS" taken out first,
// "VXS-AB12" would become "-AB12" and the cut at the last dash would leave an empty text. Only one
// suffix goes: "VXS-AB12-U-R" gives "AB12-U", and "AB12" stays as it is.
QString VXDeviceConfigs::normalizeModelName(const QString &name)
{
    QString text = name;
    text.remove(QStringLiteral("VXS-"));
    text.remove(QStringLiteral("VXS_"));
    text.remove(QStringLiteral("VXS"));
    const int dash = text.lastIndexOf(QLatin1Char('-'));
    if (dash >= 0)
        text.truncate(dash);
    return text;
}

// Within one category: exact key, then cut candidates, then the longest id prefix.
bool VXDeviceConfigs::lookup(const QString &name, bool cutFromEnd, VXModelInfo &info,
                             QString &category) const
{
    const QString key = modelKey(name);
    // Categories are tried in ascending order of their id, and the first one with a match of
    // whatever kind ends the search. A prefix match in an earlier category therefore comes before
    // an exact key in a later one.
    for (auto cat = m_models.cbegin(); cat != m_models.cend(); ++cat) {
        const QMap<QString, VXModelInfo> &entries = cat.value();
        auto hit = entries.constFind(key);
        if (hit == entries.cend()) {
            QString candidate = key;
            if (cutFromEnd) {
                // Drops one suffix at a time, so the most specific entry wins: "AB12-U-R" tries
                // "AB12-U" and then "AB12".
                while (hit == entries.cend() && candidate.contains(QLatin1Char('-'))) {
                    candidate.truncate(candidate.lastIndexOf(QLatin1Char('-')));
                    hit = entries.constFind(candidate);
                }
            } else if (key.contains(QLatin1Char('-'))) {
                // A single try with the part before the first dash: "AB12-U-R" goes straight to
                // "AB12", and an entry "AB12-U" can then only be found as a prefix below, once
                // this try has missed.
                hit = entries.constFind(key.left(key.indexOf(QLatin1Char('-'))));
            }
        }
        if (hit == entries.cend()) {
            // The longest matching prefix names the model best ("ABC12" before "ABC1").
            int best = -1;
            for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
                const QString t = modelKey(it.value().id);
                // This step ignores case while the key searches above do not, so "ab12x" can reach
                // "AB12" only here. The strict comparison keeps the first entry among equally long
                // ids.
                if (t.size() > best && key.startsWith(t, Qt::CaseInsensitive)) {
                    best = t.size();
                    hit = it;
                }
            }
        }
        // info and category are written only on a match; on false the caller's values are as they
        // were.
        if (hit != entries.cend()) {
            info = hit.value();
            category = cat.key();
            return true;
        }
    }
    return false;
}

bool VXDeviceConfigs::findDevice(const QString &name, VXModelInfo &info) const
{
    QString category;
    return lookup(name, false, info, category);
}

namespace {

// One pass of a stream reader, where a document tree took most of a login's own time. It
// reads what the tree did: children of the root "DeviceConfiguration" marked Composed="1",
// each named by the text of its first "CommandName" (text of whitespace alone left out, as
// the tree leaves it out); nothing for a DOCTYPE or a document that is not well formed.
QStringList composedCommandsOf(const QByteArray &description)
{
    QStringList commands;
    QXmlStreamReader xml(description);
    // Counts the open elements: the root is 1, its entries are 2 and their CommandName is 3. It
    // goes up before a start element is judged and down after an end element is, so both see the
    // depth of the element itself.
    int depth = 0;
    bool composed = false; // the entry being read is marked
    bool named = false; // its first CommandName began
    int nameDepth = 0; // inside that CommandName while depth >= nameDepth
    QString name;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return QStringList();
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1 && xml.name() != QLatin1String("DeviceConfiguration"))
                return QStringList();
            // Each entry starts from a clean state; otherwise the name or the mark of the previous
            // entry would carry over into this one.
            if (depth == 2) {
                composed = xml.attributes().value(QLatin1String("Composed")) == QLatin1String("1");
                named = false;
                nameDepth = 0;
                name.clear();
            } else if (depth == 3 && composed && !named && xml.name() == QLatin1String("CommandName")) {
                named = true;
                nameDepth = 3;
            }
            break;
        case QXmlStreamReader::Characters:
            // Text of elements nested inside CommandName counts as well, since their depth is
            // above nameDepth. Text may arrive in several pieces, hence the appending.
            if (nameDepth && depth >= nameDepth && !xml.isWhitespace())
                name += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (depth == nameDepth)
                nameDepth = 0;
            if (depth == 2 && composed && named) {
                const QString trimmed = name.trimmed();
                // Names of another length are dropped without failing the document.
                if (trimmed.size() == 6)
                    commands.append(trimmed);
            }
            --depth;
            break;
        default:
            break;
        }
    }
    // An error may show up after commands were already collected; the partial list is thrown away,
    // so the caller gets the commands of a complete document or none.
    if (xml.hasError())
        return QStringList();
    return commands;
}

} // namespace

QStringList VXDeviceConfigs::composedCommandsIn(const QString &descriptionFile)
{
    // Every login asks, and parsing a model's description takes longer than the login's
    // exchanges with a local reader: the answer is kept with the bytes it came from, so a
    // file that changes is read again.
    struct Parsed
    {
        QByteArray bytes;
        QStringList commands;
    };
    static QMutex cacheLock;
    static QHash<QString, Parsed> cache;
    QByteArray bytes;
    if (descriptionFile.isEmpty() || !vxReadXmlFileBytes(descriptionFile, bytes))
        return QStringList();
    {
        QMutexLocker lock(&cacheLock);
        const auto it = cache.constFind(descriptionFile);
        // The file is read on each call and compared in full; a hit saves the parse, not the
        // reading. The lock ends with this block, so parsing does not hold up other threads. Two
        // threads may then parse the same file, and the later insert replaces the earlier.
        if (it != cache.constEnd() && it->bytes == bytes)
            return it->commands;
    }
    const QStringList commands = composedCommandsOf(bytes);
    QMutexLocker lock(&cacheLock);
    // Bounds the memory, as each entry holds a whole file. At eight entries everything goes, and
    // files still in use are simply parsed again.
    if (cache.size() >= 8)
        cache.clear();
    cache.insert(descriptionFile, Parsed{bytes, commands});
    return commands;
}

// Cuts suffixes from the end, so a variant with its own entry gets its own picture before that of
// the base model. The path is checked because the catalogue may name a picture that is not there;
// empty tells devicePicture() to go on to its next choice.
QString VXDeviceConfigs::findDevicePicture(const QString &name) const
{
    VXModelInfo info;
    QString category;
    if (!lookup(name, true, info, category))
        return QString();
    const QString path = QStringLiteral("%1/devices/%2")
                             .arg(VXConfig::barcodeSettingDir(),
                                  QStringLiteral("%1/%2").arg(category, info.icon));
    return QFileInfo(path).isFile() ? path : QString();
}

QString VXDeviceConfigs::devicePicture(const QString &productName, const QString &altName) const
{
    if (!altName.isEmpty()) {
        const QString path = findDevicePicture(altName);
        if (!path.isEmpty())
            return path;
    }
    const QString path = findDevicePicture(productName);
    if (!path.isEmpty())
        return path;
    return VXConfig::barcodeSettingDir() + QLatin1String("/devices/VXS_UnknowDevice.png");
}

// Here m is the firmware's model, p the product name and a the alternative name. The cheap
// comparisons of names come first: "VXS-AB12-U" and "AB12-R" both reduce to "AB12" and match
// without the catalogue.
bool VXDeviceConfigs::isModelCompatible(const QString &m, const QString &p, const QString &a) const
{
    if (m.isEmpty())
        return false;
    if (m == p)
        return true;
    if (normalizeModelName(p) == normalizeModelName(m))
        return true;
    VXModelInfo info;
    bool found = false;
    const QString reducedAlt = normalizeModelName(a);
    // The alternative name has precedence; the product name is looked up only when that one is
    // empty or unknown.
    if (!reducedAlt.isEmpty())
        found = findDevice(reducedAlt, info);
    if (!found)
        found = findDevice(p, info);
    if (!found)
        return false;
    for (const QString &part : info.cmpkey.split(QLatin1Char('|'))) {
        // The parts are reduced but m is compared as given: the cmpkey "AB12-U|CD34" accepts
        // "AB12" and "CD34".
        if (!part.isEmpty() && normalizeModelName(part) == m)
            return true;
    }
    return false;
}

// Type 1 shuts out devices flagged "1" and type 2 shuts out the rest; another type lets both
// through. With the filter off, the catalogue is not consulted at all.
bool VXDeviceConfigs::isDeviceAllowed(const QString &n, const QString &f) const
{
    if (m_type == 1 && f == QLatin1String("1"))
        return false;
    if (m_type == 2 && f != QLatin1String("1"))
        return false;
    if (!m_filter)
        return true;
    // Lets a name without the prefix match an id that has it: "AB12" is also compared as
    // "VXS-AB12". Names are compared whole here, with none of the shortening that lookup() does.
    const QString alt = n.startsWith(QLatin1String("VXS-"), Qt::CaseInsensitive)
        ? QString()
        : QStringLiteral("VXS-") + n;
    for (const auto &entries : m_models) {
        for (const VXModelInfo &info : entries) {
            // The offline demo devices go by their catalogue name ("VXS-RF10 UHF Reader").
            if (info.id.compare(n, Qt::CaseInsensitive) == 0 || info.name.compare(n, Qt::CaseInsensitive) == 0)
                return true;
            if (!alt.isEmpty() && info.id.compare(alt, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

QString VXDeviceConfigs::symbologyName(const QString &id) const
{
    auto it = m_symbologies.constFind(id.toInt());
    return it == m_symbologies.cend() ? unknownSymbology() : it.value().name;
}

bool VXDeviceConfigs::isSymbology2D(const QString &id) const
{
    auto it = m_symbologies.constFind(id.toInt());
    return it != m_symbologies.cend() && it.value().type == QLatin1String("2");
}

bool VXDeviceConfigs::refOf(const QString &cmd, QString &ref, bool rfid) const
{
    auto it = family(rfid).refs().constFind(cmd);
    if (it == family(rfid).refs().cend())
        return false;
    ref = it.value();
    return true;
}

bool VXDeviceConfigs::isRestrictExportCmd(const QString &cmd, bool rfid) const
{
    return family(rfid).restrictExportCmds().contains(cmd);
}

QStringList VXDeviceConfigs::getLenCmds(bool rfid)
{
    return family(rfid).getLenCmds();
}

bool VXDeviceConfigs::isLenCmd(const QString &cmd, bool rfid) const
{
    return family(rfid).lenCmds().contains(cmd);
}

// The table is keyed by the reporting command, so the search goes through the lists it reports
// for. If "LEN001" lists "TXT001" and lenValues holds "20" for "LEN001", the value for "TXT001" is
// "20". True means only that an entry names cmd; value is empty when the device gave no length, so
// callers must test it.
bool VXDeviceConfigs::findLenValue(const QString &cmd, const QMap<QString, QString> &lenValues,
                                   QString &value, bool rfid) const
{
    const auto &table = family(rfid).lenCmds();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value().cmds.contains(cmd)) {
            value = lenValues.value(it.key());
            return true;
        }
    }
    return false;
}

QStringList VXDeviceConfigs::scriptCmds(const QString &cmd) const
{
    return m_barcodeRules.scripts().value(cmd);
}

bool VXDeviceConfigs::readFrequencyTables()
{
    return readFrequencyTables(VXConfig::rfidSettingDir() + QLatin1String("/urfhp.xml"));
}

bool VXDeviceConfigs::readFrequencyTables(const QString &path)
{
    QDomDocument doc;
    if (!vxReadXmlFile(path, doc) || doc.documentElement().tagName() != QLatin1String("Frequency"))
        return false;
    for (QDomNode n = doc.documentElement().firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement region = n.toElement();
        if (region.isNull() || region.tagName().isEmpty())
            continue;
        // Empty parts are kept so that positions hold: "a,,b" gives three entries. Regions already
        // stored under other names remain, as the map is not cleared before reading.
        m_frequencies.insert(region.tagName(),
                             region.attribute(QStringLiteral("value")).split(QLatin1Char(','), Qt::KeepEmptyParts));
    }
    return true;
}

bool VXDeviceConfigs::frequencyList(const QString &region, QStringList &entries)
{
    // A failed read leaves the map empty, so the next request tries the file again; the search
    // below then reports the miss.
    if (m_frequencies.isEmpty())
        readFrequencyTables();
    auto it = m_frequencies.constFind(region);
    if (it == m_frequencies.cend())
        return false;
    entries = it.value();
    return true;
}
