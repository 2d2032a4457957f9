#pragma once

#include "studio_device_global.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

using WaitFunction = bool (*)(QPointer<QObject> object, const QVariant &param);

// Runs one function on a thread of its own.
class STUDIO_DEVICE_TEST_EXPORT WaitWorker : public QObject
{
    Q_OBJECT
public:
    WaitWorker(WaitFunction fn, QPointer<QObject> object, const QVariant &param)
        : m_fn(fn), m_object(object), m_param(param)
    {
    }

signals:
    void waitFinished();

public slots:
    void doWait();

private:
    WaitFunction m_fn = nullptr;
    QPointer<QObject> m_object;
    QVariant m_param;
};

// Runs fn on a fresh thread while the GUI thread waits behind the waiting overlay.
// -1 when the object is gone or fn is null; 0 once fn has returned.
STUDIO_DEVICE_TEST_EXPORT int runWithWaiting(
    const QString &text, WaitFunction fn, QPointer<QObject> object, const QVariant &param);
