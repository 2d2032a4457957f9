#pragma once

#include "studio_imageview_graphics_global.h"

// The body shared by the image view's check-list dialogs (result columns, result fields): a
// fixed 300 x 400 dialog with its title, Cancel and OK, a select-all box left of the buttons
// and a flat list of check-box rows.

#include <QString>

class QCheckBox;
class QListWidget;
class WDialogEx;

struct STUDIO_IMAGEVIEW_GRAPHICS_EXPORT ChecklistDialogParts
{
    QCheckBox *selectAll = nullptr; // null when the footer has no button row
    QListWidget *list = nullptr;
};

// Builds the body into a dialog whose frame is built (initLayout); title is a text key.
STUDIO_IMAGEVIEW_GRAPHICS_EXPORT ChecklistDialogParts buildChecklistDialog(
    WDialogEx *dialog, const QString &titleKey);
// Appends one row (28 high) holding a check box.
STUDIO_IMAGEVIEW_GRAPHICS_EXPORT QCheckBox *addChecklistRow(
    QListWidget *list, const QString &text, bool checked);
// The check box of a row, null when there is none.
STUDIO_IMAGEVIEW_GRAPHICS_EXPORT QCheckBox *checklistBox(const QListWidget *list, int row);
