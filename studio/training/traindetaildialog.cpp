/*
 * Leads a training run from the start button to the fetched model and shows its progress. The
 * steps are chained by signals: upload, start on the server, status and log polling side by side,
 * then the download once both pollers are through. m_pending points to the upload, start or
 * download being waited for, while m_isTraining covers the whole run. Stopping a run on the server
 * goes through startKill, killTrainFinishedSlot and killTrainTimer, which waits for the pollers to
 * wind down. Every way out passes through endRun, which gives the buttons back.
 */
#include "traindetaildialog.h"

#include "filedownload.h"
#include "fileupload.h"
#include "gettasklog.h"
#include "gettaskstatus.h"
#include "killtrain.h"
#include "traininghttp.h"
#include "trainimagelist.h"
#include "trainingfiles.h"
#include "trainprojectinfo.h"
#include "trainstart.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
using VXText::tr_;

// Dark enough to read on the window's grey (plain red and green are not).
const char *const kFailedColor = "#b3261e";
const char *const kDoneColor = "#1e7b34";

// Takes a translation key, not the finished text.
QLabel *title(const char *key, QWidget *parent)
{
    auto *l = new QLabel(tr_(key), parent);
    QFont f = l->font();
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Starts an indented row. The outer layout owns it; the returned pointer is only for filling it.
QHBoxLayout *row(QVBoxLayout *outer)
{
    auto *h = new QHBoxLayout;
    h->addSpacing(40);
    outer->addLayout(h);
    return h;
}
} // namespace

TrainDetailDialog::TrainDetailDialog(QWidget *parent)
    : QWidget(parent)
{
    resize(872, 634);
    auto *v = new QVBoxLayout(this);
    auto *uploadTitle = title("#IDS_Training_Data_Upload", this);
    uploadTitle->setObjectName(QStringLiteral("dataUploadLabel"));
    v->addWidget(uploadTitle);
    QHBoxLayout *h = row(v);
    auto *uploadLabel = new QLabel(tr_("#IDS_Training_Data_Upload_To_Cloud"), this);
    uploadLabel->setObjectName(QStringLiteral("dataUploadProgressLabel"));
    m_uploadBar = new QProgressBar(this);
    m_uploadBar->setObjectName(QStringLiteral("dataUploadProgressBar"));
    h->addWidget(uploadLabel);
    h->addWidget(m_uploadBar, 9);
    v->addSpacing(12);
    auto *logTitle = title("#IDS_Training_Log", this);
    logTitle->setObjectName(QStringLiteral("trainLogLabel"));
    v->addWidget(logTitle);
    m_logView = new QPlainTextEdit(this);
    m_logView->setObjectName(QStringLiteral("logTextBrowser"));
    m_logView->setReadOnly(true);
    row(v)->addWidget(m_logView);
    h = row(v);
    auto *progressLabel = new QLabel(tr_("#IDS_Training_Progress"), this);
    progressLabel->setObjectName(QStringLiteral("trainProgressLabel"));
    m_trainBar = new QProgressBar(this);
    m_trainBar->setObjectName(QStringLiteral("trainProgressBar"));
    h->addWidget(progressLabel);
    h->addWidget(m_trainBar, 9);
    h = row(v);
    auto *accuracyLabel = new QLabel(tr_("#IDS_Training_Model_Accuracy"), this);
    accuracyLabel->setObjectName(QStringLiteral("modelAccuracyLabel"));
    m_accuracyEdit = new QLineEdit(this);
    m_accuracyEdit->setObjectName(QStringLiteral("modelAccuracLineEdit"));
    h->addWidget(accuracyLabel);
    h->addWidget(m_accuracyEdit, 9);
    v->addSpacing(12);
    auto *saveTitle = title("#IDS_Training_Param_Save_Path", this);
    saveTitle->setObjectName(QStringLiteral("modelSaveLabel"));
    v->addWidget(saveTitle);
    h = row(v);
    auto *pathLabel = new QLabel(tr_("#IDS_Training_Param_Save_Path"), this);
    pathLabel->setObjectName(QStringLiteral("modelPathLabel"));
    m_modelPathEdit = new QLineEdit(this);
    m_modelPathEdit->setObjectName(QStringLiteral("modelPathLineEdit"));
    m_modelPathBtn = new QPushButton(this);
    m_modelPathBtn->setObjectName(QStringLiteral("modelPathBtn"));
    h->addWidget(pathLabel);
    h->addWidget(m_modelPathEdit, 9);
    h->addWidget(m_modelPathBtn);
    // Made without row(), so the bottom line is not indented like the others.
    h = new QHBoxLayout;
    v->addLayout(h);
    m_trainInfoLabel = new QLabel(this);
    m_trainInfoLabel->setObjectName(QStringLiteral("trainInfoLabel"));
    m_trainInfoLabel->setTextFormat(Qt::RichText);
    // A server's failure text runs long: it wraps above the buttons rather than end under them.
    m_trainInfoLabel->setWordWrap(true);
    m_trainInfoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_trainInfoLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_fetchModelBtn = new QPushButton(tr_("#IDS_Training_Fetch_Model"), this);
    m_fetchModelBtn->setObjectName(QStringLiteral("fetchModelBtn"));
    m_fetchModelBtn->setFixedHeight(30);
    // Measured from the translated text plus 30 pixels, so a longer translation is not cut off.
    m_fetchModelBtn->setMinimumWidth(m_fetchModelBtn->fontMetrics().horizontalAdvance(m_fetchModelBtn->text()) + 30);
    // Stays out of sight until a run has finished on the server without its model having been
    // fetched.
    m_fetchModelBtn->hide();
    m_stopTrainBtn = new QPushButton(this);
    m_stopTrainBtn->setObjectName(QStringLiteral("stopTrainBtn"));
    m_stopTrainBtn->setFixedSize(90, 30);
    h->addWidget(m_trainInfoLabel, 1);
    h->addWidget(m_fetchModelBtn, 0, Qt::AlignBottom);
    h->addWidget(m_stopTrainBtn, 0, Qt::AlignBottom);
    // Has to come last, because it sets up widgets created above.
    initView();
}

