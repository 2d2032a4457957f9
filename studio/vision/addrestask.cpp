#include "addrestask.h"

#include "visionlogging.h"
#include "vxvisionresource.h"

#include <QThread>

AddResTask::AddResTask(QPointer<VXVisionResource> resource, const QString &op, const QString &groupUuid,
                       const QString &name, const QString &uuid, const QString &path, const QByteArray &data)
    : ResTaskBase(resource)
    , m_op(op)
    , m_groupUuid(groupUuid)
    , m_name(name)
    , m_uuid(uuid)
    , m_path(path)
    , m_data(data)
{
    qCDebug(lcVision) << "AddResTask::AddResTask()..." << m_taskId;
}

AddResTask::~AddResTask() { qCDebug(lcVision) << "AddResTask::~AddResTask()..." << m_taskId; }

bool AddResTask::run()
{
    qCDebug(lcVision) << "AddResTask::run..." << QThread::currentThreadId() << m_taskId << m_op << m_groupUuid
                      << m_name << m_uuid << m_path << m_data.size();
    bool ok = false;
    VisionResInfo info;
    if (VXVisionResource *resource = m_resource.data())
        info = resource->uploadModel(QStringLiteral("AMOLOD"), m_op, m_groupUuid, m_name, m_uuid, m_path, m_data, &ok);
    emit onResult(ok, m_groupUuid, info);
    return ok;
}
