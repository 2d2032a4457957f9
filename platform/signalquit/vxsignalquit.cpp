#include "vxsignalquit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_fds[2] = {-1, -1};
std::atomic<int> g_first{0};
std::atomic<int> g_count{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

// Only async-signal-safe calls here: atomics, write, sigaction, raise.
void onSignal(int sig)
{
    const int saved = errno;
    if (g_count.fetch_add(1) > 0) {
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(sig, &dfl, nullptr);
        // Delivered with its default action once this handler returns.
        ::raise(sig);
        errno = saved;
        return;
    }
    int expected = 0;
    g_first.compare_exchange_strong(expected, sig);
    const char byte = char(sig);
    (void)!::write(g_fds[0], &byte, 1);
    errno = saved;
}

} // namespace

bool VXSignalQuit::install(std::function<void(int)> onFirstSignal)
{
    if (g_fds[0] >= 0)
        return false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0)
        return false;
    auto *notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, onFirstSignal] {
        char bytes[16];
        while (::read(g_fds[1], bytes, sizeof bytes) > 0) {
        }
        // The first signal asks once; a second one never gets here.
        notifier->setEnabled(false);
        if (onFirstSignal)
            onFirstSignal(g_first.load());
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // A second signal of the other kind waits until the first handler has returned.
    sigaddset(&sa.sa_mask, SIGTERM);
    sigaddset(&sa.sa_mask, SIGINT);
    sa.sa_flags = SA_RESTART;
    bool ok = true;
    for (int sig : {SIGTERM, SIGINT})
        ok = ::sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok;
}

bool VXSignalQuit::requested()
{
    return g_first.load() != 0;
}

int VXSignalQuit::firstSignal()
{
    return g_first.load();
}
