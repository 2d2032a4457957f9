#pragma once
#include "studio_training_global.h"

#include <QObject>

class TrainingHttp;

// Fetches the result archive of the current task into the model folder as "task_<id>.zip".
class STUDIO_TRAINING_TEST_EXPORT FileDownload : public QObject
{
    Q_OBJECT
public:
    explicit FileDownload(QObject *parent = nullptr);

    // A zip starts with a local header, or is the bare end record of an empty archive.
    static bool looksLikeZip(const QByteArray &bytes);
    QString targetPath() const { return m_target; }

public slots:
    void doDownload();

signals:
    void downloadFinished(bool success, const QString &msg);

private:
    TrainingHttp *m_http;
    QString m_url;
    QString m_target;
};
