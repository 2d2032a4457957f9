// Page sets bound to the device's values, limits and defaults.
#include "vxdevicepages.h"

#include "configlib.h"
#include "vxconfig.h"
#include "vxdatastreamtags.h"
#include "vxdeviceconfig.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxlayoutcondition.h"
#include "vxmodellink.h"
#include "vxpageitem.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"
#include "vxpropertywidget.h"
#include "vxtoolcatalogue.h"
#include "vxtr.h"

#include <QHash>
#include <QStringView>

#include <cstring>

using VXText::tr_;

namespace {
enum ControlKind { ButtonKind, ChoiceKind, CustomChoiceKind, FreeKind };

ControlKind controlKind(const QString &type)
{
    if (type == QLatin1String("Button") || type == QLatin1String("ButtonGroup")
        || type == QLatin1String("AIOCR") || type == QLatin1String("AIOCR_CAO"))
        return ButtonKind;
    if (type == QLatin1String("ComboBox") || type == QLatin1String("ToggleButton")
        || type == QLatin1String("Radio"))
        return ChoiceKind;
    if (type == QLatin1String("COMBOBOXCUSTOM"))
        return CustomChoiceKind;
    return FreeKind;
}

_tagVXPropertyParam paramOf(const _tagVXPropertyItem *item, const QVariant &value)
{
    _tagVXPropertyParam p;
    p.value = value;
    p.type = item->returnType;
    p.flags = item->flags;
    return p;
}

bool isSymbologyPage(const QString &name)
{
    return name == QLatin1String("1D") || name == QLatin1String("2D")
        || name == QLatin1String("Postal") || name == QLatin1String("OCR");
}

// What one binding pass looks up once for all its items: the two translated tool-tip labels
// and the option text of each (option list, limit, default) it met. Page sets repeat a few
// option lists over hundreds of items, and neither texts nor answers change during a pass.
class BindPass
{
public:
    BindPass() : m_outer(s_current) { s_current = this; }
    ~BindPass() { s_current = m_outer; }
    BindPass(const BindPass &) = delete;
    BindPass &operator=(const BindPass &) = delete;

    static QString range() { return label(&BindPass::m_range, QStringLiteral("#IDS_Range")); }
    static QString defaultValue()
    {
        return label(&BindPass::m_default, QStringLiteral("#IDS_DefaultValue"));
    }
    // item->optionText(def); the text depends only on the item's option list, its limit and
    // the value, so an item with an option list shares the answer of an earlier equal one.
    static QString optionText(const _tagVXPropertyItem *item, const QString &def)
    {
        if (!s_current || item->stringList.isEmpty())
            return item->optionText(def);
        const OptionKey key{item->stringList, item->limit, def};
        auto it = s_current->m_options.constFind(key);
        if (it == s_current->m_options.constEnd())
            it = s_current->m_options.insert(key, item->optionText(def));
        return it.value();
    }

private:
    struct OptionKey
    {
        QString list, limit, value;
        bool operator==(const OptionKey &o) const
        {
            return list == o.list && limit == o.limit && value == o.value;
        }
    };
    friend uint qHash(const OptionKey &k, uint seed)
    {
        return qHash(k.value, qHash(k.limit, qHash(k.list, seed)));
    }

    static QString label(QString BindPass::*slot, const QString &key)
    {
        if (!s_current)
            return tr_(key);
        QString &text = s_current->*slot;
        if (text.isNull())
            text = tr_(key);
        return text;
    }

    static thread_local BindPass *s_current;
    BindPass *m_outer;
    QString m_range, m_default;
    QHash<OptionKey, QString> m_options;
};
thread_local BindPass *BindPass::s_current = nullptr;

// "<id>  <range label>:<range>  <default label>:<default>", each part only when given; written
// into one buffer of the final size, since binding a large page set does this per item.
QString toolTipOf(const QString &id, QStringView range, QStringView def)
{
    const QString rangeLabel = range.isEmpty() ? QString() : BindPass::range();
    const QString defLabel = def.isEmpty() ? QString() : BindPass::defaultValue();
    int size = id.size();
    if (!range.isEmpty())
        size += 3 + rangeLabel.size() + int(range.size());
    if (!def.isEmpty())
        size += 3 + defLabel.size() + int(def.size());
    QString tip(size, Qt::Uninitialized);
    QChar *out = tip.data();
    const auto put = [&out](QStringView part) {
        if (part.isEmpty())
            return;
        std::memcpy(static_cast<void *>(out), part.data(), size_t(part.size()) * sizeof(QChar));
        out += part.size();
    };
    put(id);
    if (!range.isEmpty()) {
        put(u"  ");
        put(rangeLabel);
        put(u":");
        put(range);
    }
    if (!def.isEmpty()) {
        put(u"  ");
        put(defLabel);
        put(u":");
        put(def);
    }
    return tip;
}
} // namespace

