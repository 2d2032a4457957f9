/*
 * Keeps the list of control registrars and runs it on request, and sets the factory for the editor
 * frame.
 */
#include "workflowregistration.h"

#include "vxroicontrols.h"
#include "wfeditframe.h"

#include <QVector>

namespace {
// A static inside the function is built on first use, so static initialisers of other units can
// add to it in any order.
QVector<WorkflowControlRegistrar> &registrars()
{
    static QVector<WorkflowControlRegistrar> list;
    return list;
}
} // namespace

// A repeated function is not added twice but still returns true; only null gives false.
bool addWorkflowControlRegistrar(WorkflowControlRegistrar registrar)
{
    if (!registrar)
        return false;
    if (!registrars().contains(registrar))
        registrars().append(registrar);
    return true;
}

void registerWorkflowControls()
{
    registerRoiControls();
    for (WorkflowControlRegistrar registrar : qAsConst(registrars()))
        registrar();
}

void registerWorkflowEditor()
{
    WorkflowEditorFrame::setFactory([](QWidget *parent) -> WorkflowEditorFrame * { return new WFEditFrame(parent); });
}
