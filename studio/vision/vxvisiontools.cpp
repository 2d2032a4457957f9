/*
 * Reads a camera's tool descriptions from its package folder and builds property page sets from
 * them. init sets the package and toolkit paths that the other methods build on, so it has to run
 * first; nothing read is cached, so each call goes back to the disk. A tool's page set is its own
 * property.xml, then common pages for the camera and barcode tools, then groups from the parameter
 * kit, and finally translation. Names are checked before they enter most paths, and a missing or
 * unreadable file ends in an empty or null result.
 */
#include "vxvisiontools.h"

#include "visionlogging.h"
#include "vxconfig.h"
#include "vxdeviceconfig.h"
#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"
#include "vxpropertywidget.h"
#include "vxtr.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <memory>

using VXText::tr_;

namespace {

bool readXml(const QString &path, QDomDocument &doc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const bool ok = doc.setContent(&file);
    file.close();
    return ok;
}

// Only an absent attribute gives the missing value. One that is present but not a number gives 0,
// because toInt returns 0 on failure.
int numberOr(const QDomElement &e, const char *name, int missing)
{
    return e.hasAttribute(QLatin1String(name)) ? e.attribute(QLatin1String(name)).toInt() : missing;
}

// A name from the package is one file name of its folder.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

VXVisionTools::VXVisionTools(QPointer<VXDeviceResource> resource, QObject *parent)
    : VXToolCatalogue(parent)
    , m_resource(resource)
{
}

VXVisionTools::~VXVisionTools() = default;

void VXVisionTools::init(const QString &folder)
{
    m_folder = folder;
    // An empty folder keeps the toolkit path empty too; formatting it would give "/toolkit" at the
    // file system root, and the isEmpty checks would no longer stop the readers.
    m_toolkit = folder.isEmpty() ? QString() : QStringLiteral("%1/toolkit").arg(folder);
    qCDebug(lcVision) << "VXVisionTools::init..." << m_folder << m_toolkit;
}

QString VXVisionTools::toolFile(const QString &toolId, const char *name) const
{
    if (m_toolkit.isEmpty() || !isPlainName(toolId))
        return QString();
    return QStringLiteral("%1/%2/%3").arg(m_toolkit, toolId, QLatin1String(name));
}

// Groups and tools keep their order in toolkit.xml. A missing or malformed file gives an empty
// list, the same as a file without groups.
QVector<VXToolGroup> VXVisionTools::loadToolkit() const
{
    QVector<VXToolGroup> groups;
    QDomDocument doc;
    if (m_toolkit.isEmpty() || !readXml(QStringLiteral("%1/toolkit.xml").arg(m_toolkit), doc))
        return groups;
    for (QDomElement g = doc.documentElement().firstChildElement(QStringLiteral("Group")); !g.isNull();
         g = g.nextSiblingElement(QStringLiteral("Group"))) {
        VXToolGroup group;
        group.id = g.attribute(QStringLiteral("Id"));
        group.displayName = tr_(g.attribute(QStringLiteral("DisplayName")));
        for (QDomElement t = g.firstChildElement(QStringLiteral("Tool")); !t.isNull();
             t = t.nextSiblingElement(QStringLiteral("Tool"))) {
            VXToolNode tool;
            tool.method = t.attribute(QStringLiteral("Id"));
            tool.displayName = tr_(t.attribute(QStringLiteral("DisplayName")));
            // -1 tells a tool without this attribute from one that states 0.
            tool.displayNo = numberOr(t, "DisplayNo", -1);
            tool.uuid = t.attribute(QStringLiteral("Uuid"));
            tool.type = t.attribute(QStringLiteral("Type"));
            tool.maxCount = numberOr(t, "MaxCount", -1);
            group.tools.append(tool);
        }
        groups.append(group);
    }
    return groups;
}

// Replaces nothing on the page: a group with a "zqKit" attribute stays, receives the items of the
// kit group with its own id, and the other kit groups are added to the page beside it.
void VXVisionTools::mergeKitGroups(_tagVXPropertyInfo *info) const
{
    for (_tagVXPropertyPage *page : qAsConst(info->pages)) {
        // The page's groups change as kit groups come in; walk a copy.
        const QVector<_tagVXPropertyGroup *> own = page->groups;
        for (_tagVXPropertyGroup *kitGroup : own) {
            const QString value = kitGroup->attributes.value(QStringLiteral("zqKit")).toString();
            if (!kitGroup->attributes.contains(QStringLiteral("zqKit")))
                continue;
            // "abc:blur" gives qualifier "abc" and function "blur"; plain "blur" gives an empty
            // qualifier and function "blur". Parts after a second colon are ignored.
            const QStringList parts = value.split(QLatin1Char(':'));
            const QString qualifier = parts.size() >= 2 ? parts.at(0) : QString();
            const QString function = parts.size() >= 2 ? parts.at(1) : value;
            // The kit's page set is deleted at the end of each round, so whatever the page keeps
            // must be taken out of it first.
            std::unique_ptr<_tagVXPropertyInfo> kit(
                VXZqKitUtils::getZqKitPropertyInfo(m_folder, function, qualifier, KitRows));
            if (!kit)
                continue;
            // Position of the first group marked "Fixed", before which kit groups are inserted. It
            // is searched again for each kit, since earlier insertions move it; -1 means append at
            // the end.
            int fixed = -1;
            for (int i = 0; i < page->groups.size(); ++i)
                if (page->groups.at(i)->attributes.contains(QStringLiteral("Fixed"))) {
                    fixed = i;
                    break;
                }
            for (_tagVXPropertyPage *kitPage : qAsConst(kit->pages)) {
                // Walking backwards keeps the remaining indexes valid after remove(i). It also
                // sets the order: kit groups A, B, C arrive on the page as C, B, A.
                for (int i = kitPage->groups.size() - 1; i >= 0; --i) {
                    _tagVXPropertyGroup *g = kitPage->groups.at(i);
                    if (g->id == kitGroup->id) {
                        kitGroup->items += g->items;
                        // The items now belong to kitGroup. Clearing the list keeps the kit's
                        // group, which stays behind and is deleted with the kit, from holding them
                        // as well.
                        g->items.clear();
                        continue;
                    }
                    kitPage->groups.remove(i);
                    if (fixed >= 0)
                        page->groups.insert(fixed++, g);
                    else
                        page->groups.append(g);
                }
            }
        }
    }
}

// The caller owns the result, which is null when the tool has no readable property.xml. Common
// pages are merged before the kit groups so that their own "zqKit" groups are filled too, and
// translation comes last to cover everything added.
_tagVXPropertyInfo *VXVisionTools::loadToolProperty(const QString &toolId) const
{
    const QString path = toolFile(toolId, "property.xml");
    if (path.isEmpty())
        return nullptr;
    _tagVXPropertyInfo *info = readPropertyFile(path);
    if (!info)
        return nullptr;
    QString common;
    if (toolId == VXTools::camera())
        common = QStringLiteral("Camera Settings.xml");
    else if (toolId == VXTools::barcode())
        common = QStringLiteral("Barcode Settings.xml");
    if (!common.isEmpty()) {
        // Loading common pages can also deliver device values; this caller needs only the pages,
        // so the values are dropped.
        VXPropertyValue scratch;
        std::unique_ptr<_tagVXPropertyInfo> pages(loadCommonPages(common, &scratch));
        if (pages)
            info->mergePages(pages->pages);
    }
    mergeKitGroups(info);
    VXDeviceResource::translatePageSet(info);
    return info;
}

// Builds the full page set only to collect its values, then frees it. On failure method and values
// keep what they held.
bool VXVisionTools::getToolProperty(const QString &toolId, QString &method, VXPropertyValue &values) const
{
    std::unique_ptr<_tagVXPropertyInfo> info(loadToolProperty(toolId));
    if (!info)
        return false;
    method = info->method;
    values = VXPropertyWidget::collectValues(info.get(), false);
    return true;
}

// Returns the first HelpTips element with text, at any depth of the file, so empty ones ahead of
// it are passed over.
QString VXVisionTools::toolHelpTips(const QString &toolId) const
{
    QDomDocument doc;
    const QString path = toolFile(toolId, "property.xml");
    if (path.isEmpty() || !readXml(path, doc))
        return QString();
    const QDomNodeList tips = doc.elementsByTagName(QStringLiteral("HelpTips"));
    for (int i = 0; i < tips.size(); ++i) {
        const QString text = tips.at(i).toElement().text();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

QString VXVisionTools::sampleImagePath(const QString &toolId) const
{
    return QStringLiteral("%1/%2/sample.png").arg(m_toolkit, toolId);
}

QPair<VXParamMaps, VXParamMaps> VXVisionTools::getFunctionParams(const VXToolNode &node) const
{
    return getFunctionParamsOf(node.method, node.type);
}

QPair<VXParamMaps, VXParamMaps> VXVisionTools::getFunctionParamsOf(const QString &function,
                                                                  const QString &qualifier) const
{
    // A function with outputs but no inputs counts as failed in the kit helper, so its outputs are
    // dropped here and both lists come back empty.
    QPair<VXParamMaps, VXParamMaps> params;
    if (!VXZqKitUtils::getZqKitFunctionParams(m_folder, function, qualifier, params.first, params.second, 50))
        return {};
    return params;
}

QString VXVisionTools::commonPath(const QString &fileName) const
{
    if (m_folder.isEmpty() || !isPlainName(fileName) || fileName.startsWith(QLatin1Char('.')))
        return QString();
    const QString path = QStringLiteral("%1/common/%2").arg(m_folder, fileName);
    return QFileInfo(path).isFile() ? path : QString();
}

bool VXVisionTools::loadUILayout(const QString &layoutName, QList<QMap<QString, QString>> &tools) const
{
    if (m_folder.isEmpty())
        return false;
    return VXDeviceConfig::readUILayout(QStringLiteral("%1/common/UILayout.xml").arg(m_folder), layoutName, tools);
}

_tagVXPropertyInfo *VXVisionTools::loadCommonPages(const QString &fileName, VXPropertyValue *values) const
{
    QString path = commonPath(fileName);
    // The name is tried as given first, so a file without the extension wins over one of the same
    // name with ".xml".
    if (path.isEmpty() && !fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        path = commonPath(fileName + QStringLiteral(".xml"));
    if (path.isEmpty())
        return nullptr;
    _tagVXPropertyInfo *info = readPropertyFile(path);
    if (!info)
        return nullptr;
    VXDeviceResource *resource = m_resource.data();
    VXDeviceConnector *connector = resource ? resource->connector().data() : nullptr;
    // A non-null connector implies a non-null resource, so bindPages is reached only with both.
    // Without a connection, or when binding fails, the pages are still translated and returned
    // without device values.
    if (!connector || !connector->isConnected() || !resource->bindPages(info, values, false))
        VXDeviceResource::translatePageSet(info);
    return info;
}

// Unlike loadCommonPages, this does not touch the device: the pages are translated but hold only
// what the file gives.
_tagVXPropertyInfo *VXVisionTools::loadCommonXml(const QString &name) const
{
    QString file = name;
    if (!file.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        file += QStringLiteral(".xml");
    const QString path = commonPath(file);
    if (path.isEmpty())
        return nullptr;
    _tagVXPropertyInfo *info = readPropertyFile(path);
    if (info)
        VXDeviceResource::translatePageSet(info);
    return info;
}
