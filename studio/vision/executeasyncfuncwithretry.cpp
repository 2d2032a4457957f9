/*
 * Chains the attempts through a shared state: each completion either reports the outcome or starts
 * a timer for the next run.
 */
#include "executeasyncfuncwithretry.h"

#include "visionlogging.h"

#include <QTimer>

#include <memory>

namespace {

struct RetryState : std::enable_shared_from_this<RetryState>
{
    VXAsyncAttempt attempt;
    VXAsyncCompletion result;
    VXAsyncSent sent;
    int attempts = 1;
    int delayMs = 0;

    QString run(int n)
    {
        // Each pending retry holds the state, so it outlives the first call.
        std::shared_ptr<RetryState> self = shared_from_this();
        const QString id = attempt([self, n](const QString &msgId, bool ok, QObject *context) {
            // Attempts count from 0: with three allowed, failures of 0 and 1 are retried and the
            // answer to 2 is reported, good or bad.
            if (ok || n + 1 >= self->attempts) {
                if (self->result)
                    self->result(msgId, ok, context);
                return;
            }
            qCDebug(lcVision) << "ExecuteAsyncFuncWithRetry...retry..." << n + 1 << "...";
            QTimer::singleShot(self->delayMs, [self, n] { self->run(n + 1); });
        });
        // Called for each attempt, retries included, so the caller can follow the changing request
        // id.
        if (sent)
            sent(n, id);
        return id;
    }
};

} // namespace

QString ExecuteAsyncFuncWithRetry(const VXAsyncAttempt &attempt, const VXAsyncCompletion &result, int attempts,
                                  int delayMs, const VXAsyncSent &sent)
{
    auto state = std::make_shared<RetryState>();
    state->attempt = attempt;
    state->result = result;
    state->sent = sent;
    // Zero or a negative number still gives one attempt.
    state->attempts = qMax(1, attempts);
    state->delayMs = delayMs;
    // Without an attempt function the id is empty and the result callback is not called.
    return attempt ? state->run(0) : QString();
}
