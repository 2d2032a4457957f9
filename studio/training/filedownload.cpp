/*
 * Fetches the current task's result archive over HTTP and stores it as a zip file in the model
 * directory. The whole reply is held in memory and written only after its signature has been
 * checked, and each way the request can end emits downloadFinished once.
 */
#include "filedownload.h"

#include "traininghttp.h"
#include "trainingfiles.h"
#include "traininglogging.h"
#include "trainprojectinfo.h"

#include <QFile>
#include <QUrlQuery>

FileDownload::FileDownload(QObject *parent)
    : QObject(parent)
    , m_http(new TrainingHttp(this))
    , m_url(TrainingHttp::baseUrl() + QStringLiteral("/file/download/result"))
{
}

bool FileDownload::looksLikeZip(const QByteArray &bytes)
{
    // An archive with entries starts with PK 03 04, an empty one with its end record PK 05 06. An
    // error text sent in place of the archive matches neither and is not saved.
    return bytes.startsWith(QByteArray("PK\x03\x04", 4)) || bytes.startsWith(QByteArray("PK\x05\x06", 4));
}

void FileDownload::doDownload()
{
    TrainProjectInfo *info = TrainProjectInfo::instance();
    const QString id = QString::number(info->taskId());
    // Kept in a member because the reply callback writes to it later. No separator is added, so
    // modelDir() has to end with one.
    m_target = info->modelDir() + QStringLiteral("task_") + id + QStringLiteral(".zip");
    QUrl url(m_url);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("task_id"), id);
    url.setQuery(q);
    m_http->get(url, [this](const QString &netError, const QByteArray &bytes) {
        if (!netError.isEmpty()) {
            qCDebug(lcTraining) << netError;
            emit downloadFinished(false, netError);
            return;
        }
        if (!looksLikeZip(bytes)) {
            emit downloadFinished(false, QStringLiteral("not a model archive"));
            return;
        }
        if (!TrainingFiles::writeBytes(m_target, bytes)) {
            emit downloadFinished(false, QStringLiteral("open file fault"));
            return;
        }
        emit downloadFinished(true, QStringLiteral("success"));
    }, TrainingHttp::NoCap);
}
