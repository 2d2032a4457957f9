/*
 * The annotation window: grouped pictures in a tree on the left, the drawing area in the middle
 * and the character templates on the right. A click in the tree, or a previous or next request
 * from the drawing area, shows a picture through OCROperWidget::showImage(). When a template has
 * been drawn, its uuid arrives in showOCRTempletSlot(), which adds a row for it. Tree and list
 * entries carry their uuid in Qt::WhatsThisRole, which links them to the two managers. Closing
 * builds the result JSON and records whether the user wants it saved.
 */
#include "vxocrannotationdlg.h"

#include "imageitemwidget.h"
#include "ocritemwidget.h"
#include "ocroperwidget.h"
#include "ocrpicdataitemsmanager.h"
#include "ocrtempletsitemsmanager.h"
#include "traininglogging.h"
#include "vxnotifier.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
using VXText::tr_;

QString itemId(const QTreeWidgetItem *item) { return item->data(0, Qt::WhatsThisRole).toString(); }

// The widest picture a column shows unscaled: its layout's wish, but no wider than the
// column really is (less the check box, indentation and margins), else rows overflow it.
int fitWidth(int wanted, int room) { return qMax(16, qMin(wanted, room)); }
} // namespace

VXOCRAnnotationDlg::VXOCRAnnotationDlg(QWidget *parent)
    : WDialogEx(parent)
{
    initLayout();
    setSizeFlag(true);
    setMinMaxButtonsVisible(true, true);
    setMinMaxButtonsEnabled(true, true);
    // Limited by the screen, so the minimum cannot exceed it: with 1280 available, the minimum
    // width is 1280 and not 1380.
    setMinimumSize(qMin(VXUIHelper::availableScreenWidth(), 1380), qMin(VXUIHelper::availableScreenHeight(), 680));
    resize(VXNotifier::fitToScreen(QSize(1400, 900), 0, 0));
    setTitle(tr_(QStringLiteral("#%1").arg(QLatin1String("IDS_TRAINING_OCR_ANNOTATION"))));

    auto *horizontal = new QHBoxLayout(contentWidget());
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    horizontal->setSpacing(6);
    horizontal->setContentsMargins(0, 0, 0, 0);
    m_leftLayout = new QVBoxLayout;
    m_leftLayout->setObjectName(QStringLiteral("leftLayout"));
    auto *mainLayout = new QVBoxLayout;
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    m_rightLayout = new QVBoxLayout;
    m_rightLayout->setObjectName(QStringLiteral("rightLayout"));
    const int right = style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    m_rightLayout->setContentsMargins(0, 0, right, 6);
    horizontal->addLayout(m_leftLayout, 2);
    horizontal->addLayout(mainLayout, 8);
    horizontal->addLayout(m_rightLayout, 2);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("pictureTree"));
    m_tree->setHeaderHidden(true);
    m_leftLayout->addWidget(m_tree);
    m_oper = new OCROperWidget(this);
    mainLayout->addWidget(m_oper);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("templateList"));
    m_rightLayout->addWidget(m_list);

    // The columns' widths at the first size, so that pictures are fitted to what is shown.
    layout()->activate();
    // Must run once, after m_tree and m_oper exist: it also makes their connections, and a second
    // call would run each slot twice per signal.
    fillPictureTree();
    fillTemplateList();

    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("templateMenu"));
    m_selectAll = m_menu->addAction(tr_("#IDS_SelectAll"));
    m_unselectAll = m_menu->addAction(tr_("#IDS_UnselectAll"));
    // Hidden until aboutToShowMenu() chooses which of the two entries fits.
    m_unselectAll->setVisible(false);
    m_delete = m_menu->addAction(tr_("#IDS_Delete"));
    connect(m_selectAll, &QAction::triggered, this, &VXOCRAnnotationDlg::toggleAll);
    connect(m_unselectAll, &QAction::triggered, this, &VXOCRAnnotationDlg::toggleAll);
    connect(m_delete, &QAction::triggered, this, &VXOCRAnnotationDlg::deleteTemplates);
    connect(m_list, &QListWidget::customContextMenuRequested, this, &VXOCRAnnotationDlg::showContextMenu);
    connect(m_menu, &QMenu::aboutToShow, this, &VXOCRAnnotationDlg::aboutToShowMenu);
}

