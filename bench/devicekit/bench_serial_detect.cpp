// Serial settings detection over 16 silent ptys at once against one silent pty: the probes
// run in parallel, so sixteen ports should cost about what one costs.

#include "benchenv.h"

#include <vxds.h>

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Starts sixteen socat processes, each joining two ptys, and times vxds_detect_serial_settings on
// one port and then on all sixteen. Ptys::open publishes the dut ends as numbered ports through
// VX_SERIAL_PORTS, and detect hands the same numbers to the library. Nothing here opens or writes
// to the peer ends, so no probe gets an answer. The ptys and the variable must be in place before
// vxbench::run starts the benchmarks.
constexpr int kPorts = 16;
constexpr int kFirstCom = 301;

struct Ptys
{
    std::vector<std::unique_ptr<QProcess>> socats;
    QString dir;

    bool open()
    {
        QByteArray map;
        for (int i = 0; i < kPorts; ++i) {
            const QString dut = dir + QStringLiteral("/dut%1").arg(i);
            auto p = std::make_unique<QProcess>();
            p->start("socat",
                { "pty,raw,echo=0,link=" + dut,
                    QStringLiteral("pty,raw,echo=0,link=%1/peer%2").arg(dir).arg(i) });
            if (!p->waitForStarted(5000))
                return false;
            socats.push_back(std::move(p));
            // Number to path, so with dir /tmp/x the map begins
            // "301=/tmp/x/dut0;302=/tmp/x/dut1;".
            map += QByteArray::number(kFirstCom + i) + '=' + dut.toLocal8Bit() + ';';
        }
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kPorts; ++i) {
            // waitForStarted tells that socat runs, not that its link exists yet, so the link is
            // polled for. All ports share the one 10 s limit.
            while (!QFile::exists(dir + QStringLiteral("/dut%1").arg(i))) {
                if (t.elapsed() > 10000)
                    return false;
                QThread::msleep(10);
            }
        }
        qputenv("VX_SERIAL_PORTS", map);
        return true;
    }
    ~Ptys()
    {
        for (auto &p : socats) {
            p->terminate();
            p->waitForFinished(3000);
        }
    }
};

void detect(benchmark::State &state, int count)
{
    for (auto _ : state) {
        std::vector<SerialSettings> ports(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            // Cleared afresh in each iteration, so a non-zero baud after the call was set by that
            // call.
            std::memset(&ports[size_t(i)], 0, sizeof(SerialSettings));
            ports[size_t(i)].port = quint16(kFirstCom + i);
            ports[size_t(i)].kind = 8;
        }
        QElapsedTimer t;
        t.start();
        vxds_detect_serial_settings(ports.data(), count, 100);
        // With UseManualTime this is the time reported, which leaves out filling and counting the
        // settings.
        state.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
        int answered = 0;
        for (const SerialSettings &p : ports)
            answered += p.baud != 0;
        state.counters["answered"] = answered;
    }
}

void BM_DetectSilentBaseline(benchmark::State &state)
{
    detect(state, 1);
}

void BM_DetectSilent16(benchmark::State &state)
{
    detect(state, kPorts);
}

} // namespace

BENCHMARK(BM_DetectSilentBaseline)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectSilent16)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!vxBenchLoopbackOnly(dir))
        return 1;
    QCoreApplication app(argc, argv);
    // Declared after dir, so the socats are stopped before the directory is removed, also when
    // open gives up halfway.
    Ptys ptys;
    ptys.dir = dir.path();
    if (!ptys.open())
        return 1;
    // Sixteen ports at most 1.3 times one port, and within the 3 s bound.
    vxbench::Goal sixteen{"BM_DetectSilent16", "BM_DetectSilentBaseline", vxbench::Time, 1.3};
    sixteen.boundMs = 3000;
    return vxbench::run(argc, argv, {sixteen});
}
