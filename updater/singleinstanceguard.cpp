#include "singleinstanceguard.h"

#include "updatenames.h"

#include <QCryptographicHash>

SingleInstanceGuard::SingleInstanceGuard(const QString &seed)
    : m_memKey(keyFor(seed, QLatin1String(VXUpdateNames::kSharedMemSuffix)))
    , m_lockKey(keyFor(seed, QLatin1String(VXUpdateNames::kMemLockSuffix)))
    , m_memory(m_memKey)
    , m_lock(m_lockKey, 1, QSystemSemaphore::Open)
{
    // Attaching and letting go removes a segment whose last holder died without detaching.
    m_lock.acquire();
    {
        QSharedMemory stale(m_memKey);
        stale.attach();
    }
    m_lock.release();
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    m_lock.acquire();
    detachLocked();
    m_lock.release();
}

bool SingleInstanceGuard::acquire()
{
    if (!m_memory.isAttached()) {
        m_lock.acquire();
        const bool other = m_memory.attach();
        if (other)
            m_memory.detach();
        m_lock.release();
        if (other)
            return false;
    }
    m_lock.acquire();
    bool created = m_memory.create(8);
    if (!created && m_memory.error() == QSharedMemory::AlreadyExists) {
        // The segment's key comes from the inode of its key file. A holder that crashed
        // leaves its segment behind; once its key file is gone, a new key file may get the
        // same inode, so that segment turns up here although nobody attached it (the check
        // above found no key file). Attaching and letting go removes it when it has no other
        // user; a live holder keeps it and this process stays out.
        {
            QSharedMemory stale(m_memKey);
            if (stale.attach())
                stale.detach();
        }
        created = m_memory.create(8);
    }
    if (!created)
        detachLocked();
    m_lock.release();
    return created;
}

void SingleInstanceGuard::detachLocked()
{
    if (m_memory.isAttached())
        m_memory.detach();
}

QString SingleInstanceGuard::keyFor(const QString &seed, const QString &suffix)
{
    const QByteArray bytes = seed.toUtf8() + suffix.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}
