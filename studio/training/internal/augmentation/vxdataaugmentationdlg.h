#pragma once
#include "studio_training_global.h"

#include "wdialogex.h"

#include <QList>
#include <QStringList>

class AugmentationImageTable;
class ControlBaseWidget;
class ImageTreeWidget;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The augmentation step of the training workbench: choose annotated images, set the six
// operations, choose a result folder and write augmented copies through the augmentation
// library on a worker thread. The copies are listed in a result tree that is stored with
// the project.
class STUDIO_TRAINING_TEST_EXPORT VXDataAugmentationDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit VXDataAugmentationDlg(QWidget *parent = nullptr);

    // The annotated images of the project, all checked.
    void refreshImages();
    // Writes the result tree's images to the project's augmentation results list; a failure
    // is toasted.
    bool saveResultImageList();
    QStringList checkedImages() const;
    bool isRunning() const { return m_running; }

    // Closing (title bar, Escape, window manager) keeps the parameters the user set in the
    // parameter file; refused during a run.
    bool onClose() override;
    void reject() override;

    AugmentationImageTable *imageTable() const { return m_imageTable; }
    ImageTreeWidget *resultTree() const { return m_resultTree; }
    QList<ControlBaseWidget *> parameterWidgets() const { return m_params; }
    QGridLayout *parameterGrid() const { return m_paramGrid; }
    QLineEdit *resultPathEdit() const { return m_resultPathEdit; }
    QPushButton *resultPathButton() const { return m_resultPathBtn; }
    QPushButton *runButton() const { return m_runBtn; }
    QLabel *preview() const { return m_preview; }

public slots:
    void onCancelButtonClicked();
    void closeDialog();

private slots:
    void onDataEnhanceButtonClicked();
    void onResultPathBtnClicked();
    void selectImageFileSlot(const QString &file, const QString &label);
    void showPreview(const QString &path);

private:
    void initUi();
    void buildParameterWidgets();
    void loadParameterFile();
    bool saveParameterFile();
    bool checkParameters();
    void setResultFolder(const QString &folder);
    void setBusy(bool busy);

    QLabel *m_preview = nullptr;
    AugmentationImageTable *m_imageTable = nullptr;
    QGridLayout *m_paramGrid = nullptr;
    QList<ControlBaseWidget *> m_params;
    QLineEdit *m_resultPathEdit = nullptr;
    QPushButton *m_resultPathBtn = nullptr;
    QPushButton *m_runBtn = nullptr;
    ImageTreeWidget *m_resultTree = nullptr;
    bool m_running = false;
};