void VXOCRAnnotationDlg::fillPictureTree()
{
    // fitWidth() returns at least 16, even when the room is negative before the layout has
    // settled. A picture 400 x 100 with W at 200 is shown 200 x 50; one no wider than W keeps its
    // size.
    const int W = fitWidth(m_leftLayout->sizeHint().width(), m_tree->viewport()->width() - m_tree->indentation() - 24);
    const QVector<OCRPicDataItem> pictures = OCRPicDataItemsManager::instance()->items();
    for (const OCRPicDataItem &picture : pictures) {
        const int w = int(picture.imageWidth());
        const int h = int(picture.imageHeight());
        const QImage image = picture.toImage();
        auto *widget = w > W ? new ImageItemWidget(image, W, int(double(W) * h / w))
                             : new ImageItemWidget(image, w, h);
        const QString group = QString::number(picture.groupIndex());
        QTreeWidgetItem *groupItem = nullptr;
        // Looks for a group row made by an earlier picture, since pictures of one group share a
        // single top-level item.
        for (int i = 0; i < m_tree->topLevelItemCount() && !groupItem; ++i) {
            if (itemId(m_tree->topLevelItem(i)) == group)
                groupItem = m_tree->topLevelItem(i);
        }
        if (!groupItem)
            groupItem = new QTreeWidgetItem(m_tree);
        groupItem->setText(0, QString());
        groupItem->setExpanded(true);
        groupItem->setData(0, Qt::WhatsThisRole, group);
        auto *child = new QTreeWidgetItem(groupItem);
        // The uuid is what itemClickedSlot() and step() pass to showImage().
        child->setData(0, Qt::WhatsThisRole, picture.uuid());
        // The row takes its height from this hint, as the item itself has no text or icon to size
        // it.
        child->setSizeHint(0, widget->sizeHint());
        m_tree->setItemWidget(child, 0, widget);
    }
    connect(m_tree, &QTreeWidget::itemClicked, this, &VXOCRAnnotationDlg::itemClickedSlot);
    connect(m_oper, &OCROperWidget::showOCRTemplet, this, &VXOCRAnnotationDlg::showOCRTempletSlot);
    connect(m_oper, &OCROperWidget::prevImage, this, &VXOCRAnnotationDlg::prevImageSlot);
    connect(m_oper, &OCROperWidget::nextImage, this, &VXOCRAnnotationDlg::nextImageSlot);
}

// Adds one row, scaled down to the column in the same way as the pictures. The sizes are doubles
// here, so the height is not cut to whole pixels before the widget gets it. A zero width cannot
// reach the division, because W is at least 16.
OCRItemWidget *VXOCRAnnotationDlg::appendTemplate(const OCRTempletItem &item)
{
    const double W = fitWidth(m_rightLayout->sizeHint().width(), m_list->viewport()->width() - 56);
    const double w = item.imageWidth();
    const double h = item.imageHeight();
    auto *widget = w > W ? new OCRItemWidget(item, W, W * h / w, item.label())
                         : new OCRItemWidget(item, w, h, item.label());
    // The name ties the input field to its template; VXAddOCRDialog uses a different name for the
    // same widget so that typing there changes no template.
    widget->setObjectName(item.uuid());
    auto *entry = new QListWidgetItem(m_list);
    entry->setData(Qt::WhatsThisRole, item.uuid());
    QSize hint = widget->sizeHint();
    // Keeps the row from being wider than the visible column.
    hint.setWidth(qMin(hint.width(), m_list->viewport()->width()));
    entry->setSizeHint(hint);
    m_list->setItemWidget(entry, widget);
    return widget;
}

void VXOCRAnnotationDlg::fillTemplateList()
{
    const QVector<OCRTempletItem> templates = OCRTempletsItemsManager::instance()->items();
    for (const OCRTempletItem &item : templates)
        appendTemplate(item);
}

// Null for a row out of range or one without an OCRItemWidget, so callers test the result.
OCRItemWidget *VXOCRAnnotationDlg::templateWidget(int row) const
{
    QListWidgetItem *entry = m_list->item(row);
    return entry ? qobject_cast<OCRItemWidget *>(m_list->itemWidget(entry)) : nullptr;
}

// The template must already be in the manager when this runs, which is why
// TrainingOcr::addTemplate() stores it under the uuid announced here. The new row's
// setROIGraphicsText is also passed through m_oper to the view, so it can change the text at the
// drawn ROI.
void VXOCRAnnotationDlg::showOCRTempletSlot(const QString &uuid)
{
    OCRItemWidget *widget = appendTemplate(OCRTempletsItemsManager::instance()->item(uuid));
    connect(widget, &OCRItemWidget::setROIGraphicsText, m_oper, &OCROperWidget::setROIGraphicsText);
}

void VXOCRAnnotationDlg::itemClickedSlot(QTreeWidgetItem *item, int)
{
    if (item)
        m_oper->showImage(itemId(item));
}