// Must run once only: it makes the button connections, and a second call would make each click run
// its slot twice. resetView is the part that can be repeated for each run.
void TrainDetailDialog::initView()
{
    m_stopTrainBtn->setText(tr_("#IDS_Training_Start"));
    for (QProgressBar *bar : {m_uploadBar, m_trainBar}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        setBarTextWhite(bar, false);
    }
    m_accuracyEdit->setEnabled(false);
    m_statusKey.clear();
    m_trainInfoLabel->clear();
    QString folder = VXSettings::instance()->value(QStringLiteral("trainResult"), QStringLiteral("training")).toString();
    // A stored but empty folder falls back to the user's documents folder.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_modelPathEdit->setText(folder);
    // The path can be changed only through the folder dialog, which also stores it.
    m_modelPathEdit->setReadOnly(true);
    m_modelPathBtn->setStyleSheet(VXStyle::qssButton);
    m_modelPathBtn->setFixedSize(40, 40);
    m_modelPathBtn->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_modelPathBtn->setIconSize(QSize(30, 30));
    m_modelPathBtn->setToolTip(tr_("#IDS_Training_Select_Model_Path"));
    m_stopTrainBtn->setStyleSheet(VXStyle::qssButton);
    m_fetchModelBtn->setStyleSheet(VXStyle::qssButton);
    // The view drops its oldest lines beyond 500, so a long run does not let it grow without end.
    m_logView->setMaximumBlockCount(500);
    connect(m_fetchModelBtn, &QPushButton::clicked, this, &TrainDetailDialog::fetchModelAgain);
    connect(m_modelPathBtn, &QPushButton::clicked, this, &TrainDetailDialog::onModelPathBtnClicked);
    connect(m_stopTrainBtn, &QPushButton::clicked, this, &TrainDetailDialog::onStopTrainBtnClicked);
}

