#pragma once

// Uploads one model file (a zip archive, sent as it is) into a model group of the camera.

#include "restaskbase.h"
#include "visionresinfo.h"

#include <QByteArray>

class STUDIO_VISION_EXPORT AddResTask : public ResTaskBase
{
    Q_OBJECT
public:
    AddResTask(QPointer<VXVisionResource> resource, const QString &op, const QString &groupUuid,
               const QString &name, const QString &uuid, const QString &path, const QByteArray &data);
    ~AddResTask() override;
    bool run() override;

signals:
    void onResult(bool success, QString group_id, VisionResInfo info);

private:
    QString m_op;
    QString m_groupUuid;
    QString m_name;
    QString m_uuid;
    QString m_path;
    QByteArray m_data;
};
