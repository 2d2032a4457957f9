#include "devicepaneldialogs.h"

#include "sendcmddlg.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "wmessagebox.h"

#include <QWidget>

namespace {
QString tr_(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }

void notBuiltYet(const char *titleKey, QWidget *from)
{
    WMessageBox::showMessage(tr_(titleKey), tr_("#IDS_NotThereYet"), QString(), 350,
                             from ? from->window() : nullptr);
}
} // namespace

void openCompareDialog(QPointer<VXDeviceCommand> cmd, QWidget *from)
{
    if (!cmd)
        return;
    notBuiltYet("#IDS_CompareConfig", from);
}

void openCommandConsole(const QString &deviceId, QWidget *from)
{
    Q_UNUSED(deviceId)
    // Without parent, as every device dialog: the frame may go while it runs.
    Q_UNUSED(from)
    auto *dlg = new SendCmdDlg;
    dlg->exec();
    delete dlg;
}

void openDeviceSettings(QPointer<VXDeviceConnector> conn, QWidget *from)
{
    if (!conn)
        return;
    notBuiltYet("#IDS_DeviceSettings", from);
}
