#pragma once
#include "studio_workflow_global.h"

// What the tool-parameter controls read of their page item: its parameters (the item's
// attributes, then the "Param" entries of its child elements, names without regard to case,
// a later one winning) and its option list (the "StringList" child entries, then those of
// the "StringList" attribute text).

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

struct _tagVXPropertyItem;
struct VXFeatureInfo;

namespace VXKitItem {

using Params = QList<QPair<QString, QString>>;

STUDIO_WORKFLOW_EXPORT Params params(const _tagVXPropertyItem *item);
// The last parameter of that name; found tells whether there was one.
STUDIO_WORKFLOW_EXPORT QString param(const _tagVXPropertyItem *item, const QString &name, bool *found = nullptr);
// The child element of that name, its key compared without regard to case.
STUDIO_WORKFLOW_EXPORT QVariant element(const _tagVXPropertyItem *item, const QString &name);
STUDIO_WORKFLOW_EXPORT QVariantList options(const _tagVXPropertyItem *item);
// An option entry as a record; an entry of another kind gives an empty one.
STUDIO_WORKFLOW_EXPORT VXFeatureInfo feature(const QVariant &entry);

} // namespace VXKitItem
