#pragma once
#include "studio_training_global.h"

#include "wdialogex.h"

#include <QList>

class ImageOperWidget;
class ImageTreeWidget;
class QPushButton;
class QVBoxLayout;
class TrainDetailDialog;
class VXDataAugmentationDlg;

// The window of the open training project: the image tree beside either the annotation
// work area or the training step, and a step bar for annotation, augmentation,
// parameters and training. It owns no project data; closing it stores and empties the
// project stores.
class STUDIO_TRAINING_TEST_EXPORT VXTrainingMainDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit VXTrainingMainDlg(QWidget *parent = nullptr);
    ~VXTrainingMainDlg() override;

    // Refused while a training run is in progress.
    bool onClose() override;
    // At quit (the user was asked): the run is left to the server, unwatched (its exchanges
    // aborted, its worker given up to 5 s), then the project is stored as a close would.
    void closeForQuit();

    ImageTreeWidget *imageTree() const { return m_imageTree; }
    ImageOperWidget *annotationWidget() const { return m_annotation; }
    TrainDetailDialog *trainingStep() const { return m_trainStep; }
    VXDataAugmentationDlg *augmentationDialog() const { return m_augmentation; }
    QList<QPushButton *> stepButtons() const { return m_stepButtons; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void initUi();
    QPushButton *makeStepButton(const char *key, const char *objectName);
    void onImageAnnotationBtnClicked();
    void onDataAugmentationBtnClicked();
    void onParamSettingBtnClicked();
    void onStartTrainingBtnClicked();
    void enableAllButtonSlot(bool enable);
    void enableStepButtonsExcept(QPushButton *current);
    void saveAndRelease();

    ImageOperWidget *m_annotation = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    ImageTreeWidget *m_imageTree = nullptr;
    VXDataAugmentationDlg *m_augmentation = nullptr;
    TrainDetailDialog *m_trainStep = nullptr;
    QList<QPushButton *> m_stepButtons;
    QPushButton *m_annotationBtn = nullptr;
    QPushButton *m_augmentationBtn = nullptr;
    QPushButton *m_paramBtn = nullptr;
    QPushButton *m_trainingBtn = nullptr;
    bool m_released = false;
};
