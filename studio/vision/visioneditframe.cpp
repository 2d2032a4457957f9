#include "visioneditframe.h"

#include "devicepaneldialogs.h"
#include "visionlogging.h"
#include "vxcurrentdevice.h"
#include "vxeditframes.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"

#include <QDebug>

namespace {
QPointer<VisionEditFrame> s_live;
} // namespace

VisionEditFrame::VisionEditFrame(QWidget *parent)
    : EditFrameStandIn(QStringLiteral("VisionEditFrame"), parent)
{
    s_live = this;
    VXCurrentDevice::registerFrame(
        QStringLiteral("VisionEdit"), 1,
        [] { return static_cast<QObject *>(VisionEditFrame::instance()); },
        [] {
            VisionEditFrame *f = VisionEditFrame::instance();
            return f ? f->connector() : QPointer<VXDeviceConnector>();
        });
    addToolBarButton("Id_Btn_MainPage", "#IDS_MainPage", ":/res/images/home.png", ":/res/images/home_checked.png",
                     false);
    addToolBarButton("Id_Btn_DeviceSettings", "#IDS_DeviceSettings", ":/res/images/devicesettings.svg",
                     ":/res/images/devicesettings_checked.svg", false);
    addToolBarStretch();
    addPlaceholderPage("#IDS_VisionCamera");
    addConsoleButton();
}

VisionEditFrame::~VisionEditFrame()
{
    qCDebug(lcVision) << "VisionEditFrame::~VisionEditFrame";
    if (s_live == this)
        s_live = nullptr;
}

VisionEditFrame *VisionEditFrame::instance() { return s_live.data(); }

void registerVisionEditFrame()
{
    VXEditFrames::registerFrame<VisionEditFrame>({ DeviceEditMode_Vision });
}

bool VisionEditFrame::init(const QString &device_id, const QVariant &)
{
    if (!bindDevice(device_id))
        return false;
    showPage(0);
    return true;
}

void VisionEditFrame::onToolBarButton(const QString &name)
{
    if (name != QLatin1String("Id_Btn_DeviceSettings"))
        return;
    if (isSolutionRunning())
        VXNotifier::toast(
            VXI18nUtil::translate(QStringLiteral("#IDS_ExitSolutionRunning_Tips")), 3000);
    else
        openDeviceSettings(m_connector, nullptr);
}
