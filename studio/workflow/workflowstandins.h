#pragma once

#include "studio_workflow_global.h"
#include "workfloweditorframe.h"

// Stand-ins for the workflow editor, until that editor is built: the image pre-processing
// method table shows a setting as its own text, the list editor is one line edit, and the
// workflow editor frame shows the workflow's name with Back and Save. The workflow editor
// replaces them and deletes this file.

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class VXDeviceCommand;

class STUDIO_WORKFLOW_EXPORT PreImageMethodTable
{
public:
    PreImageMethodTable() = default;
    // Keeps the limit text; the stand-in reads nothing from it.
    void load(const QString &limitText) { m_limit = limitText; }
    QString limitText() const { return m_limit; }
    // The display text of a pre-processing setting: the setting text itself.
    QString toDisplayText(const QString &setting) const { return setting; }

private:
    QString m_limit;
};

class STUDIO_WORKFLOW_EXPORT VXPreImageDlg : public QWidget
{
    Q_OBJECT
public:
    VXPreImageDlg(QPointer<VXDeviceCommand> command, const PreImageMethodTable *table,
                  QWidget *parent = nullptr);
    void setValue(const QString &setting);
    QString value() const;
    QLineEdit *editor() const { return m_edit; }

signals:
    void signal_change(QString nValue);

private:
    QPointer<VXDeviceCommand> m_command;
    PreImageMethodTable m_table;
    QLineEdit *m_edit = nullptr;
};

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
