#pragma once
// Support classes of the transport library. Copies of an object share its system object;
// the last copy releases it.
#include <cstdint>
#include <memory>

#include "vxds.h"

class VXDS_EXPORT Mutex
{
public:
    explicit Mutex(unsigned spin_count = 4000000);
    ~Mutex();
    Mutex(const Mutex &other);
    Mutex &operator=(const Mutex &other);
    void lock();
    void unlock();
    bool try_lock();
    bool valid() const;

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

class VXDS_EXPORT MyMutex
{
public:
    explicit MyMutex(unsigned spin_count = 4000);
    ~MyMutex();
    MyMutex(const MyMutex &other);
    MyMutex &operator=(const MyMutex &other);
    void lock();
    void unlock();
    bool try_lock();
    bool valid() const;

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

class VXDS_EXPORT ScopeLock
{
public:
    explicit ScopeLock(MyMutex &mutex);
    ~ScopeLock();
    ScopeLock(const ScopeLock &) = delete;
    ScopeLock &operator=(const ScopeLock &) = delete;

private:
    MyMutex &m_mutex;
};

class VXDS_EXPORT vxMTCMutex
{
public:
    vxMTCMutex();
    vxMTCMutex(const vxMTCMutex &other);
    virtual ~vxMTCMutex();
    vxMTCMutex &operator=(const vxMTCMutex &other);
    void Lock();
    void UnLock();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

// Unnamed events are eventfds, so a reader can poll one together with its device; a named
// event lives in a per-user shared segment and is seen by every process of the user.
class VXDS_EXPORT Event
{
public:
    explicit Event(bool initial_state = false, bool manual_reset = true,
                   const char16_t *name = nullptr);
    ~Event();
    Event(const Event &other);
    Event &operator=(const Event &other);
    bool set();
    bool reset();
    bool pulse();
    bool wait(int ms);
    bool is_set();
    operator int() const; // the pollable file descriptor, -1 for a named event
    bool manual_reset() const;

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

class VXDS_EXPORT GlobalEvent
{
public:
    explicit GlobalEvent(const char16_t *name);
    ~GlobalEvent();
    GlobalEvent(const GlobalEvent &other);
    GlobalEvent &operator=(const GlobalEvent &other);
    bool set();
    bool reset();
    bool wait();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

class VXDS_EXPORT LThread
{
public:
    LThread();
    ~LThread();
    LThread(LThread &&other) noexcept;
    LThread &operator=(LThread &&other) noexcept;
    LThread(const LThread &other);
    LThread &operator=(const LThread &other);
    // Runs fn(arg) on a new thread; false when the thread could not be started.
    bool start(void (*fn)(void *), void *arg);
    bool can_wait() const;
    void wait();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

class VXDS_EXPORT vxsElapse
{
public:
    explicit vxsElapse(const char *label);
    ~vxsElapse();
    vxsElapse(const vxsElapse &other);
    vxsElapse &operator=(const vxsElapse &other);
    void Start();
    int GetElapse();
    void PrintElapse(const char *label);

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

// A per-user POSIX shared memory segment ("Local\X" becomes "/vxds-<uid>-X") with a lock
// file of the same user; the kernel drops the lock when its holder dies.
class VXDS_EXPORT SharedMemory
{
public:
    explicit SharedMemory(int unused = 0);
    ~SharedMemory();
    SharedMemory(const SharedMemory &) = delete;
    SharedMemory &operator=(const SharedMemory &) = delete;
    int Create(const char16_t *name, uint32_t size);
    int Open(const char16_t *name, int read_only);
    int MapAt(uint32_t offset, uint32_t size);
    void Unmap();
    void Close();
    int GetHandle() const;
    void *GetMemory() const;
    uint32_t GetSize() const; // size of the open or created segment
    int Lock(int ms);
    void Unlock();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
