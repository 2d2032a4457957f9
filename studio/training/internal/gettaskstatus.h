#pragma once
#include "studio_training_global.h"

#include <QObject>

class QTimer;
class TrainingHttp;

// Polls the task's state until an end state, a stop, or too many failed rounds in a row.
class STUDIO_TRAINING_TEST_EXPORT GetTaskStatus : public QObject
{
    Q_OBJECT
public:
    explicit GetTaskStatus(QObject *parent = nullptr);

public slots:
    void getStatus();
    void stop();

signals:
    void statusResult(bool succ, const QString &status);

private:
    void poll();
    void finish(bool succ);

    TrainingHttp *m_http;
    QTimer *m_timer;
    QString m_url;
    QString m_lastState;
    bool m_running = true;
    bool m_inFlight = false;
    bool m_done = false;
    int m_failedRounds = 0;
};
