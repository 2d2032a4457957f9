/*
 * Gathers a property item's attributes and child entries into one parameter list, looks names up
 * in it, and narrows the item's options to its limit. param() walks the whole list from params()
 * and keeps the last match, so a child entry overrides an attribute of the same name. A null item
 * gives an empty parameter list, element or option list.
 */
#include "vxkititem.h"

#include "vxcommoncontrols.h"
#include "vxpropertyinfo.h"

#include <QGridLayout>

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
    // Lets a caller tell a parameter with an empty value from a missing one.
    if (found)
        *found = seen;
    return value;
}

QVariant element(const _tagVXPropertyItem *item, const QString &name)
{
    QVariant value;
    if (!item)
        return value;
    // There is no early exit: of keys that differ just in case, the last in the container's order
    // wins.
    for (auto it = item->elements.constBegin(); it != item->elements.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            value = it.value();
    return value;
}

QList<VXFeatureInfo> permittedOptions(const _tagVXPropertyItem *item)
{
    QList<VXFeatureInfo> out;
    if (!item)
        return out;
    // An empty limit permits every option, and so does one that parses to no values.
    const QStringList permitted = item->limit.isEmpty() ? QStringList() : parseLimitValues(item->limit);
    for (const QVariant &o : itemOptions(item)) {
        const VXFeatureInfo f = toFeatureInfo(o);
        if (permitted.isEmpty() || permitted.contains(f.value))
            out.append(f);
    }
    return out;
}

void addToGrid(QGridLayout *grid, QWidget *widget, int index, int rowCount)
{
    // rowCount acts as the number of widgets per row: with 3, index 4 lands in row 1, column 1.
    if (rowCount > 0)
        grid->addWidget(widget, index / rowCount, index % rowCount);
    else
        grid->addWidget(widget, 0, index);
}

} // namespace VXKitItem
