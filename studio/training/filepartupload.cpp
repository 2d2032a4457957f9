/*
 * Sends one chunk of a file as a multipart form and reports the server's verdict. send() needs no
 * object, so FileUpload calls it directly for a one-chunk archive, while doUpload() wraps it for a
 * chunk held by an object and answers through uploadFinished.
 */
#include "filepartupload.h"

#include "traininghttp.h"
#include "traininglogging.h"
#include "trainingreply.h"

#include <QHttpMultiPart>

FilePartUpload::FilePartUpload(const QByteArray &data, const QString &url, int index, const QString &md5,
                               QObject *parent)
    : QObject(parent)
    , m_index(index)
    , m_data(data)
    , m_url(url)
    , m_md5(md5)
    , m_http(new TrainingHttp(this))
{
}

void FilePartUpload::send(TrainingHttp *http, const QString &url, const QByteArray &data, const QString &md5,
                          int chunk, int timeoutMs, const std::function<void(bool, const QString &)> &done)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto add = [multi](const QByteArray &disposition, const QByteArray &body) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; " + disposition);
        part.setBody(body);
        multi->append(part);
    };
    // The digest is that of the whole archive, not of this chunk: all chunks carry the same one
    // and differ in their zero-based number.
    add("name=\"file\"; filename=\"" + md5.toLatin1() + "\"", data);
    add("name=\"md5\"", md5.toLatin1());
    add("name=\"chunk\"", QByteArray::number(chunk));
    http->postMultipart(QUrl(url), multi, [done](const QString &netError, const QByteArray &bytes) {
        if (!netError.isEmpty()) {
            done(false, netError);
            return;
        }
        // A request that went through can still carry a refusal, so the body decides the result.
        const TrainingReply r = TrainingReply::parse(bytes);
        done(r.ok(), r.ok() ? r.message : r.failureText());
    }, timeoutMs);
}

void FilePartUpload::doUpload()
{
    qCDebug(lcTraining) << m_index << " start upload";
    send(m_http, m_url, m_data, m_md5, m_index,
         TrainingHttp::settingMs(QStringLiteral("partTimeoutMs"), 0),
         [this](bool ok, const QString &msg) {
        // Frees the chunk before the signal goes out. A second doUpload() on this object would
        // send an empty body.
        m_data.clear();
        emit uploadFinished(m_index, ok, msg);
    });
}
