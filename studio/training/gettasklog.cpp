/*
 * Fetches the log of the running training task piece by piece and emits each piece through
 * logResult. getLog() starts a single-shot timer that is started again only after a reply, so
 * requests never overlap. m_logRow carries the read position from one request to the next, and
 * finish() ends the polling with one finished() signal.
 */
#include "gettasklog.h"

#include "traininghttp.h"
#include "traininglogging.h"
#include "trainingreply.h"
#include "trainprojectinfo.h"

#include <QTimer>
#include <QUrlQuery>

GetTaskLog::GetTaskLog(QObject *parent)
    : QObject(parent)
    , m_http(new TrainingHttp(this))
    , m_timer(new QTimer(this))
    , m_url(TrainingHttp::baseUrl() + QStringLiteral("/python/process/task/log"))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &GetTaskLog::poll);
}

void GetTaskLog::getLog()
{
    m_timer->start(TrainingHttp::settingMs(QStringLiteral("pollDelayMs"), 3000));
}

void GetTaskLog::stop(bool trainSucc)
{
    m_trainSucc = trainSucc;
    m_running = false;
    if (m_inFlight)
        return; // its reply finishes
    // The server can report a run finished before its last log rows, the accuracy among them,
    // were read: those are read once more first.
    if (trainSucc && !m_done) {
        m_timer->stop();
        request();
        // The reply to this last request finds m_running false and calls finish() instead of
        // starting the timer.
        return;
    }
    finish();
}

void GetTaskLog::finish()
{
    // Several paths can lead here; m_done lets only the first of them emit.
    if (m_done)
        return;
    m_done = true;
    m_timer->stop();
    emit finished();
}

void GetTaskLog::poll()
{
    if (!m_running) {
        finish();
        return;
    }
    request();
}

void GetTaskLog::request()
{
    QUrl url(m_url);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("task_id"), QString::number(TrainProjectInfo::instance()->taskId()));
    // The position to read from. At 40, a reply with 10 rows moves it to 50; a failed round leaves
    // it alone, so the same position is asked for again.
    q.addQueryItem(QStringLiteral("log_row"), QString::number(m_logRow));
    url.setQuery(q);
    m_inFlight = true;
    m_http->get(url, [this](const QString &netError, const QByteArray &bytes) {
        m_inFlight = false;
        if (!netError.isEmpty()) {
            qCDebug(lcTraining) << netError;
        } else {
            const TrainingReply r = TrainingReply::parse(bytes);
            if (r.ok()) {
                const TrainingLogStep step = TrainingLogStep::fromData(r.dataObject());
                qCDebug(lcTraining) << "row=" << step.rows << ",progress=" << step.percent
                                    << ",metrics=" << step.metrics;
                m_logRow += step.rows;
                emit logResult(step.log, step.metrics, step.percent);
            } else {
                qCDebug(lcTraining) << r.message;
            }
        }
        // A stop() that came during the request takes effect here, after the rows just received
        // were passed on.
        if (!m_running) {
            finish();
            return;
        }
        // Failed rounds come here too, so an error delays the log but does not end the polling.
        m_timer->start(TrainingHttp::settingMs(QStringLiteral("logPollMs"), 3000));
    });
}
