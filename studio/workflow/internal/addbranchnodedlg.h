#pragma once

// Adds a branch to a condition node: IF, ELSE IF or ELSE, and for the first two the compare
// or logic operation it is bound to. A condition's first branch can only be an IF.

#include "studio_workflow_global.h"
#include "vxsolutiontypes.h"
#include "wdialogex.h"
#include "wfnodesettings.h"

class ComboBoxEx;
class QListWidget;

class STUDIO_WORKFLOW_TEST_EXPORT AddBranchNodeDlg : public WDialogEx
{
    Q_OBJECT
public:
    AddBranchNodeDlg();
    ~AddBranchNodeDlg() override;

    bool setCondition(const ConditionData &data, bool firstBranch);
    bool branchNode(VXToolNode &node, BranchCondition &condition) const;
    bool onOk() override;

    ComboBoxEx *kindCombo() const { return m_kind; }
    QListWidget *operationList() const { return m_list; }

private:
    void initUi();

    ComboBoxEx *m_kind = nullptr;
    QListWidget *m_list = nullptr;
};
