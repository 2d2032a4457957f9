/*
 * Carries queued requests, queued jobs, image fetches and statistics exchanges to the device one
 * after another from the loop in run(). Callers append to two queues, each with its own mutex, or
 * set flags and image frames that the loop picks up. A pass takes one job from the job queue, then
 * processOnce() deals with statistics, one request and one image, in that order. Results leave as
 * signals that carry the handlers with them; no handler is called here. Locks are held to move
 * data in or out of shared members, not during an exchange or a job.
 */
#include "vxdevicecommandthread.h"

#include "devicelogging.h"
#include "vxdatastreamextend.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamparser.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdeviceimages.h"
#include "vximage.h"

#include <QDebug>

namespace {
// Command names and sizes only: values and frames may carry secrets.
QString frameSummary(const QByteArray &frame)
{
    QString cmd;
    QByteArray payload;
    QStringList cmds;
    // The payload is filled in because the call needs it, then dropped; the text gets the names
    // and the total size, such as "A,B (20 bytes)".
    VXCheckDataStreamCmd(frame, cmd, payload, &cmds);
    return QStringLiteral("%1 (%2 bytes)").arg(cmds.join(QLatin1Char(','))).arg(frame.size());
}
} // namespace

bool _struCmdRequest::makeFrame(const QByteArray &text, QByteArray &frame, QChar prefix)
{
    if (text.isEmpty())
        return false;
    // The kit takes one trailing ";" for the terminator's; a value's own last ";" (a script
    // piece's) must still reach the device, so such a text gets one more.
    const QByteArray body = QString(prefix).toUtf8() + text;
    // With prefix "@", the text "AB" is framed from "@AB", while "AB;" is framed from "@AB;;".
    frame = VXMakeDataStreamCmd(text.endsWith(';') ? body + ';' : body, DataProtocolShort, false);
    return true;
}

// Starts the request afresh: the new frame replaces any held before. An empty command with an
// empty value returns false before a member is touched, so the earlier contents survive.
bool _struCmdRequest::setCommand(const QString &command, const QByteArray &value,
                                 const _struResultUserDatas &receivers, QChar prefix,
                                 int requestMode)
{
    QByteArray frame;
    if (!makeFrame(command.toUtf8() + value, frame, prefix))
        return false;
    frames = {frame};
    userDatas = receivers;
    mode = requestMode;
    name = command;
    return true;
}

// Takes a finished frame as it is and appends it, where setCommand() replaces the list. Receivers
// and mode are overwritten, so they then hold for the earlier frames too.
bool _struCmdRequest::setFrame(const QByteArray &frame, const _struResultUserDatas &receivers,
                               int requestMode)
{
    userDatas = receivers;
    mode = requestMode;
    name.clear();
    frames.append(frame);
    return true;
}

// Adds a further frame to be sent in the same request. Receivers, mode and name stay as they were
// set, so the receivers get a report for this frame as well.
bool _struCmdRequest::addCommand(const QString &command, const QByteArray &value, QChar prefix)
{
    QByteArray frame;
    if (!makeFrame(command.toUtf8() + value, frame, prefix))
        return false;
    frames.append(frame);
    return true;
}

VXDeviceCommandThread::VXDeviceCommandThread() : QThread(nullptr)
{
    // Queued signals look up their argument types by the name written in the signal's signature,
    // so some types are registered under more than one spelling.
    qRegisterMetaType<PFUNResultProcessing>("PFUNResultProcessing");
    qRegisterMetaType<_struResultUserData>("_struResultUserData");
    qRegisterMetaType<_struResultUserData>("struResultUserData");
    qRegisterMetaType<_struResultUserDatas>("_struResultUserDatas");
    qRegisterMetaType<_struProcessCallback>("_struProcessCallback");
    qRegisterMetaType<_struProcessCallback>("struProcessCallback");
    qRegisterMetaType<VXJobResult>("QMap<QString,QByteArray>");
    qRegisterMetaType<VXDeviceCommandPtr>("VXDeviceCommandPtr");
    qRegisterMetaType<ChangedCmdInfo>("ChangedCmdInfo");
}

// run() uses the members, so it has to end before they are destroyed. The flag is read between
// passes: a job or exchange under way is finished first, and wait() lasts that long.
VXDeviceCommandThread::~VXDeviceCommandThread()
{
    m_stop = true;
    wait();
}

// Null is ignored: a connector once set can be replaced here but not removed.
void VXDeviceCommandThread::setConnector(VXDeviceConnector *connector)
{
    if (connector)
        m_connector = connector;
}

