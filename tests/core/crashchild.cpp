// Starts the core as the studio does, then crashes with the signal named on the command line.
#include "vxconfig.h"

#include <QCoreApplication>

#include <csignal>
#include <cstring>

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
    volatile int *nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
