/*
 * Connects the node page with the dialogs that add branches and edit conditions and loops. The
 * flows are registered during static initialisation as callbacks that turn the generic row into
 * its concrete type and call the functions below. The edit functions report whether the data
 * really changed, so that the page rebuilds its rows only then. Condition and loop rows are
 * guarded because they can disappear while a dialog is open.
 */
#include "wfconditionflows.h"

#include "addbranchnodedlg.h"
#include "conditioneditdlg.h"
#include "loopeditdlg.h"
#include "wfnodebranch.h"
#include "wfnodecondition.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "wfnodeloop.h"
#include "wfnodesettingsjson.h"
#include "workflowlogging.h"

#include <QPointer>

namespace {

// The node page runs these when a container row asks to add or edit.
const bool flowsInstalled =
    WFNodeEdit::setAddBranchFlow([](WFNodeEdit *page, WFNode *condition) -> WFNode * {
        // qobject_cast yields null for a row of another type, and addBranch answers null with
        // null. The && chain calls a later setter only if the earlier ones returned true.
        return page ? WFConditionFlows::addBranch(page->nodeList(), qobject_cast<WFNodeCondition *>(condition))
                    : nullptr;
    })
    && WFNodeEdit::setConditionEditFlow([](WFNodeEdit *page, WFNode *condition, const QVariantList &candidates) {
           // The page may be destroyed while the dialog runs, so resetNodes goes through the guard
           // and not through the raw pointer.
           QPointer<WFNodeEdit> guard(page);
           if (page && WFConditionFlows::editCondition(page->nodeList(), qobject_cast<WFNodeCondition *>(condition),
                                                       candidates)
               && guard)
               guard->resetNodes();
       })
    && WFNodeEdit::setLoopEditFlow([](WFNodeEdit *page, WFNode *loop) {
           QPointer<WFNodeEdit> guard(page);
           if (page && WFConditionFlows::editLoop(qobject_cast<WFNodeLoop *>(loop)) && guard)
               guard->resetNodes();
       });

} // namespace

// Returns the new branch, or null when the dialog was cancelled, the condition vanished meanwhile,
// no branch was chosen or the list added no branch row.
WFNodeBranch *WFConditionFlows::addBranch(WFNodeListWidget *list, WFNodeCondition *condition)
{
    if (!list || !condition)
        return nullptr;
    QPointer<WFNodeCondition> guard(condition);
    auto *dlg = new AddBranchNodeDlg;
    dlg->setCondition(condition->conditionData(), condition->childNodes().isEmpty());
    WFNodeBranch *branch = nullptr;
    if (dlg->exec() == QDialog::Accepted && guard) {
        VXToolNode node;
        node.displayNo = -1;
        BranchCondition chosen;
        if (dlg->branchNode(node, chosen)) {
            // The branch condition can be set only on the row that addNode created, so it follows
            // as a second step.
            branch = qobject_cast<WFNodeBranch *>(list->addNode(node, condition->objectName()));
            if (branch)
                branch->setBranchCondition(chosen);
        }
    }
    dlg->deleteLater();
    return branch;
}

bool WFConditionFlows::editCondition(WFNodeListWidget *list, WFNodeCondition *condition)
{
    if (!list || !condition)
        return false;
    // Gathers the candidate inputs itself; the node page supplies its own list to the other
    // overload.
    return editCondition(list, condition, list->availableInputs(condition->uuid(), QStringLiteral("int|float|char*")));
}

bool WFConditionFlows::editCondition(WFNodeListWidget *list, WFNodeCondition *condition,
                                     const QVariantList &candidates)
{
    if (!list || !condition)
        return false;
    QPointer<WFNodeCondition> guard(condition);
    ConditionData data = condition->conditionData();
    // The state before the dialog is kept as JSON so that it can be compared with the result. The
    // dialog's return code is not consulted: whatever operations it holds at the end are written
    // back, and equal text means unchanged.
    const QString before = WFNodeSettingsJson::conditionsToJson(data.compareOps, data.logicOps);
    ConditionEditDlg dlg;
    dlg.setData(candidates, data.compareOps, data.logicOps);
    // Tells the dialog which branches and loops refer to the operations being edited.
    dlg.setExternalUsers(operationUsers(list, condition));
    dlg.exec();
    // The condition may have been deleted during exec, and writing to it would then use a dangling
    // pointer.
    if (!guard)
        return false;
    dlg.operations(data.compareOps, data.logicOps);
    condition->setConditionData(data);
    return WFNodeSettingsJson::conditionsToJson(data.compareOps, data.logicOps) != before;
}

bool WFConditionFlows::editLoop(WFNodeLoop *loop)
{
    if (!loop)
        return false;
    QPointer<WFNodeLoop> guard(loop);
    QList<ConditionData> candidates;
    LoopSettings settings;
    loop->loopEditData(candidates, settings);
    // Works as editCondition does: the settings are written back after the dialog, and the JSON
    // before and after decides the return value.
    const QString before = WFNodeSettingsJson::loopToJson(settings);
    LoopEditDlg dlg;
    dlg.setLoopData(candidates, settings);
    dlg.exec();
    if (!guard)
        return false;
    dlg.loopData(settings);
    loop->setLoopSettings(settings);
    return WFNodeSettingsJson::loopToJson(settings) != before;
}

QMap<QString, QStringList> WFConditionFlows::operationUsers(const WFNodeListWidget *list,
                                                            const WFNodeCondition *condition)
{
    QMap<QString, QStringList> users;
    if (!list || !condition)
        return users;
    // References have the form uuid, '#', operation id. For condition "c1" the reference "c1#2" is
    // entered under key "2"; the '#' in the prefix keeps "c10#2" from matching.
    const QString prefix = condition->uuid() + QLatin1Char('#');
    for (WFNode *row : list->allNodes()) {
        if (auto *branch = qobject_cast<WFNodeBranch *>(row)) {
            const BranchCondition bound = branch->branchCondition();
            if (bound.id.startsWith(prefix))
                users[bound.id.mid(prefix.size())] << QStringLiteral("%1 %2").arg(branch->displayText(false), bound.name);
        } else if (auto *loop = qobject_cast<WFNodeLoop *>(row)) {
            // A loop refers to an operation through its stop condition, in the same form as a
            // branch id.
            const QString stop = loop->loopSettings().condition;
            if (stop.startsWith(prefix))
                users[stop.mid(prefix.size())] << loop->displayText(true);
        }
    }
    return users;
}
