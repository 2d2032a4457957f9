// Round trips of one short query through the kit's two TCP paths against a raw socket,
// and the latency of a request sent after the connection has been idle.

#include "../../tests/devicekit/fakereaderfixture.h"
#include "vxdeviceconnectorprivate.h"

#include <vxds.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

const QByteArray kQuery("\x7e\x01" "0000#IMGEXP*;\x03", 16);
FakeReader *g_fake = nullptr;

DeviceEntry tcpEntry(quint16 port)
{
    DeviceEntry entry;
    std::memset(&entry, 0, sizeof entry);
    const char *ip = "127.0.0.1";
    for (int i = 0; ip[i]; ++i)
        entry.path[i] = char16_t(ip[i]);
    entry.type = 11;
    entry.tcp_port = port;
    return entry;
}

void roundTrips(benchmark::State &state, VXDeviceConnectorPrivate &connector)
{
    QByteArray reply;
    for (auto _ : state) {
        if (connector.sendBinaryMessage(kQuery, reply, 2000) != 0) {
            state.SkipWithError("no reply");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RoundTrip_Baseline(benchmark::State &state)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(g_fake->tcpPort);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char buffer[256];
    for (auto _ : state) {
        if (::write(fd, kQuery.constData(), size_t(kQuery.size())) != kQuery.size())
            break;
        QByteArray got;
        while (!got.endsWith(";\x03")) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, int(n));
        }
    }
    state.SetItemsProcessed(state.iterations());
    ::close(fd);
}

void BM_RoundTrip_ConnectStream(benchmark::State &state)
{
    VXDeviceConnectorPrivate connector;
    if (!connector.openDevice(tcpEntry(g_fake->tcpPort), 3, nullptr)) {
        state.SkipWithError("open failed");
        return;
    }
    roundTrips(state, connector);
}

void BM_RoundTrip_ConnectTcp(benchmark::State &state)
{
    VXDeviceConnectorPrivate connector;
    if (!connector.connectToDevice("127.0.0.1", g_fake->tcpPort, false)) {
        state.SkipWithError("connect failed");
        return;
    }
    roundTrips(state, connector);
}

// From the call to the moment the fake saw the request, after the connection sat idle.
void idleLatency(benchmark::State &state, VXDeviceConnectorPrivate &connector)
{
    QVector<double> samples;
    QByteArray reply;
    for (auto _ : state) {
        state.PauseTiming();
        QThread::msleep(100);
        g_fake->clearRx();
        state.ResumeTiming();
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const qint64 sent = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
        connector.sendBinaryMessage(kQuery, reply, 2000);
        state.PauseTiming();
        FakeRx rx;
        if (g_fake->nextRx(rx, 2000))
            samples << double(rx.monotonicNs - sent) / 1e6;
        state.ResumeTiming();
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.isEmpty()) {
        state.counters["p50_ms"] = samples.at(samples.size() / 2);
        state.counters["p99_ms"] = samples.at(qMin(samples.size() - 1, samples.size() * 99 / 100));
    }
}

void BM_IdleLatency_ConnectStream(benchmark::State &state)
{
    VXDeviceConnectorPrivate connector;
    connector.setProbeIdleMs(1 << 30);
    if (!connector.openDevice(tcpEntry(g_fake->tcpPort), 3, nullptr)) {
        state.SkipWithError("open failed");
        return;
    }
    idleLatency(state, connector);
}

void BM_IdleLatency_ConnectTcp(benchmark::State &state)
{
    VXDeviceConnectorPrivate connector;
    connector.setProbeIdleMs(1 << 30);
    if (!connector.connectToDevice("127.0.0.1", g_fake->tcpPort, false)) {
        state.SkipWithError("connect failed");
        return;
    }
    idleLatency(state, connector);
}

} // namespace

BENCHMARK(BM_RoundTrip_Baseline)->Iterations(1000)->UseRealTime();
BENCHMARK(BM_RoundTrip_ConnectStream)->Iterations(1000)->UseRealTime();
BENCHMARK(BM_RoundTrip_ConnectTcp)->Iterations(1000)->UseRealTime();
BENCHMARK(BM_IdleLatency_ConnectStream)->Iterations(200)->UseRealTime();
BENCHMARK(BM_IdleLatency_ConnectTcp)->Iterations(200)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "vx.devicekit.debug=false");
    QCoreApplication app(argc, argv);
    FakeReader fake;
    if (!fake.start({"--tcp", "127.0.0.1:0"}))
        return 1;
    g_fake = &fake;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
