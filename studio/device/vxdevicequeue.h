#pragma once

#include "studio_device_global.h"

#include "vxdatastreamtypes.h"
#include "vxdevicecommandtypes.h"

#include <QElapsedTimer>

class VXDeviceCapabilities;
class VXDeviceCommandThread;
class VXModelLink;

// A device's queued traffic. Every request the command thread sends is built here, and
// every job it runs is handed over here, to be given the model.
class STUDIO_DEVICE_EXPORT VXDeviceQueue
{
public:
    VXDeviceQueue(VXModelLink &link, VXDeviceCapabilities &caps) : m_link(link), m_caps(caps) {}
    VXDeviceQueue(const VXDeviceQueue &) = delete;
    VXDeviceQueue &operator=(const VXDeviceQueue &) = delete;

    // Exchanges past the queue, on the calling thread.
    EDataResult sendCommand(EDataProtocol protocol, const QString &command, QByteArray &value,
                            const QByteArray &extra = QByteArray(), int *error = nullptr,
                            int timeoutMs = 60000);
    bool sendCommandParsed(EDataProtocol protocol, const QString &command, TagList &tags,
                           int *error = nullptr, int timeoutMs = 60000);

    // The one place a request is made: false when there is no thread or nothing to send.
    bool queueRequest(const QString &name, const QList<QByteArray> &frames,
                      const _struResultUserDatas &receivers, int mode, bool skip);
    void queueQuery(const QByteArray &frame, const _struResultUserDatas &receivers, int mode);
    void queueQueryWithCallback(const QByteArray &frame, int mode, const VXRequestHandler &handler);
    void queueCmdRequest(const QString &command, const QByteArray &value,
                         const _struResultUserDatas &receivers, QChar prefix = QLatin1Char('#'),
                         int mode = 0, bool skip = false);
    void queueCmds(const QString &command, const QByteArray &value, QChar prefix, int mode,
                   const VXRequestHandler &handler, bool skip = false);

    void processAsync(const VXJobFunction &job, const VXJobCallback &callback);
    void processAsync(const VXJobContext &context, const VXJobFunction &job,
                      const VXContextCallback &callback);
    void queueJob(const VXJobFunction &job, const VXJobCallback &callback, bool afterRequests);
    // Test kit: jobs and callbacks run at once on the caller's thread.
    void setInlineJobs(bool on) { m_inlineJobs = on; }

    bool processOnce(QElapsedTimer &imageTimer, bool statistics);
    bool startImageFetching();
    bool stopImageFetching();
    bool requestReadImage();

    // Drops the queued requests, answering each with failure as the stop path does.
    void clearRequests();
    // Answers whatever is still queued (requests and jobs) with failure; the thread has stopped.
    void answerDiscarded();

private:
    VXDeviceCommandThread *thread() const;

    VXModelLink &m_link;
    VXDeviceCapabilities &m_caps;
    bool m_inlineJobs = false;
};