// Clears what the last run left in the view. The accuracy field is not touched; startConfirmed
// clears it separately.
void TrainDetailDialog::resetView()
{
    m_statusKey.clear();
    m_trainInfoLabel->clear();
    m_logView->clear();
    for (QProgressBar *bar : {m_uploadBar, m_trainBar}) {
        bar->setValue(0);
        setBarTextWhite(bar, false);
    }
}

// Sets both text roles, because a style may draw the percentage in either one, depending on
// whether the filled part lies under it.
void TrainDetailDialog::setBarTextWhite(QProgressBar *bar, bool white)
{
    QPalette p = bar->palette();
    p.setColor(QPalette::Text, white ? Qt::white : Qt::black);
    p.setColor(QPalette::HighlightedText, white ? Qt::white : Qt::black);
    bar->setPalette(p);
}

void TrainDetailDialog::setStatus(const char *color, const QString &key, const QString &message)
{
    m_statusColor = color;
    // The key is kept rather than the translated text, so showStatus can build the line anew on
    // each tick with the current waiting time.
    m_statusKey = key;
    m_statusMessage = message;
    showStatus();
}

void TrainDetailDialog::showStatus()
{
    if (m_statusKey.isEmpty()) {
        m_trainInfoLabel->clear();
        return;
    }
    QString text = tr_(m_statusKey) + m_statusMessage;
    // A slow server is no dead one: the user sees how long it has been working.
    const qint64 waited = m_pending && m_waited.isValid() ? m_waited.elapsed() : 0;
    // The division drops the fraction: after 4200 ms the note says 4. When no task is pending,
    // waited is 0.
    if (waited >= TrainingHttp::settingMs(QStringLiteral("waitNoteMs"), 3000))
        text += QLatin1Char(' ') + tr_("#IDS_Training_Waiting_Server").arg(waited / 1000);
    // Server text is never markup.
    m_trainInfoLabel->setText(QStringLiteral("<font color='%1'>").arg(QLatin1String(m_statusColor))
                              + text.toHtmlEscaped() + QStringLiteral("</font>"));
}

// Makes the task the one being waited for, restarts the clock and turns the button into Cancel.
// The pointer empties itself if the task is deleted elsewhere. With cancellable false the button
// stays disabled until uploadProgress enables it.
void TrainDetailDialog::waitFor(QObject *task, bool cancellable)
{
    m_pending = task;
    m_waited.start();
    // Created on the first wait and then reused, so there is a single timer and a single
    // connection.
    if (!m_waitTimer) {
        m_waitTimer = new QTimer(this);
        m_waitTimer->setInterval(1000);
        connect(m_waitTimer, &QTimer::timeout, this, &TrainDetailDialog::waitTick);
    }
    m_waitTimer->start();
    m_stopTrainBtn->setText(tr_("#IDS_Cancel"));
    m_stopTrainBtn->setEnabled(cancellable);
}

void TrainDetailDialog::waitTick()
{
    if (m_pending)
        showStatus();
}

// Ends the wait but leaves the status text and the button to the caller, which knows what comes
// next.
void TrainDetailDialog::stopWaiting()
{
    m_pending.clear();
    m_waited.invalidate();
    if (m_waitTimer)
        m_waitTimer->stop();
}

void TrainDetailDialog::cancelPending()
{
    // Taken before stopWaiting, which empties m_pending.
    QObject *task = m_pending.data();
    stopWaiting();
    // Its requests are dropped with it; nothing of it reaches this step any more.
    delete task;
    setStatus(kFailedColor, QStringLiteral("#IDS_Training_Cancelled"));
    endRun();
}

// Asks the server to stop the run. It serves the user's stop, a start that was cancelled too late,
// and the repeats after a refusal. The button is disabled so that no second request is sent while
// one is under way.
void TrainDetailDialog::startKill()
{
    auto *kill = new KillTrain(this);
    connect(kill, &KillTrain::finished, this, &TrainDetailDialog::killTrainFinishedSlot);
    m_stopTrainBtn->setEnabled(false);
    setStatus("blue", QStringLiteral("#IDS_Training_Stopping"));
    kill->doKill();
}

