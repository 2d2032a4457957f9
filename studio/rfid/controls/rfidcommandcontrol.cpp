/*
 * Puts a command button into a settings row and gives such controls and their dialogs the means to
 * talk to the reader. Commands go out through exchange, which send wraps with a fixed wait. Work
 * that must not block the window is queued by run, runFrom or runFromCancellable; they differ in
 * the wait they show and share startJob. Their return value says whether the job was queued, while
 * its outcome goes to done.
 */
#include "rfidcommandcontrol.h"

#include "rfidlogging.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicequeue.h"
#include "vxnotifier.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

bool VXRfidCommandControl::init(QWidget *parent)
{
    // The button carries the item's display name, so the row's label would repeat it.
    if (label())
        label()->hide();
    m_widget = new QWidget(parent);
    auto *v = new QVBoxLayout(m_widget);
    v->setContentsMargins(0, 0, 0, 0);
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    // The stretch before the button pushes it to the far end of the row.
    h->addStretch(1);
    m_button = new QPushButton(m_item ? m_item->displayName : QString(), m_widget);
    m_button->setStyleSheet(qssPrimaryButton + QStringLiteral(" QPushButton{padding:0px 12px;}"));
    m_button->setMinimumHeight(28);
    m_button->setCursor(Qt::PointingHandCursor);
    if (m_minButtonWidth > 0)
        m_button->setMinimumWidth(m_minButtonWidth);
    h->addWidget(m_button);
    v->addLayout(h);
    connect(m_button, &QPushButton::clicked, this, &VXRfidCommandControl::onBtnQuery);
    return VXControlBase::init(parent);
}

QString VXRfidCommandControl::limitText() const
{
    return m_item ? m_item->limit : QString();
}

QString VXRfidCommandControl::itemId() const { return m_item ? m_item->id : QString(); }

// Waits up to 60000 ms. Without an acknowledgement the value comes back without the answer's data,
// so a caller that must tell an empty answer from a refusal passes ack.
QByteArray VXRfidCommandControl::send(VXDeviceCommand *command, const QString &text, const QByteArray &payload,
                                      int timeout7E01, bool *ack)
{
    const Reply reply = exchange(command, text, payload, timeout7E01, 60000);
    if (ack)
        *ack = reply.ack;
    return reply.value;
}

VXRfidCommandControl::Reply VXRfidCommandControl::exchange(VXDeviceCommand *command, const QString &text,
                                                           const QByteArray &payload, int timeout7E01, int waitMs)
{
    Reply reply;
    if (!command)
        return reply;
    // Held weakly, since the connector may go away while the command is under way; it is tested
    // again before the timeout is put back.
    QPointer<VXDeviceConnector> connector = command->connector();
    int previous = -1;
    // The longer timeout is for this command alone. The value it replaces is kept and set again
    // below, before any return, so later commands do not inherit it.
    if (timeout7E01 > 0 && connector)
        previous = connector->setTimeOut7E01(timeout7E01);
    QByteArray answer;
    int error = 0;
    const EDataResult r
        = command->queue().sendCommand(DataProtocolShort, text, answer, payload, &error, waitMs);
    if (timeout7E01 > 0 && connector)
        connector->setTimeOut7E01(previous);
    // Names and lengths only: parameters and replies may carry tag passwords and data.
    qCDebug(lcRfid) << "VXRfidCommandControl::send" << text << "payload" << payload.size() << "bytes, result" << int(r)
                    << "error" << error;
    // Kept apart from ack: a reader that replies with a refusal has answered without
    // acknowledging. A connector lost on the way counts as no answer, even with error 0.
    reply.answered = error == 0 && connector;
    if (r != DataResultAck)
        return reply;
    reply.ack = true;
    reply.value = answer;
    return reply;
}

bool VXRfidCommandControl::hasReader(const QObject *from) { return !VXDeviceContext::commandOf(from).isNull(); }

namespace {
// Queues job; ended runs on the GUI thread in every case (the wait it closes was shown for
// this job), done only while receiver and the command object live.
bool startJob(QObject *receiver, const std::function<VXJobResult(VXDeviceCommandPtr)> &job,
              const std::function<void(const VXJobResult &)> &done, const std::function<void()> &ended)
{
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(receiver);
    if (!command)
        return false;
    const QPointer<QObject> guard(receiver);
    command->queue().processAsync(
        job, [guard, done, ended](VXDeviceCommandPtr cmd, const VXJobResult &result) {
            // Runs before done, so the wait is already gone when done opens a message or starts
            // another job with a wait of its own.
            if (ended)
                ended();
            if (guard && cmd && done)
                done(result);
        });
    return true;
}
} // namespace

