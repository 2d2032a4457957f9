// The quick-settings page's runs: play and monitor, and the tool buttons that start the
// others (the read tests are QuickReadTests, focus QuickFocusRun, self-learning
// QuickSelfLearning). Jobs run on the device's command thread; the values they take from the page
// (settings, chooser, capabilities) are read on the GUI thread before they are queued. A job
// never touches the page, which the GUI thread may destroy at any time: it shares only the
// run state, and reaches the page through QuickRunState::toPage.

#include "quicksettingswidget.h"

#include "quickfocusrun.h"
#include "quickreadtests.h"
#include "quickrunsend.h"
#include "quickselflearning.h"

#include "barcodelogging.h"
#include "bcodeeditframe.h"
#include "bcodeimageview.h"
#include "bcodeimagewidget.h"
#include "configlib.h"
#include "dosavechangedcmds.h"
#include "focusdialogs.h"
#include "perfanalysiswidget.h"
#include "resultoutputbasewidget.h"
#include "resultoutputtestwidget.h"
#include "tabwidgetex.h"
#include "testsettingsdlg.h"
#include "toastlabel.h"
#include "toolbuttoniconandarrow.h"
#include "vxbqwidget.h"
#include "vxdatastreamparser.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxsplit.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

using VXText::tr_;

namespace {
bool send(VXDeviceCommand *cmd, const char *command, const QByteArray &value, QByteArray *answer = nullptr)
{
    return quickRunSend(cmd, command, value, answer);
}

QString stopText(const char *key) { return QStringLiteral("  ") + tr_(key); }
} // namespace

// Runs fn on the GUI thread with the page, or not at all. A caller already on that thread sees fn
// finished when toPage returns; from the command thread it is queued, so a job cannot count on its
// effect yet.
void QuickRunState::toPage(std::function<void(QuickSettingsWidget *)> fn) const
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Copying the guard only takes a reference; it is read where the page lives.
    auto run = [guard = page, fn = std::move(fn)] {
        if (guard)
            fn(guard.data());
    };
    // The queued call is addressed to the application object, not the page, because the page may
    // already be deleted when a job gets here. run tests the guard when it executes, so a page
    // that dies in between means fn is skipped.
    if (QThread::currentThread() == app->thread())
        run();
    else
        QMetaObject::invokeMethod(app, std::move(run), Qt::QueuedConnection);
}

// ---- dispatch ------------------------------------------------------------------------------

void QuickSettingsWidget::OnBtnToolClicked()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot finds
    // no button and returns. The object name given by addTool picks the run.
    QPointer<VXDeviceCommand> cmd = command();
    auto *button = qobject_cast<QToolButton *>(sender());
    if (!cmd || !button)
        return;
    const QString name = button->objectName();
    if (name == QLatin1String("Id_Tool_Monitor")) {
        // This button stops either mode: with play or monitoring active, the click goes to
        // stopPlayMonitor, which clears both flags. If a start is refused, the check mark the
        // click put on the button is taken off again.
        if (!m_playing && !m_monitoring) {
            if (!startMonitor(button, stopText("#IDS_StopMonitor")))
                button->setChecked(false);
        } else {
            stopPlayMonitor(button);
        }
    } else if (name == QLatin1String("Id_Tool_Play")) {
        if (!m_playing) {
            cmd->queue().stopImageFetching();
            m_playing = true;
            button->setChecked(true);
            button->setText(stopText("#IDS_StopPaly"));
            emit OnSignalBarcodeImageViewMonitor(true, false);
        } else {
            stopPlayMonitor(button);
        }
    } else if (name == QLatin1String("Id_Tool_AutoFocus")) {
        m_focus->startAuto();
    } else if (name == QLatin1String("Id_Tool_SelfLearning")) {
        m_learning->toggle();
    } else if (name == QLatin1String("Id_Tool_Test")) {
        m_readTests->toggleTest();
    } else if (name == QLatin1String("Id_Tool_TestEx")) {
        m_readTests->toggleTestEx();
    } else if (name == QLatin1String("Id_Tool_Trigger")) {
        m_readTests->toggleTriggerTest();
    }
}

// The arrow offers the tool's settings first, and confirming them leads to the same run as the
// button. A cancelled dialog starts nothing.
void QuickSettingsWidget::onArrow(const QString &name)
{
    QPointer<VXDeviceCommand> cmd = command();
    if (!cmd)
        return;
    if (name == QLatin1String("Id_Tool_AutoFocus")) {
        AutoFocusSettingDlg dlg(nullptr);
        dlg.init(cmd->capabilities().incqfeLevel() == 0);
        const int result = dlg.exec();
        // The dialog reports its choice through exec codes: 10 starts auto focus, 11 starts point
        // focus, and any other value leaves the focus alone.
        if (result == 10)
            m_focus->startAuto();
        else if (result == 11)
            m_focus->startPoint();
    } else if (name == QLatin1String("Id_Tool_SelfLearning")) {
        if (m_learning->showSettings())
            m_learning->toggle();
    } else if (name == QLatin1String("Id_Tool_Test")) {
        TestSettingsDlg dlg(cmd, nullptr);
        if (dlg.exec() == QDialog::Accepted)
            m_readTests->toggleTest();
    } else if (name == QLatin1String("Id_Tool_TestEx") || name == QLatin1String("Id_Tool_Trigger")) {
        const bool ex = name == QLatin1String("Id_Tool_TestEx");
        TestExSettingsDlg dlg(QLatin1String(ex ? "TestEx" : "TestTrigger"),
                              cmd->values().isCmdSupported(QStringLiteral("CCFBML")), nullptr);
        if (dlg.exec() == QDialog::Accepted) {
            if (ex)
                m_readTests->toggleTestEx();
            else
                m_readTests->toggleTriggerTest();
        }
    }
}

