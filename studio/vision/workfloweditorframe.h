#pragma once

// The workflow editor as the solution editor opens it. The editor itself lives on a higher
// floor (studio_workflow), whose register function fills the factory; without one no
// editor opens. The run view's services come in through setFrameServices, made by whoever
// opens the editor.

#include "editnavframe.h"
#include "vxsolutiontypes.h"

#include <QPointer>

#include <functional>

class VisionFrameServices;

class STUDIO_VISION_EXPORT WorkflowEditorFrame : public EditNavFrame
{
    Q_OBJECT
public:
    using Factory = std::function<WorkflowEditorFrame *(QWidget *parent)>;

    explicit WorkflowEditorFrame(QWidget *parent = nullptr) : EditNavFrame(parent) {}

    virtual void setWorkflow(QPointer<VXDeviceConnector> device, const WorkflowData &workflow) = 0;
    virtual WorkflowData workflow() const = 0;
    virtual QString getCameraSettings() const = 0;

    // The run view the editor works over (its image, camera images, test counting); none:
    // an editor on its own.
    void setFrameServices(VisionFrameServices *services);
    VisionFrameServices *frameServices() const;

    static void setFactory(const Factory &factory);
    // A new editor with the object name "WFEditFrame", or null without a factory.
    static WorkflowEditorFrame *create(QWidget *parent);

public slots:
    virtual void onSaveSolutionResult(bool ok) = 0;

signals:
    // 0 the user left, 1 the user saved, 2 the user confirmed with OK.
    void editFinished(int result);

private:
    QPointer<VisionFrameServices> m_services;
};
