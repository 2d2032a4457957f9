#include "vxsyncdlg.h"

#include "vxdevicecontext.h"

#include "vxstyle.h"
#include "vxsyncwidget.h"
#include "vxtr.h"

#include <QScrollArea>
#include <QVBoxLayout>

using VXText::tr_;

VXSyncDlg::VXSyncDlg(VXDeviceContext *context, QWidget *parent)
    : WDialogEx(parent)
{
    // The widget takes its device while it is built.
    VXPageDeviceLink::handTo(this, context);
    setObjectName(QStringLiteral("VXSyncDlg"));
    initLayout();
    setFixedSize(560, 700);
    setTitle(tr_("#ID_SYNC1"));
    setStyleSheet(QStringLiteral("VXSyncWidget{background-color:#f0f0f0; border-radius:0px;}") + VXStyle::qssButton);
    contentWidget()->setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *scroll = new QScrollArea(contentWidget());
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_widget = new VXSyncWidget(this);
    scroll->setWidget(m_widget);
    auto *lay = new QVBoxLayout(contentWidget());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(scroll);
}

VXSyncDlg::~VXSyncDlg() = default;
