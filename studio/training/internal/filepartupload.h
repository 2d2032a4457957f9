#pragma once
#include "studio_training_global.h"

#include <QByteArray>
#include <QObject>

class TrainingHttp;

// Sends one part of the dataset archive.
class FilePartUpload : public QObject
{
    Q_OBJECT
public:
    FilePartUpload(const QByteArray &data, const QString &url, int index, const QString &md5,
                   QObject *parent = nullptr);

    // The upload body: file (named by the MD5), md5, chunk; each with only its disposition.
    static void send(TrainingHttp *http, const QString &url, const QByteArray &data, const QString &md5,
                     int chunk, int timeoutMs,
                     const std::function<void(bool, const QString &)> &done);

public slots:
    void doUpload();

signals:
    void uploadFinished(int index, bool success, const QString &msg);

private:
    int m_index;
    QByteArray m_data;
    QString m_url;
    QString m_md5;
    TrainingHttp *m_http;
};
