#pragma once

// The settings a condition, branch or loop row keeps in its "conditions" parameter: plain
// values, copied freely.

#include <QList>
#include <QString>
#include <QStringList>

// One comparison of an earlier node's output with another output or a literal.
struct CompareOpData
{
    QString id;
    QString name;
    QString type;           // "int", "float" or "char*"
    QString left_dep_value; // binding id "node#output"
    QString op;
    QString right_dep_type; // "DEPENDENCY" or "FIXED"
    QString right_dep_value;
};

// AND or OR over earlier operations of the same node (compare ids first, then logic ids).
struct LogicOpData
{
    QString id;
    QString name;
    QString op;
    QStringList dep_ids;
};

// A condition node's operations; branches and loops refer to them as "nodeUuid#opId".
struct ConditionData
{
    QString uuid;
    QList<CompareOpData> compareOps;
    QList<LogicOpData> logicOps;
};

// What a branch is bound to: empty for an ELSE branch.
struct BranchCondition
{
    QString id;
    QString name;
};

// When a loop stops: after counter passes, after timer, or when condition holds
// ("NULL" for none; empty until the loop was first edited).
struct LoopSettings
{
    int counter = 0;
    int timer = 0;
    QString condition;
};
