/*
 * Lets the user pick images, set augmentation parameters and a result folder, start a run and look
 * at what it wrote. The parameter file links the parts: it fills the controls at the start, is
 * written from them before a run and on leaving, and is what the job reads instead of the widgets.
 * A run keeps handling events, so m_running guards against a second start and against closing
 * until it is over. The image table stays empty until refreshImages() is called.
 */
#include "vxdataaugmentationdlg.h"

#include "augmentationimagetable.h"
#include "augmentationjob.h"
#include "augmentlibrary.h"
#include "controlbasewidget.h"
#include "controlbasewidgetfactory.h"
#include "imagetreewidget.h"
#include "pageitemidset.h"
#include "traininglogging.h"
#include "trainingfiles.h"
#include "trainimagelist.h"
#include "trainprojectinfo.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

using VXText::tr_;

// "/data/out" becomes "/data/out/". An empty folder stays empty rather than turning into the root
// "/", and callers can still test for it.
QString withSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder
                                                                 : folder + QLatin1Char('/');
}

// The page whose item ids decide which parameter controls are shown.
const char kPage[] = "DataAugmentationDialog";

} // namespace

VXDataAugmentationDlg::VXDataAugmentationDlg(QWidget *parent) : WDialogEx(parent)
{
    initLayout();
    initUi();
}

void VXDataAugmentationDlg::initUi()
{
    setObjectName(QStringLiteral("VXDataAugmentationDlg"));
    if (QWidget *main = findChild<QWidget *>(QStringLiteral("widgetMain")))
        main->setStyleSheet(QStringLiteral("#widgetMain{background-color: rgb(217, 217, 217);}"));
    setSizeFlag(true);
    setMinMaxButtonsVisible(true, true);
    setMinMaxButtonsEnabled(true, true);
    // Limited by the screen: with 1280 pixels available the minimum width is 1280, not 1380, so
    // the window still fits.
    setMinimumSize(qMin(VXUIHelper::availableScreenWidth(), 1380),
                   qMin(VXUIHelper::availableScreenHeight(), 680));
    resize(VXNotifier::fitToScreen(QSize(1200, 800), 0, 0));
    setTitle(tr_("#ID_DATA_AUGMENTATION"));

    auto *content = new QHBoxLayout(contentWidget());
    content->setContentsMargins(10, 10, 10, 10);
    // The object name in the selector keeps the style on the panel itself; without it the child
    // widgets would take on the background too.
    const QString panelStyle = QStringLiteral(
        "#%1{background-color: rgb(240, 240, 240); border-radius: 3px;}");
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("augmentationLeftPanel"));
    left->setAutoFillBackground(true);
    left->setStyleSheet(panelStyle.arg(left->objectName()));
    auto *right = new QWidget;
    right->setObjectName(QStringLiteral("augmentationRightPanel"));
    right->setAutoFillBackground(true);
    right->setStyleSheet(panelStyle.arg(right->objectName()));
    // Spare width is shared 8 to 3 between the panels.
    content->addWidget(left, 8);
    content->addWidget(right, 3);

    auto *leftLay = new QVBoxLayout(left);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("augmentationPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(200, 150);
    // The picture is scaled to the label, never the label to the picture.
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_imageTable = new AugmentationImageTable;
    m_imageTable->setObjectName(QStringLiteral("augmentationImageTable"));
    m_imageTable->setMinimumWidth(260); // room for the file names beside the preview
    top->addWidget(m_preview, 8);
    top->addWidget(m_imageTable, 2);
    leftLay->addLayout(top, 1);

    m_paramGrid = new QGridLayout;
    leftLay->addLayout(m_paramGrid);

    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(5);
    auto *pathLabel = new QLabel(tr_("#IDS_Augmentation_Result_Dir"));
    pathLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_resultPathEdit = new QLineEdit;
    m_resultPathEdit->setObjectName(QStringLiteral("augmentationResultPath"));
    // The folder is changed only through the button, so the field, the result tree and the
    // project's setting are updated together.
    m_resultPathEdit->setReadOnly(true);
    m_resultPathEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_resultPathBtn = new QPushButton;
    m_resultPathBtn->setObjectName(QStringLiteral("augmentationResultPathButton"));
    m_resultPathBtn->setStyleSheet(VXStyle::qssButton);
    m_resultPathBtn->setFixedSize(40, 40);
    m_resultPathBtn->setIcon(QIcon(QStringLiteral(":/res/training/icon_project_path.png")));
    m_resultPathBtn->setIconSize(QSize(32, 32));
    m_resultPathBtn->setToolTip(tr_("#IDS_Augmentation_Result_Dir"));
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(m_resultPathEdit);
    pathRow->addWidget(m_resultPathBtn);
    leftLay->addLayout(pathRow);

    auto *runRow = new QHBoxLayout;
    runRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_runBtn = new QPushButton(tr_("#ID_DATA_AUGMENTATION"));
    m_runBtn->setObjectName(QStringLiteral("augmentationRunButton"));
    m_runBtn->setStyleSheet(VXStyle::qssButton);
    m_runBtn->setMinimumSize(80, 30);
    runRow->addWidget(m_runBtn);
    leftLay->addLayout(runRow);

    auto *rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    m_resultTree = new ImageTreeWidget(1, this);
    m_resultTree->setObjectName(QStringLiteral("augmentationResultTree"));
    rightLay->addWidget(m_resultTree);

    // The order matters: loading fills the controls made here, and it also writes to the path
    // field and the result tree, which must exist by then.
    buildParameterWidgets();
    loadParameterFile();

    // Connected after loading, so nothing these widgets send while being filled reaches the slots.
    connect(m_imageTable, &AugmentationImageTable::imageClicked, this,
            &VXDataAugmentationDlg::showPreview);
    connect(m_runBtn, &QPushButton::clicked, this,
            &VXDataAugmentationDlg::onDataEnhanceButtonClicked);
    connect(m_resultPathBtn, &QPushButton::clicked, this,
            &VXDataAugmentationDlg::onResultPathBtnClicked);
    connect(m_resultTree, &ImageTreeWidget::selectImageFile, this,
            &VXDataAugmentationDlg::selectImageFileSlot);
}