// Queues work for the loop; the callback is only stored, to be handed on by runJob(). With
// afterRequests the job joins the request queue and keeps its place behind earlier edits,
// otherwise it goes to the job queue, which run() looks at first in each pass.
void VXDeviceCommandThread::addJob(const VXJobFunction &job, const VXJobCallback &callback,
                                   bool afterRequests)
{
    if (afterRequests) {
        _struRequest r;
        r.type = 1;
        r.job = _struProcessCallback{job, callback};
        std::unique_lock<std::mutex> lock(m_requestMutex);
        m_requests.append(r);
        return;
    }
    std::unique_lock<std::mutex> lock(m_jobMutex);
    m_jobs.append(_struProcessCallback{job, callback});
}

// With skip, a request is dropped when one of the same name still waits. Names alone are compared:
// the queued request keeps its own value, and the receivers of the dropped one get no answer. A
// request already taken out for sending no longer counts.
void VXDeviceCommandThread::addCommandRequest(const _struCmdRequest &request, bool skip)
{
    if (skip) {
        std::unique_lock<std::mutex> lock(m_requestMutex);
        for (const _struRequest &queued : qAsConst(m_requests)) {
            if (queued.type == 0 && queued.cmd.name == request.name)
                return;
        }
    }
    _struRequest r;
    r.type = 0;
    r.cmd = request;
    std::unique_lock<std::mutex> lock(m_requestMutex);
    m_requests.append(r);
}

int VXDeviceCommandThread::queuedRequestCount()
{
    std::unique_lock<std::mutex> lock(m_requestMutex);
    return m_requests.size();
}

// Empties both queues into the caller's lists by swapping, so pass empty lists: whatever they hold
// becomes the new queue. The two locks are taken in turn and never together, which leaves no lock
// order to keep.
void VXDeviceCommandThread::takeQueued(QList<_struRequest> &requests,
                                       QList<_struProcessCallback> &jobs)
{
    {
        std::unique_lock<std::mutex> lock(m_requestMutex);
        requests.swap(m_requests);
    }
    std::unique_lock<std::mutex> lock(m_jobMutex);
    jobs.swap(m_jobs);
}

// Jobs added with afterRequests sit in this queue and are taken too; those in the job queue stay.
void VXDeviceCommandThread::takeQueuedRequests(QList<_struRequest> &requests)
{
    std::unique_lock<std::mutex> lock(m_requestMutex);
    requests.swap(m_requests);
}

VXDeviceCommandPtr VXDeviceCommandThread::model() const
{
    VXDeviceConnector *c = m_connector;
    return c ? VXDeviceCommandPtr(c->command().data()) : VXDeviceCommandPtr();
}

void VXDeviceCommandThread::run()
{
    QElapsedTimer imageTimer;
    imageTimer.start();
    while (!m_stop) {
        // One job per pass, ahead of the requests, so a long row of jobs still lets a request
        // through between each two. The pause below is skipped only after a request was taken,
        // which drains a backlog without delay.
        processNextJob();
        if (!processOnce(imageTimer, true))
            msleep(2);
    }
}

// Returns whether a request was taken; a statistics exchange or an image does not count. With
// statistics false, pending poll and reset flags are left for a later call.
bool VXDeviceCommandThread::processOnce(QElapsedTimer &imageTimer, bool statistics)
{
    VXDeviceConnector *connector = m_connector;
    if (statistics) {
        if (m_pollRequested && !m_resetRequested) {
            // Polls start at least 500 ms after the last one ended; one asked for after 300 ms
            // stays pending for the other 200. A timer never started means no poll yet, so the
            // first is due at once.
            const bool due = !m_statisticsTimer.isValid() || m_statisticsTimer.elapsed() >= 500;
            if (due) {
                m_pollRequested = false;
                if (m_statisticsFrame.isEmpty())
                    m_statisticsFrame = VXMakeDataStreamCmd("@DBGCNT", DataProtocolShort, true);
                QByteArray answer;
                const bool ok = connector
                    && connector->sendBinary(m_statisticsFrame, answer, nullptr, ExchangeTimeoutMs);
                // Restarted after a failure too, so that a silent device is not asked again on
                // every pass.
                m_statisticsTimer.start();
                // A reset asked for during the exchange makes these counts outdated, so they are
                // not shown.
                if (ok && !m_resetRequested)
                    emit signal_ResultGetStatistics(answer);
            }
        }
        if (m_resetRequested) {
            // Cleared before the exchange, because requestStatistics() ignores calls while it is
            // set; a call made during the exchange is thus kept for the next pass.
            m_resetRequested = false;
            QByteArray answer;
            if (connector)
                connector->sendBinary(VXMakeDataStreamCmd("@DBGCNC", DataProtocolShort, true),
                                      answer, nullptr, ExchangeTimeoutMs);
            if (m_statisticsTimer.isValid())
                m_statisticsTimer.start();
        }
    }

    bool taken = false;
    _struRequest request;
    {
        // The request is moved out under the lock and sent after its release, so callers can go on
        // queuing during a slow exchange.
        std::unique_lock<std::mutex> lock(m_requestMutex);
        if (!m_requests.isEmpty()) {
            request = m_requests.takeFirst();
            taken = true;
        }
    }
    if (taken) {
        if (request.type == 0)
            sendRequest(request.cmd);
        else
            runJob(request.job);
    }

    // A trigger goes first and leaves m_readImage set for the next pass. The timer restarts after
    // the fetch, so the interval runs from the end of one image to the start of the next; with
    // 500, a periodic fetch is due from 501 ms.
    if (m_triggerOnce) {
        fetchImage(true, false, false);
        imageTimer.start();
    } else if (m_readImage.exchange(false) || (m_periodic && imageTimer.elapsed() > m_imageInterval)) {
        fetchImage(false, m_bgt, false);
        imageTimer.start();
    }
    return taken;
}