bool VXDevicePages::bindPropertyItem(_tagVXPropertyItem *item, _tagVXPropertyParam &out,
                                     ConfigLib *lib)
{
    if (!item)
        return false;
    const auto shown = item->attributes.constFind(QStringLiteral("showEvent"));
    if (shown != item->attributes.constEnd()) {
        const QString event = shown.value().toString();
        if (!event.isEmpty() && !layoutConditionStore()->isEventSatisfied(event))
            return false;
    }
    // The texts are read where they stand: binding a page set reads thousands of them.
    VXDeviceValues::CmdTexts texts;
    if (!m_values.cmdTexts(item->id, texts, lib)) {
        if (item->controlType != QLatin1String("1D2DEdit"))
            return false;
        _tagVXPropertyInfo *sub = readBarcodePageSet(item->id, QString());
        if (!sub)
            return false;
        VXPropertyValue subValues;
        bindPropertyInfo(sub, &subValues, nullptr);
        const bool hasPages = !sub->pages.isEmpty();
        if (hasPages) {
            VXPropertyWidget::exportJsonText(subValues, texts.ownValue);
            texts.value = &texts.ownValue;
        }
        delete sub;
        if (!hasPages)
            return false;
    }
    static const QString none;
    const QString &range = texts.range ? *texts.range : none;
    const QString &def = texts.def ? *texts.def : none;
    const QString &value = texts.value ? *texts.value : none;
    const ControlKind kind = controlKind(item->controlType);
    if (lib && lib->hasKey(item->id))
        item->value = lib->getLoadedValue(item->id).toString();
    else
        item->value = value;
    QStringView rangePart;
    QString defPart;
    if (!range.isEmpty()) {
        item->limit = range;
        if (kind == FreeKind)
            rangePart = range;
        else if (kind == CustomChoiceKind)
            rangePart = QStringView(range).left(range.indexOf(QLatin1Char('_'))); // all of it without a '_'
    }
    if (!def.isEmpty()) {
        item->defaultValue = def;
        if (kind == FreeKind || kind == CustomChoiceKind)
            defPart = def;
        else if (kind == ChoiceKind)
            defPart = BindPass::optionText(item, def);
    }
    item->toolTip = toolTipOf(item->id, rangePart, defPart);
    const QVariant changed = m_journal.getChangedValue(item->id, lib);
    out = paramOf(item, changed.isValid() ? QVariant(changed.toString()) : QVariant(value));
    return true;
}

bool VXDevicePages::bindPropertyInfo(_tagVXPropertyInfo *info, VXPropertyValue *values,
                                     ConfigLib *lib)
{
    if (!info)
        return false;
    const BindPass pass;
    for (int p = info->pages.size() - 1; p >= 0; --p) {
        _tagVXPropertyPage *page = info->pages.at(p);
        VXPropertyGroups pageValues;
        for (int g = page->groups.size() - 1; g >= 0; --g) {
            _tagVXPropertyGroup *group = page->groups.at(g);
            const bool groupFixed = group->attributes.contains(QStringLiteral("Fixed"));
            VXPropertyParams groupValues;
            for (int i = group->items.size() - 1; i >= 0; --i) {
                _tagVXPropertyItem *item = group->items.at(i);
                // Asked only of items that are not bound: most are.
                const auto itemFixed = [item] { return item->attributes.contains(QStringLiteral("Fixed")); };
                const QString &type = item->controlType;
                if (type == QLatin1String("IMAGE") || type == QLatin1String("Label")) {
                    bool supported = false;
                    for (const QString &link : item->triggerLinks()) {
                        if (!m_values.getThirdValue(link).isEmpty())
                            supported = true;
                    }
                    if (supported) {
                        groupValues.replace(item->id, type == QLatin1String("Label")
                                                          ? paramOf(item, item->defaultValue)
                                                          : _tagVXPropertyParam());
                    } else if (!groupFixed && !itemFixed()) {
                        group->items.removeAt(i);
                        delete item;
                    }
                    continue;
                }
                _tagVXPropertyParam param;
                if (bindPropertyItem(item, param, lib)) {
                    groupValues.replace(item->id, param);
                } else if (groupFixed || itemFixed() || type == QLatin1String("Panel")) {
                    groupValues.replace(item->id, paramOf(item, item->defaultValue));
                } else {
                    group->items.removeAt(i);
                    delete item;
                }
            }
            if (group->items.isEmpty()) {
                page->groups.removeAt(g);
                delete group;
            } else if (!groupValues.isEmpty()) {
                pageValues.insert(group->id, groupValues);
            }
        }
        if (page->groups.isEmpty()) {
            info->pages.removeAt(p);
            delete page;
        } else if (!pageValues.isEmpty()) {
            values->insert(page->id, pageValues);
        }
    }
    return true;
}

