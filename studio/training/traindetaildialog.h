#pragma once
#include "studio_training_global.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The start-training step: uploads the dataset, starts the run, shows the server's log,
// progress and accuracy, offers to stop it, and downloads the model into the model folder.
class STUDIO_TRAINING_TEST_EXPORT TrainDetailDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TrainDetailDialog(QWidget *parent = nullptr);

    void resetView();
    bool isTraining() const { return m_isTraining; }
    // The project and task of the run in progress, for a question; empty when none runs.
    QString runName() const;
    // Where the run in progress stands: before the server named it, on the server, or
    // finished with its model being fetched.
    enum class RunPhase { None, Starting, OnServer, FetchingModel };
    RunPhase runPhase() const;
    // The run as after the user's OK in the confirmation.
    void startConfirmed();

    QPushButton *stopTrainButton() const { return m_stopTrainBtn; }
    // Shown when a finished run's model was not fetched (stopped, or the download failed).
    QPushButton *fetchModelButton() const { return m_fetchModelBtn; }
    // A request of the run is out and the user may cancel it.
    bool isWaiting() const { return !m_pending.isNull(); }
    QLabel *statusLabel() const { return m_trainInfoLabel; }
    QProgressBar *uploadBar() const { return m_uploadBar; }
    QProgressBar *trainBar() const { return m_trainBar; }
    QLineEdit *accuracyEdit() const { return m_accuracyEdit; }
    QLineEdit *modelPathEdit() const { return m_modelPathEdit; }
    QPlainTextEdit *logView() const { return m_logView; }

signals:
    void enableAllButton(bool enable);
    void stopGetStatus();
    void stopGetTaskLog(bool trainSucc);

private slots:
    void onStopTrainBtnClicked();
    void onModelPathBtnClicked();
    void uploadProgress(qlonglong persent);
    void uploadFinished(bool success, const QString &msg);
    void trainStartResultSlot(bool success, const QString &msg);
    void statusResultSlot(bool succ, const QString &status);
    void logResultSlot(const QString &log, const QString &metrics, double progress);
    void getLogFinished();
    void downloadFinishedSlot(bool success, const QString &msg);
    void killTrainFinishedSlot(bool succ, const QString &msg);
    void killTrainTimer();
    void waitTick();
    void fetchModelAgain();

private:
    void initView();
    void setStatus(const char *color, const QString &key, const QString &message = QString());
    void showStatus();
    // The run waits for task's answer; the button cancels it (at once when cancellable).
    void waitFor(QObject *task, bool cancellable);
    void stopWaiting();
    void cancelPending();
    void startKill();
    void startDownload();
    void endRun();
    static void setBarTextWhite(QProgressBar *bar, bool white);

    QLabel *m_trainInfoLabel;
    QProgressBar *m_uploadBar;
    QProgressBar *m_trainBar;
    QPlainTextEdit *m_logView;
    QLineEdit *m_accuracyEdit;
    QLineEdit *m_modelPathEdit;
    QPushButton *m_modelPathBtn;
    QPushButton *m_stopTrainBtn;
    QPushButton *m_fetchModelBtn;
    QTimer *m_killTimer = nullptr;
    QTimer *m_waitTimer = nullptr;
    QString m_archivePath;
    // The status shown: colour, text key and server text; a waiting note goes after them.
    const char *m_statusColor = "blue";
    QString m_statusKey;
    QString m_statusMessage;
    // The upload, training start or download whose answer the run waits for.
    QPointer<QObject> m_pending;
    QElapsedTimer m_waited;

    bool m_isTraining = false;
    bool m_isKilled = false;
    // Cancel came while the start request was out: the run is stopped once it is named.
    bool m_cancelStart = false;
    // The server has named this run's task.
    bool m_hasTask = false;
    bool m_statusRunning = false;
    bool m_logRunning = false;
    bool m_downloadAfterLog = false;
    int m_killCount = 0;
};
