#pragma once

// Fetches one template image (thumbnail or full size) into the camera's template cache.

#include "restaskbase.h"

class STUDIO_VISION_TEST_EXPORT GetTemplateTask : public ResTaskBase
{
    Q_OBJECT
public:
    GetTemplateTask(QPointer<VXVisionResource> resource, const QString &groupUuid,
                    const QString &templateUuid, bool small);
    ~GetTemplateTask() override;
    bool run() override;

signals:
    void onResult(bool success, QString group_id, QString template_id);

private:
    QString m_groupUuid;
    QString m_templateUuid;
    bool m_small = false;
};
