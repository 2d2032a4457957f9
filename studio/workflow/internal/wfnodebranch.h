#pragma once

// The row of one branch of a condition ("zqBranchNode", a child of the condition row): IF,
// ELSE IF or ELSE, the operation it is bound to, and its tools as child rows. It writes a
// "Nodes" element of its own, never moves and has no edit button.

#include "studio_workflow_global.h"
#include "wfnode.h"
#include "wfnodesettings.h"

class QLabel;

class STUDIO_WORKFLOW_TEST_EXPORT WFNodeBranch : public WFNode
{
    Q_OBJECT
public:
    explicit WFNodeBranch(QWidget *parent = nullptr);

    int nodeKind() const override { return Branch; }
    void refreshDisplay() override;
    QDomElement toNodeElement(QDomDocument &doc, int &index, const VXNodeData &override, bool &found) override;
    int operationFlags() const override { return CanDelete; }
    void onSetPropertyValues() override;

    BranchCondition branchCondition() const { return m_condition; }
    void setBranchCondition(const BranchCondition &condition);

    static QString toConditionsJson(const BranchCondition &condition);
    static bool fromConditionsJson(const QString &text, BranchCondition &condition);

    QLabel *titleLabel() const { return m_title; }
    QLabel *conditionLabel() const { return m_conditionLabel; }
    QToolButton *addButton() const { return m_addButton; }
    QToolButton *deleteButton() const { return m_deleteButton; }

private:
    void initUi();

    QLabel *m_title = nullptr;
    QLabel *m_conditionLabel = nullptr;
    QToolButton *m_addButton = nullptr;
    QToolButton *m_deleteButton = nullptr;
    BranchCondition m_condition;
};