bool VXRfidCommandControl::run(QObject *receiver, const std::function<VXJobResult(VXDeviceCommandPtr)> &job,
                               const std::function<void(const VXJobResult &)> &done, bool overlay)
{
    // Tested before the overlay is shown: startJob returns false without calling ended when there
    // is no device, and the overlay would then stay open.
    if (!VXDeviceContext::commandOf(receiver))
        return false;
    if (overlay)
        VXNotifier::showWaitting(QString(), QString());
    return startJob(receiver, job, done, overlay ? std::function<void()>([] { VXNotifier::closeWaitting(); })
                                                 : std::function<void()>());
}

// Like run, but the wait covers the dialog that holds dialogContent. Without a dialog or a device
// it hands over to run, which returns false when there is no device.
bool VXRfidCommandControl::runFrom(QWidget *dialogContent, const std::function<VXJobResult(VXDeviceCommandPtr)> &job,
                                   const std::function<void(const VXJobResult &)> &done)
{
    QWidget *dialog = dialogContent ? dialogContent->window() : nullptr;
    if (!dialog || !VXDeviceContext::commandOf(dialogContent))
        return run(dialogContent, job, done);
    // The overlay is a child of the dialog and dies with it, possibly before the job ends; the
    // weak pointer lets close find that out.
    QPointer<WaitingOverlay> wait = new WaitingOverlay(QStringLiteral("RfidDialog"), dialog);
    wait->show(dialog, nullptr, dialog, QString(), QString(), FunCancelClicked(), nullptr);
    const auto close = [wait] {
        if (wait) {
            wait->close();
            wait->deleteLater();
        }
    };
    const bool started = startJob(dialogContent, job, done, close);
    // ended is not called for a job that was never queued, so the overlay is closed here.
    if (!started)
        close();
    return started;
}

// Cancelling closes the overlay and drops the result; it does not stop the job, which stays in the
// queue and runs to its end. done is then not called, although this function has returned true.
bool VXRfidCommandControl::runFromCancellable(QWidget *dialogContent, int waitMs,
                                              const std::function<VXJobResult(VXDeviceCommandPtr)> &job,
                                              const std::function<void(const VXJobResult &)> &done)
{
    QWidget *dialog = dialogContent ? dialogContent->window() : nullptr;
    if (!dialog || !VXDeviceContext::commandOf(dialogContent))
        return run(dialogContent, job, done);
    // Rounded up to whole seconds for the text: 1500 ms shows as 2, and a negative wait as 0. The
    // figure is for display and ends nothing; the job keeps its own time limits.
    const int limit = (qMax(waitMs, 0) + 999) / 1000;
    auto text = [limit](qint64 ms) { return VXText::tr_("#IDS_RfidWaitSeconds").arg(ms / 1000).arg(limit); };
    // Shared, because the cancel handler and the job's completion both use it after this function
    // has returned. The clock is shared for the same reason.
    auto cancelled = std::make_shared<bool>(false);
    QPointer<WaitingOverlay> wait = new WaitingOverlay(QStringLiteral("RfidDialog"), dialog);
    // A child of the overlay, so the ticking ends when the overlay is deleted.
    auto *ticker = new QTimer(wait);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const auto close = [wait] {
        if (wait) {
            wait->close();
            wait->deleteLater();
        }
    };
    wait->show(dialog, nullptr, dialog, text(0), VXText::tr_("#IDS_Cancel"),
               [cancelled, close](const QString &, QObject *) {
                   *cancelled = true;
                   close();
               },
               dialog);
    // Four ticks a second keep the shown second at most about a quarter of a second late.
    ticker->setInterval(250);
    QObject::connect(ticker, &QTimer::timeout, wait, [wait, clock, text] {
        if (wait && wait->widget())
            wait->widget()->textLabel()->setText(text(clock->elapsed()));
    });
    ticker->start();
    const bool started = startJob(
        dialogContent, job,
        [done, cancelled](const VXJobResult &result) {
            // The job's end can arrive long after a cancel; the flag keeps its result from a user
            // who has moved on.
            if (!*cancelled && done)
                done(result);
        },
        close);
    if (!started)
        close();
    return started;
}
