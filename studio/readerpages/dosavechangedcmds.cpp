#include "dosavechangedcmds.h"

#include "readerpageslogging.h"
#include "changedcmdslistdlg.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicescripts.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsavesequence.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QDebug>

using VXText::tr_;

namespace {
int askUser(QPointer<VXDeviceCommand> command, bool showList)
{
    if (showList) {
        ChangedCmdsListDlg dlg(command, false, nullptr);
        return dlg.exec();
    }
    SaveChangedCmdsTipDlg dlg(nullptr);
    dlg.initLayout();
    dlg.initUi();
    return dlg.exec();
}
} // namespace

bool DoSaveChangedCmds(QPointer<VXDeviceConnector> connector, bool showList, bool skipPageUpdate)
{
    if (!connector)
        return false;
    qCInfo(lcReaderPages) << "DoSaveChangedCmds::Step...start..." << showList << skipPageUpdate;
    QPointer<VXDeviceCommand> command = connector->command();
    // The question lists what the device holds: a value still being typed, or sent and not
    // yet answered, is settled first.
    if (command)
        command->edits().settleEdits();
    // Leaving an offline device would drop its edits: asked as for a reader (saving keeps
    // them in the offline model). Before an action command an offline device asks nothing.
    if (!command || command->journal().changedCmds().isEmpty()
        || (command->capabilities().isOffline() && !showList)) {
        if (command)
            command->scripts().restoreAtlslp();
        return true;
    }
    bool again = true;
    while (again) {
        const int result = askUser(command, showList);
        if (result == 0)
            return false;
        qCInfo(lcReaderPages) << "DoSaveChangedCmds::Step...1..." << result;
        if (!command) // the device went away while the question was open
            return true;
        QString errorText, report;
        bool ok = false;
        if (result == 1) {
            VXNotifier::showWaitting(tr_("#IDS_SaveChangedCmds_ing"), QString());
            ok = command->saveSequence().saveChangedCmds(&errorText, skipPageUpdate);
            // Offline, the edits are kept in the offline model: the words name it.
            report = tr_(!ok ? "#IDS_SaveChangedCmds_Failed"
                    : command && command->capabilities().isOffline()
                    ? "#IDS_SaveChangedCmds_SuccessOffline"
                    : "#IDS_SaveChangedCmds_Success");
        } else {
            VXNotifier::showWaitting(tr_("#IDS_RestoreChangedCmds_ing"), QString());
            ok = command && command->saveSequence().restoreChangedCmds(&errorText, skipPageUpdate);
            if (command)
                command->scripts().restoreAtlslp();
            if (!ok)
                report = tr_("#IDS_RestoreChangedCmds_Failed");
        }
        // The command layer's texts name device commands and values: shown literally.
        if (!errorText.isEmpty())
            WMessageBox::showPlainMessage(tr_("#IDS_Tips"), errorText, tr_("#IDS_MessageBox_OK"), 350);
        VXNotifier::closeWaitting();
        qCInfo(lcReaderPages) << "VXSaveChangedCmds::Step...2..." << ok << report;
        if (ok) {
            again = false;
            if (!report.isEmpty())
                VXNotifier::toast(report, 3000, 12, -1, -1);
        } else {
            const int answer = WMessageBox::showMessage(tr_("#IDS_Tips"), report,
                                                        tr_(showList ? "#IDS_Restry|Back" : "#IDS_OK|Cancel"), 350);
            again = answer == 1;
            // Without the list the caller is about to send an action command: giving up
            // after a failure must stop it, as a cancel does.
            if (!again && !showList) {
                qCInfo(lcReaderPages) << "VXSaveChangedCmds::Step...3..." << again;
                return false;
            }
        }
        qCInfo(lcReaderPages) << "VXSaveChangedCmds::Step...3..." << again;
        if (!command)
            break;
    }
    qCInfo(lcReaderPages) << "VXSaveChangedCmds::Step...end...";
    return true;
}
