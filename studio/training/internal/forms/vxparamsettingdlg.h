#pragma once
#include "studio_training_global.h"

#include "wdialogex.h"

#include <QList>

class ControlBaseWidget;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The training parameters of the open project: where it trains, the form of
// "ParamSettingDialog", a model description and the model folder, kept in its "param" file.
class STUDIO_TRAINING_TEST_EXPORT VXParamSettingDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit VXParamSettingDlg(QWidget *parent = nullptr);

    // Refuses (stays open) on an invalid value or a file that could not be written.
    bool onOk() override;

    QList<ControlBaseWidget *> paramWidgets() const { return m_widgets; }
    QGridLayout *paramGrid() const { return m_grid; }
    QRadioButton *cloudButton() const { return m_cloud; }
    QRadioButton *localButton() const { return m_local; }
    QLineEdit *modelDescEdit() const { return m_desc; }
    QLineEdit *savePathEdit() const { return m_savePath; }
    QPushButton *selectPathButton() const { return m_pathBtn; }

    // Columns of the parameter grid for a page of n controls.
    static int gridColumns(int n) { return n > 8 ? 3 : 2; }

private slots:
    void onSelectPathBtnClicked();

private:
    void initUi();
    void loadParamFile();
    bool saveParamFile();
    bool checkParams();

    QGridLayout *m_grid = nullptr;
    QRadioButton *m_cloud = nullptr;
    QRadioButton *m_local = nullptr;
    QLineEdit *m_desc = nullptr;
    QLineEdit *m_savePath = nullptr;
    QPushButton *m_pathBtn = nullptr;
    QList<ControlBaseWidget *> m_widgets;
};
