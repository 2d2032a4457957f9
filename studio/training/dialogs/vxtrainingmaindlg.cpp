/*
 * Shows the open project in one window, with the image tree on the left and either the annotation
 * page or the training page on the right. Step buttons swap the two pages or open the augmentation
 * and parameter dialogs, while signals between tree and annotation page keep selection, labels and
 * marks in step. The window reads its project from the shared stores, so these must be filled
 * before it is built. Closing it, or quitting the studio, saves the pending work and empties the
 * stores for the next project.
 */
#include "vxtrainingmaindlg.h"

#include "imageoperwidget.h"
#include "imagetreewidget.h"
#include "traindetaildialog.h"
#include "traininglogging.h"
#include "trainimagelist.h"
#include "trainlabelcolorlist.h"
#include "trainprojectinfo.h"
#include "trainroilabelstore.h"
#include "trainroistore.h"
#include "traintypelist.h"
#include "vxdataaugmentationdlg.h"
#include "vxnotifier.h"
#include "vxparamsettingdlg.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {
using VXText::tr_;

QWidget *panel(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    w->setStyleSheet(QStringLiteral("background-color: rgb(240, 240, 240); border-radius: 3px;"));
    return w;
}

// String connections: they match the signal whether it passes its texts by value or by
// reference, and report a missing end in the log.
void wire(QObject *sender, const char *signal, QObject *receiver, const char *slot)
{
    if (!QObject::connect(sender, signal, receiver, slot))
        qCWarning(lcTraining) << "cannot connect" << signal << "to" << slot;
}
} // namespace

VXTrainingMainDlg::VXTrainingMainDlg(QWidget *parent)
    : WDialogEx(parent)
{
    initLayout();
    initUi();
}

VXTrainingMainDlg::~VXTrainingMainDlg() = default;

// Also enters the button in m_stepButtons, which sets its place in the bar and makes it part of
// the common enabling and disabling.
QPushButton *VXTrainingMainDlg::makeStepButton(const char *key, const char *objectName)
{
    auto *b = new QPushButton(tr_(key), this);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setStyleSheet(VXStyle::qssButton);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // 90 x 30, wider when the text needs it (the style sheet's 14 px text).
    QFont f = b->font();
    f.setPixelSize(14);
    VXUIHelper::setFixedWidthByText(b, b->text(), f, 24, 90);
    b->setFixedHeight(30);
    m_stepButtons << b;
    return b;
}

