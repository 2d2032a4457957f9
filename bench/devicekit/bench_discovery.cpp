// CPU time the kit's thread spends per discovery answer, from 200 readers answering one scan
// at once, against a bare UDP socket reading the same datagrams in the same thread.

#include "benchenv.h"
#include "vxbroadcastdeviceenum.h"
#include "vxudpprotocol.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

namespace {

constexpr int kDevices = 200;

// Counts the calling thread only, so the work of the sending thread stays out of the result. Only
// differences between two calls are meaningful.
double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// 200 readers on 127.0.0.2 .. 127.0.0.201, each with its scan answer.
struct Readers
{
    // Both lists share one index: socket i sends answer i.
    std::vector<int> sockets;
    std::vector<QByteArray> answers;

    bool open()
    {
        for (int i = 0; i < kDevices; ++i) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a {};
            a.sin_family = AF_INET;
            // Linux accepts every 127.x.x.x address on loopback without setup. Reader 199 gets
            // 127.0.0.201. The port stays 0, so the system picks one.
            a.sin_addr.s_addr = htonl(0x7F000002u + quint32(i));
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
                return false;
            sockets.push_back(fd);
            const QString ip = QStringLiteral("127.0.0.%1").arg(2 + i);
            // Serial number, MAC and IP address are all derived from i, so the answers describe
            // 200 different devices. Reader 199 has a MAC ending in 00:c7.
            const QString body
                = QStringLiteral("Product Name=FX;Serial Number=SN%1;MAC Address=02:00:00:00:%2:%3;"
                                 "Ip Address=%4;Tcp Port Number=36520;Firmware Version=1.0;"
                                 "Use DHCP=0;SubNetmask=255.0.0.0;Gateway Address=127.0.0.1;")
                      .arg(i)
                      .arg(i / 256, 2, 16, QLatin1Char('0'))
                      .arg(i % 256, 2, 16, QLatin1Char('0'))
                      .arg(ip);
            answers.push_back(
                VXUdpProtocol::sendCommand(VXUdpProtocol::ScanAnswer, body.toLatin1()));
        }
        return true;
    }
    ~Readers()
    {
        for (int fd : sockets)
            ::close(fd);
    }
    // All readers answer at once, from a thread of their own.
    std::thread answer(quint16 port)
    {
        // The thread works on this object's lists, so the caller has to join it before the Readers
        // object is destroyed.
        return std::thread([this, port] {
            sockaddr_in to {};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Sent back to back with no pause, and the result of sendto is not looked at; an
            // answer that does not arrive shows up in the "lost" counter.
            for (size_t i = 0; i < sockets.size(); ++i)
                ::sendto(sockets[i], answers[i].constData(), size_t(answers[i].size()), 0,
                    reinterpret_cast<sockaddr *>(&to), sizeof to);
        });
    }
};

Readers *g_readers = nullptr;

// Runs the event loop until `done` or 2 s; returns the CPU seconds of this thread.
template<typename Done> double spin(Done done)
{
    const double start = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // The wall clock limit ends the wait when answers are missing. processEvents does not block
    // when nothing is queued, so the CPU time also contains polling, in both benchmarks alike.
    while (!done() && wall.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return threadCpuSeconds() - start;
}

void BM_DiscoveryAnswers(benchmark::State &state)
{
    VXBroadcastDeviceEnum engine;
    if (!engine.startScan(3600000)) {
        state.SkipWithError("no answer port");
        return;
    }
    int seen = 0;
    QObject::connect(&engine, &VXBroadcastDeviceEnum::deviceUpdated, [&seen] { ++seen; });
    qint64 lost = 0;
    for (auto _ : state) {
        seen = 0;
        std::thread t = g_readers->answer(quint16(VXBroadcastDeviceEnum::answerPort()));
        const double cpu = spin([&] { return seen >= kDevices; });
        t.join();
        // Summed over all iterations: a round that times out with 197 answers adds 3.
        lost += kDevices - seen;
        // The time given is per answer, not per burst: 2 ms of CPU time is reported as 10
        // microseconds.
        state.SetIterationTime(cpu / kDevices);
    }
    state.counters["lost"] = double(lost);
}

void BM_DiscoveryAnswersBaseline(benchmark::State &state)
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::Any), 0)) {
        state.SkipWithError("bind failed");
        return;
    }
    // Asks for 1 MiB so that a burst can wait in the kernel while the thread is busy. It comes
    // after bind because the option needs an existing socket.
    socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
    int seen = 0;
    QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
        // One readyRead can stand for several datagrams, so they are read until none is pending;
        // taking only one could leave the others without a further signal.
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram(4096);
            seen += !d.data().isEmpty();
        }
    });
    qint64 lost = 0;
    for (auto _ : state) {
        seen = 0;
        std::thread t = g_readers->answer(socket.localPort());
        const double cpu = spin([&] { return seen >= kDevices; });
        t.join();
        lost += kDevices - seen;
        state.SetIterationTime(cpu / kDevices);
    }
    state.counters["lost"] = double(lost);
}

} // namespace

BENCHMARK(BM_DiscoveryAnswersBaseline)->Iterations(30)->UseManualTime();
BENCHMARK(BM_DiscoveryAnswers)->Iterations(30)->UseManualTime();

int main(int argc, char **argv)
{
    // The environment is prepared before the application object and the sockets exist. `dir`
    // belongs to main, so the temporary directory lasts until the benchmarks have finished.
    qputenv("QT_LOGGING_RULES", "vx.devicekit.*=false");
    QTemporaryDir dir;
    if (!vxBenchLoopbackOnly(dir))
        return 1;
    QCoreApplication app(argc, argv);
    Readers readers;
    if (!readers.open())
        return 1;
    // The benchmarks reach the readers through this pointer, so it is set before run and the
    // object outlives that call.
    g_readers = &readers;
    // The CPU time per answer is measured against three times that of the bare socket.
    return vxbench::run(argc, argv, {{"BM_DiscoveryAnswers", "BM_DiscoveryAnswersBaseline", vxbench::Time, 3.0}});
}
