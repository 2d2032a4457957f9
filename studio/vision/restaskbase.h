#pragma once

// A background transfer of a camera's resources. Made on the GUI thread without parent,
// handed to VXVisionResource::addTask, run once on the camera's task thread and deleted
// there; results leave through the task's own signals.

#include "studio_vision_global.h"

#include <QObject>
#include <QPointer>
#include <QString>

class VXVisionResource;

class STUDIO_VISION_TEST_EXPORT ResTaskBase : public QObject
{
    Q_OBJECT
public:
    // An empty id becomes the current time in milliseconds.
    explicit ResTaskBase(QPointer<VXVisionResource> resource, const QString &taskId = QString());
    ~ResTaskBase() override;

    virtual bool run() = 0;
    QString taskId() const { return m_taskId; }

signals:
    void taskAdded(QString taskId);

protected:
    QString m_taskId;
    QPointer<VXVisionResource> m_resource;
};