void VXTrainingMainDlg::initUi()
{
    QWidget *main = contentWidget();
    main->setStyleSheet(QStringLiteral("background-color: rgb(217, 217, 217);"));
    setSizeFlag(true);
    setMinMaxButtonsVisible(true, true);
    setMinMaxButtonsEnabled(true, true);
    // Capped by the screen: where 1280 pixels are available, the minimum width is 1280 and not
    // 1380.
    setMinimumSize(qMin(VXUIHelper::availableScreenWidth(), 1380), qMin(VXUIHelper::availableScreenHeight(), 680));
    resize(VXNotifier::fitToScreen(QSize(1400, 900), 0, 0));
    // The window frees itself once closed, so a plain pointer to it would dangle; VXTrainingEntry
    // holds it in a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);

    TrainProjectInfo *info = TrainProjectInfo::instance();
    const QString typeText = TrainTypeList::instance()->textOf(info->trainType());
    setTitle(tr_(QStringLiteral("#%1").arg(typeText)) + QLatin1Char(' ') + info->projectName());

    auto *outer = new QHBoxLayout(main);
    outer->setContentsMargins(10, 10, 0, 10);

    QWidget *left = panel(main);
    left->setObjectName(QStringLiteral("imageTreePanel"));
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(10, 0, 10, 0);
    leftLay->setSpacing(15);
    m_imageTree = new ImageTreeWidget(0, this);
    leftLay->addWidget(m_imageTree);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(10, 10, 10, 0);
    right->setSpacing(10);
    auto *bar = new QWidget(main);
    bar->setObjectName(QStringLiteral("stepBar"));
    bar->setFixedHeight(50);
    bar->setStyleSheet(QStringLiteral("background-color: rgb(240, 240, 240);border-radius: 10px;"));
    auto *barLay = new QHBoxLayout(bar);
    barLay->setContentsMargins(20, 0, 20, 0);
    barLay->setSpacing(20);
    // The augmentation and parameter steps have short texts of their own: their dialogs'
    // titles are longer than a step button.
    m_annotationBtn = makeStepButton("#ID_IMAGE_ANNOTATION", "imageAnnotationBtn");
    m_augmentationBtn = makeStepButton("#IDS_Step_Augmentation", "dataAugmentationBtn");
    m_paramBtn = makeStepButton("#IDS_Step_Parameters", "paramSettingBtn");
    m_trainingBtn = makeStepButton("#ID_START_TRAINING", "startTrainingBtn");
    for (QPushButton *b : qAsConst(m_stepButtons))
        barLay->addWidget(b);
    barLay->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    right->addWidget(bar);

    QWidget *content = panel(main);
    content->setObjectName(QStringLiteral("contentArea"));
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(4, 4, 4, 4);
    // Both pages stay children of this window for its whole life, but just one at a time sits in
    // m_contentLayout.
    m_annotation = new ImageOperWidget(this);
    m_contentLayout->addWidget(m_annotation);
    m_annotation->setVisible(true);
    right->addWidget(content);

    m_trainStep = new TrainDetailDialog(this);
    m_trainStep->hide();

    // Spare width is shared 2 to 12, so the tree gets about a seventh of it.
    outer->addWidget(left, 2);
    outer->addLayout(right, 12);

    // Starting state, matching the annotation page put in above: the button of the page on show is
    // hidden and the one leading to the other page is visible.
    m_annotationBtn->hide();
    m_trainingBtn->show();
    enableStepButtonsExcept(m_annotationBtn);

    connect(m_annotationBtn, &QPushButton::clicked, this, &VXTrainingMainDlg::onImageAnnotationBtnClicked);
    connect(m_augmentationBtn, &QPushButton::clicked, this, &VXTrainingMainDlg::onDataAugmentationBtnClicked);
    connect(m_paramBtn, &QPushButton::clicked, this, &VXTrainingMainDlg::onParamSettingBtnClicked);
    connect(m_trainingBtn, &QPushButton::clicked, this, &VXTrainingMainDlg::onStartTrainingBtnClicked);
    // The tree tells the page which image to show and which labels or files changed; the page
    // answers with marks, labels and steps to the previous or next image.
    wire(m_imageTree, SIGNAL(selectImageFile(QString, QString)), m_annotation, SLOT(showImage(QString, QString)));
    wire(m_imageTree, SIGNAL(changeImageLabel(QString)), m_annotation, SLOT(changeImageLabel(QString)));
    wire(m_annotation, SIGNAL(showMarkIcon(QString, bool)), m_imageTree, SLOT(showMarkIcon(QString, bool)));
    wire(m_imageTree, SIGNAL(removedFiles(QList<QString>)), m_annotation, SLOT(isRemoveFile(QList<QString>)));
    wire(m_imageTree, SIGNAL(saveSettingImageLabel(QStringList)), m_annotation,
         SLOT(saveSettingImageLabelSlot(QStringList)));
    // Same signal name as the connection before, told apart by its argument: this one carries a
    // single text, the other a list.
    wire(m_imageTree, SIGNAL(saveSettingImageLabel(QString)), m_annotation, SLOT(saveSettingSlot(QString)));
    wire(m_annotation, SIGNAL(setImageLabel(QString, QString)), m_imageTree, SLOT(showImageLabel(QString, QString)));
    connect(m_trainStep, &TrainDetailDialog::enableAllButton, this, &VXTrainingMainDlg::enableAllButtonSlot);
    wire(m_annotation, SIGNAL(prevImage()), m_imageTree, SLOT(prevImage()));
    wire(m_annotation, SIGNAL(nextImage()), m_imageTree, SLOT(nextImage()));
}

// Passing null would enable all the buttons, since none of them equals it.
void VXTrainingMainDlg::enableStepButtonsExcept(QPushButton *current)
{
    for (QPushButton *b : qAsConst(m_stepButtons))
        b->setEnabled(b != current);
}

// Driven by the training page. False locks the whole bar, so the user cannot leave that page; true
// frees the bar except for the training button, whose page is the one on show.
void VXTrainingMainDlg::enableAllButtonSlot(bool enable)
{
    if (enable) {
        enableStepButtonsExcept(m_trainingBtn);
        return;
    }
    for (QPushButton *b : qAsConst(m_stepButtons))
        b->setEnabled(false);
}