bool VXDeviceCommandThread::processNextJob()
{
    _struProcessCallback job;
    {
        // The lock ends before the job runs: the mutex is not recursive, and a job that queues
        // another would otherwise block itself.
        std::unique_lock<std::mutex> lock(m_jobMutex);
        if (m_jobs.isEmpty())
            return false;
        job = m_jobs.takeFirst();
    }
    runJob(job);
    return true;
}

// Runs the job on the calling thread and passes its result on with the callback. The model pointer
// may be null, which the job has to check. An entry without a job function emits nothing, so its
// callback is not delivered.
void VXDeviceCommandThread::runJob(const _struProcessCallback &job)
{
    if (!job.job)
        return;
    const VXDeviceCommandPtr ptr = model();
    const VXJobResult result = job.job(ptr);
    emit signal_ResultProcessCallback(ptr, result, job);
}

// Sends the frames in order and stops at the first failure, with one report per frame sent. If the
// second of three fails, the receivers get true, then false, and the third is not sent. Mode 2
// asks only that the exchange succeeds; other modes also need every command acknowledged.
bool VXDeviceCommandThread::sendRequest(const _struCmdRequest &request)
{
    bool result = true;
    VXDeviceConnector *connector = m_connector;
    for (const QByteArray &frame : request.frames) {
        QByteArray answer;
        bool ok = false;
        if (request.mode == 2) {
            ok = connector && connector->sendBinary(frame, answer, nullptr, ExchangeTimeoutMs);
        } else {
            QStringList failed;
            ok = sendCmds(frame, answer, failed, false, false);
        }
        if (!ok) {
            result = false;
            reportResult(request, false, answer);
            break;
        }
        reportResult(request, result, answer);
    }
    return result;
}

bool VXDeviceCommandThread::sendCmds(const QByteArray &frame, QByteArray &answer,
                                     QStringList &failed, bool rom, bool syncNow)
{
    qCDebug(lcDeviceQueue).noquote() << "***SEND CMDS:" << frameSummary(frame) << "ROM" << rom
                                << "SYNCNOW" << syncNow;
    VXDeviceConnector *connector = m_connector;
    if (!connector || !connector->sendBinary(frame, answer, nullptr, ExchangeTimeoutMs)) {
        qCDebug(lcDeviceQueue) << "***SEND CMDS Fail 1!" << answer.size() << "bytes";
        return false;
    }
    VXDataStreamParser parser(answer, DataTypeAnswer, &connector->composedCommands());
    // The answer is kept when an acknowledgement is missing, so sendRequest() can still pass it to
    // the receivers.
    if (!parser.checkAllCmdAck(failed)) {
        qCDebug(lcDeviceQueue) << "***SAVE CMDS Fail 2!" << failed << answer.right(10).toHex();
        return false;
    }
    return true;
}

// Emits one signal for all receivers of the request, on failure as well. If no entry has a handler
// or an edit to apply, nothing is emitted.
void VXDeviceCommandThread::reportResult(const _struCmdRequest &request, bool ok,
                                         const QByteArray &answer)
{
    // Acknowledged edits are recorded by the model on its own thread, before the callbacks.
    bool wanted = false;
    for (const _struResultUserData &entry : request.userDatas.list)
        wanted = wanted || entry.answers() || entry.apply;
    if (wanted)
        emit signal_ResultProcessing(ok, answer, request.userDatas);
}

