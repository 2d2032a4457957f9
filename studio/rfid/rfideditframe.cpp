#include "rfideditframe.h"

#include "rfidlogging.h"
#include "toolbuttonex.h"
#include "vxcurrentdevice.h"
#include "vxeditframes.h"

#include <QDebug>

namespace {
QPointer<RFIDEditFrame> s_live;
} // namespace

RFIDEditFrame::RFIDEditFrame(QWidget *parent)
    : EditFrameStandIn(QStringLiteral("RFIDEditFrame"), parent)
{
    s_live = this;
    VXCurrentDevice::registerFrame(
        QStringLiteral("RFIDEdit"), 2,
        [] { return static_cast<QObject *>(RFIDEditFrame::instance()); },
        [] {
            RFIDEditFrame *f = RFIDEditFrame::instance();
            return f ? f->connector() : QPointer<VXDeviceConnector>();
        });
    addToolBarButton("Id_Btn_MainPage", "#IDS_MainPage", ":/res/images/home.png", ":/res/images/home_checked.png",
                     false);
    addToolsMenu(addToolBarButton("Id_Btn_Tools", "#IDS_Tools", ":/res/images/tools.svg",
                                  ":/res/images/tools_checked.svg", false));
    addToolBarStretch();
    addPlaceholderPage("#IDS_RfidSettings");
    addConsoleButton();
}

RFIDEditFrame::~RFIDEditFrame()
{
    qCDebug(lcRfid) << "RFIDEditFrame::~RFIDEditFrame";
    if (s_live == this)
        s_live = nullptr;
}

RFIDEditFrame *RFIDEditFrame::instance() { return s_live.data(); }

void registerRfidEditFrame()
{
    VXEditFrames::registerFrame<RFIDEditFrame>({ DeviceEditMode_Rfid });
}

bool RFIDEditFrame::init(const QString &device_id, const QVariant &)
{
    if (!bindDevice(device_id))
        return false;
    showPage(0);
    return true;
}

void RFIDEditFrame::locatePageItem(const VXPageItem &item) { m_located.append(item); }