void VXTrainingMainDlg::onImageAnnotationBtnClicked()
{
    // Taking a widget out of a layout neither hides nor deletes it, so both pages also need an
    // explicit show or hide.
    m_contentLayout->removeWidget(m_trainStep);
    m_contentLayout->addWidget(m_annotation);
    m_annotation->show();
    m_trainStep->hide();
    m_imageTree->setEnabled(true);
    enableStepButtonsExcept(m_annotationBtn);
    m_annotationBtn->hide();
    m_trainingBtn->show();
}

void VXTrainingMainDlg::onStartTrainingBtnClicked()
{
    // Saved before the test below, so that work still pending on the current image can count. With
    // no training image the annotation page simply stays.
    m_annotation->saveSettingSlot();
    if (TrainImageList::instance()->trainImagePaths().isEmpty()) {
        VXNotifier::toast(tr_("#IDS_No_Labeled_Image"), 3000, 12);
        return;
    }
    m_contentLayout->removeWidget(m_annotation);
    m_contentLayout->addWidget(m_trainStep);
    m_annotation->hide();
    m_trainStep->resetView();
    m_trainStep->show();
    // The tree serves the annotation page, which is now hidden; onImageAnnotationBtnClicked
    // enables it again.
    m_imageTree->setEnabled(false);
    enableStepButtonsExcept(m_trainingBtn);
    m_annotationBtn->show();
    m_trainingBtn->hide();
}

// Does nothing while the project has no images. The dialog is made on first use and then kept, so
// its images are refreshed before each showing.
void VXTrainingMainDlg::onDataAugmentationBtnClicked()
{
    if (TrainImageList::instance()->count() == 0)
        return;
    m_annotation->saveSettingSlot();
    if (!m_augmentation) {
        m_augmentation = new VXDataAugmentationDlg(this);
        m_augmentation->setWhatsThis(QStringLiteral("DataAugmentationDialog"));
    }
    m_augmentation->refreshImages();
    m_augmentation->exec();
    // Runs whatever exec returned, so the result list is saved however the dialog was left.
    m_augmentation->saveResultImageList();
}

void VXTrainingMainDlg::onParamSettingBtnClicked()
{
    VXParamSettingDlg dlg(this);
    dlg.exec();
}

void VXTrainingMainDlg::keyPressEvent(QKeyEvent *e)
{
    // Swallowed, because QDialog would answer Enter by clicking its default button.
    if (e->key() == Qt::Key_Enter || e->key() == Qt::Key_Return)
        return;
    // Past QDialog, whose Escape would close the window.
    QWidget::keyPressEvent(e);
}

// The user's way of closing: false keeps the window open, true lets it go after its data is
// stored.
bool VXTrainingMainDlg::onClose()
{
    // Closing mid-run would leave the server training and its replies unread.
    if (m_trainStep && m_trainStep->isTraining()) {
        VXNotifier::toast(tr_("#IDS_RUNNING_Tips"), 3000, 12);
        return false;
    }
    saveAndRelease();
    return true;
}

// Unlike onClose this cannot refuse, as the application is already ending. VXTrainingEntry calls
// it from aboutToQuit and deletes the window right after.
void VXTrainingMainDlg::closeForQuit()
{
    if (m_trainStep && m_trainStep->isTraining()) {
        qCInfo(lcTraining) << "quitting during a training run; the run is left to the training server";
        // Its tasks go with it, and their replies are aborted; the packing worker holds no
        // pointer into it but is given a bounded wait.
        delete m_trainStep;
        m_trainStep = nullptr;
        // Waits at most five seconds, and for all the tasks of the global pool, not just the
        // packing worker.
        QThreadPool::globalInstance()->waitForDone(5000);
    }
    saveAndRelease();
}

void VXTrainingMainDlg::saveAndRelease()
{
    // A second call, such as quitting after a close, would find the image list already cleared and
    // save it empty over the good one.
    if (m_released)
        return;
    m_released = true;
    // Goes first, while the stores the page works with are still filled.
    m_annotation->saveSettingSlot();
    TrainRoiStore::instance()->clear();
    TrainRoiLabelStore::instance()->clear();
    // Must come before the list is cleared. A failed write is logged but does not stop the
    // release, so the next project still starts with empty stores.
    if (!TrainImageList::instance()->save())
        qCWarning(lcTraining) << "cannot write the image list of" << TrainProjectInfo::instance()->projectDir();
    TrainImageList::instance()->clear();
    TrainLabelColorList::instance()->clear();
}
