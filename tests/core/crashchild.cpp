// Starts the core as the studio does, then crashes with the signal named on the command line.
#include "vxconfig.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorbix"));
    VXConfig::instance()->init();
    const char *how = argc > 1 ? argv[1] : "segv";
    if (std::strcmp(how, "abort") == 0)
        std::abort();
    if (std::strcmp(how, "sanitizer") == 0) {
        // A read after free: a sanitizer build reports it and aborts.
        int *volatile freed = new int[4];
        delete[] freed;
        return freed[1];
    }
    if (std::strcmp(how, "threads") == 0) {
        // Four threads fault at one moment: one writes the dump, the others wait for its end.
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&ready] {
                ready.fetch_add(1);
                while (ready.load() < 4) {
                }
                volatile int *nowhere = nullptr;
                *nowhere = 1;
            });
        }
        for (std::thread &t : threads)
            t.join();
        return 0;
    }
    volatile int *nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