void VXDataAugmentationDlg::buildParameterWidgets()
{
    const QStringList ids = PageItemIdSet::instance()->itemIds(QLatin1String(kPage));
    for (const QString &id : ids) {
        // An id without a usable description in controls.json has no control to show.
        if (ControlBaseWidget *w = ControlBaseWidgetFactory::createControl(id, this))
            m_params << w;
        else
            qCWarning(lcTraining) << "augmentation control without description" << id;
    }
    // Up to 8 controls go in two columns, so 8 make four rows; 9 make three rows of three. With
    // three columns the control at index 5 lands in row 1, column 2.
    const int columns = m_params.size() <= 8 ? 2 : 3;
    for (int i = 0; i < m_params.size(); ++i)
        m_paramGrid->addWidget(m_params.at(i), i / columns, i % columns);
}

void VXDataAugmentationDlg::loadParameterFile()
{
    QString text;
    // Without a readable file the controls keep the values they were made with and the result
    // folder stays empty, so a run asks for a folder first.
    if (!TrainingFiles::readText(TrainProjectInfo::instance()->dataEnhanceFilePath(), &text))
        return;
    const QJsonObject values = QJsonDocument::fromJson(text.toUtf8()).object();
    for (ControlBaseWidget *w : qAsConst(m_params))
        w->setJsonValue(values);
    QString folder = values.value(QStringLiteral("path")).toString();
    // The documents folder stands in only when the file was read but names no result folder.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    setResultFolder(folder);
}

bool VXDataAugmentationDlg::saveParameterFile()
{
    // Built from nothing each time: a key in the old file that no control writes is gone after
    // saving.
    QJsonObject values;
    for (ControlBaseWidget *w : qAsConst(m_params))
        w->getJsonValue(values);
    // Inserted last, so it replaces any "path" that a control may have written.
    values.insert(QStringLiteral("path"), m_resultPathEdit->text());
    const QString path = TrainProjectInfo::instance()->dataEnhanceFilePath();
    // An empty path counts as a failed save, and nothing is written.
    return !path.isEmpty() && TrainingFiles::writeJson(path, QJsonDocument(values));
}

// Stops at the first control with a bad value, so the user gets one message at a time.
bool VXDataAugmentationDlg::checkParameters()
{
    for (ControlBaseWidget *w : qAsConst(m_params)) {
        if (!w->checkValue()) {
            VXNotifier::toast(w->displayName() + tr_("#ID_Training_Param_Setting_Error"), 3000, 12);
            return false;
        }
    }
    return true;
}

// Keeps the field and the result tree on the same folder, with a slash at its end. It does not
// store the folder in the project; onResultPathBtnClicked() does that for a new choice.
void VXDataAugmentationDlg::setResultFolder(const QString &folder)
{
    const QString shown = withSlash(folder);
    m_resultPathEdit->setText(shown);
    m_resultTree->addDataEnhanceResult(shown);
}

void VXDataAugmentationDlg::refreshImages()
{
    // Checks all images again, whatever the user had unchecked before.
    m_imageTable->setImages(TrainImageList::instance()->annotatedImagePaths());
}

