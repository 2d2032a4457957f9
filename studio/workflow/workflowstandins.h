#pragma once

#include "studio_workflow_global.h"
#include "workfloweditorframe.h"

// Stand-in for the workflow editor frame, until that frame is built: it shows the workflow's
// name with Back and Save. The pre-processing table and editor its includers used to find
// here are the real ones now.
#include "preimagemethodtable.h"
#include "vxpreimagedlg.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// Stand-in workflow editor: shows the workflow's name; Back reports 0, Save 1.
class STUDIO_WORKFLOW_EXPORT WFEditFrame : public WorkflowEditorFrame
{
    Q_OBJECT
public:
    explicit WFEditFrame(QWidget *parent = nullptr);

    void setWorkflow(QPointer<VXDeviceConnector> device, const WorkflowData &workflow) override;
    WorkflowData workflow() const override { return m_workflow; }
    QString getCameraSettings() const override { return QString(); }
    QLabel *nameLabel() const { return m_name; }
    bool lastSaveResult() const { return m_lastSave; }

public slots:
    void onSaveSolutionResult(bool ok) override { m_lastSave = ok; }

private:
    WorkflowData m_workflow;
    QLabel *m_name = nullptr;
    bool m_lastSave = false;
};

// Fills the solution editor's workflow-editor factory.
STUDIO_WORKFLOW_EXPORT void registerWorkflowEditor();
