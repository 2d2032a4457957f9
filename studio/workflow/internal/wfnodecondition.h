#pragma once

// The row of a condition node ("zqConditionNode"): its compare and logic operations, stored
// as the node's settings text, and its branches as child rows.

#include "studio_workflow_global.h"
#include "wfnodecontainer.h"
#include "wfnodesettings.h"

class STUDIO_WORKFLOW_TEST_EXPORT WFNodeCondition : public WFNodeContainer
{
    Q_OBJECT
public:
    explicit WFNodeCondition(QWidget *parent = nullptr);

    int nodeKind() const override { return Condition; }
    QDomElement toNodeElement(QDomDocument &doc, int &index, const VXNodeData &override, bool &found) override;
    void onSetPropertyValues() override;

    ConditionData conditionData() const;
    void setConditionData(const ConditionData &data);

    static QString toConditionsJson(const QList<CompareOpData> &compare, const QList<LogicOpData> &logic);
    static bool fromConditionsJson(const QString &text, QList<CompareOpData> &compare, QList<LogicOpData> &logic);

protected:
    // A comparison's side bound to a gone node is left empty, for the user to choose again.
    QStringList dropOwnBindings(const std::function<bool(const QString &uuid)> &exists) override;

private:
    ConditionData m_data;
};