bool VXDataAugmentationDlg::saveResultImageList()
{
    if (m_resultTree->saveDataEnhanceResult())
        return true;
    VXNotifier::toast(tr_("#IDS_Save_Failed"), 3000, 12);
    return false;
}

QStringList VXDataAugmentationDlg::checkedImages() const
{
    return m_imageTable->checkedImages();
}

// Disabling the content stops clicks and typing, but Escape or a close can still reach the dialog;
// m_running is what reject() and onClose() test for those.
void VXDataAugmentationDlg::setBusy(bool busy)
{
    m_running = busy;
    contentWidget()->setEnabled(!busy);
    setCloseButtonEnabled(!busy);
}

void VXDataAugmentationDlg::onDataEnhanceButtonClicked()
{
    if (m_running)
        return;
    // The checks run before anything is saved or shown as busy, so each early return leaves the
    // dialog as it was.
    if (!checkParameters())
        return;
    AugmentationJob job;
    // Copied now: the lists may change while the run processes events.
    job.images = checkedImages();
    // With no image checked, nothing happens and no message appears.
    if (job.images.isEmpty())
        return;
    if (m_resultPathEdit->text().trimmed().isEmpty()) {
        VXNotifier::toast(tr_("#IDS_Augmentation_No_Result_Dir"), 3000, 12);
        return;
    }
    // The job reads its settings from this file, so going on after a failed save would run with
    // the old ones.
    if (!saveParameterFile()) {
        VXNotifier::toast(tr_("#IDS_Save_Failed"), 3000, 12);
        return;
    }
    job.parameterFile = TrainProjectInfo::instance()->dataEnhanceFilePath();
    job.trainType = TrainProjectInfo::instance()->trainType();
    job.libraryPath = AugmentLibrary::defaultPath();

    // Set before the worker starts, because the wait below handles events and could otherwise take
    // a second click on the button.
    setBusy(true);
    VXNotifier::showWaitting(QString(), QString());
    // Returns only when the run is over or could not start; both cases come back through the same
    // result, so the busy state is always lifted below.
    const AugmentationJob::Result result = job.runOnWorkerThread();
    VXNotifier::closeWaitting();
    setBusy(false);

    // Whatever the library wrote before a failure is listed.
    m_resultTree->addDataEnhanceResult(m_resultPathEdit->text());
    if (!result.ok()) {
        QString text = tr_("#IDS_Augmentation_Failed").arg(result.code);
        // Set for failures found before the library call, such as a missing file or an unknown
        // type. A code from the library itself comes without detail.
        if (!result.detail.isEmpty())
            text += QLatin1Char(' ') + result.detail;
        VXNotifier::toast(text, 3000, 12);
    }
}

void VXDataAugmentationDlg::onResultPathBtnClicked()
{
    const QStringList chosen = VXUIHelper::showFileDialog(
        QStringLiteral("opendir"), tr_("#IDS_Augmentation_Result_Dir"), QString(), this, QString());
    // With nothing chosen the list is empty, value(0) gives an empty string and withSlash() keeps
    // it so; the old folder then stays.
    const QString folder = withSlash(chosen.value(0));
    if (folder.isEmpty())
        return;
    TrainProjectInfo::instance()->setDataEnhanceResultPath(folder);
    setResultFolder(folder);
}

void VXDataAugmentationDlg::selectImageFileSlot(const QString &file, const QString &label)
{
    Q_UNUSED(label);
    // An empty file name leaves the present preview standing, whereas a file that cannot be read
    // clears it in showPreview().
    if (!file.isEmpty())
        showPreview(file);
}

void VXDataAugmentationDlg::showPreview(const QString &path)
{
    const QPixmap picture(path);
    if (picture.isNull()) {
        m_preview->clear();
        return;
    }
    // Fits the picture into the label without distorting it: 4000 x 3000 in a label of 800 x 300
    // becomes 400 x 300.
    m_preview->setPixmap(picture.scaled(m_preview->size(), Qt::KeepAspectRatio,
                                        Qt::FastTransformation));
}

// Cancel goes through closeDialog() to reject(), so it saves the parameters and is refused during
// a run as well.
void VXDataAugmentationDlg::onCancelButtonClicked()
{
    closeDialog();
}

void VXDataAugmentationDlg::closeDialog()
{
    reject();
}

// Answers no during a run, in step with the test in reject().
bool VXDataAugmentationDlg::onClose()
{
    return !m_running;
}

void VXDataAugmentationDlg::reject()
{
    // Escape or a close during a run would end the modal loop under the waiting worker.
    if (m_running)
        return;
    // Every way out keeps the parameters the user set.
    saveParameterFile();
    // Reached whether or not the save worked: a file that cannot be written does not keep the
    // dialog open.
    QDialog::reject();
}
