#pragma once
#include "studio_training_global.h"

#include "wdialogex.h"

class ComboBoxEx;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QSemaphore;
class QVBoxLayout;

// Where training work begins: create a project (name, type, device, parent folder) or
// open one; both fill the process-wide project stores. The result code tells the caller
// what happened.
class STUDIO_TRAINING_TEST_EXPORT VXTrainingIndexDlg : public WDialogEx
{
    Q_OBJECT
public:
    enum Result { ProjectCreated = 100, ProjectOpened = 101, OcrChosen = 102 };
    // The loader's outcomes: 0 loaded, then the first store that failed.
    enum LoadResult {
        Loaded = 0,
        ProjectFileFailed = -1,
        ImageListFailed = -2,
        GraphicsFailed = -3,
        LabelsFailed = -4
    };

    explicit VXTrainingIndexDlg(QWidget *parent = nullptr);
    ~VXTrainingIndexDlg() override;

    void setDeviceName(const QString &name);
    QString deviceName() const { return m_deviceName; }

    // Fills the stores from a project folder, stopping at the first failure; releases one
    // permit on done (when given) as its very last step.
    static void loadProjectData(const QString &folder, int *result, QSemaphore *done);
    // A name that stays one folder inside the parent.
    static bool isValidProjectName(const QString &name);

private:
    void initUi();
    QBoxLayout *addRowLayout(const QString &caption, QWidget *field, QWidget *extra);
    void onTrainTypeChanged(const QString &text);
    void onProjPathBtnClicked();
    void onNewProjBtnClicked();
    void onOpenProjBtnClicked();
    void onOcrBtnClicked();
    bool createProject(const QString &projectDir, const QString &parent, const QString &name);

    static constexpr int LabelWidth = 60;
    static constexpr int OcrBtnMinWidth = 30;
    static constexpr int BtnSpacing = 50;
    static constexpr int RowSpacing = 6;
    static constexpr int RowMargin = 3;

    QLineEdit *m_nameEdit = nullptr;
    ComboBoxEx *m_typeBox = nullptr;
    ComboBoxEx *m_deviceBox = nullptr;
    QLineEdit *m_pathEdit = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QString m_deviceName;
};
