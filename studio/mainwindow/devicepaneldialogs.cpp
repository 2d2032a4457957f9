#include "devicepaneldialogs.h"

#include "comparewidget.h"
#include "devicesettingsdlg.h"
#include "sendcmddlg.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxlogineddevicesmanage.h"

void openCommandConsole(const QString &deviceId, QWidget *from)
{
    if (deviceId.isEmpty()) {
        SendCmdDlg dlg(from);
        dlg.exec();
        return;
    }
    QPointer<VXDeviceConnector> connector = VXLoginedDevicesManage::instance()->getConnector(deviceId);
    if (!connector)
        return;
    // Deletes itself when closed.
    auto *dlg = new SendCmdDlg(connector, from);
    dlg->exec();
}

void openCompareDialog(QPointer<VXDeviceCommand> cmd, QWidget *from)
{
    if (!cmd)
        return;
    CompareWidget dlg(cmd, from);
    dlg.exec();
}

void openDeviceSettings(QPointer<VXDeviceConnector> conn, QWidget *from)
{
    if (!conn)
        return;
    DeviceSettingsDlg dlg(from);
    dlg.init(conn);
    dlg.exec();
}
