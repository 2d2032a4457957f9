#pragma once

// The row of a loop node ("zqLoopNode"): when the body (its child rows) stops repeating, by
// count, time or a condition of a condition node among its direct children.

#include "studio_workflow_global.h"
#include "wfnodecontainer.h"
#include "wfnodesettings.h"

class STUDIO_WORKFLOW_TEST_EXPORT WFNodeLoop : public WFNodeContainer
{
    Q_OBJECT
public:
    explicit WFNodeLoop(QWidget *parent = nullptr);

    int nodeKind() const override { return Loop; }
    QDomElement toNodeElement(QDomDocument &doc, int &index, const VXNodeData &override, bool &found) override;
    void onSetPropertyValues() override;

    // The conditions the loop may stop on (direct child condition rows with operations) and
    // the loop's settings.
    void loopEditData(QList<ConditionData> &candidates, LoopSettings &settings) const;
    LoopSettings loopSettings() const { return m_settings; }
    void setLoopSettings(const LoopSettings &settings);

    static QString toConditionsJson(const LoopSettings &settings);
    static bool fromConditionsJson(const QString &text, LoopSettings &settings);

private:
    LoopSettings m_settings;
};
