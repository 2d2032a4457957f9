#pragma once

// The run view's editing pane: edits the solution in use on the camera in two steps (the
// workflow list and the hidden output step), saves it back, discards edits and exports it
// to a ".zq" file. Workflow editors open as popups over it. What it reports to the run view
// around it goes through the view's services, handed in by the view that makes it.

#include "editnavframe.h"
#include "vxsolutiontypes.h"

#include <QDomDocument>
#include <QPointer>
#include <QVector>

class QLabel;
class QPushButton;
class QStackedWidget;
class VisionFrameServices;

class STUDIO_VISION_TEST_EXPORT SolutionEditFrame : public EditNavFrame
{
    Q_OBJECT
public:
    explicit SolutionEditFrame(QWidget *parent = nullptr);
    ~SolutionEditFrame() override;

    // The run view's services, for this editor and the workflow editors it opens; none:
    // an editor on its own, reporting to no view.
    void setFrameServices(VisionFrameServices *services);
    VisionFrameServices *frameServices() const;

    bool setDevice(QPointer<VXDeviceConnector> device);
    bool deserializedSolution(const QString &xml);
    // 1 written, 0 a page gave no usable XML, -1 a page refused its check.
    int serializeSolution(QString &out);
    int saveSolution(const QString &solId);
    bool doSaveSolution();
    bool loadFromDevice();
    bool closeAllPopupPanels();
    QString getCameraSettings() const;
    void updateTriggerIds();

    bool canClose() override;
    bool canLeave() override;
    void onCurrentPageChanged(EditNavPage *page) override;

    QString solutionName() const { return m_name; }
    // The solution the pages were read from; saves go there.
    QString loadedId() const { return m_loadedId; }
    // The workflows of the solution being edited, their node groups read.
    QVector<WorkflowData> workflows() const;
    QPointer<VXDeviceConnector> connector() const { return m_device; }
    bool hasUnsavedChanges() const;
    // False after a solution in use could not be read: nothing may be saved over it.
    bool isLoaded() const { return !m_loadFailed; }

signals:
    void saveSolutionResult(bool ret);

public slots:
    void doExportSolution();
    void doRestoreSolution();
    void checkSolutionChanged();

protected slots:
    void OnChangePageBtnClicked();
    void OnResultDisplayBtnClicked();

private:
    void buildUi();
    void initUi();
    void setLoadFailed(bool failed);

    QString m_name;
    QString m_loadedId;
    bool m_loadFailed = false;
    QPointer<VisionFrameServices> m_services;
    QStackedWidget *m_stackedWidget = nullptr;
    QStackedWidget *m_stackedWidgetEdit = nullptr;
    QWidget *m_pageEdit = nullptr;
    QWidget *m_widgetTitle = nullptr;
    QWidget *m_widgetTools = nullptr;
    QWidget *m_widgetBottom = nullptr;
    // Kept across saves (see serializeSolution).
    QDomDocument m_saveDoc;
    QPushButton *m_btnWorkflowManage = nullptr;
    QPushButton *m_btnOutputConfig = nullptr;
    QPushButton *m_btnResultDisplay = nullptr;
    QPushButton *m_btnExport = nullptr;
    QPushButton *m_btnRestore = nullptr;
    QPushButton *m_btnSolutions = nullptr;
    QPushButton *m_btnSave = nullptr;
    QLabel *m_labLoadFailed = nullptr;
};
