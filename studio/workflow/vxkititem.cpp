#include "vxkititem.h"

#include "vxpropertyinfo.h"

namespace VXKitItem {

namespace {
bool isStringListKey(const QString &key) { return key.compare(QLatin1String("StringList"), Qt::CaseInsensitive) == 0; }
} // namespace

Params params(const _tagVXPropertyItem *item)
{
    Params out;
    if (!item)
        return out;
    for (auto it = item->attributes.constBegin(); it != item->attributes.constEnd(); ++it)
        if (it.value().canConvert<QString>())
            out.append({it.key(), it.value().toString()});
    for (auto it = item->elements.constBegin(); it != item->elements.constEnd(); ++it) {
        if (isStringListKey(it.key()) || it.value().type() != QVariant::List)
            continue;
        for (const QVariant &v : it.value().toList())
            if (v.userType() == qMetaTypeId<VXFeatureInfo>()) {
                const VXFeatureInfo f = v.value<VXFeatureInfo>();
                out.append({f.value, f.text.toString()});
            }
    }
    return out;
}

QString param(const _tagVXPropertyItem *item, const QString &name, bool *found)
{
    QString value;
    bool seen = false;
    for (const auto &p : params(item))
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            value = p.second;
            seen = true;
        }
    if (found)
        *found = seen;
    return value;
}

QVariant element(const _tagVXPropertyItem *item, const QString &name)
{
    QVariant value;
    if (!item)
        return value;
    for (auto it = item->elements.constBegin(); it != item->elements.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            value = it.value();
    return value;
}

QVariantList options(const _tagVXPropertyItem *item)
{
    QVariantList out;
    if (!item)
        return out;
    out = element(item, QStringLiteral("StringList")).toList();
    if (!item->stringList.isEmpty())
        parseStringList(item->stringList, &out);
    return out;
}

VXFeatureInfo feature(const QVariant &entry)
{
    if (entry.userType() == qMetaTypeId<VXFeatureInfo>())
        return entry.value<VXFeatureInfo>();
    if (entry.canConvert<VXFeatureInfo>())
        return entry.value<VXFeatureInfo>();
    return VXFeatureInfo();
}

} // namespace VXKitItem
