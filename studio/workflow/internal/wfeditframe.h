#pragma once

#include "studio_workflow_global.h"

// The workflow editor the solution editor opens over its workflow list: the node page and
// the output page of one workflow, the Workflow element built from them and from the ROIs
// on the vision image, node and workflow tests on the camera (TSTONE, TSTSTX, TSTSTP), the
// camera node's settings for single captures, and the close checks.

#include "wfchangesummary.h"
#include "workfloweditorframe.h"

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class WFNodeEdit;
class WFOutputConfig;

class STUDIO_WORKFLOW_TEST_EXPORT WFEditFrame : public WorkflowEditorFrame
{
    Q_OBJECT
public:
    using TestOnResult = std::function<void(const QString &replyId, bool ok, QObject *context)>;
    using TestOnSent = std::function<void(int attempt, const QString &requestId)>;

    // Sends of a stop before it counts as failed, and the pause between them.
    static constexpr int StopAttempts = 3;
    static constexpr int RetryDelayMs = 50;

    explicit WFEditFrame(QWidget *parent = nullptr);
    ~WFEditFrame() override;

    void setWorkflow(QPointer<VXDeviceConnector> device, const WorkflowData &workflow) override;
    WorkflowData workflow() const override { return m_workflow; }
    QString getCameraSettings() const override;

    QString doTest(SOLOperation op, const VXNodeData &node, const TestOnResult &onResult,
                   const TestOnSent &onSent, QObject *context);
    QString saveNodeToSolution(const VXNodeData &override);
    bool makeWorkflowXml(QString &xml, const VXNodeData &override);
    VXPropertyValue getNodeSettings(const VXToolNode &node) const;
    static QString cameraSettingsJson(const VXPropertyValue &values);

    bool canClose() override;
    bool canLeave() override;
    void onCurrentPageChanged(EditNavPage *page) override;

    bool isTestRunning() const { return m_testRunning; }
    bool loadFailed() const { return m_loadFailed; }
    bool lastSaveResult() const { return m_saveResult; }
    WFNodeEdit *nodePage() const { return m_nodeEdit; }
    WFOutputConfig *outputPage() const { return m_outputConfig; }
    QLabel *nameLabel() const { return m_labName; }
    QPushButton *saveButton() const { return m_btnSave; }
    QPushButton *okButton() const { return m_btnOK; }
    QPushButton *backButton() const { return m_btnBack; }

public slots:
    void onSaveSolutionResult(bool ok) override;
    void on_btnBack_clicked();
    void on_btnSave_clicked();
    void on_btnOK_clicked();
    void OnChangePageBtnClicked();
    void checkWorkflowChanged();

private:
    void buildForm();
    void init();
    bool loadWorkflow(const WorkflowData &workflow);
    void setChangedFlag(bool changed);
    // The Workflow element of the pages into the record; false (with a toast) when a page
    // could not write.
    bool storeWorkflow();
    void finishTest(SOLOperation op, const QString &replyId, bool ok, QObject *context);
    void onSessionRenewed(bool ok);
    // Remembers the workflow as loaded or saved; the Back question names what differs.
    void takeSnapshot();
    QStringList changesSinceSnapshot() const;
    QString outputsXml() const;
    QString roisXml() const;

    WorkflowData m_workflow;
    bool m_saveResult = false;
    bool m_testRunning = false;
    bool m_loadFailed = false;
    WFChangeSummary m_changes;
    WFChangeSummary m_beforeSave;

    QStackedWidget *m_stackedWidget = nullptr;
    QStackedWidget *m_stackedWidgetEdit = nullptr;
    QWidget *m_widgetTitle = nullptr;
    QWidget *m_widgetNavBtns = nullptr;
    QPushButton *m_btnBack = nullptr;
    QLabel *m_labName = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnNodeEdit = nullptr;
    QPushButton *m_btnOutputConfig = nullptr;
    WFNodeEdit *m_nodeEdit = nullptr;
    WFOutputConfig *m_outputConfig = nullptr;
};
