/*
 * Keeps six-letter commands as integer keys under a read-write lock, and publishes their count
 * after each append so that lookups in an empty set skip the lock.
 */
#include "vxcomposedcommands.h"

#include <cstring>

quint64 VXComposedCommands::keyOf(const char *command)
{
    // The two bytes not copied stay zero, so equal names give equal keys.
    quint64 key = 0;
    std::memcpy(&key, command, 6);
    return key;
}

void VXComposedCommands::add(const QString &command)
{
    const QByteArray name = command.toLatin1();
    if (name.size() != 6)
        return;
    const quint64 key = keyOf(name.constData());
    QWriteLocker locker(&m_lock);
    if (m_keys.contains(key))
        return;
    m_keys.append(key);
    m_count.store(m_keys.size(), std::memory_order_release);
}

bool VXComposedCommands::find(quint64 key) const
{
    QReadLocker locker(&m_lock);
    return m_keys.contains(key);
}
