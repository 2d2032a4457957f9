/*
 * Requests the model list for the current project's training task and reports it through
 * getModelListResult. doTrain() returns at once; the callback emits the signal once per answer,
 * with false and an error text for a network or server error, or with true and the result text.
 */
#include "getmodellist.h"

#include "traininghttp.h"
#include "traininglogging.h"
#include "trainingreply.h"
#include "trainprojectinfo.h"

#include <QJsonDocument>
#include <QUrlQuery>

GetModelList::GetModelList(QObject *parent)
    : QObject(parent)
    , m_http(new TrainingHttp(this))
{
}

void GetModelList::doTrain()
{
    QUrl url(TrainingHttp::baseUrl() + QStringLiteral("/python/process/task/model_list"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("task"), TrainProjectInfo::instance()->trainTaskName());
    url.setQuery(q);
    // The callback captures this, and the http object is created as a child of this one.
    m_http->get(url, [this](const QString &netError, const QByteArray &bytes) {
        if (!netError.isEmpty()) {
            qCDebug(lcTraining) << "Network error:" << netError;
            emit getModelListResult(false, netError);
            return;
        }
        const TrainingReply r = TrainingReply::parse(bytes);
        if (!r.ok()) {
            qCDebug(lcTraining) << "Error:" << r.message;
            emit getModelListResult(false, r.message);
            return;
        }
        // An object is passed on as compact JSON text. Any other kind of data falls back to the
        // reply's message.
        const QString text = r.data.isObject()
            ? QString::fromUtf8(QJsonDocument(r.data.toObject()).toJson(QJsonDocument::Compact))
            : r.message;
        emit getModelListResult(true, text);
    });
}
