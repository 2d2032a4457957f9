#pragma once
#include "studio_training_global.h"

#include <QObject>

class TrainingHttp;

// Asks the server to stop the project's current training task.
class STUDIO_TRAINING_TEST_EXPORT KillTrain : public QObject
{
    Q_OBJECT
public:
    explicit KillTrain(QObject *parent = nullptr);

public slots:
    void doKill();

signals:
    void finished(bool succ, const QString &msg);

private:
    TrainingHttp *m_http;
    QString m_url;
};
