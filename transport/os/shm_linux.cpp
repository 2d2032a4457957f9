// Per-user shared memory: "/<prefix>-<uid>-<name>" segments of mode 0600, their owner,
// mode and size checked before use, and a lock file the kernel releases with its holder.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "../src/logging.h"
#include "os.h"
#include "vxdssupport.h"

namespace vxos {

std::string ipc_prefix()
{
    const char *env = std::getenv("VX_IPC_NAME");
    return std::string(env && *env ? env : "vxds") + "-" + std::to_string(geteuid());
}

std::string runtime_dir()
{
    const char *env = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (env && *env && stat(env, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid())
        return env;
    return "/tmp";
}

} // namespace vxos

namespace {

std::string segment_name(const char16_t *name)
{
    std::string n = vxds::to_utf8(name);
    const size_t slash = n.rfind('\\'); // "Local\ShareMemory" -> "ShareMemory"
    if (slash != std::string::npos)
        n = n.substr(slash + 1);
    for (char &c : n)
        if (c == '/')
            c = '_';
    return n;
}

} // namespace

struct SharedMemory::Impl
{
    std::string name; // without the per-user prefix; empty for an unnamed segment
    int fd = -1;
    uint32_t size = 0;
    bool read_only = false;
    void *view = nullptr;
    size_t view_size = 0;
    int lock_fd = -1;
    bool locked = false;
};

SharedMemory::SharedMemory(int) : d(std::make_unique<Impl>()) { }

SharedMemory::~SharedMemory()
{
    Close();
    Unlock();
    if (d->lock_fd >= 0)
        ::close(d->lock_fd);
}

int SharedMemory::Create(const char16_t *name, uint32_t size)
{
    if (size == 0)
        return 0;
    const std::string n = segment_name(name);
    int fd;
    if (n.empty()) {
        fd = memfd_create("vxds", MFD_CLOEXEC);
    } else {
        const std::string path = "/" + vxos::ipc_prefix() + "-" + n;
        fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        if (errno == EEXIST)
            Close();
        return 0;
    }
    if (ftruncate(fd, off_t(size)) != 0) {
        ::close(fd);
        return 0;
    }
    Close();
    d->name = n;
    d->fd = fd;
    d->size = size;
    d->read_only = false;
    return 1;
}

int SharedMemory::Open(const char16_t *name, int read_only)
{
    const std::string n = segment_name(name);
    if (n.empty())
        return 0;
    const std::string path = "/" + vxos::ipc_prefix() + "-" + n;
    const int fd = shm_open(path.c_str(), (read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    struct stat st {};
    // Someone else's segment, or one others may write, is not ours to trust.
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0
        || st.st_size <= 0 || st.st_size > 0x7fffffff) {
        ::close(fd);
        errno = EACCES;
        return 0;
    }
    Close();
    d->name = n;
    d->fd = fd;
    d->size = uint32_t(st.st_size);
    d->read_only = read_only != 0;
    return 1;
}

int SharedMemory::MapAt(uint32_t offset, uint32_t size)
{
    if (d->fd < 0 || size == 0 || uint64_t(offset) + size > d->size)
        return 0;
    Unmap();
    void *p = mmap(nullptr, size, d->read_only ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED,
                   d->fd, off_t(offset));
    if (p == MAP_FAILED)
        return 0;
    d->view = p;
    d->view_size = size;
    return 1;
}

void SharedMemory::Unmap()
{
    if (d->view)
        munmap(d->view, d->view_size);
    d->view = nullptr;
    d->view_size = 0;
}

void SharedMemory::Close()
{
    Unmap();
    if (d->fd >= 0)
        ::close(d->fd);
    d->fd = -1;
    d->size = 0;
}

int SharedMemory::GetHandle() const { return d->fd; }
void *SharedMemory::GetMemory() const { return d->view; }
uint32_t SharedMemory::GetSize() const { return d->size; }

int SharedMemory::Lock(int ms)
{
    if (d->lock_fd < 0) {
        std::string file = vxos::runtime_dir() + "/" + vxos::ipc_prefix();
        if (!d->name.empty())
            file += "-" + d->name + "_Lock";
        file += ".lock";
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return 0;
        struct stat st {};
        if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return 0;
        }
        d->lock_fd = fd;
    }
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    for (;;) {
        if (::flock(d->lock_fd, ms < 0 ? LOCK_EX : (LOCK_EX | LOCK_NB)) == 0) {
            d->locked = true;
            return 1;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || clock::now() >= deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SharedMemory::Unlock()
{
    if (d->lock_fd >= 0 && d->locked)
        ::flock(d->lock_fd, LOCK_UN);
    d->locked = false;
}
