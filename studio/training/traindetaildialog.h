#pragma once
#include "studio_training_global.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The start-training step: uploads the dataset, starts the run, shows the server's log,
// progress and accuracy, offers to stop it, and downloads the model into the model folder.
class STUDIO_TRAINING_EXPORT TrainDetailDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TrainDetailDialog(QWidget *parent = nullptr);

    void resetView();
    bool isTraining() const { return m_isTraining; }
    // The run as after the user's OK in the confirmation.
    void startConfirmed();

    QPushButton *stopTrainButton() const { return m_stopTrainBtn; }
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

private:
    void initView();
    void setStatus(const char *color, const QString &key, const QString &message = QString());
    void startKill();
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
    QTimer *m_killTimer = nullptr;
    QString m_archivePath;

    bool m_isTraining = false;
    bool m_isKilled = false;
    bool m_statusRunning = false;
    bool m_logRunning = false;
    int m_killCount = 0;
};
