#include "rfidinventoryjob.h"

#include "rfidlogging.h"
#include "vxdevicecommand.h"
#include "vxdevicequeue.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

namespace {

bool send(VXDeviceCommand *command, const char *name, const QByteArray &param)
{
    QByteArray answer;
    const EDataResult r = command->queue().sendCommand(
        DataProtocolShort, QLatin1String(name), answer, param, nullptr, 60000);
    qCDebug(lcRfid) << "RfidInventoryJob:" << name << "answered" << int(r);
    return r == DataResultAck;
}

void announce(const RfidInventoryJob::Started &started)
{
    if (!started)
        return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), started, Qt::QueuedConnection);
}

VXJobResult result(bool accepted)
{
    return {{QStringLiteral("result"), accepted ? QByteArray("1") : QByteArray("0")}};
}

} // namespace

VXJobResult RfidInventoryJob::stopReader(VXDeviceCommandPtr command)
{
    return result(command && send(command, "@URFIST", "0"));
}

VXJobResult RfidInventoryJob::runSync(VXDeviceCommandPtr command, RfidInventoryStatePtr state, Started started)
{
    if (!command || !state)
        return result(false);
    const int duration = state->durationMs.load();
    const QByteArray param = QByteArray::number(duration);
    if (!send(command, "@URFISY", param)) {
        send(command, "@URFIST", "0");
        if (!command || !send(command, "@URFISY", param))
            return result(false);
    }
    state->tagSeen = false;
    QElapsedTimer clock;
    clock.start();
    announce(started);
    const qint64 quietLimit = qint64(duration) + 1000;
    const qint64 endLimit = qint64(duration) + qMax(0, state->syncEndWaitMs.load());
    while (!state->closing) {
        const qint64 elapsed = clock.elapsed();
        if (elapsed > quietLimit && !state->tagSeen)
            break;
        // A reader that never sends its end record does not hold the thread for ever.
        if (elapsed > endLimit)
            break;
        QThread::msleep(PollMs);
        if (state->endSeen) {
            state->tagSeen = false;
            break;
        }
    }
    return result(true);
}

VXJobResult RfidInventoryJob::runAsync(VXDeviceCommandPtr command, RfidInventoryStatePtr state, Started started)
{
    if (!command || !state)
        return result(false);
    if (!send(command, "@URFIST", "1"))
        return result(false);
    state->tagSeen = false;
    QElapsedTimer run;
    QElapsedTimer quiet;
    run.start();
    quiet.start();
    announce(started);
    bool stopSent = false;
    const int duration = state->durationMs.load();
    const qint64 quietLimit = qMax(0, state->asyncQuietMs.load());
    auto stop = [&] {
        if (!stopSent && command) {
            stopSent = true;
            send(command, "@URFIST", "0");
        }
    };
    while (true) {
        if (state->closing) {
            // Leaving the page stops the reader too: it would go on inventorying otherwise.
            stop();
            break;
        }
        if (state->stopRequested || (duration != 0 && run.elapsed() > duration)) {
            stop();
            if (!state->tagSeen)
                break;
        }
        QThread::msleep(PollMs);
        if (state->endSeen) {
            state->tagSeen = false;
            break;
        }
        if (state->idleTagSeen.exchange(false))
            quiet.start();
        if (stopSent && quiet.elapsed() > quietLimit)
            break;
    }
    return result(true);
}