// One button serves for start, cancel and stop, and the state decides which. The order of the
// tests matters: start and download need their own handling before the general cancel, and
// m_pending comes before m_isTraining, which is also true while a task is pending.
void TrainDetailDialog::onStopTrainBtnClicked()
{
    // A start that has not been posted yet falls through to the plain cancel below, since the
    // server knows nothing of it.
    if (auto *start = qobject_cast<TrainStart *>(m_pending.data()); start && start->posted()) {
        // The server may be starting the run: it is stopped as soon as its task id comes.
        m_cancelStart = true;
        m_stopTrainBtn->setEnabled(false);
        setStatus("blue", QStringLiteral("#IDS_Training_Cancel_After_Start"));
        return;
    }
    if (qobject_cast<FileDownload *>(m_pending.data())) {
        // The run has finished: its model is only dropped when the user says so, and can be
        // fetched again.
        QPointer<QObject> download = m_pending;
        // The download may finish while the question is open. Hence the copy of the pointer: after
        // the answer it is compared with m_pending, so a task that has ended or been replaced is
        // not cancelled. Only answer 1 goes on.
        if (WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_Training_Stop_Fetching_Question"),
                                     tr_("#IDS_Training_Stop_Fetching") + QStringLiteral("|") + tr_("#IDS_Training_Keep_Fetching"),
                                     400, this)
                != 1
            || !download || m_pending != download)
            return;
        stopWaiting();
        delete download.data();
        setStatus("blue", QStringLiteral("#IDS_Training_Model_Not_Fetched"));
        m_fetchModelBtn->show();
        endRun();
        return;
    }
    // What is left here is an upload or a start that was not posted; either can simply be dropped.
    if (m_pending) {
        cancelPending();
        return;
    }
    // Nothing is pending but the run is active, so it is on the server and has to be stopped
    // there.
    if (m_isTraining) {
        startKill();
        return;
    }
    if (m_modelPathEdit->text().isEmpty()) {
        VXNotifier::toast(tr_("#IDS_Training_Select_Model_Path"), 3000, 12);
        return;
    }
    if (WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_Training_Select_Confirm_Param"),
                                 tr_("#IDS_OK") + QStringLiteral("|") + tr_("#IDS_Cancel"), 350, this)
        != 1)
        return;
    startConfirmed();
}

// Empty when no run is active. The task id appears only after the server has accepted the start.
QString TrainDetailDialog::runName() const
{
    if (!m_isTraining)
        return QString();
    const TrainProjectInfo *info = TrainProjectInfo::instance();
    return m_hasTask ? tr_("#IDS_Training_Run_Name").arg(info->projectName()).arg(info->taskId())
                     : tr_("#IDS_Training_Run_Name_Starting").arg(info->projectName());
}

TrainDetailDialog::RunPhase TrainDetailDialog::runPhase() const
{
    if (!m_isTraining)
        return RunPhase::None;
    // Tested before m_hasTask, which is still true during the download. A download that only waits
    // for the last log rows counts as fetching too.
    if (m_downloadAfterLog || qobject_cast<FileDownload *>(m_pending.data()))
        return RunPhase::FetchingModel;
    return m_hasTask ? RunPhase::OnServer : RunPhase::Starting;
}

void TrainDetailDialog::startConfirmed()
{
    m_isTraining = true;
    // The flags of the previous run are reset before anything starts, so that a leftover cancel or
    // download wish cannot steer this one.
    m_hasTask = false;
    m_cancelStart = false;
    m_downloadAfterLog = false;
    m_fetchModelBtn->hide();
    m_stopTrainBtn->setText(tr_("#IDS_Training_Stop"));
    resetView();
    m_accuracyEdit->clear();
    m_modelPathBtn->setEnabled(false);
    emit enableAllButton(false);
    // The dialog is the parent of each task, so a task still under way is deleted along with it.
    auto *upload = new FileUpload(TrainImageList::instance()->trainImagePaths(), this);
    connect(upload, &FileUpload::uploadFinished, this, &TrainDetailDialog::uploadFinished);
    connect(upload, &FileUpload::uploadProgress, this, &TrainDetailDialog::uploadProgress);
    // Packing runs on its own until the first part goes out; from then on it can be cancelled.
    waitFor(upload, false);
    setStatus("blue", QStringLiteral("#IDS_Training_Compressing_Uploading_Images"));
    // Later, so the status shows before packing starts.
    QTimer::singleShot(0, upload, &FileUpload::doUpload);
}

