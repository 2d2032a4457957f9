/*
 * Connects the lower libraries to the studio's frames and dialogs: registerStudioPanels registers
 * the edit frames and tools, then hands over four functions that open device dialogs. Each opener
 * runs its dialog modally and returns once it has closed.
 */
#include "studioregistration.h"

#include "bcodeeditframe.h"
#include "comparewidget.h"
#include "devicepaneldialogs.h"
#include "devicesettingsdlg.h"
#include "rfideditframe.h"
#include "sendcmddlg.h"
#include "toolsregistration.h"
#include "visioneditframe.h"
#include "vxdeviceconnector.h"
#include "vxlogineddevicesmanage.h"

namespace {
void openConsoleById(const QString &deviceId, QWidget *from)
{
    // An empty id opens a console without a device; an id that has no connector opens nothing.
    if (deviceId.isEmpty()) {
        SendCmdDlg dlg(from);
        dlg.exec();
        return;
    }
    QPointer<VXDeviceConnector> connector
        = VXLoginedDevicesManage::instance()->getConnector(deviceId);
    if (!connector)
        return;
    // Deletes itself when closed.
    auto *dlg = new SendCmdDlg(connector, from);
    dlg->exec();
}

void openConsole(QPointer<VXDeviceConnector> connector, QWidget *from)
{
    auto *dlg = new SendCmdDlg(connector, from);
    // The dialog is deleted after it closes, so do not touch dlg once exec has returned.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->exec();
}

void openCompare(QPointer<VXDeviceCommand> cmd, QWidget *from)
{
    CompareWidget dlg(cmd, from);
    dlg.exec();
}

void openSettings(QPointer<VXDeviceConnector> conn, QWidget *from)
{
    DeviceSettingsDlg dlg(from);
    dlg.init(conn);
    dlg.exec();
}
} // namespace

void registerStudioPanels()
{
    registerBarcodeEditFrame();
    registerVisionEditFrame();
    registerRfidEditFrame();
    registerStudioTools();
    // The openers are matched by position. openConsole and openSettings have the same signature,
    // so swapping them would still compile.
    setDeviceDialogOpeners(
        DeviceDialogOpeners { openCompare, openConsoleById, openConsole, openSettings });
}
