#pragma once
#include "studio_training_global.h"

#include <QObject>

class TrainingHttp;

// Starts a training run for the open project from its parameter file and keeps the task id.
class STUDIO_TRAINING_TEST_EXPORT TrainStart : public QObject
{
    Q_OBJECT
public:
    explicit TrainStart(QObject *parent = nullptr);
    bool readParamFile(const QString &path);

public slots:
    void doTrain();

signals:
    void trainStartResult(bool success, const QString &errMsg);

private:
    TrainingHttp *m_http;
    QString m_url;
    QString m_fileMd5;
    QString m_task;
    double m_trainRate = 0;
    int m_epochs = 0;
    double m_width = 0;
    double m_height = 0;
    int m_trainModel = 0;
    int m_batchSize = 0;
    QString m_modelDesc;
};
