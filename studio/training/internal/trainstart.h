#pragma once
#include "studio_training_global.h"

#include <QObject>

class TrainingHttp;

// Starts a training run for the open project from its parameter file and keeps the task id;
// the model is checked against the server's list first.
class STUDIO_TRAINING_TEST_EXPORT TrainStart : public QObject
{
    Q_OBJECT
public:
    explicit TrainStart(QObject *parent = nullptr);
    bool readParamFile(const QString &path);
    // The model of the list (the model list's "data" as JSON) to train: `wanted` when listed,
    // else the first listed; -1 for a list without models.
    static int chooseModel(const QByteArray &listJson, int wanted);
    // The start request is out: from now on the server may start a run.
    bool posted() const { return m_posted; }

public slots:
    void doTrain();

signals:
    void trainStartResult(bool success, const QString &errMsg);

private:
    void post();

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
    bool m_posted = false;
    QString m_modelDesc;
};
