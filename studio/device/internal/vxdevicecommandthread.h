#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <atomic>
#include <mutex>

class VXDeviceConnector;

struct STUDIO_DEVICE_TEST_EXPORT _struCmdRequest
{
    QString name;
    QList<QByteArray> frames;
    int mode = 0; // 2: raw frames, answers reported as they come; else every command must ACK
    _struResultUserDatas userDatas;

    static bool makeFrame(const QByteArray &text, QByteArray &frame, QChar prefix);
    bool setCommand(const QString &command, const QByteArray &value,
                    const _struResultUserDatas &receivers, QChar prefix, int requestMode);
    bool setFrame(const QByteArray &frame, const _struResultUserDatas &receivers, int requestMode);
    bool addCommand(const QString &command, const QByteArray &value, QChar prefix = QLatin1Char('#'));
};

struct STUDIO_DEVICE_TEST_EXPORT _struRequest
{
    int type = 0; // 0 command request, 1 job run in turn with the requests
    _struCmdRequest cmd;
    _struProcessCallback job;
};

// Serialises a device's queued traffic off the GUI thread.
class STUDIO_DEVICE_TEST_EXPORT VXDeviceCommandThread : public QThread
{
    Q_OBJECT
public:
    VXDeviceCommandThread();
    ~VXDeviceCommandThread() override;

    void setConnector(VXDeviceConnector *connector);
    VXDeviceConnector *connector() const { return m_connector; }

    // afterRequests: in turn with the queued requests, else ahead of them.
    void addJob(const VXJobFunction &job, const VXJobCallback &callback, bool afterRequests = false);
    void addCommandRequest(const _struCmdRequest &request, bool skip);

    bool processOnce(QElapsedTimer &imageTimer, bool statistics);
    bool processNextJob();
    bool fetchImage(bool trigger, bool bgt, bool jgt);
    void setImageParams(const ImageRequestParams &params);
    void requestImage(bool trigger, bool once);
    void requestStatistics(bool reset);
    void startImageFetching(bool unused = false);
    bool stopImageFetching();
    void requestReadImage() { m_readImage = true; }

    void requestStop() { m_stop = true; }
    bool isStopRequested() const { return m_stop; }
    // What was still queued when the loop ended; each is answered once, with failure.
    void takeQueued(QList<_struRequest> &requests, QList<_struProcessCallback> &jobs);
    // The queued requests alone (jobs stay queued).
    void takeQueuedRequests(QList<_struRequest> &requests);
    int queuedRequestCount();

signals:
    void signal_ImageData(bool bResult, QByteArray img_data, QByteArray ext_data, QImage image);
    void signal_ResultProcessing(bool bRet, QByteArray byteResponse, _struResultUserDatas struUserData);
    void signal_ResultGetStatistics(QByteArray byteResponse);
    void signal_ResultProcessCallback(VXDeviceCommandPtr devCommand, QMap<QString, QByteArray> map,
                                      _struProcessCallback struCB);

protected:
    void run() override;

private:
    bool sendRequest(const _struCmdRequest &request);
    bool sendCmds(const QByteArray &frame, QByteArray &answer, QStringList &failed, bool rom,
                  bool syncNow);
    void reportResult(const _struCmdRequest &request, bool ok, const QByteArray &answer);
    void runJob(const _struProcessCallback &job);
    VXDeviceCommandPtr model() const;

    std::atomic<bool> m_stop{false};
    // The standard library's locks, whose hand-overs a race checker can follow.
    std::mutex m_requestMutex;
    QList<_struRequest> m_requests;
    std::atomic<VXDeviceConnector *> m_connector{nullptr};
    std::atomic<bool> m_triggerOnce{false};
    std::atomic<bool> m_bgt{false};
    std::atomic<bool> m_gli{false};
    std::atomic<bool> m_periodic{false};
    // One image asked for (the image of the last read), fetched at the next pass.
    std::atomic<bool> m_readImage{false};
    std::atomic<bool> m_triggerSupported{false};
    std::atomic<int> m_imageInterval{100};
    std::mutex m_framesMutex; // the cached image frames are rebuilt from the GUI thread
    QByteArray m_frameTgt, m_frameGet, m_frameBgt;
    std::atomic<bool> m_jgtSupported{false};
    QByteArray m_frameJgt, m_frameGli;
    QByteArray m_statisticsFrame;
    QElapsedTimer m_statisticsTimer;
    std::atomic<bool> m_pollRequested{false};
    std::atomic<bool> m_resetRequested{false};
    QList<_struProcessCallback> m_jobs;
    std::mutex m_jobMutex;
};
