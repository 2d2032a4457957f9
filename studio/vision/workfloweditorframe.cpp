/*
 * Keeps one factory for the whole process, from which create() makes editors, and for each editor
 * a guarded pointer to its services, which reads null once they are destroyed.
 */
#include "workfloweditorframe.h"

#include "visionframeservices.h"

namespace {
WorkflowEditorFrame::Factory &factory()
{
    // Built on first use, so setFactory() works however early it is called.
    static WorkflowEditorFrame::Factory f;
    return f;
}
} // namespace

void WorkflowEditorFrame::setFactory(const Factory &f) { factory() = f; }

WorkflowEditorFrame *WorkflowEditorFrame::create(QWidget *parent)
{
    if (!factory())
        return nullptr;
    WorkflowEditorFrame *editor = factory()(parent);
    if (editor)
        editor->setObjectName(QStringLiteral("WFEditFrame"));
    return editor;
}

void WorkflowEditorFrame::setFrameServices(VisionFrameServices *services) { m_services = services; }

VisionFrameServices *WorkflowEditorFrame::frameServices() const { return m_services.data(); }
