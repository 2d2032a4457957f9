#pragma once

// The workflow editor as the solution editor opens it. The editor itself lives on a higher
// floor (studio_workflow), whose register function fills the factory; without one no
// editor opens.

#include "editnavframe.h"
#include "vxsolutiontypes.h"

#include <functional>

class STUDIO_VISION_EXPORT WorkflowEditorFrame : public EditNavFrame
{
    Q_OBJECT
public:
    using Factory = std::function<WorkflowEditorFrame *(QWidget *parent)>;

    explicit WorkflowEditorFrame(QWidget *parent = nullptr) : EditNavFrame(parent) {}

    virtual void setWorkflow(QPointer<VXDeviceConnector> device, const WorkflowData &workflow) = 0;
    virtual WorkflowData workflow() const = 0;
    virtual QString getCameraSettings() const = 0;

    static void setFactory(const Factory &factory);
    // A new editor with the object name "WFEditFrame", or null without a factory.
    static WorkflowEditorFrame *create(QWidget *parent);

public slots:
    virtual void onSaveSolutionResult(bool ok) = 0;

signals:
    // 0 the user left, 1 the user saved, 2 the user confirmed with OK.
    void editFinished(int result);
};
