// A login against the fake reader paced at 1 MB/s with 1 ms and 5 ms round trips, and a
// quiet save of 500 changed commands with a 512-byte buffer. The floor of each is what
// the link alone costs: answer bytes / rate + exchanges x round trip, as the fake counts
// them; "ratio" is the measured time over that floor. Goal: at most 1.5. Both talk to the
// reader in C (tests/peers/pacedreader.c): the interpreter of the full fake spent more per
// exchange than the studio, so the rows timed the peer.
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdevicekit.h"
#include "vxeditjournal.h"
#include "vxsavesequence.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {
constexpr int RateBytesPerSecond = 1000 * 1000;

struct LinkStats
{
    qint64 bytes = 0;
    qint64 frames = 0;
};

LinkStats stats(DeviceFixture &device)
{
    const QStringList words = device.fake().query("stats", QStringLiteral("STATS")).split(' ');
    return {words.value(0).toLongLong(), words.value(1).toLongLong()};
}

void report(benchmark::State &state, double seconds, const LinkStats &before, const LinkStats &after,
            int rttMs)
{
    const double bytes = double(after.bytes - before.bytes);
    const double frames = double(after.frames - before.frames);
    const double floor = bytes / RateBytesPerSecond + frames * rttMs / 1000.0;
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["ratio"] = floor > 0 ? seconds / floor : 0;
    state.counters["exchanges"] = frames;
    state.counters["overhead_per_exchange_ms"] = frames > 0 ? (seconds - floor) * 1000.0 / frames : 0;
}

void BM_LoginSync(benchmark::State &state)
{
    const int rtt = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DeviceFixture device;
        device.setFakeProgram(DeviceFixture::pacedReaderProgram());
        if (!device.connect(DeviceFixture::Tcp)) {
            state.SkipWithError("no fake reader");
            return;
        }
        device.fake().control(QStringLiteral("rtt %1").arg(rtt).toUtf8());
        device.fake().control(QStringLiteral("rate %1").arg(RateBytesPerSecond).toUtf8());
        const LinkStats before = stats(device);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const int code = device.login();
        const double seconds = t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        if (code != 0)
            state.SkipWithError("login failed");
        report(state, seconds, before, stats(device), rtt);
        device.stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoginSync)->Arg(1)->Arg(5)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Save500(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString table = dir.path() + QStringLiteral("/table.xml");
    QFile f(table);
    f.open(QIODevice::WriteOnly);
    f.write("<DeviceConfiguration>\n<Command><CommandName>BUFQRY</CommandName><SettingsList>512</SettingsList>"
            "<Default>512</Default></Command>\n");
    for (int i = 0; i < 500; ++i)
        f.write(QStringLiteral("<Command><CommandName>B%1</CommandName><SettingsList>0-9999</SettingsList>"
                               "<Default>0</Default></Command>\n")
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .toUtf8());
    f.write("</DeviceConfiguration>\n");
    f.close();
    const int rtt = 1;
    for (auto _ : state) {
        state.PauseTiming();
        DeviceFixture device;
        device.setFakeProgram(DeviceFixture::pacedReaderProgram());
        if (!device.start(DeviceFixture::Tcp, table)) {
            state.SkipWithError("no fake reader");
            return;
        }
        VXDeviceCommand *model = device.command();
        for (int i = 0; i < 500; ++i)
            model->journal().addChangedCmd({ QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')),
                QString(), QString::number(1000 + i), QString(), 0 });
        device.fake().control(QStringLiteral("rtt %1").arg(rtt).toUtf8());
        device.fake().control(QStringLiteral("rate %1").arg(RateBytesPerSecond).toUtf8());
        const LinkStats before = stats(device);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const bool ok = model->saveSequence().saveChangedCmds(nullptr, true);
        const double seconds = t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        if (!ok)
            state.SkipWithError("save failed");
        report(state, seconds, before, stats(device), rtt);
        device.stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Save500)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    // The floor is each run's in-run baseline: at most 1.5 times it.
    return vxbench::run(argc, argv,
                        {{"BM_LoginSync/1", "", "ratio", 1.5},
                         {"BM_LoginSync/5", "", "ratio", 1.5},
                         {"BM_Save500", "", "ratio", 1.5}});
}
