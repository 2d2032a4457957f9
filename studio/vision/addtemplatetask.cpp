#include "addtemplatetask.h"

#include "visionlogging.h"
#include "vxvisionresource.h"

#include <QThread>

AddTemplateTask::AddTemplateTask(QPointer<VXVisionResource> resource, const QString &op, const QString &groupUuid,
                                 const QString &name, const QByteArray &data)
    : ResTaskBase(resource)
    , m_op(op)
    , m_groupUuid(groupUuid)
    , m_name(name)
    , m_data(data)
{
    qCDebug(lcVision) << "AddTemplateTask::AddTemplateTask()..." << m_taskId;
}

AddTemplateTask::~AddTemplateTask() { qCDebug(lcVision) << "AddTemplateTask::~AddTemplateTask()..." << m_taskId; }

bool AddTemplateTask::run()
{
    qCDebug(lcVision) << "AddTemplateTask::run..." << QThread::currentThreadId() << m_taskId << m_op << m_groupUuid
                      << m_data.size();
    bool ok = false;
    VisionResInfo info;
    if (VXVisionResource *resource = m_resource.data())
        info = resource->uploadTemplate(m_op, m_groupUuid, m_name, m_data, &ok);
    emit onResult(ok, m_groupUuid, info);
    return ok;
}
