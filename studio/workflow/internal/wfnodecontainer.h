#pragma once

// The common row of condition and loop nodes: the expand button, the title with the node's
// number, and move, add, edit and delete buttons. Both may always be deleted; what they
// write and read is their own.

#include "studio_workflow_global.h"
#include "wfnode.h"

class QLabel;

class STUDIO_WORKFLOW_TEST_EXPORT WFNodeContainer : public WFNode
{
    Q_OBJECT
public:
    explicit WFNodeContainer(QWidget *parent = nullptr);

    void refreshDisplay() override;
    int operationFlags() const override;

    QLabel *titleLabel() const { return m_title; }
    QToolButton *addButton() const { return m_addButton; }
    QToolButton *editButton() const { return m_editButton; }
    QToolButton *deleteButton() const { return m_deleteButton; }

protected:
    QToolButton *moveButtonsBefore() const override { return m_addButton; }

private:
    void initUi();

    QLabel *m_title = nullptr;
    QToolButton *m_addButton = nullptr;
    QToolButton *m_editButton = nullptr;
    QToolButton *m_deleteButton = nullptr;
};
