/*
 * Wraps the module size calculator in a titled dialog, inside a scroll area for windows too low to
 * show it whole.
 */
#include "vxbarcodetoolmildialog.h"

#include "vxbarcodetoolmil.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QScrollArea>
#include <QVBoxLayout>

using VXText::tr_;

VXBarcodeToolMilDialog::VXBarcodeToolMilDialog(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("VXBarcodeToolMilDialog"));
    initLayout();
    initUi();
}

void VXBarcodeToolMilDialog::initUi()
{
    setMinimumSize(800, 600);
    setTitle(tr_("#ID_TOOL_MAIN3"));
    setStyleSheet(QStringLiteral("VXBarcodeToolMil{background-color:#f0f0f0; border-radius:0px;}") + VXStyle::qssButton);
    contentWidget()->setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *lay = new QVBoxLayout(contentWidget());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto *scroll = new QScrollArea(contentWidget());
    // The tool follows the width of the area; with the horizontal bar off, a fixed width could be
    // cut off with no way to reach it.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tool = new VXBarcodeToolMil;
    // The tool is created without a parent, and the scroll area takes ownership here.
    scroll->setWidget(m_tool);
    lay->addWidget(scroll);
}
