// Test host of the FTP server: the server in its own thread as the studio runs it, on the
// data folder named by VX_DATA_PATH. Prints "PORT n" once listening; ends on stdin EOF or
// SIGTERM.
#include "diskspacemonitorthread.h"
#include "ftpserver.h"
#include "sqlitedbmanager.h"
#include "vxconfig.h"
#include "vxsettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Read end and write end of the pipe that carries a signal into the event loop; -1 until main()
// has opened it.
int g_signalPipe[2] = {-1, -1};

// A signal handler may call only a few functions, and write() is one of them while Qt's are not.
// So it just sends a byte, and the notifier in main() does the quitting.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption listenOpt("listen", "Listen address (default any IPv4).", "address");
    const QCommandLineOption portOpt("port", "Port (default 0: any free port).", "port", "0");
    const QCommandLineOption userOpt("user", "Login name.", "name", "quorbix");
    const QCommandLineOption passOpt("password", "Password.", "password", "tovek");
    const QCommandLineOption rootOpt("root", "Root folder.", "folder");
    const QCommandLineOption readOnlyOpt("read-only", "Refuse every change.");
    const QCommandLineOption firstPeerOpt("only-first-peer", "Only the first peer address.");
    const QCommandLineOption freeOpt("free-bytes", "Fixed free-space figure in bytes.", "bytes");
    const QCommandLineOption fsizeOpt("fsize-limit", "RLIMIT_FSIZE in bytes (SIGXFSZ ignored).", "bytes");
    const QCommandLineOption strategyOpt("image-strategy", "Local setting imageStrategy.", "n");
    const QCommandLineOption reserveOpt("reserve-choice", "Local setting miniFreeReservedSpace.", "n");
    const QCommandLineOption keyOpt("tls-key", "Setting ftp/tlsKeyFile.", "file");
    const QCommandLineOption certOpt("tls-cert", "Setting ftp/tlsCertFile.", "file");
    parser.addOptions({listenOpt, portOpt, userOpt, passOpt, rootOpt, readOnlyOpt, firstPeerOpt,
                       freeOpt, fsizeOpt, strategyOpt, reserveOpt, keyOpt, certOpt});
    parser.process(app);

    VXConfig::instance()->init();
    VXSettings *settings = VXSettings::instance();
    // The defaults are loaded before the options are published, so a value from the command line
    // comes last.
    settings->loadLocalSettingDefaults();
    // The studio's shipped default: make room by deleting the oldest files.
    VXSettings::publishLocalSetting("imageStrategy", parser.isSet(strategyOpt) ? parser.value(strategyOpt) : "1");
    if (parser.isSet(reserveOpt))
        VXSettings::publishLocalSetting("miniFreeReservedSpace", parser.value(reserveOpt));
    if (parser.isSet(keyOpt))
        settings->setValue("tlsKeyFile", parser.value(keyOpt), "ftp");
    if (parser.isSet(certOpt))
        settings->setValue("tlsCertFile", parser.value(certOpt), "ftp");
    SqliteDbManager::instance()->initDatabase();
    if (parser.isSet(freeOpt)) {
        const qint64 free = parser.value(freeOpt).toLongLong();
        // Captured by value, since the provider is called after this block has ended. It ignores
        // the path and reports the same figure for every folder.
        DiskSpaceMonitorThread::setFreeSpaceProvider([free](const QString &) { return free; });
    }
    if (parser.isSet(fsizeOpt)) {
        // Exceeding the limit would otherwise end the process by this signal. With it ignored, the
        // write fails with an error that the server can report to its client.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = rlim_t(parser.value(fsizeOpt).toULongLong());
        // Soft and hard limit alike. They hold for the whole process, so the database files fall
        // under them too.
        const rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
    }

    const QString root = parser.isSet(rootOpt) ? parser.value(rootOpt) : QDir::currentPath();
    const QHostAddress listen =
        parser.isSet(listenOpt) ? QHostAddress(parser.value(listenOpt)) : QHostAddress(QHostAddress::AnyIPv4);
    // Created without a parent, because moveToThread() refuses an object that has one.
    auto *server = new FtpServer(nullptr, root, parser.value(portOpt).toInt(), parser.value(userOpt),
                                 parser.value(passOpt), parser.isSet(readOnlyOpt),
                                 parser.isSet(firstPeerOpt), listen);
    // The server is already listening when its constructor returns, so a failure is reported here
    // with exit code 2, before any thread exists.
    if (!server->isListening()) {
        std::fprintf(stdout, "LISTEN-ERROR %s\n", qPrintable(server->errorString()));
        return 2;
    }
    QThread thread;
    server->moveToThread(&thread);
    thread.start();
    std::fprintf(stdout, "PORT %d\n", int(server->serverPort()));
    // Output to a pipe is buffered in blocks, so without the flush a parent process could wait
    // forever for the port.
    std::fflush(stdout);

    if (::pipe(g_signalPipe) == 0) {
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
    }
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    QSocketNotifier stdinNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinNotifier, &QSocketNotifier::activated, &app, [&] {
        char buf[256];
        // Input is read and thrown away, as unread bytes would trigger the notifier again and
        // again. A result of 0 is the end of input.
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0)
            app.quit();
    });

    const int rc = app.exec();
    // The server lives in the other thread and must be deleted there, so the call is queued to it
    // before that thread is told to quit.
    QMetaObject::invokeMethod(server, "deleteLater");
    thread.quit();
    // Destroying a QThread that still runs aborts the program. The wait also makes sure the
    // server's thread has ended before the database instance goes.
    thread.wait();
    SqliteDbManager::destroyInstance();
    return rc;
}
