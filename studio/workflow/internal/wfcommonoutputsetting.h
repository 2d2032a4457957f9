#pragma once

#include "studio_workflow_global.h"

// The workflow's output item ("WorkflowOutputs"): the common output item whose choice of
// output image ("output_image") follows the workflow's nodes.

#include "commonoutputsetting.h"

class WFOutputConfig;

class WFCommonOutputSetting : public CommonOutputSetting
{
    Q_OBJECT
public:
    explicit WFCommonOutputSetting(QWidget *parent = nullptr);

    // The options of one control of the item's settings, such as "output_image".
    void setControlData(const QString &controlId, const QVariant &options) override;

protected:
    void preparePages(_tagVXPropertyInfo *info) override;

private:
    WFOutputConfig *m_page = nullptr;
};
