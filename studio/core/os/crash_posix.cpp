#include "crash.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VX_SANITIZED)
#define VX_SANITIZED 1
#endif
#ifdef VX_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

// Everything the handler needs is prepared here, so the handler itself only formats into
// fixed buffers and makes async-signal-safe calls.
namespace {

constexpr size_t kPathMax = 4096;
char g_crashRoot[kPathMax];
char g_crashFolder[kPathMax];
char g_crashSuffix[64];
char g_crashPrefix[256];
char g_crashReporter[kPathMax];
long g_utcOffset = 0; // seconds east of UTC at start-up
bool g_crashInstalled = false;
// Set by the sanitizer runtime as it ends the process after a report (its abort comes next).
volatile sig_atomic_t g_sanitizerDied = 0;
// The thread writing the dump (0 until the first fatal signal). A second one, in another
// thread or inside the handler itself (a sanitizer aborting there), writes no second dump
// and does not end the process while the first is half written.
std::atomic<long> g_dumpingThread{0};
static_assert(std::atomic<long>::is_always_lock_free, "the handler may only touch lock-free atomics");
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

bool copyText(char *dst, size_t size, const QByteArray &src)
{
    if (size_t(src.size()) + 1 > size)
        return false;
    std::memcpy(dst, src.constData(), size_t(src.size()));
    dst[src.size()] = '\0';
    return true;
}

struct Buffer {
    char data[kPathMax];
    size_t len = 0;
    void add(const char *text)
    {
        while (*text && len + 1 < sizeof(data))
            data[len++] = *text++;
        data[len] = '\0';
    }
    void addNumber(unsigned long value, int width = 0)
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value && n < 23);
        while (n < width && n < 23)
            digits[n++] = '0';
        while (n > 0 && len + 1 < sizeof(data))
            data[len++] = digits[--n];
        data[len] = '\0';
    }
    void addHex(unsigned long value)
    {
        add("0x");
        char digits[20];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value && n < 19);
        while (n > 0 && len + 1 < sizeof(data))
            data[len++] = digits[--n];
        data[len] = '\0';
    }
};

void writeAll(int fd, const char *text, size_t len)
{
    while (len > 0) {
        const ssize_t n = ::write(fd, text, len);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        text += n;
        len -= size_t(n);
    }
}

void writeText(int fd, const char *text) { writeAll(fd, text, std::strlen(text)); }

// Civil date from days since 1970-01-01 (Howard Hinnant's algorithm; no locale, no malloc).
void civil(long days, long *y, unsigned *m, unsigned *d)
{
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = long(yoe) + era * 400 + (*m <= 2);
}

void dumpName(Buffer &name)
{
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    const long local = long(ts.tv_sec) + g_utcOffset;
    long days = local / 86400;
    long secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    long y;
    unsigned m, d;
    civil(days, &y, &m, &d);
    if (g_crashPrefix[0]) {
        name.add(g_crashPrefix);
        name.add("_");
    }
    name.add("crash_");
    name.addNumber(unsigned(y), 4);
    name.addNumber(m, 2);
    name.addNumber(d, 2);
    name.add("_");
    name.addNumber(unsigned(secs / 3600), 2);
    name.add(".");
    name.addNumber(unsigned(secs / 60 % 60), 2);
    name.add(".");
    name.addNumber(unsigned(secs % 60), 2);
    if (g_crashSuffix[0]) {
        name.add("_");
        name.add(g_crashSuffix);
    }
    name.add(".dmp");
}

void copyFile(int out, const char *path)
{
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    char chunk[1024];
    ssize_t n;
    while ((n = ::read(in, chunk, sizeof(chunk))) > 0)
        writeAll(out, chunk, size_t(n));
    ::close(in);
}

