#include "vxtrainingentry.h"

#include "traindetaildialog.h"
#include "traininglogging.h"
#include "vxdeviceconnector.h"
#include "vxtrainingindexdlg.h"
#include "vxtrainingmaindlg.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QCoreApplication>
#include <QPointer>

using VXText::tr_;

namespace {
QPointer<VXTrainingMainDlg> &current()
{
    static QPointer<VXTrainingMainDlg> dlg;
    return dlg;
}

VXTrainingEntry::IndexRunner &runner()
{
    static VXTrainingEntry::IndexRunner r;
    return r;
}
} // namespace

VXTrainingMainDlg *VXTrainingEntry::mainDialog()
{
    return current().data();
}

QString VXTrainingEntry::runningTraining()
{
    VXTrainingMainDlg *dlg = mainDialog();
    TrainDetailDialog *step = dlg ? dlg->trainingStep() : nullptr;
    return step ? step->runName() : QString();
}

bool VXTrainingEntry::mayEndStudio(StudioEnd how, QWidget *parent)
{
    VXTrainingMainDlg *dlg = mainDialog();
    TrainDetailDialog *step = dlg ? dlg->trainingStep() : nullptr;
    return !step || mayEndStudio(how, step->runName(), step->runPhase(), parent);
}

bool VXTrainingEntry::mayEndStudio(StudioEnd how, const QString &run, TrainDetailDialog::RunPhase phase, QWidget *parent)
{
    if (run.isEmpty() || phase == TrainDetailDialog::RunPhase::None)
        return true;
    const char *act = "#IDS_Training_End_By_Quit";
    const char *goAhead = "#IDS_Training_Quit_Anyway";
    if (how == StudioEnd::LanguageRestart) {
        act = "#IDS_Training_End_By_Language";
        goAhead = "#IDS_Training_Restart_Anyway";
    } else if (how == StudioEnd::UpdateRestart) {
        act = "#IDS_Training_End_By_Update";
        goAhead = "#IDS_RebootToUpgrade";
    }
    // What the studio's end does to the run: its watch ends with the studio (the task id is
    // not kept), and nothing asks the server to stop it.
    const char *question = "#IDS_Training_End_Question";
    if (phase == TrainDetailDialog::RunPhase::Starting)
        question = "#IDS_Training_End_Question_Starting";
    else if (phase == TrainDetailDialog::RunPhase::FetchingModel)
        question = "#IDS_Training_End_Question_Fetching";
    // The project name is the user's own text: shown as it stands, never as markup.
    const bool ahead = WMessageBox::showPlainMessage(tr_("#IDS_Tips"), tr_(question).arg(run, tr_(act)),
                                                     tr_(goAhead) + QLatin1Char('|') + tr_("#IDS_Training_Keep_Studio_Open"),
                                                     420, parent)
        == 1;
    qCInfo(lcTraining) << "asked before the studio ends during the training run" << run << "- answer:"
                       << (ahead ? "go ahead, the run is left to the server" : "keep the studio open");
    return ahead;
}

void VXTrainingEntry::setIndexRunner(const IndexRunner &r)
{
    runner() = r;
}

void VXTrainingEntry::open(VXDeviceConnector *connector)
{
    if (!connector)
        return;
    openForProduct(connector->deviceInfo(QStringLiteral("Product Name")));
}

void VXTrainingEntry::openForProduct(const QString &productName)
{
    if (VXTrainingMainDlg *open = current().data()) {
        open->raise();
        open->activateWindow();
        return;
    }
    VXTrainingIndexDlg index;
    index.setDeviceName(productName);
    const int result = runner() ? runner()(index) : index.exec();
    if (result != VXTrainingIndexDlg::ProjectCreated && result != VXTrainingIndexDlg::ProjectOpened)
        return;
    auto *dlg = new VXTrainingMainDlg(nullptr);
    current() = dlg;
    dlg->setParent(nullptr);
    dlg->setWindowFlag(Qt::Window);
    // Closing the main window ends the studio (after its question) even while this one is
    // open; otherwise the studio would live on with no main window.
    dlg->setAttribute(Qt::WA_QuitOnClose, false);
    QPointer<VXTrainingMainDlg> guard(dlg);
    // The studio deletes its windows at quit without closing them: store the project first.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, dlg, [guard]() {
        if (!guard)
            return;
        guard->closeForQuit();
        delete guard.data();
    });
    QObject::connect(dlg, &QObject::destroyed, qApp, []() { current().clear(); });
    qCInfo(lcTraining) << "training window opened for" << productName;
    dlg->show();
}
