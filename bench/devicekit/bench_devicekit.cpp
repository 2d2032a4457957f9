// Round trips of one short query through the kit's two TCP paths against a raw socket,
// and the latency of a request sent after the connection has been idle.

#include "../../tests/devicekit/kitfixture.h"
#include "vxdeviceconnectorprivate.h"

#include <vxds.h>

#include "benchgoals.h"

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

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The mean hides whether a few rounds stalled or every round is slow: both are reported.
void reportRounds(benchmark::State &state, QVector<double> &samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.isEmpty())
        return;
    state.counters["p50_us"] = samples.at(samples.size() / 2);
    state.counters["p99_us"] = samples.at(qMin(samples.size() - 1, samples.size() * 99 / 100));
    state.counters["max_us"] = samples.last();
}

// A blocking socket to the fake with Nagle off, or -1.
int rawConnect()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(g_fake->tcpPort);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// The query written and read back until its ";" 0x03, as the kit does it.
bool rawRoundTrip(int fd)
{
    if (::write(fd, kQuery.constData(), size_t(kQuery.size())) != kQuery.size())
        return false;
    char buffer[256];
    QByteArray got;
    while (!got.endsWith(";\x03")) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        got.append(buffer, int(n));
    }
    return true;
}

// Each kit round is followed by a raw one on a socket of its own to the same fake, so that
// "x_raw" compares the two under the same conditions: the fake's speed drifts between runs
// by more than the difference being measured.
void roundTrips(benchmark::State &state, VXDeviceConnectorPrivate &connector)
{
    const int fd = rawConnect();
    if (fd < 0) {
        state.SkipWithError("connect failed");
        return;
    }
    QByteArray reply;
    QVector<double> samples;
    QVector<double> raw;
    samples.reserve(int(state.max_iterations));
    raw.reserve(int(state.max_iterations));
    for (auto _ : state) {
        const qint64 start = monotonicNs();
        if (connector.sendBinaryMessage(kQuery, reply, 2000) != 0) {
            state.SkipWithError("no reply");
            break;
        }
        samples << double(monotonicNs() - start) / 1e3;
        state.PauseTiming();
        const qint64 rawStart = monotonicNs();
        if (rawRoundTrip(fd))
            raw << double(monotonicNs() - rawStart) / 1e3;
        // The fake writes a line per request; a full pipe would stop it answering.
        if (raw.size() % 100 == 0)
            g_fake->rxFor(2);
        state.ResumeTiming();
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
    reportRounds(state, samples);
    std::sort(raw.begin(), raw.end());
    if (!raw.isEmpty() && !samples.isEmpty())
        state.counters["x_raw"] = samples.at(samples.size() / 2) / raw.at(raw.size() / 2);
}

void BM_RoundTrip_Baseline(benchmark::State &state)
{
    const int fd = rawConnect();
    if (fd < 0) {
        state.SkipWithError("connect failed");
        return;
    }
    QVector<double> samples;
    samples.reserve(int(state.max_iterations));
    for (auto _ : state) {
        const qint64 start = monotonicNs();
        if (!rawRoundTrip(fd))
            break;
        samples << double(monotonicNs() - start) / 1e3;
    }
    state.SetItemsProcessed(state.iterations());
    reportRounds(state, samples);
    ::close(fd);
}

void BM_RoundTrip_ConnectStream(benchmark::State &state)
{
    VXDeviceConnectorPrivate connector;
    if (!connector.openDevice(tcpStreamEntry(g_fake->tcpPort), 3, nullptr)) {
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

// From the call to the moment the request reached the fake's socket, after the connection sat
// idle. The fake stamps the kernel's receive time: when it read the bytes also held its own
// wake-up from the idle (a Python process, about 0.2 ms at the median and past 1 ms at times,
// for the raw socket as much as for the studio), which is not the studio's latency.
template<typename Send>
void idleLatency(benchmark::State &state, Send send)
{
    QVector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        QThread::msleep(100);
        g_fake->clearRx();
        state.ResumeTiming();
        const qint64 sent = monotonicNs();
        send();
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
        // Samples that waited out a whole scheduling slice (3 ms here) somewhere on the way:
        // two of them in 200 decide p99.
        state.counters["over_2ms"] =
            double(std::count_if(samples.cbegin(), samples.cend(), [](double ms) { return ms > 2.0; }));
    }
}

void idleLatency(benchmark::State &state, VXDeviceConnectorPrivate &connector)
{
    QByteArray reply;
    idleLatency(state, [&] { connector.sendBinaryMessage(kQuery, reply, 2000); });
}

// What the machine itself gives: the same request from a raw socket after the same idle.
void BM_IdleLatency_Baseline(benchmark::State &state)
{
    const int fd = rawConnect();
    if (fd < 0) {
        state.SkipWithError("connect failed");
        return;
    }
    idleLatency(state, [fd] { rawRoundTrip(fd); });
    ::close(fd);
}

void BM_IdleLatency_ConnectStream(benchmark::State &state)
{
    VXDeviceConnectorPrivate connector;
    connector.setProbeIdleMs(1 << 30);
    if (!connector.openDevice(tcpStreamEntry(g_fake->tcpPort), 3, nullptr)) {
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
BENCHMARK(BM_IdleLatency_Baseline)->Iterations(200)->UseRealTime();
BENCHMARK(BM_IdleLatency_ConnectStream)->Iterations(200)->UseRealTime();
BENCHMARK(BM_IdleLatency_ConnectTcp)->Iterations(200)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "vx.devicekit.debug=false");
    QCoreApplication app(argc, argv);
    FakeReader fake;
    if (!fake.start({"--tcp", "127.0.0.1:0", "--kernel-rx-stamps"}))
        return 1;
    g_fake = &fake;
    // Round trips: median at most twice a raw round run beside each one. Idle latency: p99
    // under 1 ms; its ratio to the raw socket's p99 is shown.
    vxbench::Goal streamRound{"BM_RoundTrip_ConnectStream", "", "x_raw", 2.0};
    vxbench::Goal tcpRound{"BM_RoundTrip_ConnectTcp", "", "x_raw", 2.0};
    vxbench::Goal streamIdle{"BM_IdleLatency_ConnectStream", "BM_IdleLatency_Baseline", "p99_ms"};
    streamIdle.boundMs = 1.0;
    streamIdle.valueMs = "p99_ms";
    vxbench::Goal tcpIdle = streamIdle;
    tcpIdle.subject = "BM_IdleLatency_ConnectTcp";
    return vxbench::run(argc, argv, {streamRound, tcpRound, streamIdle, tcpIdle});
}
