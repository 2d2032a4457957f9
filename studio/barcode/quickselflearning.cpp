/*
 * Runs the reader's self-learning and keeps the parameters it is started with. Loading takes the
 * parameters and their limits from the device values, and the settings form can change them.
 * Starting checks them, has pending edits saved, writes the chosen library number into them and
 * queues a job that polls the reader for a status. The job then syncs the settings and clears the
 * edit history, and the completion turns the status into a message. The shared idle flag serves as
 * both the running mark and the stop request.
 */
#include "quickselflearning.h"

#include "dosavechangedcmds.h"
#include "quickrunhost.h"
#include "quickrunsend.h"
#include "quicksettingswidget.h"
#include "selflearningform.h"
#include "toolbuttoniconandarrow.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceimages.h"
#include "vxdevicequeue.h"
#include "vxdevicesync.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxsavesequence.h"
#include "vxsplit.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QThread>

using VXText::tr_;

QuickSelfLearning::QuickSelfLearning(QuickRunHost *host, QObject *parent) : QObject(parent), m_host(host) {}

void QuickSelfLearning::load(VXDeviceCommand *cmd)
{
    // The same command is read in three forms: the starting values for the form, the current
    // parameters that are sent, and the limits that the current ones are checked against.
    m_initialParams = cmd->values().getThirdValueString(QStringLiteral("ATLSTP"));
    m_params = cmd->values().getValueString(QStringLiteral("ATLSTP"));
    m_ranges = cmd->values().getOriginalValueString(QStringLiteral("ATLSTP"));
    m_settable = cmd->values().isCmdSupported(QStringLiteral("ATLPAS"));
}

void QuickSelfLearning::takeImportedParams(VXDeviceCommand *cmd)
{
    m_params = cmd->journal().getEditedValueString(QStringLiteral("ATLPAS"));
}

bool QuickSelfLearning::isIdle() const { return m_host->runState()->learningIdle; }

// Replaces the digits directly before the first "AM" with the library number, which is one above
// the chooser id, or 0 for 255. With id 4, "1B12AM0C" becomes "1B5AM0C". Text without "AM" comes
// back unchanged, and if no digits precede it the number is inserted.
QString QuickSelfLearning::withConfigLib(const QString &params, int chooserId)
{
    const int at = params.indexOf(QLatin1String("AM"));
    if (at < 0)
        return params;
    int from = at;
    while (from > 0 && params.at(from - 1).isDigit())
        --from;
    const QString lib = chooserId == 255 ? QStringLiteral("0") : QString::number(chooserId + 1);
    return params.left(from) + lib + params.mid(at);
}

void QuickSelfLearning::applyConfigLib()
{
    m_params = withConfigLib(m_params, m_host->currentConfigLibId());
}

// Returns true when the form asks for a run. Result 10 keeps the edited parameters but starts
// nothing, 11 keeps them and starts, and other results drop the edits.
bool QuickSelfLearning::showSettings()
{
    QPointer<VXDeviceCommand> cmd = m_host->command();
    if (!cmd)
        return false;
    applyConfigLib();
    SelfLearningForm form(cmd, m_params, m_initialParams, m_ranges, m_settable,
                          nullptr);
    const int result = form.exec();
    if (result == 10) {
        m_params = form.currentParams();
        return false;
    }
    if (result == 11) {
        m_params = form.currentParams();
        m_unchecked = false;
        return true;
    }
    return false;
}

