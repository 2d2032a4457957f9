/*
 * Connects a result table to its model and gives it a shared look: a read-only, unsorted grid with
 * flat headers and thin scroll bars, where a click selects one whole row.
 */
#include "rfidtablestyle.h"

#include "resultoutputtableviewmodel.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace RfidTableStyle {

void apply(QTableView *view, ResultOutputTableViewModel *model, int minimumSection, bool verticalHeader)
{
    // Both scroll bars use this sheet. %1 takes the one property that differs: a height for the
    // horizontal bar, a width for the vertical one.
    const QString bar = QStringLiteral(
        "QScrollBar{background:#F5F5F5;%1}QScrollBar::handle{background:lightgray; border:2px solid transparent; "
        "border-radius:5px;}QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{background:transparent;}"
        "QScrollBar::add-line{background:transparent;}");
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSortingEnabled(false);
    view->setModel(model);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setHighlightSections(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The user can drag the columns, but not below this width.
    view->horizontalHeader()->setMinimumSectionSize(minimumSection);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{color:#000000;background:transparent;border:0px solid #d8d8d8;border-right-width:1px;"
        "border-bottom-width:1px;padding:5px;}"));
    view->verticalHeader()->setVisible(verticalHeader);
    // Row height comes from the vertical header's default section size, so this line matters even
    // when that header is hidden.
    view->verticalHeader()->setDefaultSectionSize(35);
    // The selection background is transparent and its text black, so a selected row looks like the
    // others.
    view->setStyleSheet(QStringLiteral(
        "QTableView {background-color:#ffffff;border:1px solid #d8d8d8;gridline-color:#d8d8d8;selection-color:#000000;"
        "selection-background-color: transparent; }QTableView::item{font-size:14px; text-align:center; "
        "padding-left:5px;}QTableView::item:hover{background-color:#F5F5F5; color:#000000; border-image:none;}"));
    view->horizontalScrollBar()->setStyleSheet(bar.arg(QStringLiteral("height:10px;")));
    view->verticalScrollBar()->setStyleSheet(bar.arg(QStringLiteral(" width: 10px;")));
    view->setFrameShape(QFrame::NoFrame);
    // Long values stay on one line, which fits the fixed row height.
    view->setWordWrap(false);
}

} // namespace RfidTableStyle
