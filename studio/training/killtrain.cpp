/*
 * Sends one DELETE for the project's current task id to the training server and reports the
 * outcome through finished.
 */
#include "killtrain.h"

#include "traininghttp.h"
#include "trainingreply.h"
#include "trainprojectinfo.h"

KillTrain::KillTrain(QObject *parent)
    : QObject(parent)
    , m_http(new TrainingHttp(this))
{
}

void KillTrain::doKill()
{
    m_url = TrainingHttp::baseUrl() + QStringLiteral("/python/process/kill/")
        + QString::number(TrainProjectInfo::instance()->taskId());
    // Capturing this holds: m_http is a child, and its deletion drops the request without a
    // callback.
    m_http->del(QUrl(m_url), [this](const QString &netError, const QByteArray &bytes) {
        if (!netError.isEmpty()) {
            emit finished(false, netError);
            return;
        }
        const TrainingReply r = TrainingReply::parse(bytes);
        emit finished(r.ok(), r.ok() ? r.message : r.failureText());
    });
}