void QuickSelfLearning::toggle()
{
    ToolButtonIconAndArrow *button = m_host->toolButton(QStringLiteral("Id_Tool_SelfLearning"));
    // A press during a run asks the job to stop by setting the flag it polls. Nothing is sent to
    // the reader from here; the job sends its own stop command on the way out.
    if (!m_host->runState()->learningIdle) {
        if (button)
            button->setEnabled(false);
        m_host->runState()->learningIdle = true;
        return;
    }
    QPointer<VXDeviceCommand> cmd = m_host->command();
    if (!cmd)
        return;
    // Parameters outside their limits open the form, and the start goes on only if the user
    // chooses to run from there. Once passed, the check is not repeated while m_unchecked stays
    // false.
    if (m_unchecked) {
        if (!VXSplit(m_params, false).isWithinLimits(m_ranges) && !showSettings())
            return;
        m_unchecked = false;
    }
    // The run re-reads the settings and clears the history afterwards: edits sent but not yet
    // saved are saved (or restored) first, and a cancelled list abandons the start.
    if (!DoSaveChangedCmds(m_host->connector(), false, false))
        return;
    // Checked again because the device may have gone while the list of edits was open; the
    // QPointer is null then.
    if (!cmd)
        return;
    m_host->stopPlay();
    m_host->setToolsEnabled(QStringLiteral("Id_Tool_SelfLearning"), false, false);
    if (button) {
        button->setPlainMode(false);
        button->setText(tr_("#IDS_StopLearning"));
    }
    // Repeated here although showSettings() does it as well: the form may have replaced the
    // parameters, or may not have been opened at all.
    applyConfigLib();
    m_host->runState()->learningIdle = false;
    const QByteArray params = m_params.toLatin1();
    const bool progress = cmd->values().isCmdSupported(QStringLiteral("ATLQPR"));
    const int interval = cmd->images().imageParams().nInterval;
    const QuickRunTimings t = QuickSettingsWidget::runTimings();
    QPointer<QuickSelfLearning> self(this);
    const std::shared_ptr<QuickRunState> run = m_host->runState();
    cmd->queue().processAsync(
        [run, params, progress, interval, t](VXDeviceCommandPtr c) -> VXJobResult {
            // "1" is the failed outcome, so a return before the polling starts is shown as a
            // failure.
            VXJobResult map{{QStringLiteral("result"), "1"},
                            {QStringLiteral("BarcodeCntUser"), "0"},
                            {QStringLiteral("BarcodeCnt"), "0"}};
            if (!c || run->pageGone)
                return map;
            // The job does not touch the progress bar itself: the value goes to the page as a
            // signal.
            const auto showProgress = [run](int value) {
                run->toPage([value](QuickSettingsWidget *page) { emit page->OnSignalSelfLearningProgress(value); });
            };
            c->saveSequence().saveChangedCmd(QStringLiteral("MPCADD"), nullptr, true);
            if (progress)
                showProgress(0);
            if (!quickRunSend(c, "@ATLSTP", params))
                return map;
            c->images().fetchImage(false, false, true);
            VXUIHelper::nonBlockingWait(t.learningStartWaitMs, &run->learningIdle);
            // A stop during the start wait ends the run here as "-1", without polling, reading
            // counts or syncing the settings.
            if (run->learningIdle) {
                quickRunSend(c, "@ATLSOP", QByteArray());
                map[QStringLiteral("result")] = "-1";
                return map;
            }
            int status = -1;
            QElapsedTimer imageTimer;
            imageTimer.start();
            for (;;) {
                QByteArray answer;
                if (progress && quickRunSend(c, "@ATLQPR", QByteArray(), &answer) && answer.toInt() > 0)
                    showProgress(answer.toInt());
                // Reset on each pass, so a failed query does not leave the status of an earlier
                // pass standing.
                status = -1;
                if (quickRunSend(c, "@ATLQLS", QByteArray(), &answer)) {
                    status = answer.toInt();
                    // 2 is success and fetches one last image before leaving. 1, 3 and 4 are the
                    // other final states; different values keep the loop going.
                    if (status == 2) {
                        c->images().fetchImage(false, false, false);
                        break;
                    }
                    if (status == 1 || status == 3 || status == 4)
                        break;
                }
                if (imageTimer.elapsed() >= interval) {
                    c->images().fetchImage(false, false, false);
                    imageTimer.restart();
                }
                QThread::msleep(50);
                if (run->pageGone || c->capabilities().isDeviceRemoved() || run->learningIdle
                    || c->isStopping())
                    break;
            }
            // A stop wins over a status read in the same pass: if the reader has just answered 2
            // when the flag is set, the run is still reported as stopped.
            if (run->pageGone || run->learningIdle)
                status = -1;
            quickRunSend(c, "@ATLSOP", QByteArray());
            // The counts serve the error text, so they are not asked for after a success or a
            // stop. Values that are not numbers become 0.
            if (status != -1 && status != 2) {
                QByteArray answer;
                if (quickRunSend(c, "@ATLQLP", QByteArray(), &answer)) {
                    const VXSplit counts(QString::fromLatin1(answer), false);
                    const auto count = [](const QString &v) { return QByteArray::number(v.toInt()); };
                    map[QStringLiteral("BarcodeCntUser")] = count(counts.value(QStringLiteral("B")));
                    map[QStringLiteral("BarcodeCnt")] = count(counts.value(QStringLiteral("A")));
                }
            }
            // The settings are read back first and the edit history is cleared after that, on the
            // model thread. This also happens when the run was stopped while polling.
            c->sync().syncSettingsEx(true, false);
            c->onModelThread([c] {
                if (c)
                    c->journal().clearChangedCmds();
            });
            if (progress && !run->pageGone)
                showProgress(100);
            map[QStringLiteral("result")] = QByteArray::number(status);
            return map;
        },
        [self](VXDeviceCommandPtr c, VXJobResult result) {
            if (self)
                self->onFinished(c, result);
        });
}

