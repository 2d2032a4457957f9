#pragma once

#include "vxdevicekit_global.h"

#include <QReadWriteLock>
#include <QString>
#include <QVector>

#include <atomic>

// The commands of one device whose value, composed by the studio in a grammar of its own,
// runs to the ";" of its group with "," included, in requests and answers alike. They
// belong to the device's model: each connector keeps its own set, and a scanner reads only
// the set it is handed, so what one device was sent never changes how another's answers
// split. Safe to fill and read from several threads.
class VXDEVICEKIT_EXPORT VXComposedCommands
{
public:
    VXComposedCommands() = default;
    VXComposedCommands(const VXComposedCommands &) = delete;
    VXComposedCommands &operator=(const VXComposedCommands &) = delete;

    // command is six letters; anything else is ignored.
    void add(const QString &command);
    // command points at (at least) six letters.
    bool contains(const char *command) const
    {
        // Most devices never compose a value: their scans skip the lock.
        return m_count.load(std::memory_order_acquire) != 0 && find(keyOf(command));
    }
    bool isEmpty() const { return m_count.load(std::memory_order_acquire) == 0; }

private:
    static quint64 keyOf(const char *command);
    bool find(quint64 key) const;

    mutable QReadWriteLock m_lock;
    QVector<quint64> m_keys;
    std::atomic<int> m_count{0};
};
