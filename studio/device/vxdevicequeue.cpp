// A device's queued traffic: requests and jobs handed to its command thread, and the
// exchanges that go past the queue.
#include "vxdevicequeue.h"

#include "vxdevicecapabilities.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconnector.h"
#include "vxmodellink.h"

VXDeviceCommandThread *VXDeviceQueue::thread() const
{
    return m_link.commandThread();
}

// Requests and jobs that never ran are answered once, with failure.
namespace {
void answerFailed(const VXDeviceCommandPtr &model, const QList<_struRequest> &requests)
{
    for (const _struRequest &r : requests) {
        if (r.type == 0) {
            const auto &list = r.cmd.userDatas.list;
            for (int i = list.size() - 1; i >= 0; --i)
                list[i].answer(false, QByteArray());
        } else if (r.job.callback) {
            r.job.callback(model, VXJobResult());
        }
    }
}
} // namespace

void VXDeviceQueue::answerDiscarded()
{
    QList<_struRequest> requests;
    QList<_struProcessCallback> jobs;
    thread()->takeQueued(requests, jobs);
    answerFailed(m_link.handle(), requests);
    for (const _struProcessCallback &job : qAsConst(jobs)) {
        if (job.callback)
            job.callback(m_link.handle(), VXJobResult());
    }
}

void VXDeviceQueue::clearRequests()
{
    if (!thread())
        return;
    QList<_struRequest> requests;
    thread()->takeQueuedRequests(requests);
    answerFailed(m_link.handle(), requests);
}

// ---- device access ------------------------------------------------------------------

EDataResult VXDeviceQueue::sendCommand(EDataProtocol protocol, const QString &command,
                                       QByteArray &value, const QByteArray &extra, int *error,
                                       int timeoutMs)
{
    if (!m_link.connector())
        return DataResultNak;
    return m_link.connector()->sendCommand(protocol, command, value, extra, error, timeoutMs);
}

bool VXDeviceQueue::sendCommandParsed(EDataProtocol protocol, const QString &command,
                                      TagList &tags, int *error, int timeoutMs)
{
    if (!m_link.connector())
        return false;
    return m_link.connector()->sendCommandForTags(protocol, command, tags, error, timeoutMs);
}

// ---- queue --------------------------------------------------------------------------

bool VXDeviceQueue::queueRequest(const QString &name, const QList<QByteArray> &frames,
                                 const _struResultUserDatas &receivers, int mode, bool skip)
{
    if (!thread() || frames.isEmpty())
        return false;
    _struCmdRequest request;
    request.name = name;
    request.frames = frames;
    request.userDatas = receivers;
    request.mode = mode;
    thread()->addCommandRequest(request, skip);
    return true;
}

void VXDeviceQueue::queueQuery(const QByteArray &frame, const _struResultUserDatas &receivers, int mode)
{
    if (frame.isEmpty())
        return;
    queueRequest(QString(), {frame}, receivers, mode, false);
}

void VXDeviceQueue::queueQueryWithCallback(const QByteArray &frame, int mode,
                                           const VXRequestHandler &handler)
{
    _struResultUserDatas receivers;
    if (handler)
        receivers.addHandler(handler);
    queueQuery(frame, receivers, mode);
}

void VXDeviceQueue::queueCmdRequest(const QString &command, const QByteArray &value,
                                    const _struResultUserDatas &receivers, QChar prefix,
                                    int mode, bool skip)
{
    if (!thread() || (command.isEmpty() && value.isEmpty()))
        return;
    QString cmd = command;
    if (cmd.startsWith(QLatin1Char('@')) || cmd.startsWith(QLatin1Char('#'))) {
        prefix = cmd.at(0);
        cmd.remove(0, 1);
    }
    QByteArray frame;
    if (!_struCmdRequest::makeFrame(cmd.toUtf8() + value, frame, prefix))
        return;
    queueRequest(cmd, {frame}, receivers, mode, skip);
}

void VXDeviceQueue::queueCmds(const QString &command, const QByteArray &value, QChar prefix,
                              int mode, const VXRequestHandler &handler, bool skip)
{
    _struResultUserDatas receivers;
    if (handler)
        receivers.addHandler(handler);
    queueCmdRequest(command, value, receivers, prefix, mode, skip);
}

void VXDeviceQueue::processAsync(const VXJobFunction &job, const VXJobCallback &callback)
{
    queueJob(job, callback, false);
}

void VXDeviceQueue::processAsync(const VXJobContext &context, const VXJobFunction &job,
                                 const VXContextCallback &callback)
{
    VXJobCallback done;
    if (callback) {
        const QPointer<QObject> receiver = context.receiver;
        done = [receiver, callback](VXDeviceCommandPtr, VXJobResult result) {
            callback(receiver.data(), result);
        };
    }
    queueJob(job, done, context.afterRequests);
}

void VXDeviceQueue::queueJob(const VXJobFunction &job, const VXJobCallback &callback,
                             bool afterRequests)
{
    if (m_inlineJobs) {
        const VXJobResult result = job ? job(m_link.handle()) : VXJobResult();
        if (callback)
            callback(m_link.handle(), result);
        return;
    }
    if (thread()) {
        thread()->addJob(job, callback, afterRequests);
        return;
    }
    if (callback)
        callback(m_link.handle(), VXJobResult());
}

bool VXDeviceQueue::processOnce(QElapsedTimer &imageTimer, bool statistics)
{
    return thread() && thread()->processOnce(imageTimer, statistics);
}

bool VXDeviceQueue::startImageFetching()
{
    if (m_caps.isSupportGetImage() && thread())
        thread()->startImageFetching(false);
    return true;
}

bool VXDeviceQueue::requestReadImage()
{
    if (!m_caps.isSupportGetImage() || !thread())
        return false;
    thread()->requestReadImage();
    return true;
}

bool VXDeviceQueue::stopImageFetching()
{
    if (thread())
        thread()->stopImageFetching();
    return true;
}

