#pragma once
#include "studio_training_global.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// The training server exchanges of a task: the reply body capped (but an archive), the
// outcome to a callback. A request has no time-out unless the settings give one: a merge of
// a large dataset takes as long as it takes, and a server that goes away ends the connection.
// The user's Cancel drops the requests (abortAll, or this object deleted) without a callback.
class STUDIO_TRAINING_TEST_EXPORT TrainingHttp : public QObject
{
    Q_OBJECT
public:
    // netError is empty when the exchange reached the server and it answered HTTP 2xx.
    using Done = std::function<void(const QString &netError, const QByteArray &body)>;

    explicit TrainingHttp(QObject *parent = nullptr);
    ~TrainingHttp() override;

    // Drops every request in flight; their callbacks are not called.
    void abortAll();

    void get(const QUrl &url, const Done &done, qint64 bodyCap = BodyCap);
    void del(const QUrl &url, const Done &done);
    // An empty content type sends none.
    void post(const QUrl &url, const QByteArray &body, const Done &done,
              const QString &contentType = QString());
    void postMultipart(const QUrl &url, QHttpMultiPart *multi, const Done &done, int timeoutMs);

    static constexpr qint64 BodyCap = 64 * 1024;
    static constexpr qint64 NoCap = -1;

    // The settings of group "training". A time-out of 0 (the default) is none.
    static QString baseUrl();
    static int requestTimeoutMs();
    static int settingMs(const QString &key, int defaultMs);

private:
    void watch(QNetworkReply *reply, const Done &done, qint64 cap);
    QNetworkAccessManager *m_manager;
};