_tagVXPropertyInfo *VXDevicePages::loadBarcodePages(const QString &fileName, VXPropertyValue *values,
                                                      const QString &pageId, ConfigLib *lib)
{
    if (!m_link.connector() || !m_link.connector()->deviceResource())
        return nullptr;
    _tagVXPropertyInfo *info = m_link.connector()->deviceResource()->readBarcodePage(fileName, pageId);
    if (!info)
        return nullptr;
    bindPropertyInfo(info, values, lib);
    if (info->pages.isEmpty()) {
        delete info;
        return nullptr;
    }
    return info;
}

_tagVXPropertyInfo *VXDevicePages::loadRfidPages(const QString &fileName, VXPropertyValue *values,
                                                   const QString &pageId)
{
    if (!m_link.connector() || !m_link.connector()->deviceResource())
        return nullptr;
    _tagVXPropertyInfo *info = m_link.connector()->deviceResource()->readRfidPage(fileName, pageId);
    if (!info)
        return nullptr;
    bindPropertyInfo(info, values, nullptr);
    if (info->pages.isEmpty()) {
        delete info;
        return nullptr;
    }
    return info;
}

_tagVXPropertyInfo *VXDevicePages::loadToolPages(const QString &fileName, VXPropertyValue *values)
{
    if (!m_link.connector() || !m_link.connector()->deviceResource()
        || !m_link.connector()->deviceResource()->toolCatalogue())
        return nullptr;
    _tagVXPropertyInfo *info
        = m_link.connector()->deviceResource()->toolCatalogue()->loadCommonXml(fileName);
    if (info)
        bindPropertyInfo(info, values, nullptr);
    return info;
}

_tagVXPropertyInfo *VXDevicePages::readBarcodePageSet(const QString &fileName, const QString &pageId)
{
    if (!m_link.connector() || !m_link.connector()->deviceResource())
        return nullptr;
    return m_link.connector()->deviceResource()->readBarcodePage(fileName, pageId);
}

bool VXDevicePages::hasSupportedItems(const QString &fileName)
{
    _tagVXPropertyInfo *info = readBarcodePageSet(fileName, QString());
    if (!info)
        return false;
    bool found = false;
    for (const _tagVXPropertyPage *page : qAsConst(info->pages))
        for (const _tagVXPropertyGroup *group : qAsConst(page->groups))
            for (const _tagVXPropertyItem *item : qAsConst(group->items))
                found = found || m_values.current().contains(item->id);
    delete info;
    return found;
}

bool VXDevicePages::loadPropertyInfos(QVector<ChangedCmdInfo> &records)
{
    if (!m_link.connector() || !m_link.connector()->deviceResource())
        return false;
    static const QStringList ownValueTypes{
        QStringLiteral("SpinBox"), QStringLiteral("HexEdit"), QStringLiteral("SpinSlider"),
        QStringLiteral("Ipv4"), QStringLiteral("DoubleSpinBox"), QStringLiteral("DoubleSlider"),
        QStringLiteral("AIOCR"), QStringLiteral("AIOCR_CAO")};
    VXDeviceResource *resource = m_link.connector()->deviceResource();
    for (const QString &pageName : pageNames()) {
        _tagVXPropertyInfo *info = m_link.isRfidDevice() ? resource->readRfidPage(pageName, QString())
                                          : resource->readBarcodePage(pageName, QString());
        if (!info)
            continue;
        for (ChangedCmdInfo &record : records) {
            if (!record.name.isEmpty())
                continue;
            bool done = false;
            for (const _tagVXPropertyPage *page : qAsConst(info->pages)) {
                for (const _tagVXPropertyGroup *group : qAsConst(page->groups)) {
                    for (_tagVXPropertyItem *item : qAsConst(group->items)) {
                        if (done || item->id != record.cmd)
                            continue;
                        _tagVXPropertyParam param;
                        if (!bindPropertyItem(item, param, nullptr))
                            continue;
                        VXDeviceResource::translateItem(item);
                        record.name = item->displayName;
                        record.displayValue = ownValueTypes.contains(item->controlType)
                            ? record.value
                            : QVariant(item->optionText(record.value.toString()));
                        const QVariant reboot = item->attribute(QStringLiteral("Reboot"));
                        if (reboot.isValid() && !reboot.toString().isEmpty())
                            record.reboot = reboot.toInt();
                        done = true;
                    }
                }
            }
        }
        delete info;
    }
    return true;
}

