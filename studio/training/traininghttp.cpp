/*
 * Sends the training requests through one QNetworkAccessManager and reports each outcome to the
 * caller's Done callback. get, del, post and postMultipart build the request, then hand the reply
 * to watch, which limits its size, waits for it to finish and releases it. Done receives an error
 * text and a body: the error is empty on success, and the body is empty on failure. Requests ended
 * by abortAll do not call Done.
 */
#include "traininghttp.h"

#include "vxsettings.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

TrainingHttp::TrainingHttp(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
}

TrainingHttp::~TrainingHttp()
{
    abortAll();
}

void TrainingHttp::abortAll()
{
    // The manager is the parent of its replies, so its direct children are the requests not yet
    // deleted.
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Its finished must not reach a task that is going away.
        disconnect(reply, nullptr, this, nullptr);
        // abort emits finished at once, which is why the disconnect has to come first. That also
        // removes the handler that would delete the reply, so it is deleted here.
        reply->abort();
        reply->deleteLater();
    }
}

QString TrainingHttp::baseUrl()
{
    return VXSettings::instance()
        ->value(QStringLiteral("url"), QStringLiteral("training"), QStringLiteral("http://127.0.0.1:8082"))
        .toString();
}

int TrainingHttp::settingMs(const QString &key, int defaultMs)
{
    bool ok = false;
    const int v = VXSettings::instance()->value(key, QStringLiteral("training"), defaultMs).toInt(&ok);
    // A value that is no number, or is negative, gives the default; 0 is accepted as a setting.
    return ok && v >= 0 ? v : defaultMs;
}

int TrainingHttp::requestTimeoutMs()
{
    // With the default of 0, Qt applies no transfer timeout.
    return settingMs(QStringLiteral("requestTimeoutMs"), 0);
}

static QNetworkRequest makeRequest(const QUrl &url, int timeoutMs)
{
    QNetworkRequest req(url);
    req.setTransferTimeout(timeoutMs);
    return req;
}

void TrainingHttp::get(const QUrl &url, const Done &done, qint64 bodyCap)
{
    watch(m_manager->get(makeRequest(url, requestTimeoutMs())), done, bodyCap);
}

void TrainingHttp::del(const QUrl &url, const Done &done)
{
    watch(m_manager->deleteResource(makeRequest(url, requestTimeoutMs())), done, BodyCap);
}

void TrainingHttp::post(const QUrl &url, const QByteArray &body, const Done &done, const QString &contentType)
{
    QNetworkRequest req = makeRequest(url, requestTimeoutMs());
    if (!contentType.isEmpty()) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        watch(m_manager->post(req, body), done, BodyCap);
        return;
    }
    // A plain POST would gain Qt's form type; a custom POST goes out without one.
    watch(m_manager->sendCustomRequest(req, "POST", body), done, BodyCap);
}

void TrainingHttp::postMultipart(const QUrl &url, QHttpMultiPart *multi, const Done &done, int timeoutMs)
{
    QNetworkReply *reply = m_manager->post(makeRequest(url, timeoutMs), multi);
    // The reply now owns the parts: they have to live while they are being sent and are deleted
    // with it.
    multi->setParent(reply);
    watch(reply, done, BodyCap);
}

void TrainingHttp::watch(QNetworkReply *reply, const Done &done, qint64 cap)
{
    // Both handlers share this flag and outlive the function, so it cannot be a local variable. A
    // negative cap means no limit, and a body of exactly cap bytes still passes.
    auto tooLarge = std::make_shared<bool>(false);
    if (cap >= 0) {
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap, tooLarge](qint64 got, qint64) {
            if (got > cap && !*tooLarge) {
                *tooLarge = true;
                // finished runs inside this call, so the flag has to be set before it; otherwise
                // the caller would get the abort's error text instead of the size message.
                reply->abort();
            }
        });
    }
    // Using this as the context lets abortAll cut the connection.
    connect(reply, &QNetworkReply::finished, this, [reply, done, tooLarge]() {
        reply->deleteLater();
        if (*tooLarge) {
            done(QStringLiteral("reply too large"), QByteArray());
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            done(reply->errorString(), QByteArray());
            return;
        }
        done(QString(), reply->readAll());
    });
}