// ---- play and monitor --------------------------------------------------------------------

void QuickSettingsWidget::OnSlotBarcodeImageViewPlay(bool bPlay)
{
    // Reached from the view's signal and, with false, from OnSlotDbtDeviceArrival. buildToolBar
    // creates either the Play or the Monitor button, never both, so the second lookup covers
    // devices that have Monitor.
    ToolButtonIconAndArrow *button = toolButton(QStringLiteral("Id_Tool_Play"));
    if (!button)
        button = toolButton(QStringLiteral("Id_Tool_Monitor"));
    if (bPlay) {
        m_playing = true;
        m_monitoring = false;
        if (button)
            button->setText(tr_("#IDS_StopPaly"));
    } else if (button) {
        stopPlayMonitor(button);
    }
}

bool QuickSettingsWidget::startMonitor(QToolButton *button, const QString &text)
{
    QPointer<VXDeviceCommand> cmd = command();
    if (!cmd || !m_monitorCommandReady)
        return false;
    // A second click can arrive here while send() is still waiting. The cleared flag turns it away
    // with false; it must be set again below after success and failure alike, or monitoring could
    // never be started again.
    m_monitorCommandReady = false;
    // Sent from the GUI thread, which keeps processing events while it waits.
    const bool ok = send(cmd, "@SCNMTR", "1") && cmd;
    // cmd was tested again after send() because the device can be released during the wait; ok is
    // then false and the queue is not touched.
    if (ok) {
        cmd->queue().stopImageFetching();
        if (m_checkMonitorState) {
            m_monitorTimer->stop();
            m_monitorTimer->start(runTimings().monitorPollMs);
        }
        m_monitoring = true;
        if (button) {
            button->setChecked(true);
            button->setText(text);
            emit OnSignalBarcodeImageViewMonitor(true, true);
        }
    }
    m_monitorCommandReady = true;
    return ok;
}

// Ends play and monitoring, whichever is active. close() and stopBusy() pass a null button: the
// state and the reader are still reset, but no text changes and the view gets no signal. Without a
// command object it returns false and leaves the flags as they were.
bool QuickSettingsWidget::stopPlayMonitor(QToolButton *button)
{
    QPointer<VXDeviceCommand> cmd = command();
    if (!cmd)
        return false;
    m_playing = false;
    // Pending requests are cleared before the stop command is queued; the other way round, the
    // stop itself could be cleared and the reader would stay in monitor mode.
    cmd->queue().clearRequests();
    if (m_monitoring) {
        // Queued rather than sent here, so the GUI thread does not wait for the reader. The job
        // uses only the command it is handed and captures nothing of the page.
        cmd->queue().processAsync(
            [](VXDeviceCommandPtr c) {
                if (c)
                    send(c, "@SCNMTR", "0");
                return VXJobResult{{QStringLiteral("result"), "0"}};
            },
            nullptr);
        // Cleared at once, without waiting for the job, so a second stop does not queue another
        // SCNMTR 0.
        m_monitoring = false;
    }
    if (button) {
        button->setChecked(false);
        button->setText(tr_(button->objectName() == QLatin1String("Id_Tool_Monitor") ? "#IDS_StartMonitor"
                                                                                     : "#IDS_StartPaly"));
        emit OnSignalBarcodeImageViewMonitor(false, false);
    }
    return true;
}

void QuickSettingsWidget::OnTimeoutCheckMonitorState()
{
    QPointer<VXDeviceCommand> cmd = command();
    if (!m_checkMonitorState || !cmd)
        return;
    // The page may be closed before the answer: then it is dropped.
    QPointer<QuickSettingsWidget> self(this);
    cmd->queue().queueCmds(QStringLiteral("SCNMTG"), "*", QLatin1Char('@'), 0,
                           [self](bool ok, const QByteArray &reply) {
                               if (self)
                                   self->onMonitorStateReply(ok, reply);
                           });
}

void QuickSettingsWidget::onMonitorStateReply(bool ok, const QByteArray &reply)
{
    // A reader without the query answers once with failure: polling stops for the page's life.
    if (!ok) {
        m_checkMonitorState = false;
        return;
    }
    const QPointer<VXDeviceCommand> model = command();
    const QMap<QString, QByteArray> map =
        VXDataStreamParser(reply, DataTypeAnswer, model ? model->composedCommands() : nullptr).getTagMap(true);
    if (map.isEmpty()) {
        m_checkMonitorState = false;
        return;
    }
    // A missing SCNMTG tag counts as 0 as well, because toInt() of an empty value gives 0. Either
    // way polling ends and the button returns to its start text.
    if (map.value(QStringLiteral("SCNMTG")).toInt() == 0) {
        m_monitorTimer->stop();
        if (ToolButtonIconAndArrow *b = toolButton(QStringLiteral("Id_Tool_Monitor")))
            stopPlayMonitor(b);
    }
}

void QuickSettingsWidget::OnSlotDbtDeviceArrival(bool bAdd, bool bRemove, QString strUsbPath)
{
    if (!m_connector)
        return;
    // The connector hears of the change first and is then asked whether its device is removed.
    // Only that case, during play or monitoring, ends the mode.
    m_connector->forwardDeviceArrival(bAdd, bRemove, strUsbPath);
    if ((m_playing || m_monitoring) && m_connector->isDeviceRemove())
        OnSlotBarcodeImageViewPlay(false);
}

// ---- the runs' host ----------------------------------------------------------------------

void QuickSettingsWidget::showTestPane() { m_resultTabs->setCurrentWidget(m_test); }

void QuickSettingsWidget::toast(const QString &message) { ToastLabel::toast(this, message, 3000, 12); }