void TrainDetailDialog::uploadProgress(qlonglong persent)
{
    // Only the awaited upload may restart the clock and enable the button; a report from another
    // sender just moves the bar.
    if (m_pending == sender()) {
        // Restarted with each report, so the waiting note counts the time since the last progress
        // and not since the upload began.
        m_waited.start();
        m_stopTrainBtn->setEnabled(true);
        showStatus();
    }
    // Past the middle the filled part lies under the percentage, which is then easier to read in
    // white.
    if (persent > 50)
        setBarTextWhite(m_uploadBar, true);
    m_uploadBar->setValue(int(persent));
}

void TrainDetailDialog::uploadFinished(bool success, const QString &msg)
{
    // Deleted later and not at once, because this slot runs inside a signal of that very object.
    sender()->deleteLater();
    stopWaiting();
    if (!success) {
        setStatus(kFailedColor, QStringLiteral("#IDS_Training_File_Upload_Error"), msg);
        endRun();
        return;
    }
    auto *start = new TrainStart(this);
    connect(start, &TrainStart::trainStartResult, this, &TrainDetailDialog::trainStartResultSlot);
    // Can be cancelled at once; whether that drops the request or stops the run afterwards is
    // decided in onStopTrainBtnClicked.
    waitFor(start, true);
    setStatus("blue", QStringLiteral("#IDS_Training_File_Ready_To_Start"));
    start->doTrain();
}

void TrainDetailDialog::trainStartResultSlot(bool success, const QString &msg)
{
    sender()->deleteLater();
    stopWaiting();
    // Set before the cancel branch, so runName and runPhase already show a run on the server while
    // it is being stopped.
    m_hasTask = success;
    if (m_cancelStart) {
        m_cancelStart = false;
        if (success) {
            // Cancelled while it started: the run the server named is stopped as any other.
            startKill();
            return;
        }
        // The user had cancelled, so a start that failed is reported as cancelled and not as an
        // error.
        setStatus(kFailedColor, QStringLiteral("#IDS_Training_Cancelled"));
        endRun();
        return;
    }
    if (!success) {
        setStatus(kFailedColor, QStringLiteral("#IDS_Training_Startup_Error"), msg);
        endRun();
        return;
    }
    auto *status = new GetTaskStatus(this);
    // The stop signals are wired to this run's pollers and cut again when each one ends, so a
    // later stop reaches only pollers of its own run.
    connect(this, &TrainDetailDialog::stopGetStatus, status, &GetTaskStatus::stop);
    connect(status, &GetTaskStatus::statusResult, this, &TrainDetailDialog::statusResultSlot);
    auto *log = new GetTaskLog(this);
    connect(this, &TrainDetailDialog::stopGetTaskLog, log, &GetTaskLog::stop);
    connect(log, &GetTaskLog::logResult, this, &TrainDetailDialog::logResultSlot);
    connect(log, &GetTaskLog::finished, this, &TrainDetailDialog::getLogFinished);
    // Both flags are set before the pollers start. Set afterwards, they would stay true if a
    // poller answered at once, and killTrainTimer would wait for an end that had already come.
    m_statusRunning = true;
    m_logRunning = true;
    status->getStatus();
    log->getLog();
    // waitFor had turned the button into Cancel; from here on it stops the run on the server.
    m_stopTrainBtn->setText(tr_("#IDS_Training_Stop"));
    m_stopTrainBtn->setEnabled(true);
    setStatus("blue", QStringLiteral("#IDS_Training_In_Progress"));
}

