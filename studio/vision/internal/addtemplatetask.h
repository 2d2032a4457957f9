#pragma once

// Uploads one template image (a bitmap file or a camera image) into a template group.

#include "restaskbase.h"
#include "visionresinfo.h"

#include <QByteArray>

class STUDIO_VISION_TEST_EXPORT AddTemplateTask : public ResTaskBase
{
    Q_OBJECT
public:
    AddTemplateTask(QPointer<VXVisionResource> resource, const QString &op, const QString &groupUuid,
                    const QString &name, const QByteArray &data);
    ~AddTemplateTask() override;
    bool run() override;

signals:
    void onResult(bool success, QString group_id, VisionResInfo info);

private:
    QString m_op;
    QString m_groupUuid;
    QString m_name;
    QByteArray m_data;
};