int VXDevicePages::supportedCount() const
{
    int n = 0;
    for (const auto &entry : qAsConst(m_values.current()))
        n += entry.second.size();
    return n;
}

QMap<QString, VXPageItem> &VXDevicePages::pageItems()
{
    // Emptied by a caller, it is built again; found empty, it stays so for the same values.
    if (m_builtFrom != supportedCount() || (m_pageItems.isEmpty() && !m_builtEmpty))
        buildPageItems();
    return m_pageItems;
}

bool VXDevicePages::buildPageItems()
{
    m_builtFrom = supportedCount();
    m_pageItems.clear();
    QSet<QString> supported;
    for (const auto &entry : qAsConst(m_values.current()))
        for (const _tagDataStreamSubTag &st : entry.second)
            supported.insert(entry.first + st.name);
    const QString folder = m_link.isRfidDevice() ? VXConfig::rfidSettingDir() : VXConfig::barcodeSettingDir();
    // The RFID frame shows the pages its navigation lists (antennas and frequencies too):
    // every one of them is searched.
    QStringList names = pageNames();
    QList<QMap<QString, QString>> tools;
    if (m_link.isRfidDevice() && VXDeviceConfig::readUILayout(QStringLiteral("RfidSettings"), tools, true)) {
        for (const QMap<QString, QString> &tool : qAsConst(tools)) {
            QString name = tool.value(QStringLiteral("property"));
            name.chop(name.endsWith(QLatin1String(".xml")) ? 4 : 0);
            if (!name.isEmpty() && !names.contains(name))
                names.append(name);
        }
    }
    for (const QString &pageName : qAsConst(names)) {
        _tagVXPropertyInfo *info =
            readPropertyFile(QStringLiteral("%1/pages/%2.xml").arg(folder, pageName), QStringList());
        if (!info)
            return false;
        const bool global = pageName == QLatin1String("Page Exposure Settings")
            || pageName == QLatin1String("Page Global Settings") || isSymbologyPage(pageName);
        for (const _tagVXPropertyPage *page : qAsConst(info->pages)) {
            for (const _tagVXPropertyGroup *group : qAsConst(page->groups)) {
                for (const _tagVXPropertyItem *item : qAsConst(group->items)) {
                    // An RFID page's query and port controls answer to "^" rather than "*".
                    if (!supported.contains(item->id) && !(m_link.isRfidDevice() && m_values.isCmdSupported(item->id)))
                        continue;
                    const QString event = item->attribute(QStringLiteral("showEvent")).toString();
                    if (!event.isEmpty() && !layoutConditionStore()->isEventSatisfied(event))
                        continue;
                    m_pageItems.insert(item->id,
                                       VXPageItem{item->id, tr_(item->displayName),
                                                  item->stringList, item->controlType,
                                                  item->attribute(QStringLiteral("Reboot")).toInt(),
                                                  isSymbologyPage(pageName) ? QStringLiteral("Page Global Settings")
                                                                            : pageName,
                                                  page->id, global ? 0 : 1,
                                                  item->attribute(QStringLiteral("Password")).toString() == QLatin1String("1")});
                }
            }
        }
        delete info;
    }
    m_builtEmpty = m_pageItems.isEmpty();
    return true;
}

bool VXDevicePages::collectExportableCmds(QMap<QString, VXPageItem> &exportable,
                                          QMap<QString, VXPageItem> &restricted)
{
    const QString folder = m_link.isRfidDevice() ? VXConfig::rfidSettingDir() : VXConfig::barcodeSettingDir();
    for (const QString &pageName : pageNames()) {
        if (!VXDeviceConfigs::instance()->collectExportItems(pageName, folder, exportable, restricted))
            return false;
    }
    return true;
}

QStringList VXDevicePages::pageNames() const
{
    if (m_link.isRfidDevice())
        return {QStringLiteral("Page RFID Communication"), QStringLiteral("Page RFID Inventory"),
                QStringLiteral("Page RFID IO"), QStringLiteral("Page RFID Tag")};
    return {QStringLiteral("Page Exposure Settings"), QStringLiteral("Page Global Settings"),
            QStringLiteral("Page Device Settings"), QStringLiteral("Page Image Save"),
            QStringLiteral("Page Interface"), QStringLiteral("Page Other"),
            QStringLiteral("Page Prefix Suffix"), QStringLiteral("Page Scanning Options"),
            QStringLiteral("1D"), QStringLiteral("2D"), QStringLiteral("Postal"), QStringLiteral("OCR")};
}
