#pragma once
#include "studio_training_global.h"

#include <QObject>

class TrainingHttp;

// The models the server offers for the project's kind of training, as compact JSON text.
class STUDIO_TRAINING_TEST_EXPORT GetModelList : public QObject
{
    Q_OBJECT
public:
    explicit GetModelList(QObject *parent = nullptr);

public slots:
    void doTrain();

signals:
    void getModelListResult(bool success, const QString &errMsg);

private:
    TrainingHttp *m_http;
};
