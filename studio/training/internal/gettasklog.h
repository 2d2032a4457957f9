/*
 * Declares a log poller driven through two slots, with log text, metrics and progress leaving
 * together in one signal and the end in another.
 */
#pragma once
#include "studio_training_global.h"

#include <QObject>

class QTimer;
class TrainingHttp;

// Fetches the task's new log rows, progress and best metric until stopped.
class STUDIO_TRAINING_TEST_EXPORT GetTaskLog : public QObject
{
    Q_OBJECT
public:
    explicit GetTaskLog(QObject *parent = nullptr);
    bool trainSucc() const { return m_trainSucc; }
    int logRow() const { return m_logRow; }

public slots:
    void getLog();
    void stop(bool trainSucc);

signals:
    void logResult(const QString &log, const QString &metrics, double progress);
    // Carries no outcome; a receiver that needs it reads trainSucc().
    void finished();

private:
    void poll();
    void request();
    void finish();

    TrainingHttp *m_http;
    QTimer *m_timer;
    QString m_url;
    // True from construction, so it does not show that getLog() has been called.
    bool m_running = true;
    bool m_inFlight = false;
    bool m_done = false;
    int m_logRow = 0;
    bool m_trainSucc = false;
};
