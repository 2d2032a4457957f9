/*
 * Builds a tool dialog whose whole content area is one vertically scrolling page. initLayout()
 * runs before buildPage(), which puts the scroll area into contentWidget() and keeps the page in
 * m_page.
 */
#include "vxquickselectiontooldialog.h"

#include "vxquickselectiontool.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QScrollArea>
#include <QVBoxLayout>

using VXText::tr_;

VXQuickSelectionToolDialog::VXQuickSelectionToolDialog(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("VXQuickSelectionToolDialog"));
    initLayout();
    buildPage();
}

VXQuickSelectionToolDialog::~VXQuickSelectionToolDialog() = default;

void VXQuickSelectionToolDialog::buildPage()
{
    setMinimumSize(840, 740);
    setTitle(tr_("#ID_TOOL_QUICK1"));
    setStyleSheet(QStringLiteral("VXQuickSelectionTool{background-color:#f0f0f0; border-radius:0px;}") + VXStyle::qssButton);
    contentWidget()->setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *scroll = new QScrollArea(contentWidget());
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new VXQuickSelectionTool(this);
    page->build();
    m_page = page;
    // setWidget() hands the page over to the scroll area, which deletes it when it is itself
    // destroyed; m_page merely points at it and must not be deleted.
    scroll->setWidget(page);
    auto *lay = new QVBoxLayout(contentWidget());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(scroll);
}