void TrainDetailDialog::logResultSlot(const QString &log, const QString &metrics, double progress)
{
    if (progress >= 100)
        progress = 99; // 100 only once the run has finished
    if (progress > 50)
        setBarTextWhite(m_trainBar, true);
    // The run's last log rows can come after its end set the bar full: the bar never goes back.
    m_trainBar->setValue(qMax(m_trainBar->value(), int(progress)));
    if (!log.trimmed().isEmpty()) {
        QTextCursor c = m_logView->textCursor();
        // Moves to the end first, as the user may have clicked elsewhere in the log. The text goes
        // in as it came, with no line break added, and setting the cursor back makes the view
        // follow the newest rows.
        c.movePosition(QTextCursor::End);
        c.insertText(log);
        m_logView->setTextCursor(c);
    }
    // Rows without metrics leave the last accuracy standing; that text is later written to the
    // accuracy file.
    if (!metrics.isEmpty())
        m_accuracyEdit->setText(metrics);
}

void TrainDetailDialog::statusResultSlot(bool succ, const QString &status)
{
    sender()->deleteLater();
    // Cuts the poller off from later stop requests, since it has ended and only waits to be
    // deleted.
    disconnect(this, &TrainDetailDialog::stopGetStatus, nullptr, nullptr);
    // Sent before m_logRunning is tested. If the log poller ends during this call, getLogFinished
    // has already cleared the flag and the download starts right below; otherwise it starts when
    // the log is through.
    emit stopGetTaskLog(succ);
    m_statusRunning = false;
    // A killed run is wound up by killTrainTimer, so neither a download nor an error message may
    // follow here.
    if (m_isKilled)
        return;
    if (succ) {
        // The model is fetched once the run's last log rows, its accuracy among them, are in.
        if (m_logRunning)
            m_downloadAfterLog = true;
        else
            startDownload();
        return;
    }
    setStatus(kFailedColor, QStringLiteral("#IDS_Training_Error"), status);
    endRun();
}

// Common to a run that has just succeeded and to a repeated fetch. Both end in
// downloadFinishedSlot.
void TrainDetailDialog::startDownload()
{
    auto *download = new FileDownload(this);
    connect(download, &FileDownload::downloadFinished, this, &TrainDetailDialog::downloadFinishedSlot);
    waitFor(download, true);
    setStatus("blue", QStringLiteral("#IDS_Training_Getting_Result"));
    download->doDownload();
}

void TrainDetailDialog::fetchModelAgain()
{
    if (m_isTraining)
        return;
    m_fetchModelBtn->hide();
    // The repeated fetch counts as a run again, so the other buttons are locked, runPhase reports
    // it, and endRun closes it like any other.
    m_isTraining = true;
    m_modelPathBtn->setEnabled(false);
    emit enableAllButton(false);
    startDownload();
}

void TrainDetailDialog::getLogFinished()
{
    auto *log = qobject_cast<GetTaskLog *>(sender());
    disconnect(this, &TrainDetailDialog::stopGetTaskLog, nullptr, nullptr);
    // The only place that fills the bar, as logResultSlot stops at 99.
    if (log && log->trainSucc())
        m_trainBar->setValue(100);
    if (log)
        log->deleteLater();
    m_logRunning = false;
    if (m_downloadAfterLog) {
        m_downloadAfterLog = false;
        // If the run was killed while its last rows were still coming, the wish for the model
        // lapses and killTrainTimer ends the run.
        if (!m_isKilled)
            startDownload();
    }
}

