#include "gettemplatetask.h"

#include "visionlogging.h"
#include "vxvisionresource.h"

#include <QThread>

GetTemplateTask::GetTemplateTask(QPointer<VXVisionResource> resource, const QString &groupUuid,
                                 const QString &templateUuid, bool small)
    : ResTaskBase(resource, templateUuid)
    , m_groupUuid(groupUuid)
    , m_templateUuid(templateUuid)
    , m_small(small)
{
    qCDebug(lcVision) << "GetTemplateTask::GetTemplateTask()..." << m_taskId;
}

GetTemplateTask::~GetTemplateTask()
{
    qCDebug(lcVision) << "GetTemplateTask::~GetTemplateTask()..." << m_taskId;
}

bool GetTemplateTask::run()
{
    qCDebug(lcVision) << "GetTemplateTask::run..." << QThread::currentThreadId() << m_taskId << m_groupUuid
                      << m_templateUuid << m_small;
    bool ok = false;
    // Tasks run one after another: one queued behind a fetch of the same picture finds it
    // cached and asks the camera nothing.
    if (VXVisionResource *resource = m_resource.data())
        ok = !resource->cachedTemplatePath(m_templateUuid, m_small).isEmpty()
            || resource->getTemplate(m_groupUuid, m_templateUuid, m_small, QString(), nullptr);
    emit onResult(ok, m_groupUuid, m_templateUuid);
    return ok;
}
