#pragma once

// The body shared by the image view's check-list dialogs (result columns, result fields): a
// fixed 300 x 400 dialog with its title, Cancel and OK, a select-all box left of the buttons
// and a flat list of check-box rows.

#include <QString>

class QCheckBox;
class QListWidget;
class WDialogEx;

struct ChecklistDialogParts
{
    QCheckBox *selectAll = nullptr; // null when the footer has no button row
    QListWidget *list = nullptr;
};

// Builds the body into a dialog whose frame is built (initLayout); title is a text key.
ChecklistDialogParts buildChecklistDialog(WDialogEx *dialog, const QString &titleKey);
// Appends one row (28 high) holding a check box.
QCheckBox *addChecklistRow(QListWidget *list, const QString &text, bool checked);
// The check box of a row, null when there is none.
QCheckBox *checklistBox(const QListWidget *list, int row);
