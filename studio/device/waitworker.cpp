#include "waitworker.h"

#include "vxnotifier.h"
#include "vxthreadend.h"

#include <QEventLoop>
#include <QThread>

void WaitWorker::doWait()
{
    if (m_fn)
        m_fn(m_object, m_param);
    emit waitFinished();
}

int runWithWaiting(const QString &text, WaitFunction fn, QPointer<QObject> object,
                   const QVariant &param)
{
    if (object.isNull() || !fn)
        return -1;
    VXNotifier::showWaitting(text, QString());
    auto *thread = new QThread;
    const VXThreadEnd end(thread);
    {
        WaitWorker worker(fn, object, param);
        worker.moveToThread(thread);
        QEventLoop loop;
        QObject::connect(&worker, &WaitWorker::waitFinished, &loop, &QEventLoop::quit);
        QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
        QObject::connect(thread, &QThread::started, &worker, &WaitWorker::doWait);
        thread->start(QThread::InheritPriority);
        loop.exec();
        thread->quit();
        thread->wait();
        end.seen();
    }
    thread->deleteLater();
    VXNotifier::closeWaitting();
    return 0;
}
