#pragma once

// Makes one logic operation: a name, AND or OR, and the earlier operations it combines.

#include "studio_workflow_global.h"
#include "wdialogex.h"
#include "wfnodesettings.h"

class ComboBoxEx;
class QLineEdit;
class QListWidget;

class STUDIO_WORKFLOW_TEST_EXPORT LogicOpEditDlg : public WDialogEx
{
    Q_OBJECT
public:
    LogicOpEditDlg();
    ~LogicOpEditDlg() override;

    bool setOperations(const QList<CompareOpData> &compare, const QList<LogicOpData> &logic);
    bool onOk() override;

    QString operatorText() const;
    // The ticked operations' ids from top to bottom: compare operations before logic ones.
    QStringList checkedIds() const;

    QLineEdit *nameEdit() const { return m_name; }
    ComboBoxEx *operatorCombo() const { return m_operator; }
    QListWidget *operandList() const { return m_list; }

private:
    void initUi();

    QLineEdit *m_name = nullptr;
    ComboBoxEx *m_operator = nullptr;
    QListWidget *m_list = nullptr;
};