void TrainDetailDialog::downloadFinishedSlot(bool success, const QString &msg)
{
    auto *download = qobject_cast<FileDownload *>(sender());
    stopWaiting();
    // Read while the download object is at hand, because the folder opened below is taken from it.
    const QString archive = download ? download->targetPath() : QString();
    if (download)
        download->deleteLater();
    TrainProjectInfo *info = TrainProjectInfo::instance();
    const QString dir = info->modelDir();
    // The accuracy is written whether or not the download worked, since the run itself is
    // complete. Task 42 gives task_42_accuracy.txt.
    if (!dir.isEmpty()) {
        TrainingFiles::writeText(dir + QStringLiteral("task_") + QString::number(info->taskId())
                                     + QStringLiteral("_accuracy.txt"),
                                 m_accuracyEdit->text());
    }
    if (success) {
        setStatus(kDoneColor, QStringLiteral("#IDS_Training_All_Completed"));
        // The folder that received the archive, which is the parameter file's choice.
        VXUIHelper::openLocalFile(QFileInfo(archive).absolutePath());
    } else {
        setStatus(kFailedColor, QStringLiteral("#IDS_Training_Download_File_Error"), msg);
        // The run is done on the server: its model can be asked for again.
        m_fetchModelBtn->show();
    }
    // endRun does not touch the fetch button, so it stays visible after a failed download.
    endRun();
}

void TrainDetailDialog::killTrainFinishedSlot(bool succ, const QString &msg)
{
    sender()->deleteLater();
    if (!succ) {
        ++m_killCount;
        setStatus(kFailedColor, QStringLiteral("#IDS_Training_Terminate"), msg);
        m_stopTrainBtn->setEnabled(true);
        // Refusals 1 to 5 each send another stop request. The sixth goes on below, where the run
        // is ended in the dialog as if it had been stopped, but with a different message.
        if (m_killCount < 6) {
            startKill();
            return;
        }
    }
    const bool stopFailed = !succ;
    m_killCount = 0;
    // Set first: the poller answers the stop at once when no request is in flight.
    m_isKilled = true;
    // Stopping the status poller is enough: its answer arrives in statusResultSlot, which in turn
    // stops the log poller.
    emit stopGetStatus();
    if (!m_killTimer) {
        m_killTimer = new QTimer(this);
        connect(m_killTimer, &QTimer::timeout, this, &TrainDetailDialog::killTrainTimer);
    }
    // The timer carries the outcome along, as its slot takes no argument.
    m_killTimer->setProperty("stopFailed", stopFailed);
    // Fires repeatedly until killTrainTimer finds both pollers ended.
    m_killTimer->start(TrainingHttp::settingMs(QStringLiteral("windDownMs"), 1000));
}

void TrainDetailDialog::killTrainTimer()
{
    // Tries again on the next tick while a poller is still running. A start cancelled before any
    // poller was created passes at the first tick.
    if (m_logRunning || m_statusRunning || !m_isKilled)
        return;
    m_killTimer->stop();
    const bool stopFailed = m_killTimer->property("stopFailed").toBool();
    // Cleared before the run ends, or the results of the next run would be ignored as those of a
    // killed one.
    m_isKilled = false;
    // Six refused stops: the server may still train, so say so rather than "stopped".
    if (stopFailed)
        setStatus(kFailedColor, QStringLiteral("#IDS_Training_Stop_Failed"));
    else
        setStatus(kFailedColor, QStringLiteral("#IDS_Training_Terminating"));
    endRun();
}

// Returns the dialog to its idle state, so the button starts a new run again. The status line, the
// bars and the log are left for the user to read.
void TrainDetailDialog::endRun()
{
    m_isTraining = false;
    m_stopTrainBtn->setText(tr_("#IDS_Training_Start"));
    m_stopTrainBtn->setEnabled(true);
    m_modelPathBtn->setEnabled(true);
    emit enableAllButton(true);
}

void TrainDetailDialog::onModelPathBtnClicked()
{
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("opendir"),
                                                          tr_("#IDS_Training_Select_Model_Path"),
                                                          QString(), this);
    // A dialog closed without a choice keeps the folder set before.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    m_modelPathEdit->setText(chosen.first());
    // Stored under the key that initView reads, so the next dialog opens with this folder.
    VXSettings::instance()->setValue(QStringLiteral("trainResult"), chosen.first(), QStringLiteral("training"));
}
