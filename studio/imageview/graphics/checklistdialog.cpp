/*
 * Fills an already framed dialog with a select-all box and an empty list, and returns both as
 * pointers whose widgets belong to their Qt parents. Rows are then appended one by one and looked
 * up by index; the check state lives in the row's box, not in its list item. Nothing here connects
 * select-all to the rows.
 */
#include "checklistdialog.h"

#include "vxtr.h"
#include "wdialogex.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QListWidget>

using VXText::tr_;

namespace {
const char kFontSheet[] = "QWidget{font-size:14px; color:#000000;}";
} // namespace

ChecklistDialogParts buildChecklistDialog(WDialogEx *dialog, const QString &titleKey)
{
    ChecklistDialogParts parts;
    dialog->setFixedSize(300, 400);
    dialog->setTitle(tr_(titleKey));
    dialog->setFooterButtons(true, true);

    QWidget *main = dialog->contentWidget();
    main->setStyleSheet(QLatin1String(kFontSheet));
    auto *v = new QVBoxLayout(main);
    v->setSpacing(6);
    v->setContentsMargins(6, 12, 6, 6);

    QWidget *footer = dialog->footerWidget();
    // A missing footer, or one without a horizontal layout, leaves selectAll null, so callers must
    // test it.
    if (auto *buttons = qobject_cast<QHBoxLayout *>(footer ? footer->layout() : nullptr)) {
        parts.selectAll = new QCheckBox(tr_("#IDS_SelectAll"));
        parts.selectAll->setObjectName(QStringLiteral("checkBoxSelectAll"));
        parts.selectAll->setFixedHeight(30);
        parts.selectAll->setStyleSheet(QLatin1String(kFontSheet));
        buttons->insertWidget(0, parts.selectAll);
    }

    parts.list = new QListWidget(main);
    parts.list->setObjectName(QStringLiteral("listWidgetFields"));
    parts.list->setSelectionMode(QAbstractItemView::NoSelection);
    parts.list->setContentsMargins(5, 2, 5, 2);
    parts.list->setSpacing(2);
    parts.list->setResizeMode(QListView::Adjust);
    parts.list->setMovement(QListView::Static);
    parts.list->setFrameStyle(0);
    v->addWidget(parts.list);
    return parts;
}

QCheckBox *addChecklistRow(QListWidget *list, const QString &text, bool checked)
{
    // Constructing the item with the list appends it, which setItemWidget needs; the view takes
    // the row height from the hint, not from the box.
    auto *item = new QListWidgetItem(list);
    item->setSizeHint(QSize(0, 28));
    auto *box = new QCheckBox(text);
    box->setChecked(checked);
    list->setItemWidget(item, box);
    return box;
}

QCheckBox *checklistBox(const QListWidget *list, int row)
{
    if (!list || row < 0 || row >= list->count())
        return nullptr;
    // A row without a widget, or with another kind, also gives null.
    return qobject_cast<QCheckBox *>(list->itemWidget(list->item(row)));
}