// 0 opens a run: the value is reset before the bar is shown, so it does not appear with the
// previous run's value. Later values move the bar without showing it, and onFinished() hides it.
void QuickSelfLearning::showProgress(int nProgress)
{
    if (nProgress == 0) {
        m_host->learningProgress()->setValue(0);
        m_host->learningProgress()->show();
    } else {
        m_host->learningProgress()->setValue(nProgress);
    }
}

void QuickSelfLearning::onFinished(VXDeviceCommandPtr cmd, const VXJobResult &result)
{
    m_host->learningProgress()->hide();
    // A result map without this key counts as outcome 1, the failed one.
    const int outcome = result.value(QStringLiteral("result"), "1").toInt();
    const int user = result.value(QStringLiteral("BarcodeCntUser")).toInt();
    const int found = result.value(QStringLiteral("BarcodeCnt")).toInt();
    const QString error = tr_("#IDS_SelfLearningError_Tips").arg(user).arg(found);
    // Both counts must be at least 1 for the mismatch text: 3 and 2 qualify, while 0 and 2 fall
    // back to the message of the outcome.
    const bool countsDiffer = user != found && user >= 1 && found >= 1;
    const bool libs = cmd && cmd->capabilities().isSupportMPCADD();
    QString message;
    switch (outcome) {
    case 1:
        message = (user != found && user > 0 && found > 0) ? error : tr_("#IDS_SelfLearning_Failed");
        break;
    case -1:
        message = tr_("#IDS_SelfLearning_Stop");
        break;
    case 3:
        message = countsDiffer ? error : tr_("#IDS_SelfLearning_UnsupportMultiArea");
        break;
    case 4:
        message = countsDiffer ? error : tr_("#IDS_SelfLearning_UnsupportBurstMode");
        break;
    case 2: {
        // libs is also false when the command object is gone, so the branch that reads the library
        // name can use cmd.
        if (!libs) {
            message = tr_("#IDS_SelfLearning_Success");
        } else {
            const int id = m_host->currentConfigLibId();
            const QString name = id == m_host->currentSettingsId()
                ? tr_("#IDS_CurrentConfigLib")
                : cmd->journal().configLibName(id);
            message = tr_("#IDS_SelfLearning_Success_Result").arg(name);
        }
        break;
    }
    default:
        break;
    }
    if (ToolButtonIconAndArrow *button = m_host->toolButton(QStringLiteral("Id_Tool_SelfLearning"))) {
        button->setText(tr_("#IDS_StartLearning"));
        button->setPlainMode(true);
    }
    if (libs)
        m_host->configLibsLearned();
    m_host->setToolsEnabled(QStringLiteral("Id_Tool_SelfLearning"), true, true);
    // Set for runs that ended by themselves; until then a press on the button is taken as a stop
    // and does not start a new run.
    m_host->runState()->learningIdle = true;
    m_host->toast(message);
}
