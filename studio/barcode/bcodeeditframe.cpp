#include "bcodeeditframe.h"

#include "toolbuttonex.h"

#include <QDebug>

namespace {
QPointer<BCodeEditFrame> s_live;
} // namespace

BCodeEditFrame::BCodeEditFrame(QWidget *parent)
    : EditFrameStandIn(QStringLiteral("BCodeEditFrame"), parent)
{
    s_live = this;
    addToolBarButton("Id_Btn_MainPage", "#IDS_MainPage", ":/res/images/home.png", ":/res/images/home_checked.png",
                     false);
    ToolButtonEx *tools = addToolBarButton("Id_Btn_Tools", "#IDS_Tools", ":/res/images/tools.svg",
                                           ":/res/images/tools_checked.svg", false);
    addToolsMenu(tools);
    addToolBarButton("Id_Btn_QuickSettings", "#IDS_QuickSettings", ":/res/images/quicksettings.svg",
                     ":/res/images/quicksettings_checked.svg", true);
    addToolBarButton("Id_Btn_AdvancedSettings", "#IDS_AdvancedSettings", ":/res/images/advancedsettings.svg",
                     ":/res/images/advancedsettings_checked.svg", true);
    addToolBarStretch();
    addPlaceholderPage("#IDS_QuickSettings");
    addPlaceholderPage("#IDS_AdvancedSettings");
    addConsoleButton();
}

BCodeEditFrame::~BCodeEditFrame()
{
    qDebug() << "BCodeEditFrame::~BCodeEditFrame";
    if (s_live == this)
        s_live = nullptr;
}

BCodeEditFrame *BCodeEditFrame::instance() { return s_live.data(); }

bool BCodeEditFrame::init(const QString &device_id, const QVariant &param)
{
    if (!bindDevice(device_id))
        return false;
    const int index = param.isValid() ? param.toInt() : 0;
    if (QAbstractButton *b = toolBarButton(index == 1 ? QStringLiteral("Id_Btn_AdvancedSettings")
                                                      : QStringLiteral("Id_Btn_QuickSettings")))
        b->setChecked(true);
    showPage(index);
    return true;
}

void BCodeEditFrame::onToolBarButton(const QString &name)
{
    if (name == QLatin1String("Id_Btn_QuickSettings"))
        showPage(0);
    else if (name == QLatin1String("Id_Btn_AdvancedSettings"))
        showPage(1);
}

void BCodeEditFrame::OnSlotConfigLibStreamMode(bool bVisible) { m_streamModeCalls.append(bVisible); }
