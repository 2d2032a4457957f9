#pragma once

// The compact JSON texts of the condition, branch and loop settings, as the camera reads them
// from a node's "conditions" parameter. Writers sort keys and escape every character outside
// printable ASCII, so equal settings always give the same bytes. Readers never fail on the
// shape of the content: a text that is not a JSON object returns false and changes nothing.

#include "studio_workflow_global.h"
#include "wfnodesettings.h"

#include <QJsonValue>
#include <QString>

class STUDIO_WORKFLOW_TEST_EXPORT WFNodeSettingsJson
{
public:
    static QString conditionsToJson(const QList<CompareOpData> &compare, const QList<LogicOpData> &logic);
    static bool conditionsFromJson(const QString &text, QList<CompareOpData> &compare, QList<LogicOpData> &logic);

    static QString branchToJson(const BranchCondition &condition);
    static bool branchFromJson(const QString &text, BranchCondition &condition);

    static QString loopToJson(const LoopSettings &settings);
    static bool loopFromJson(const QString &text, LoopSettings &settings);

    // Compact, keys ascending, non-ASCII as \uXXXX.
    static QString compact(const QJsonValue &value);
};
