#pragma once
#include "studio_workflow_global.h"

// What the tool-parameter controls read of their page item: its parameters (the item's
// attributes, then the "Param" entries of its child elements, names without regard to case,
// a later one winning) and the options its Limit permits.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

struct _tagVXPropertyItem;
struct VXFeatureInfo;
class QGridLayout;
class QWidget;

namespace VXKitItem {

using Params = QList<QPair<QString, QString>>;

Params params(const _tagVXPropertyItem *item);
// The last parameter of that name; found tells whether there was one.
QString param(const _tagVXPropertyItem *item, const QString &name, bool *found = nullptr);
// The child element of that name, its key compared without regard to case.
QVariant element(const _tagVXPropertyItem *item, const QString &name);
// The item's options (itemOptions) in order, less those its Limit text does not permit.
QList<VXFeatureInfo> permittedOptions(const _tagVXPropertyItem *item);
// Puts the index-th widget into the grid: rowCount a row, or all in one row for 0 or less.
void addToGrid(QGridLayout *grid, QWidget *widget, int index, int rowCount);

} // namespace VXKitItem
