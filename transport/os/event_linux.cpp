// Events: unnamed ones are eventfds (pollable next to a device); named ones are a
// process-shared robust mutex and condition variable in a per-user segment.
#include <cerrno>
#include <chrono>
#include <string>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "../src/events.h"
#include "../src/logging.h"
#include "os.h"

namespace {

struct NamedEventBlock
{
    pthread_mutex_t mutex;
    pthread_cond_t cond;
    int signalled;
    int manual;
    unsigned generation;
};

int lock_robust(pthread_mutex_t *m)
{
    int r = pthread_mutex_lock(m);
    if (r == EOWNERDEAD) { // its holder died: the state is ours to repair
        pthread_mutex_consistent(m);
        r = 0;
    }
    return r;
}

std::string sanitize(const std::string &s)
{
    std::string out;
    for (char c : s)
        out += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    return out;
}

// A mapped named event. Every user holds a shared flock on the segment. The kernel drops a
// dead user's lock, so whoever closes last (and only they) gets the exclusive lock and
// unlinks the name.
struct NamedEvent
{
    NamedEventBlock *block = nullptr;
    int fd = -1;
    std::string path;
};

bool same_file(int fd, const std::string &path)
{
    const int other = shm_open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (other < 0)
        return false;
    struct stat a {}, b {};
    const bool same = fstat(fd, &a) == 0 && fstat(other, &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
    close(other);
    return same;
}

// flock with a bound: a closing user keeps the exclusive lock only for microseconds.
bool lock_segment(int fd, int how, int ms)
{
    for (int i = 0;; ++i) {
        if (flock(fd, how | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (i >= ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void close_named_event(NamedEvent &e)
{
    if (e.block)
        munmap(e.block, sizeof(NamedEventBlock));
    e.block = nullptr;
    if (e.fd < 0)
        return;
    // Our exclusive lock keeps anyone else from unlinking, so the name cannot change under us.
    if (flock(e.fd, LOCK_EX | LOCK_NB) == 0 && same_file(e.fd, e.path))
        shm_unlink(e.path.c_str());
    close(e.fd);
    e.fd = -1;
}

void make_block(NamedEventBlock *b, bool initial, bool manual)
{
    pthread_mutexattr_t ma;
    pthread_mutexattr_init(&ma);
    pthread_mutexattr_setpshared(&ma, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&ma, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&b->mutex, &ma);
    pthread_mutexattr_destroy(&ma);
    pthread_condattr_t ca;
    pthread_condattr_init(&ca);
    pthread_condattr_setpshared(&ca, PTHREAD_PROCESS_SHARED);
    pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
    pthread_cond_init(&b->cond, &ca);
    pthread_condattr_destroy(&ca);
    b->signalled = initial ? 1 : 0;
    b->manual = manual ? 1 : 0;
    b->generation = 0;
}

// A new block is made in an unnamed file and linked under its name only when complete, so
// no one ever opens a half-made one, whoever dies wherever.
int publish_new_block(const std::string &path, bool initial, bool manual, NamedEventBlock **out)
{
    const int fd = open("/dev/shm", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    void *p = MAP_FAILED;
    if (ftruncate(fd, sizeof(NamedEventBlock)) == 0)
        p = mmap(nullptr, sizeof(NamedEventBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        close(fd);
        return -1;
    }
    auto *b = static_cast<NamedEventBlock *>(p);
    make_block(b, initial, manual);
    flock(fd, LOCK_SH);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, ("/dev/shm" + path).c_str(), AT_SYMLINK_FOLLOW)
        != 0) {
        const int error = errno;
        munmap(p, sizeof(NamedEventBlock));
        close(fd);
        errno = error;
        return -1;
    }
    *out = b;
    return fd;
}

NamedEvent open_named_event(const char16_t *name, bool initial, bool manual)
{
    std::string n = vxds::to_utf8(name);
    const size_t slash = n.rfind('\\');
    if (slash != std::string::npos)
        n = n.substr(slash + 1);
    NamedEvent e;
    e.path = "/" + vxos::ipc_prefix() + "-ev-" + sanitize(n);
    // A few rounds: the segment found may be unlinked by its last user before we hold it,
    // and a new one may be published by someone else while we make ours.
    for (int round = 0; round < 8; ++round) {
        int fd = shm_open(e.path.c_str(), O_RDWR | O_CLOEXEC, 0);
        if (fd < 0) {
            if (errno != ENOENT)
                return e;
            fd = publish_new_block(e.path, initial, manual, &e.block);
            if (fd >= 0) {
                e.fd = fd;
                return e;
            }
            if (errno != EEXIST)
                return e;
            continue;
        }
        if (!lock_segment(fd, LOCK_SH, 1000)) {
            close(fd);
            return e;
        }
        if (!same_file(fd, e.path)) {
            close(fd); // its last user unlinked it before our lock
            continue;
        }
        struct stat st {};
        if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0
            || st.st_size != off_t(sizeof(NamedEventBlock))) {
            VXLOG_ERR(2, "Open");
            close(fd);
            return e;
        }
        void *p = mmap(nullptr, sizeof(NamedEventBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED) {
            close(fd);
            return e;
        }
        e.block = static_cast<NamedEventBlock *>(p);
        e.fd = fd;
        return e;
    }
    return e;
}

// 0 signalled, 1 time-out, -1 failure
int wait_named(NamedEventBlock *b, int ms)
{
    if (lock_robust(&b->mutex) != 0)
        return -1;
    timespec deadline {};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    if (ms > 0) {
        deadline.tv_sec += ms / 1000;
        deadline.tv_nsec += long(ms % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
    }
    const unsigned generation = b->generation;
    int result = 0;
    while (!b->signalled && b->generation == generation) {
        if (ms == 0) {
            result = 1;
            break;
        }
        const int r = ms < 0 ? pthread_cond_wait(&b->cond, &b->mutex)
                             : pthread_cond_timedwait(&b->cond, &b->mutex, &deadline);
        if (r == EOWNERDEAD) {
            pthread_mutex_consistent(&b->mutex);
        } else if (r == ETIMEDOUT) {
            result = 1;
            break;
        } else if (r != 0) {
            result = -1;
            break;
        }
    }
    if (result == 0 && b->signalled && !b->manual)
        b->signalled = 0;
    pthread_mutex_unlock(&b->mutex);
    return result;
}

bool signal_named(NamedEventBlock *b, int how) // 1 set, 0 reset, 2 pulse
{
    if (lock_robust(&b->mutex) != 0)
        return false;
    if (how == 1)
        b->signalled = 1;
    else if (how == 0)
        b->signalled = 0;
    else
        ++b->generation;
    if (how != 0)
        pthread_cond_broadcast(&b->cond);
    pthread_mutex_unlock(&b->mutex);
    return true;
}

} // namespace

struct Event::Impl
{
    int fd = -1;
    bool manual = true;
    NamedEvent shared;
    NamedEventBlock *named = nullptr;
    ~Impl()
    {
        if (fd >= 0)
            close(fd);
        close_named_event(shared);
    }
};

Event::Event(bool initial_state, bool manual_reset, const char16_t *name)
    : d(std::make_shared<Impl>())
{
    d->manual = manual_reset;
    if (name && *name) {
        d->shared = open_named_event(name, initial_state, manual_reset);
        d->named = d->shared.block;
    } else {
        d->fd = eventfd(initial_state ? 1 : 0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
}

Event::~Event() = default;
Event::Event(const Event &other) = default;
Event &Event::operator=(const Event &other) = default;

bool Event::set()
{
    if (d->named)
        return signal_named(d->named, 1);
    if (d->fd < 0)
        return false;
    const uint64_t one = 1;
    return write(d->fd, &one, sizeof one) == sizeof one || errno == EAGAIN;
}

bool Event::reset()
{
    if (d->named)
        return signal_named(d->named, 0);
    if (d->fd < 0)
        return false;
    uint64_t value;
    return read(d->fd, &value, sizeof value) == sizeof value || errno == EAGAIN;
}

bool Event::pulse()
{
    if (d->named)
        return signal_named(d->named, 2);
    return set() && reset();
}

bool Event::wait(int ms)
{
    if (d->named) {
        const int limit = vxds::bounded(ms);
        if (ms < 0)
            VXLOG(6, "%s(%d)-%s WaitForSingleObject Begin", __FILE_NAME__, __LINE__, "Event::Impl::wait");
        const int r = wait_named(d->named, limit);
        if (ms < 0)
            VXLOG(6, "%s(%d)-%s WaitForSingleObject End", __FILE_NAME__, __LINE__, "Event::Impl::wait");
        return r == 0;
    }
    Event *self = this;
    if (ms < 0)
        VXLOG(6, "%s(%d)-%s WaitForSingleObject Begin", __FILE_NAME__, __LINE__, "Event::Impl::wait");
    const int r = vxds::wait_any(&self, 1, vxds::bounded(ms));
    if (ms < 0)
        VXLOG(6, "%s(%d)-%s WaitForSingleObject End", __FILE_NAME__, __LINE__, "Event::Impl::wait");
    return r == 0;
}

bool Event::is_set() { return wait(0); }
Event::operator int() const { return d->fd; }
bool Event::manual_reset() const { return d->manual; }

struct GlobalEvent::Impl
{
    NamedEvent shared;
    NamedEventBlock *block = nullptr;
    ~Impl() { close_named_event(shared); }
};

GlobalEvent::GlobalEvent(const char16_t *name) : d(std::make_shared<Impl>())
{
    d->shared = open_named_event(name && *name ? name : u"GlobalEvent", false, true);
    d->block = d->shared.block;
}
GlobalEvent::~GlobalEvent() = default;
GlobalEvent::GlobalEvent(const GlobalEvent &other) = default;
GlobalEvent &GlobalEvent::operator=(const GlobalEvent &other) = default;
bool GlobalEvent::set() { return d->block && signal_named(d->block, 1); }
bool GlobalEvent::reset() { return d->block && signal_named(d->block, 0); }

bool GlobalEvent::wait()
{
    // A failed wait is reported to the caller; a library has no business ending the process.
    if (!d->block) {
        VXLOG_ERR(2, "WaitForSingleObject failed: ");
        return false;
    }
    const int r = wait_named(d->block, vxds::wait_limit());
    if (r < 0)
        VXLOG_ERR(2, "WaitForSingleObject failed: ");
    return r == 0;
}

namespace vxds {

int poll_any(const int *fds, int count, int ms, short *revents)
{
    pollfd p[8];
    if (count > 8)
        return -2;
    for (int i = 0; i < count; ++i)
        p[i] = { fds[i], POLLIN, 0 };
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    for (;;) {
        int wait = -1;
        if (ms >= 0) {
            wait = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now())
                           .count());
            if (wait < 0)
                wait = 0;
        }
        const int r = ::poll(p, nfds_t(count), wait);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -2;
        if (r == 0)
            return -1;
        for (int i = 0; i < count; ++i) {
            if (p[i].revents) {
                if (revents)
                    *revents = p[i].revents;
                return i;
            }
        }
    }
}

int wait_any(Event *const *events, int count, int ms)
{
    int fds[8];
    if (count > 8)
        return -2;
    for (int i = 0; i < count; ++i) {
        fds[i] = int(*events[i]);
        if (fds[i] < 0)
            return -2;
    }
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    for (;;) {
        int left = -1;
        if (ms >= 0) {
            left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now())
                           .count());
            if (left < 0)
                left = 0;
        }
        const int i = poll_any(fds, count, left);
        if (i < 0)
            return i;
        if (events[i]->manual_reset())
            return i;
        uint64_t value;
        if (read(fds[i], &value, sizeof value) == sizeof value)
            return i; // consumed: an auto-reset event wakes one waiter
        if (ms >= 0 && left == 0)
            return -1;
    }
}

} // namespace vxds
