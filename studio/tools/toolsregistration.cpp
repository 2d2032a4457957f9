/*
 * Fills one set of hooks with functions that open the maintenance dialogs and manage device log
 * connections, then installs the set in a single call. The log hooks share one connect manager,
 * while each dialog hook builds a new dialog for each call. The device log is shown without
 * blocking its caller; the other three dialogs live on the stack and return once the user closes
 * them.
 */
#include "toolsregistration.h"

#include "bcodetoolhooks.h"
#include "statisticseditframe.h"
#include "barcodeprogramming.h"
#include "vxdeviceconnector.h"
#include "vxdevicelogconnectmanager.h"
#include "vxdevicelogdisplaydlg.h"
#include "vxlogineddevicesmanage.h"
#include "vxquickselectiontooldialog.h"
#include "vxsyncdlg.h"

namespace {
QDialog *showDeviceLog(const QString &deviceId, const QStringList &levels)
{
    auto *dlg = new VXDeviceLogDisplayDlg(deviceId, nullptr);
    // Without a parent nothing else deletes the dialog, so closing it does; the returned pointer
    // dangles after that.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setLevelOptions(levels);
    dlg->show();
    return dlg;
}

void showSettingCodes(const QString &productName, const QList<QPair<QString, QString>> &commands)
{
    BarcodeProgramming dlg(nullptr);
    dlg.productName = productName;
    dlg.clearCommands();
    for (const auto &c : commands)
        dlg.addCommand(c.first, c.second);
    // Builds the lines from the name and commands set so far, so it has to follow them.
    dlg.buildCodeList();
    dlg.exec();
}
} // namespace

void registerStudioTools()
{
    registerStatisticsEditFrame();
    BCodeToolHooks hooks;
    VXDeviceLogConnectManager *logs = VXDeviceLogConnectManager::instance();
    hooks.connectLog = [logs](const QString &id) {
        // A reader opened before the device list saw it (or by address) is registered from
        // its connector's description when that names a log port.
        if (!logs->contains(id)) {
            // With no connector or no log port the id stays unregistered, yet connectDevice below
            // still runs.
            if (QPointer<VXDeviceConnector> c = VXLoginedDevicesManage::instance()->getConnector(id)) {
                if (!c->deviceInfo(QStringLiteral("Log Port")).isEmpty())
                    logs->addDevice(id, c->deviceInfoMap());
            }
        }
        logs->connectDevice(id);
    };
    hooks.isLogConnected = [logs](const QString &id) { return logs->isDeviceConnected(id); };
    hooks.disconnectLog = [logs](const QString &id) { logs->disconnectDevice(id); };
    hooks.showDeviceLog = showDeviceLog;
    hooks.showSettingCodes = showSettingCodes;
    hooks.showReaderSelection = [] {
        VXQuickSelectionToolDialog dlg(nullptr);
        dlg.exec();
    };
    hooks.showDataSync = [](VXDeviceContext *context) {
        VXSyncDlg dlg(context);
        dlg.exec();
    };
    setBCodeToolHooks(hooks);
}
