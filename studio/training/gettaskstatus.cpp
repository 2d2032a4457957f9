/*
 * Polls the state of the training task until it finishes, fails, stops answering or is stopped,
 * then emits statusResult once. getStatus() starts a single-shot timer, poll() sends a request,
 * and the reply either calls finish() or starts the timer again, so one request is out at a time.
 * m_lastState holds the last state received and goes out with the result.
 */
#include "gettaskstatus.h"

#include "traininghttp.h"
#include "traininglogging.h"
#include "trainingreply.h"
#include "trainprojectinfo.h"

#include <QTimer>
#include <QUrlQuery>

GetTaskStatus::GetTaskStatus(QObject *parent)
    : QObject(parent)
    , m_http(new TrainingHttp(this))
    , m_timer(new QTimer(this))
    , m_url(TrainingHttp::baseUrl() + QStringLiteral("/python/process/task/status"))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &GetTaskStatus::poll);
}

void GetTaskStatus::getStatus()
{
    m_timer->start(TrainingHttp::settingMs(QStringLiteral("pollDelayMs"), 3000));
}

void GetTaskStatus::stop()
{
    m_running = false;
    // A stop between two requests ends at once; one in flight is answered first.
    if (!m_inFlight)
        finish(false);
}

void GetTaskStatus::finish(bool succ)
{
    // The first result counts; a later stop() or reply cannot emit a second one.
    if (m_done)
        return;
    m_done = true;
    m_timer->stop();
    emit statusResult(succ, m_lastState);
}

void GetTaskStatus::poll()
{
    if (!m_running) {
        finish(false);
        return;
    }
    QUrl url(m_url);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("task_id"), QString::number(TrainProjectInfo::instance()->taskId()));
    url.setQuery(q);
    m_inFlight = true;
    m_http->get(url, [this](const QString &netError, const QByteArray &bytes) {
        m_inFlight = false;
        bool answered = false;
        if (!netError.isEmpty()) {
            qCDebug(lcTraining) << netError;
        } else {
            const TrainingReply r = TrainingReply::parse(bytes);
            if (r.ok()) {
                answered = true;
                const QJsonObject data = r.dataObject();
                const QString inner = data.value(QStringLiteral("message")).toString();
                // A reply with an inner message carries no usable state: m_lastState stays, but
                // the round still counts as answered.
                if (!inner.isEmpty()) {
                    qCDebug(lcTraining) << inner;
                } else {
                    m_lastState = data.value(QStringLiteral("status")).toString();
                    qCDebug(lcTraining) << "statusMsg=" << m_lastState;
                    // Tested before m_running below, so a run whose finish arrives after stop() is
                    // still reported as a success.
                    if (m_lastState == QLatin1String("TRAIN TASK FINISH")) {
                        finish(true);
                        return;
                    }
                    // States other than these and the finished one just lead to another round.
                    if (m_lastState == QLatin1String("UNZIP DATASET ERROR")
                        || m_lastState == QLatin1String("TRAIN TASK ERROR")) {
                        finish(false);
                        return;
                    }
                }
            }
        }
        // Counts failures in a row. One answered round sets it back to 0, so 59 failures, an
        // answer and 59 more do not reach the default limit of 60.
        m_failedRounds = answered ? 0 : m_failedRounds + 1;
        // settingMs() supplies a plain count here, not a time. With the defaults, 60 rounds at
        // 5000 ms make about 5 minutes plus the time of the requests.
        if (m_failedRounds >= TrainingHttp::settingMs(QStringLiteral("statusFailLimit"), 60)) {
            qCWarning(lcTraining) << "status poll gave up after" << m_failedRounds << "failed rounds";
            finish(false);
            return;
        }
        if (!m_running) {
            finish(false);
            return;
        }
        m_timer->start(TrainingHttp::settingMs(QStringLiteral("statusPollMs"), 5000));
    });
}
