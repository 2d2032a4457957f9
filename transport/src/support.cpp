#include <chrono>
#include <mutex>
#include <thread>

#include "logging.h"
#include "vxdssupport.h"

// The originals are re-entrant and the registry's matching helpers rely on it.
struct Mutex::Impl
{
    std::recursive_mutex m;
};
Mutex::Mutex(unsigned) : d(std::make_shared<Impl>()) { }
Mutex::~Mutex() = default;
Mutex::Mutex(const Mutex &other) = default;
Mutex &Mutex::operator=(const Mutex &other) = default;
void Mutex::lock() { d->m.lock(); }
void Mutex::unlock() { d->m.unlock(); }
bool Mutex::try_lock() { return d->m.try_lock(); }
bool Mutex::valid() const { return bool(d); }

struct MyMutex::Impl
{
    std::recursive_mutex m;
};
MyMutex::MyMutex(unsigned) : d(std::make_shared<Impl>()) { }
MyMutex::~MyMutex() = default;
MyMutex::MyMutex(const MyMutex &other) = default;
MyMutex &MyMutex::operator=(const MyMutex &other) = default;
void MyMutex::lock() { d->m.lock(); }
void MyMutex::unlock() { d->m.unlock(); }
bool MyMutex::try_lock() { return d->m.try_lock(); }
bool MyMutex::valid() const { return bool(d); }

ScopeLock::ScopeLock(MyMutex &mutex) : m_mutex(mutex) { m_mutex.lock(); }
ScopeLock::~ScopeLock() { m_mutex.unlock(); }

struct vxMTCMutex::Impl
{
    std::recursive_mutex m;
};
vxMTCMutex::vxMTCMutex() : d(std::make_shared<Impl>()) { }
vxMTCMutex::vxMTCMutex(const vxMTCMutex &other) = default;
vxMTCMutex::~vxMTCMutex() = default;
vxMTCMutex &vxMTCMutex::operator=(const vxMTCMutex &other) = default;
void vxMTCMutex::Lock() { d->m.lock(); }
void vxMTCMutex::UnLock() { d->m.unlock(); }

struct LThread::Impl
{
    std::thread thread;
    std::mutex lock;
};
LThread::LThread() : d(std::make_shared<Impl>()) { }
LThread::~LThread()
{
    // The last owner of a thread nobody waited for lets it run on.
    if (d && d.use_count() == 1 && d->thread.joinable())
        d->thread.detach();
}
LThread::LThread(LThread &&other) noexcept : d(std::move(other.d))
{
    other.d = std::make_shared<Impl>();
}
LThread &LThread::operator=(LThread &&other) noexcept
{
    if (this != &other) {
        d = std::move(other.d);
        other.d = std::make_shared<Impl>();
    }
    return *this;
}
LThread::LThread(const LThread &other) = default;
LThread &LThread::operator=(const LThread &other) = default;

bool LThread::start(void (*fn)(void *), void *arg)
{
    std::lock_guard<std::mutex> guard(d->lock);
    if (d->thread.joinable() || !fn)
        return false;
    try {
        d->thread = std::thread(fn, arg);
    } catch (...) {
        return false;
    }
    return true;
}

bool LThread::can_wait() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->thread.joinable();
}

void LThread::wait()
{
    std::thread t;
    {
        std::lock_guard<std::mutex> guard(d->lock);
        t = std::move(d->thread);
    }
    if (!t.joinable())
        return;
    VXLOG(6, "%s(%d)-%s WaitForSingleObject Begin", __FILE_NAME__, __LINE__, "LThread::wait");
    t.join();
    VXLOG(6, "%s(%d)-%s WaitForSingleObject End", __FILE_NAME__, __LINE__, "LThread::wait");
}

struct vxsElapse::Impl
{
    using clock = std::chrono::steady_clock;
    std::string label;
    clock::time_point created = clock::now();
    clock::time_point lap = created;
};
vxsElapse::vxsElapse(const char *label) : d(std::make_shared<Impl>())
{
    d->label = label ? label : "";
}
vxsElapse::~vxsElapse()
{
    if (d.use_count() == 1) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            Impl::clock::now() - d->created);
        VXLOG(1, "%s execution time : %d ms", d->label.c_str(), int(ms.count()));
    }
}
vxsElapse::vxsElapse(const vxsElapse &other) = default;
vxsElapse &vxsElapse::operator=(const vxsElapse &other) = default;
void vxsElapse::Start() { d->lap = Impl::clock::now(); }
int vxsElapse::GetElapse()
{
    const auto now = Impl::clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - d->lap);
    d->lap = now;
    return int(ms.count());
}
void vxsElapse::PrintElapse(const char *label)
{
    VXLOG(1, "%s execution time : %d ms", label ? label : "", GetElapse());
}
