// 8 threads x 100k lines through qDebug and the studio's handler (size mode), against one
// thread appending the same bytes to one file. Goal: at most 3 times the baseline's time.
#include "vxsavelog.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace {
// Both rows write kThreads x kLines = 800,000 lines, and both report that product as items, so
// their rates compare line for line.
constexpr int kThreads = 8;
constexpr int kLines = 100000;

QTemporaryDir &folder()
{
    // Made on the first call and kept until the process ends, when the folder is removed with its
    // logs. Both rows write below it under different names.
    static QTemporaryDir dir;
    return dir;
}

void Subject_HandlerEightThreads(benchmark::State &state)
{
    VXSaveLog *log = VXSaveLog::instance();
    log->setPath(folder().path() + "/subject");
    log->setMaxSize(5120);
    log->start();
    for (auto _ : state) {
        std::vector<std::thread> threads;
        // t is captured by value because the loop goes on changing it while the threads already
        // run.
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i)
                    qDebug("worker %d line %d of the benchmark", t, i);
            });
        // The joins are inside the timed loop, so an iteration lasts until the slowest thread has
        // logged its last line.
        for (auto &thread : threads)
            thread.join();
    }
    log->stop();
    state.SetItemsProcessed(state.iterations() * kThreads * kLines);
}

void Baseline_OneThreadAppend(benchmark::State &state)
{
    QFile file(folder().path() + "/baseline.log");
    file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    // Formatted once before the clock starts: the baseline pays for joining and writing bytes, not
    // for reading and formatting the time of each line.
    const QByteArray stamp = "[" + QDateTime::currentDateTime()
                                       .toString("yyyy-MM-dd HH:mm:ss.zzz")
                                       .toLatin1()
                             + "] [Debug] ";
    for (auto _ : state) {
        for (int t = 0; t < kThreads; ++t)
            for (int i = 0; i < kLines; ++i) {
                file.write(stamp + QByteArray("worker ") + QByteArray::number(t) + " line "
                           + QByteArray::number(i) + " of the benchmark\n");
                // Hands each line to the system at once instead of letting QFile gather many lines
                // into one write.
                file.flush();
            }
    }
    state.SetItemsProcessed(state.iterations() * kThreads * kLines);
}
} // namespace

// Real time is needed here: the work runs on the worker threads, while the benchmark's own thread
// mostly waits in join() and would show little CPU time.
BENCHMARK(Subject_HandlerEightThreads)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(Baseline_OneThreadAppend)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return vxbench::run(argc, argv,
                        {{"Subject_HandlerEightThreads", "Baseline_OneThreadAppend", vxbench::Time, 3.0}});
}
