#pragma once

// Pieces the group editor's page and dialogs share: notices, the dialog frame, the group
// name field, and the ticked device tree of the new-group and add-device dialogs.

#include <QSize>
#include <QString>

class NetGroupAttr;
class QLineEdit;
class QStandardItem;
class QWidget;
class WDialogEx;

namespace NetGroupsUi {

// A 3 s toast of the translated key over the main window.
void notice(const char *key);
// The frame of a group dialog: translated title, fixed size, the working widget in the
// main area.
void setupDialog(WDialogEx *dialog, QWidget *content, const char *titleKey, const QSize &size);

// A group name is written into the group text as a value: ";" and "=" would add pairs, and
// control characters are no name.
bool isValidGroupName(const QString &name);
// At most 30 characters, none of the refused ones.
void setupGroupNameEdit(QLineEdit *edit);

// One ticked row of a device tree: "<product>_<ip>(SN:<serial>)", the model's picture,
// the record's serial number as what's-this.
QStandardItem *deviceTreeItem(const NetGroupAttr &record);
// The top row standing for the ungrouped readers.
QStandardItem *ungroupedTreeItem();
void setChildCheckState(QStandardItem *item, int state);
// Checked, unchecked or partial from the children, up through every checkable ancestor.
void updateParentCheckState(QStandardItem *item, bool onlyTristateParents);
// The tick rules after item changed: the top row ticks or clears all, a reader row sets its
// parents. The top row is told by being auto-tristate (byTristate) or by its what's-this.
void applyCheckRules(QStandardItem *item, bool byTristate);
// A name the user gave: refused with a notice when empty (emptyKey) or holding what a
// group text cannot carry.
bool acceptGroupName(const QString &name, const char *emptyKey);

// A tool tip that shows device text literally.
QString plainToolTip(const QString &text);

} // namespace NetGroupsUi
