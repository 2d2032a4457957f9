/*
 * Starts a training run on the server in three steps: read the parameter file, ask the server for
 * its models, then post the request. doTrain() returns before the network steps finish, and
 * trainStartResult reports the outcome of each path. The parameters live in members between the
 * steps, so they must be read before post() builds the request from them. On success the task id
 * is stored in TrainProjectInfo for later use.
 */
#include "trainstart.h"

#include "controlattr.h"
#include "getmodellist.h"
#include "traininghttp.h"
#include "traininglogging.h"
#include "trainingfiles.h"
#include "trainingreply.h"
#include "trainprojectinfo.h"
#include "vxtr.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using VXText::tr_;

TrainStart::TrainStart(QObject *parent)
    : QObject(parent)
    , m_http(new TrainingHttp(this))
    , m_url(TrainingHttp::baseUrl() + QStringLiteral("/python/process/train"))
{
}

bool TrainStart::readParamFile(const QString &path)
{
    QString text;
    if (path.isEmpty() || !TrainingFiles::readText(path, &text))
        return false;
    // Keys that are missing read as 0 or as an empty string; toInt() also gives 0 for a number
    // with a fraction.
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    TrainProjectInfo *info = TrainProjectInfo::instance();
    // The checksum comes from the project and not from the file, so the dataset's value has to be
    // set before a run is started.
    m_fileMd5 = info->datasetMd5();
    m_epochs = o.value(QStringLiteral("trainRound")).toInt();
    m_trainRate = o.value(QStringLiteral("trainRate")).toDouble();
    m_width = o.value(QStringLiteral("width")).toDouble();
    m_trainModel = o.value(QStringLiteral("trainModel")).toInt();
    m_height = o.value(QStringLiteral("height")).toDouble();
    m_batchSize = o.value(QStringLiteral("batchSize")).toInt();
    m_modelDesc = o.value(QStringLiteral("modelDesc")).toString();
    // Side effect on the shared project object: TrainProjectInfo::modelDir() returns this folder
    // from now on.
    info->setModelPath(o.value(QStringLiteral("modelPath")).toString());
    return true;
}

void TrainStart::doTrain()
{
    TrainProjectInfo *info = TrainProjectInfo::instance();
    m_task = info->trainTaskName();
    if (!readParamFile(info->paramFilePath())) {
        // This failure is emitted from within the call itself, so receivers must be connected
        // before doTrain() runs.
        emit trainStartResult(false, QString());
        return;
    }
    // The model is the one the Parameters dialog shows: the file's while the server lists
    // it, else the first listed. A project never opened in that dialog has 0 in its file,
    // which the server need not list at all.
    auto *list = new GetModelList(this);
    connect(list, &GetModelList::getModelListResult, this, [this, list](bool success, const QString &text) {
        // Each call makes its own request object. It is still emitting its signal here, so it is
        // freed later by the event loop and not deleted directly.
        list->deleteLater();
        if (!success) {
            emit trainStartResult(false, text);
            return;
        }
        const int model = chooseModel(text.toUtf8(), m_trainModel);
        if (model < 0) {
            emit trainStartResult(false, tr_("#IDS_Training_No_Model_Listed"));
            return;
        }
        // Replaces the value read from the file in memory only; the next doTrain() reads the file
        // again.
        m_trainModel = model;
        post();
    });
    // Started after the connection is made, so that no result can be missed.
    list->doTrain();
}

int TrainStart::chooseModel(const QByteArray &listJson, int wanted)
{
    const QJsonArray list = QJsonDocument::fromJson(listJson).object().value(QLatin1String("model_list")).toArray();
    // With listed ids 3, 5 and 7, wanted 5 returns 5, wanted 0 returns 3, and an empty or
    // unreadable list returns -1, which doTrain() reports as no model.
    int first = -1;
    for (const QJsonValue &v : list) {
        const QJsonValue id = v.toObject().value(QLatin1String("model_id"));
        // Entries whose id is missing or not a number are skipped, so they can become neither the
        // match nor the fallback.
        if (!id.isDouble())
            continue;
        const int model = ControlAttr::jsonInt(id);
        if (model == wanted)
            return model;
        if (first < 0)
            first = model;
    }
    return first;
}

void TrainStart::post()
{
    TrainProjectInfo *info = TrainProjectInfo::instance();
    // The device comes from the project and the task name from its training type; the remaining
    // values are those readParamFile() and chooseModel() left in the members.
    QJsonObject body;
    body.insert(QStringLiteral("file_md5"), m_fileMd5);
    body.insert(QStringLiteral("task"), m_task);
    body.insert(QStringLiteral("lr"), m_trainRate);
    body.insert(QStringLiteral("batch_size"), m_batchSize);
    body.insert(QStringLiteral("epochs"), m_epochs);
    body.insert(QStringLiteral("img_width"), m_width);
    body.insert(QStringLiteral("img_height"), m_height);
    body.insert(QStringLiteral("model_id"), m_trainModel);
    body.insert(QStringLiteral("model_describes"), m_modelDesc);
    body.insert(QStringLiteral("device"), info->device());
    m_posted = true;
    m_http->post(QUrl(m_url), QJsonDocument(body).toJson(QJsonDocument::Compact),
                 [this](const QString &netError, const QByteArray &bytes) {
        // Two kinds of failure are kept apart: here no usable answer arrived, below the server
        // answered but the reply is not ok.
        if (!netError.isEmpty()) {
            qCDebug(lcTraining) << "Network error:" << netError;
            emit trainStartResult(false, netError);
            return;
        }
        const TrainingReply r = TrainingReply::parse(bytes);
        if (!r.ok()) {
            qCDebug(lcTraining) << "Error:" << r.message << "readable:" << r.readable;
            emit trainStartResult(false, r.failureText());
            return;
        }
        const int id = r.dataObject().value(QStringLiteral("task_id")).toInt();
        qCDebug(lcTraining) << "Training successful:" << r.message << "Task ID:" << id;
        // Stored before the signal, so a receiver can already read the new id from
        // TrainProjectInfo.
        TrainProjectInfo::instance()->setTaskId(id);
        emit trainStartResult(true, r.message);
    });
}
