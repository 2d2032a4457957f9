/*
 * Drives a focus run on the reader, automatic or on a point picked in the current image, and
 * stores the position it ends on. A start closes the idle flag, stops play and queues one job that
 * sends the focus command and then polls for its end. The job works on captured copies, not on
 * this object's members, and hands back a small text map. The completion opens the idle flag
 * again, then turns the map into a setting, library values and a toast.
 */
#include "quickfocusrun.h"

#include "bcodeimageview.h"
#include "bcodeimagewidget.h"
#include "configlib.h"
#include "focusdialogs.h"
#include "quickrunhost.h"
#include "quickrunsend.h"
#include "quicksettingswidget.h"
#include "toolbuttoniconandarrow.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceimages.h"
#include "vxdevicepages.h"
#include "vxdevicequeue.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxtr.h"

#include <QElapsedTimer>
#include <QThread>

using VXText::tr_;

QuickFocusRun::QuickFocusRun(QuickRunHost *host, QObject *parent) : QObject(parent), m_host(host) {}

void QuickFocusRun::startAuto()
{
    if (!m_host->command() || !m_idle)
        return;
    m_idle = false;
    VXNotifier::showWaitting(tr_("#IDS_AutoFocus_ing"), QString());
    m_host->stopPlay();
    m_point = false;
    m_x = m_y = 0;
    run(false);
}

void QuickFocusRun::startPoint()
{
    QPointer<VXDeviceCommand> cmd = m_host->command();
    if (!cmd || !m_host->imageView() || !m_idle)
        return;
    // Closed before the dialog opens: exec() runs its own event loop, so a second start can arrive
    // while the user is still picking a point, and it must return at the check above.
    m_idle = false;
    m_host->stopPlay();
    const ImageRequestParams image = cmd->images().imageParams();
    SelectPointFocusDlg dlg(image.nWidth, image.nHeight, m_host->imageView()->imageWidget()->pixmap(),
                            m_host->imageView());
    // 11 is the one dialog result that starts a run. With every other result no job is queued, so
    // no completion will open m_idle and the else branch has to do it.
    if (dlg.exec() == 11) {
        VXNotifier::showWaitting(tr_("#IDS_PointFocus"), QString());
        m_x = dlg.pointX();
        m_y = dlg.pointY();
        m_point = true;
        run(true);
    } else {
        m_host->toast(tr_("#IDS_CancelOperation"));
        m_idle = true;
    }
}

void QuickFocusRun::run(bool point)
{
    QPointer<VXDeviceCommand> cmd = m_host->command();
    // A point at x 120, y 45 is sent as "120X45Y"; the automatic run sends a plain "1".
    const QByteArray value = point ? QStringLiteral("%1X%2Y").arg(m_x).arg(m_y).toLatin1() : QByteArray("1");
    const int interval = cmd->images().imageParams().nInterval;
    const int limit = QuickSettingsWidget::runTimings().focusLimitMs;
    QPointer<QuickFocusRun> self(this);
    // m_idle also covers the time the point dialog is open; this flag covers just the queued job.
    m_jobIdle = false;
    cmd->queue().processAsync(
        [point, value, interval, limit](VXDeviceCommandPtr c) -> VXJobResult {
            // Starts out as a failure, so each early return below reports one without further
            // work.
            VXJobResult map{{QStringLiteral("result"), "0"}, {QStringLiteral("FOCPOS"), "0"}};
            if (!c || !quickRunSend(c, point ? "@FOCPOT" : "@FOCAUT", value))
                return map;
            c->images().fetchImage(false, false, false);
            QElapsedTimer imageTimer, overall;
            imageTimer.start();
            overall.start();
            // Closing the studio stops the model: the loop ends then instead of at its limit.
            do {
                if (!c || c->capabilities().isDeviceRemoved() || c->isStopping())
                    return map;
                QByteArray state;
                // A failed query does not end the run: the loop goes on to its limit. An answer
                // that is not a number ends it as failed, 0 means the focus has stopped, and other
                // numbers mean keep polling. The limit is tested after the pass, so at least one
                // query is sent while the device is there.
                if (quickRunSend(c, "@FOCQAT", "*", &state)) {
                    bool number = false;
                    const int done = state.trimmed().toInt(&number);
                    if (!number)
                        return map;
                    if (done == 0) {
                        c->images().fetchImage(false, false, false);
                        QByteArray position;
                        // The result turns to "1" only once the position has been read; a finished
                        // focus without a position still counts as failed.
                        if (quickRunSend(c, "@FOCPOS", "*", &position)) {
                            map[QStringLiteral("result")] = "1";
                            map[QStringLiteral("FOCPOS")] = position;
                        }
                        return map;
                    }
                }
                // Paces both the polling and the live image: with an interval of 200 ms, at most
                // about eight passes sleep 25 ms before the next image is fetched.
                if (imageTimer.elapsed() < interval) {
                    QThread::msleep(25);
                } else {
                    c->images().fetchImage(false, false, false);
                    imageTimer.restart();
                }
            } while (overall.elapsed() <= limit && c && !c->capabilities().isDeviceRemoved());
            return map;
        },
        [self](VXDeviceCommandPtr c, VXJobResult result) {
            if (self)
                self->onFinished(c, result);
        });
}

void QuickFocusRun::onFinished(VXDeviceCommandPtr cmd, const VXJobResult &result)
{
    // The flags open and the overlay closes ahead of the returns below, so a failed run or a lost
    // device still allows a new start.
    m_jobIdle = true;
    m_idle = true;
    VXNotifier::closeWaitting();
    // The waiting overlay covered the button: it missed the pointer leaving it.
    if (ToolButtonIconAndArrow *button = m_host->toolButton(QStringLiteral("Id_Tool_AutoFocus")))
        button->refreshHover();
    if (!cmd)
        return;
    if (result.value(QStringLiteral("result")).toInt() == 0) {
        VXNotifier::toast(tr_("#IDS_AutoFocus_Failed"), 3000, 12);
        return;
    }
    // The round trip through int normalises the answer: "00123" is stored as "123".
    const QString text = QString::number(result.value(QStringLiteral("FOCPOS")).toInt());
    const int lib = m_host->currentConfigLibId();
    if (lib == m_host->currentSettingsId() || cmd->capabilities().isSupportMPCQL0()) {
        ChangedCmdInfo info;
        info.cmd = QStringLiteral("FOCPOS");
        info.value = text;
        QVector<ChangedCmdInfo> records{info};
        cmd->pages().loadPropertyInfos(records);
        _struResultUserDatas none;
        cmd->edits().setCmdValues(records, none, nullptr, true);
    }
    if (ConfigLib *own = cmd->journal().configLib(lib))
        own->setValue(QStringLiteral("FOCPOS"), text, true);
    // The default "1" keeps the position to the selected library. A stored 0, or text that does
    // not parse as a number, copies it to the others too; the selected one is skipped because it
    // was written above.
    if (VXSettings::instance()->value(QStringLiteral("check"), QStringLiteral("FOCPOS"), QStringLiteral("1")).toString().toInt() == 0) {
        const QMap<int, ConfigLib *> libs = cmd->journal().configLibs();
        for (auto it = libs.constBegin(); it != libs.constEnd(); ++it) {
            if (it.key() != lib)
                it.value()->setValue(QStringLiteral("FOCPOS"), text, true);
        }
    }
    VXNotifier::toast(tr_("#IDS_FocusPositionIs").arg(text), 3000, 12);
}