// Returns whether image data came back, even if it could not be decoded. The choice goes by rank:
// bgt, then a supported trigger, then a supported jgt, then GLI, else the plain image.
bool VXDeviceCommandThread::fetchImage(bool trigger, bool bgt, bool jgt)
{
    VXDeviceConnector *connector = m_connector;
    if (!connector)
        return false;
    QString command;
    QByteArray frame;
    {
        // The frame is copied here, so setImageParams() may replace it during the exchange. It is
        // empty until that method has run, and then nothing is sent.
        std::unique_lock<std::mutex> lock(m_framesMutex);
        if (bgt) {
            command = QStringLiteral("IMGBGT");
            frame = m_frameBgt;
        } else if (trigger && m_triggerSupported) {
            command = QStringLiteral("IMGTGT");
            frame = m_frameTgt;
        } else if (jgt && m_jgtSupported) {
            command = QStringLiteral("IMGJGT");
            frame = m_frameJgt;
        } else if (m_gli) {
            command = QStringLiteral("IMGGLI");
            frame = m_frameGli;
        } else {
            command = QStringLiteral("IMGGET");
            frame = m_frameGet;
        }
    }
    QByteArray answer, extData, imgData;
    bool ok = false;
    if (!frame.isEmpty() && connector->sendBinary(frame, answer, nullptr, ExchangeTimeoutMs)) {
        QString answerCmd;
        QByteArray payload;
        // The payload is read from the frame sent, not from the answer. It helps to find the data
        // in the answer and heads the extra data: "IMGGET" with payload "0T0R0F" gives
        // "IMGGET0T0R0F#" in front.
        VXCheckDataStreamCmd(frame, answerCmd, payload);
        if (VXGetDataStreamExtendData(answer, command.toLatin1(), payload, extData, imgData)) {
            extData.prepend(command.toLatin1() + payload + '#');
            ok = true;
        }
    }
    // Cleared whether or not the exchange worked, so a failed trigger is not repeated. Without a
    // connector the early return leaves it set.
    if (trigger)
        m_triggerOnce = false;
    QImage image;
    if (ok) {
        const VXDeviceCommandPtr m = model();
        QByteArray file;
        // When preparation fails, the data is decoded as it was received.
        if (m && m->images().prepareImageData(imgData, extData, file))
            imgData = file;
        image = decodeImageFile(imgData);
    }
    if (image.isNull()) {
        qCDebug(lcDevice) << "getImagePrivate image null";
        // An answer that gives no picture is told, so that the view can say why.
        if (ok)
            emit signal_ImageData(false, imgData, extData, image);
        return ok;
    }
    emit signal_ImageData(true, imgData, extData, image);
    return ok;
}

// Builds all five frames ahead, so that a fetch only has to pick one. The tail is shared by all: T
// 3, R 0, F 2, Q 80 and I 5 give "@IMGGET3T0R2F80Q5I", while the defaults give "@IMGGET0T0R0F"
// with no tail.
void VXDeviceCommandThread::setImageParams(const ImageRequestParams &p)
{
    const auto params = [&p](const QString &t) {
        return QStringLiteral("%1T%2R%3F").arg(t, p.strR, p.strF);
    };
    QString tail;
    if (p.strF == QLatin1String("2") && !p.strQ.isEmpty())
        tail += QStringLiteral("%1Q").arg(p.strQ);
    if (p.strT == QLatin1String("3") && !p.strI.isEmpty())
        tail += QStringLiteral("%1I").arg(p.strI);
    const auto frame = [&tail](const QString &cmd, const QString &text) {
        return VXMakeDataStreamCmd((QLatin1Char('@') + cmd + text + tail).toUtf8(),
                                   DataProtocolShort, true);
    };
    {
        std::unique_lock<std::mutex> lock(m_framesMutex);
        m_frameTgt = frame(QStringLiteral("IMGTGT"), params(p.strTgtT));
        m_frameGet = frame(QStringLiteral("IMGGET"), params(p.strT));
        m_frameBgt = frame(QStringLiteral("IMGBGT"), QStringLiteral("%1F").arg(p.strF));
        m_frameJgt = frame(QStringLiteral("IMGJGT"), params(p.strJgtT));
        m_frameGli = frame(QStringLiteral("IMGGLI"), params(p.strGliT));
    }
    m_gli = p.bGliSupported && p.bAi;
    m_bgt = p.strT == QLatin1String("255");
    m_imageInterval = p.nInterval;
    m_triggerSupported = p.bTgtSupported;
    m_jgtSupported = p.bJgtSupported;
}

// Takes effect only while periodic fetching is on and the device supports triggers. Several calls
// before the next pass yield one image.
void VXDeviceCommandThread::requestImage(bool, bool)
{
    if (m_triggerSupported && m_periodic)
        m_triggerOnce = true;
}

// A pending reset outranks everything: calls are ignored until the loop has picked it up. A new
// reset also cancels a pending poll.
void VXDeviceCommandThread::requestStatistics(bool reset)
{
    if (m_resetRequested)
        return;
    m_resetRequested = reset;
    m_pollRequested = !reset;
}

void VXDeviceCommandThread::startImageFetching(bool)
{
    m_periodic = true;
}

// A fetch already under way still emits its image, and a trigger set earlier is still served.
bool VXDeviceCommandThread::stopImageFetching()
{
    m_periodic = false;
    return false;
}
