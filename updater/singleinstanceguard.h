#pragma once

#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// Keeps a second updater from running while one runs: a small named shared-memory segment,
// created under a named semaphore, marks the running updater.
class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString &seed);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // True when this process may run (no other holder of the segment).
    bool acquire();

    // Lower-case hexadecimal SHA-1 of the UTF-8 seed followed by the UTF-8 suffix.
    static QString keyFor(const QString &seed, const QString &suffix);

private:
    void detachLocked();

    QString m_memKey;
    QString m_lockKey;
    QSharedMemory m_memory;
    QSystemSemaphore m_lock;
};
