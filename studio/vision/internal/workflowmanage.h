/*
 * Declares the page that joins the workflow list to the solution editor's load, save and change
 * checks through the EditNavPage overrides. The row signals of WorkflowListWidget carry the same
 * arguments as the slots here: a workflow id for edit and remove, nothing for a changed list, a
 * bool for a changed edit state. Workflows are addressed by that id string, not by row.
 */
#pragma once

// The solution editor's first step: the solution's workflows, capped at the camera's limit.
// Adds, clears, removes, renames and re-configures workflows, and opens one in the
// workflow editor over the solution editor.

#include "editnavpage.h"

#include <QMap>

class PushButtonEx;
class QPushButton;
class WorkflowEditorFrame;
class WorkflowListWidget;

class STUDIO_VISION_TEST_EXPORT WorkflowManage : public EditNavPage
{
    Q_OBJECT
public:
    explicit WorkflowManage(QWidget *parent = nullptr);
    ~WorkflowManage() override;

    int pageId() const override { return 0; }
    QString elementName() const override { return QStringLiteral("Workflows"); }
    bool setDevice(QPointer<VXDeviceConnector> device) override;
    bool check() override;
    bool fromXml(const QString &xml, const QVariant &param) override;
    bool toXml(QString &xml, const QVariant &param) override;
    bool toElement(QDomDocument &doc, QDomElement &element, const QVariant &param) override;
    bool isChanged() override;
    void clearChanged() override;

    QMap<QString, QString> triggerMap() const;
    QVector<WorkflowData> workflows() const;
    QString getCameraSettings() const;
    // Can be negative: the field starts at -1, which is no usable count, so code comparing against
    // it must allow for a limit not yet known.
    int maxWorkflows() const { return m_maxWorkflows; }
    WorkflowListWidget *list() const { return m_list; }

public slots:
    void showWorkflowEdit(const QString &id);

private slots:
    void on_btnAdd_clicked();
    void on_btnClear_clicked();
    void onRemoveWorkflow(const QString &id);
    void onListChanged();
    void onEditChanged(bool changed);

private:
    void initUi();
    void onWorkflowEditFinished(WorkflowEditorFrame *editor, int result);

    int m_maxWorkflows = -1;
    PushButtonEx *m_btnAdd = nullptr;
    QPushButton *m_btnCopy = nullptr;
    QPushButton *m_btnClear = nullptr;
    WorkflowListWidget *m_list = nullptr;
};