// Moves among the siblings of the current item and does not cross into another group. In a group
// of three, index 2 with direction 1 gives 3, which is not below the count, so the selection
// stays.
void VXOCRAnnotationDlg::step(int direction)
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current)
        return;
    QTreeWidgetItem *parent = current->parent();
    const int index = parent ? parent->indexOfChild(current) : m_tree->indexOfTopLevelItem(current);
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    const int target = index + direction;
    if (target < 0) {
        qCDebug(lcTraining) << "当前已是第一个项，无前置项";
        return;
    }
    if (target >= count) {
        qCDebug(lcTraining) << "当前已是最后一个项，无后置项";
        return;
    }
    QTreeWidgetItem *next = parent ? parent->child(target) : m_tree->topLevelItem(target);
    m_tree->setCurrentItem(next);
    m_tree->scrollToItem(next);
    // Called directly because setCurrentItem() does not emit itemClicked.
    m_oper->showImage(itemId(next));
}

void VXOCRAnnotationDlg::prevImageSlot() { step(-1); }
void VXOCRAnnotationDlg::nextImageSlot() { step(1); }

// Shows "unselect all" when each row is ticked and "select all" otherwise. An empty list does not
// get this far, as showContextMenu() returns first.
void VXOCRAnnotationDlg::aboutToShowMenu()
{
    int ticked = 0;
    for (int i = 0; i < m_list->count(); ++i) {
        if (OCRItemWidget *w = templateWidget(i); w && w->isChecked())
            ++ticked;
    }
    const bool all = ticked == m_list->count();
    m_selectAll->setVisible(!all);
    m_unselectAll->setVisible(all);
}

void VXOCRAnnotationDlg::showContextMenu(const QPoint &pos)
{
    if (m_list->count() == 0)
        return;
    // The list reports the position in viewport coordinates, so the viewport does the mapping.
    m_menu->exec(m_list->viewport()->mapToGlobal(pos));
}

// Serves both menu entries and works out the direction from the ticks: one unticked row is enough
// to tick them all, and just a fully ticked list is cleared.
void VXOCRAnnotationDlg::toggleAll()
{
    bool all = true;
    for (int i = 0; i < m_list->count() && all; ++i) {
        if (OCRItemWidget *w = templateWidget(i))
            all = w->isChecked();
    }
    for (int i = 0; i < m_list->count(); ++i) {
        if (OCRItemWidget *w = templateWidget(i))
            w->setChecked(!all);
    }
}

// Gathers the ticked rows before removing any, since removal shifts the row numbers. With nothing
// ticked, the current row is used; with no current row either, nothing happens.
void VXOCRAnnotationDlg::deleteTemplates()
{
    QList<QListWidgetItem *> chosen;
    for (int i = 0; i < m_list->count(); ++i) {
        if (OCRItemWidget *w = templateWidget(i); w && w->isChecked())
            chosen.append(m_list->item(i));
    }
    if (chosen.isEmpty()) {
        QListWidgetItem *current = m_list->currentItem();
        if (!current)
            return;
        if (auto *w = qobject_cast<OCRItemWidget *>(m_list->itemWidget(current)))
            w->setChecked(true);
        chosen.append(current);
    }
    for (QListWidgetItem *entry : qAsConst(chosen)) {
        // Read before the entry is deleted, as it is needed afterwards to remove the template from
        // the manager.
        const QString uuid = entry->data(Qt::WhatsThisRole).toString();
        if (QWidget *w = m_list->itemWidget(entry)) {
            m_list->removeItemWidget(entry);
            delete w;
        }
        // takeItem() hands over ownership, so the entry must be deleted here. The row is looked up
        // anew each time: after row 1 is gone, the former row 3 is at 2.
        delete m_list->takeItem(m_list->row(entry));
        OCRTempletsItemsManager::instance()->removeItem(uuid);
    }
}

// The JSON is built before the question, so m_resultData is filled for either answer and
// m_isSaveResult tells whether to keep it. The return value is true in both cases, so Cancel
// declines the saving and not the closing.
bool VXOCRAnnotationDlg::onClose()
{
    m_resultData = OCRTempletsItemsManager::instance()->toJson();
    const int answer = WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_IS_SAVE_OCR_ANNOTATION_RESULT"),
                                                tr_("#IDS_OK") + QLatin1Char('|') + tr_("#IDS_Cancel"), 350,
                                                nullptr);
    if (answer == 1)
        m_isSaveResult = true;
    return true;
}

// The base handler is not called for any key. Keys that a focused input field accepts do not come
// here, so typing labels still works.
void VXOCRAnnotationDlg::keyPressEvent(QKeyEvent *event)
{
    // Escape and Enter must not end an annotation run: only the close button does.
    event->ignore();
}
