#pragma once

// Runs a function on another object's thread and waits for it, as a blocking queued call
// does, with the hand-over in both directions also made through an atomic: the queue and the
// wait live in QtCore, so a race checker that cannot see into Qt would otherwise take the
// caller's and the function's accesses to shared state as unordered.

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <utility>

template <typename Function>
bool vxBlockingCall(QObject *target, Function &&fn)
{
    std::atomic<int> gate{0};
    gate.store(1, std::memory_order_release);
    const bool queued = QMetaObject::invokeMethod(
        target,
        [&gate, &fn] {
            (void)gate.load(std::memory_order_acquire);
            fn();
            gate.store(2, std::memory_order_release);
        },
        Qt::BlockingQueuedConnection);
    (void)gate.load(std::memory_order_acquire);
    return queued;
}
