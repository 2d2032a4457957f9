#pragma once

// The solutions stored on a camera: which one is in use, new, delete, apply, reload and
// the time order. Every change goes through the camera's solution service; the rows are
// rebuilt from its cache whenever it reports one.

#include "studio_vision_global.h"
#include "wdialogex.h"

#include <QPointer>

class PushButtonEx;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SolutionManageItem;
class VXDeviceConnector;
class VXVisionSolution;

class STUDIO_VISION_TEST_EXPORT SolutionManageDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit SolutionManageDlg(QWidget *parent = nullptr);
    ~SolutionManageDlg() override;

    void exec(QPointer<VXDeviceConnector> connector);
    // A solution was applied (its SOLUSE answered): the page reads it, whatever it showed.
    bool applied() const { return m_applied; }
    SolutionManageItem *selectedItem() const;

    QListWidget *list() const { return m_list; }
    int maxSolutions() const { return m_maxSolutions; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool onClose() override;

public slots:
    void updateSolutionList();

private slots:
    void on_btnNew_clicked();
    void on_btnRefresh_clicked();
    void on_btnSort_clicked();
    void on_btnApply_clicked();
    void OnSolutionSelectChanged();

private:
    void buildUi();
    void initUi();
    void load();

    bool m_closing = false;
    bool m_applied = false;
    int m_maxSolutions = -1;
    QPointer<VXVisionSolution> m_service;
    PushButtonEx *m_btnNew = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    QPushButton *m_btnSort = nullptr;
    QPushButton *m_btnApply = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_labMaxTips = nullptr;
    QLabel *m_labName = nullptr;
    QLabel *m_labModifyTime = nullptr;
    QLabel *m_labBirthTime = nullptr;
    QLineEdit *m_lnedName = nullptr;
};
