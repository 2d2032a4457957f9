#pragma once

// What the node page does when the user adds a branch to a condition, edits a condition's
// operations or edits a loop's stop settings: each runs its dialog modally and stores the
// result in the row. They are installed as the node page's container flows at start; the
// page refreshes and reports the change.

#include "studio_workflow_global.h"

#include <QMap>
#include <QStringList>
#include <QVariantList>

class WFNodeBranch;
class WFNodeCondition;
class WFNodeListWidget;
class WFNodeLoop;

class STUDIO_WORKFLOW_TEST_EXPORT WFConditionFlows
{
public:
    // The branch row the add-branch dialog made under the condition, or null when cancelled.
    static WFNodeBranch *addBranch(WFNodeListWidget *list, WFNodeCondition *condition);
    // True when the condition editor changed the operations. The operands offered are the
    // outputs of the nodes above (int, float, char*), unless given.
    static bool editCondition(WFNodeListWidget *list, WFNodeCondition *condition);
    static bool editCondition(WFNodeListWidget *list, WFNodeCondition *condition, const QVariantList &candidates);
    // True when the loop editor changed the settings.
    static bool editLoop(WFNodeLoop *loop);
    // Operation id -> the branches and loops of the list naming it ("IF count ok", "Loop 3").
    static QMap<QString, QStringList> operationUsers(const WFNodeListWidget *list, const WFNodeCondition *condition);
};