// Restores the default action and raises again: blocked while the handler runs, the signal
// ends the process as the handler returns.
void endWith(int sig)
{
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

void crashHandler(int sig, siginfo_t *info, void *)
{
    const long self = ::syscall(SYS_gettid);
    long none = 0;
    if (!g_dumpingThread.compare_exchange_strong(none, self)) {
        if (none == self) {
            // Inside our own dump: it cannot be finished, end at once.
            endWith(sig);
            return;
        }
        // Another thread is writing the dump; its re-raise ends this thread with the rest.
        for (;;)
            ::pause();
    }

    Buffer path;
    struct stat st {};
    if (::mkdir(g_crashFolder, 0700) == 0
        || (::stat(g_crashFolder, &st) == 0 && S_ISDIR(st.st_mode)))
        path.add(g_crashFolder);
    else
        path.add(g_crashRoot);
    path.add("/");
    Buffer name;
    dumpName(name);
    path.add(name.data);

    writeText(STDERR_FILENO, "crash dump:");
    writeText(STDERR_FILENO, path.data);
    writeText(STDERR_FILENO, "\n");

    const int fd = ::open(path.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool written = false;
    if (fd >= 0) {
        Buffer head;
        head.add("signal: ");
        head.addNumber(unsigned(sig));
        head.add("\ncode: ");
        head.addNumber(unsigned(info ? info->si_code : 0));
        head.add("\naddress: ");
        head.addHex(info ? reinterpret_cast<unsigned long>(info->si_addr) : 0);
        head.add("\nversion: ");
        head.add(g_crashSuffix);
        head.add("\npid: ");
        head.addNumber(unsigned(::getpid()));
        head.add("\n\nbacktrace:\n");
        writeText(fd, head.data);
        void *frames[64];
        const int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, fd);
        writeText(fd, "\nmaps:\n");
        copyFile(fd, "/proc/self/maps");
        written = ::fsync(fd) == 0 || errno == EINVAL;
        written = (::close(fd) == 0) && written;
    }

    // A sanitizer's abort ends a developer's or a test's run: its report on stderr is the
    // record, and a reporter window nobody answers would outlive the run.
    if (g_sanitizerDied) {
        writeText(STDERR_FILENO, "crash reporter not started: the sanitizer report above is the record\n");
    } else if (written && g_crashReporter[0]) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Detach from the dying process before the reporter takes over.
            ::setsid();
            char lang[] = "en";
            char *argv[] = {g_crashReporter, path.data, lang, nullptr};
            ::execv(g_crashReporter, argv);
            ::_exit(127);
        }
    }
    endWith(sig);
}

} // namespace

void vxInstallCrashHandler(const QString &dumpRoot, const QString &versionSuffix,
                           const QString &reporterPath, const QString &namePrefix)
{
    if (!copyText(g_crashPrefix, sizeof(g_crashPrefix), QFile::encodeName(namePrefix)))
        g_crashPrefix[0] = '\0';
    copyText(g_crashRoot, sizeof(g_crashRoot), QFile::encodeName(dumpRoot));
    copyText(g_crashFolder, sizeof(g_crashFolder), QFile::encodeName(dumpRoot + "/dump"));
    copyText(g_crashSuffix, sizeof(g_crashSuffix), versionSuffix.toUtf8());
    if (!copyText(g_crashReporter, sizeof(g_crashReporter), QFile::encodeName(reporterPath)))
        g_crashReporter[0] = '\0';

    const time_t now = ::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    g_utcOffset = local.tm_gmtoff;

    if (g_crashInstalled)
        return;
    g_crashInstalled = true;

    // backtrace() loads libgcc on first use, which must not happen inside the handler.
    void *warm[4];
    backtrace(warm, 4);

    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof(altStack);
    ::sigaltstack(&ss, nullptr);

    struct sigaction sa {};
    sa.sa_sigaction = crashHandler;
    // No SA_RESETHAND: a second thread's fault would take the default action and end the
    // process in the middle of the first one's dump.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
    std::set_terminate([] { std::abort(); });
#ifdef VX_SANITIZED
    __sanitizer_set_death_callback([] { g_sanitizerDied = 1; });
#endif
}
