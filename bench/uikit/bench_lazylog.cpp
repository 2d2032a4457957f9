// Appending a long line stream to the chunked log view against a plain text edit that keeps
// as many lines as the chunked view still returns (51 archived chunks of 1000 plus the
// current one). Each variant runs in a child process of its own so their memory does not mix.
#include "lazyplaintextedit.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {
// Compares the append cost of two log widgets, with one executable acting as both parent and
// child. Started normally, it runs the benchmarks, each of which launches the same program with
// "--child" and a variant name. The child appends the lines, times each append and prints three
// numbers on one line. The parent parses that line and publishes the values as counters, which the
// goals compare by name. The printed order and the parsing must therefore change together.
constexpr int kLines = 200000;

long residentKb()
{
    // The second field of statm is the resident size in pages: 5000 pages of 4096 bytes give 20000
    // KB. A failed read yields 0.
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Runs one variant and prints "mean_us p99_us rss_growth_kb".
int runChild(const QString &variant, int argc, char **argv)
{
    // Must be set before the QApplication, which chooses its platform plugin on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The fixed seed gives both children identical lines.
    QRandomGenerator rng(42);
    QStringList lines;
    lines.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        // bounded(61) returns 0 to 60, so lines are 60 to 120 characters long.
        const int len = 60 + int(rng.bounded(61));
        QString s;
        for (int c = 0; c < len; ++c)
            s += QChar('a' + int(rng.bounded(26)));
        lines << s;
    }
    // Both widgets exist in either variant, so their construction weighs equally; just the chosen
    // one is shown and filled.
    LazyPlainTextEdit lazy;
    QPlainTextEdit plain;
    plain.setReadOnly(true);
    // Beyond this count QPlainTextEdit drops its oldest block for each new one, so later appends
    // include that removal.
    plain.setMaximumBlockCount(52000);
    QWidget *shown = variant == "lazy" ? static_cast<QWidget *>(&lazy) : &plain;
    shown->resize(800, 600);
    shown->show();
    app.processEvents();
    const long before = residentKb();
    std::vector<double> us;
    // 200,000 doubles take 1.6 MB, which falls into the measured growth of both variants alike.
    us.reserve(kLines);
    QElapsedTimer t;
    for (int i = 0; i < kLines; ++i) {
        const QString &line = lines.at(i % 1000);
        t.start();
        if (variant == "lazy")
            lazy.appendText(line, -1);
        else
            plain.appendPlainText(line);
        us.push_back(t.nsecsElapsed() / 1000.0);
        // Events run after the sample is stored, so event processing here is not part of the
        // append latency.
        if (i % 1000 == 999)
            app.processEvents();
    }
    const long growth = residentKb() - before;
    double sum = 0;
    for (double v : us)
        sum += v;
    // Sorted for the percentile: of 200,000 samples, index 198,000 is printed.
    std::sort(us.begin(), us.end());
    std::printf("%f %f %ld\n", sum / us.size(), us[size_t(us.size() * 0.99)], growth);
    return 0;
}

struct Result
{
    double mean = 0, p99 = 0, rssKb = 0;
    bool ok = false;
};

Result runVariant(const char *variant)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {"--child", variant});
    Result r;
    // False also when the child could not start or ran past ten minutes; the result then keeps ok
    // = false.
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return r;
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 3)
        return r;
    r.mean = f[0].toDouble();
    r.p99 = f[1].toDouble();
    r.rssKb = f[2].toDouble();
    r.ok = true;
    return r;
}

Result g_lazy, g_plain;

void report(benchmark::State &state, const Result &r)
{
    state.counters["mean_us"] = r.mean;
    state.counters["p99_us"] = r.p99;
    state.counters["rss_growth_kb"] = r.rssKb;
    // Takes seconds: a mean of 5 us over 200,000 lines is reported as 1 s.
    state.SetIterationTime(r.mean * kLines / 1e6);
}

void BM_LazyAppend(benchmark::State &state)
{
    for (auto _ : state) {
        g_lazy = runVariant("lazy");
        if (!g_lazy.ok)
            state.SkipWithError("child failed");
        report(state, g_lazy);
    }
}

void BM_PlainAppendBaseline(benchmark::State &state)
{
    for (auto _ : state) {
        g_plain = runVariant("plain");
        if (!g_plain.ok)
            state.SkipWithError("child failed");
        report(state, g_plain);
    }
}

// One iteration is enough, as the child repeats the append itself; manual time leaves out its
// start-up.
BENCHMARK(BM_PlainAppendBaseline)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LazyAppend)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    // Decided before any application object exists, because the child creates its own QApplication
    // and a process may hold just one.
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QString::fromLatin1(argv[2]), argc, argv);
    QCoreApplication app(argc, argv);
    // Mean and p99 append latency and memory growth, each at most the plain edit's.
    std::vector<vxbench::Goal> goals;
    for (const char *measure : {"mean_us", "p99_us", "rss_growth_kb"}) {
        vxbench::Goal g{"BM_LazyAppend", "BM_PlainAppendBaseline", measure, 1.0};
        g.row = measure;
        goals.push_back(g);
    }
    return vxbench::run(argc, argv, goals);
}
