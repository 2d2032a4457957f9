/*
 * Gives a background transfer its id and its guarded pointer to the camera resource it works for.
 */
#include "restaskbase.h"

#include "vxvisionresource.h"

#include <QDateTime>

ResTaskBase::ResTaskBase(QPointer<VXVisionResource> resource, const QString &taskId)
    : m_taskId(taskId.isEmpty() ? QString::number(QDateTime::currentMSecsSinceEpoch()) : taskId)
    , m_resource(resource)
{
}

ResTaskBase::~ResTaskBase() = default;
