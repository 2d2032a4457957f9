#include "vxtrainingentry.h"

#include "traindetaildialog.h"
#include "traininglogging.h"
#include "vxdeviceconnector.h"
#include "vxtrainingindexdlg.h"
#include "vxtrainingmaindlg.h"

#include <QCoreApplication>
#include <QPointer>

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
