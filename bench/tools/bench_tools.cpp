// The device log's frame parser over 1 MiB in 1- and 64-byte pieces and over 100k small
// frames, against an indexOf("VXSCAN") pass over the same bytes; the live log's intake of
// 10k records a second in 100 ms batches against a bare QStandardItemModel and view.
#include "benchgoals.h"
#include "devicelogtablemodel.h"
#include "logdataparseworker.h"
#include "vxdevicelogdisplaydlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <QtEndian>

namespace {

QByteArray frame(int level, const QByteArray &text)
{
    const QByteArray payload = "Log Lvl=" + QByteArray::number(level) + ";Log Data=" + text + "\n;";
    QByteArray f("VXSCAN\x10\x35", 8);
    char len[4];
    qToBigEndian<quint32>(quint32(payload.size()), len);
    return f + QByteArray(len, 4) + payload;
}

const QByteArray &stream(int bytes, int lineLength)
{
    static QMap<QPair<int, int>, QByteArray> made;
    QByteArray &s = made[{ bytes, lineLength }];
    if (s.isEmpty()) {
        for (int i = 0; s.size() < bytes; ++i)
            s += frame(i % 4, QByteArray("line ") + QByteArray::number(i) + ' ' + QByteArray(lineLength, 'x'));
    }
    return s;
}

void BM_LogParser(benchmark::State &state)
{
    const QByteArray &s = stream(1 << 20, 60);
    const int piece = int(state.range(0));
    for (auto _ : state) {
        LogDataParseWorker worker;
        QList<stLogData> records;
        for (int at = 0; at < s.size(); at += piece)
            worker.parseFrames(QByteArray::fromRawData(s.constData() + at, qMin(piece, s.size() - at)), records);
        benchmark::DoNotOptimize(records.size());
    }
    state.SetBytesProcessed(state.iterations() * s.size());
}

void BM_LogParserSmall(benchmark::State &state)
{
    const QByteArray &s = stream(100000 * 30, 0);
    for (auto _ : state) {
        LogDataParseWorker worker;
        QList<stLogData> records;
        worker.parseFrames(s, records);
        benchmark::DoNotOptimize(records.size());
    }
    state.SetBytesProcessed(state.iterations() * s.size());
}

void indexOfScan(benchmark::State &state, const QByteArray &s)
{
    for (auto _ : state) {
        int n = 0;
        for (int at = s.indexOf("VXSCAN"); at >= 0; at = s.indexOf("VXSCAN", at + 6))
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * s.size());
}

void BM_IndexOfScan(benchmark::State &state)
{
    indexOfScan(state, stream(1 << 20, 60));
}

void BM_IndexOfScanSmall(benchmark::State &state)
{
    indexOfScan(state, stream(100000 * 30, 0));
}

QList<stLogData> batch(int n, int start)
{
    QList<stLogData> out;
    for (int i = 0; i < n; ++i)
        out.append({ QStringLiteral("2024-05-06_07:08:09"), i % 4, QStringLiteral("stream line %1").arg(start + i) });
    return out;
}

// One 100 ms batch of a 10k-line-a-second log, into the live log's table.
void BM_LiveLogIntake(benchmark::State &state)
{
    VXDeviceLogDisplayDlg dlg(QStringLiteral("bench"));
    dlg.resize(1200, 700);
    dlg.show();
    QApplication::processEvents();
    int start = 0;
    double worst = 0;
    for (auto _ : state) {
        const QList<stLogData> b = batch(1000, start);
        start += 1000;
        QElapsedTimer t;
        t.start();
        dlg.onLogDataParsed(b);
        QApplication::processEvents();
        worst = qMax(worst, t.nsecsElapsed() / 1e6);
    }
    state.counters["batch_ms"] = worst;
}

void BM_BareModelRows(benchmark::State &state)
{
    QStandardItemModel model(0, 3);
    QTableView view;
    view.setModel(&model);
    view.resize(1200, 700);
    view.show();
    QApplication::processEvents();
    int start = 0;
    for (auto _ : state) {
        for (const stLogData &r : batch(1000, start))
            model.appendRow({ new QStandardItem(r.time), new QStandardItem(QString::number(r.level)), new QStandardItem(r.data) });
        start += 1000;
        if (model.rowCount() > 1100)
            model.removeRows(0, model.rowCount() - 1000);
        view.scrollToBottom();
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_LogParser)->Arg(1)->Arg(64);
BENCHMARK(BM_LogParserSmall);
BENCHMARK(BM_IndexOfScan);
BENCHMARK(BM_IndexOfScanSmall);
BENCHMARK(BM_LiveLogIntake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareModelRows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char *rate = "bytes_per_second";
    vxbench::Goal intake { "BM_LiveLogIntake", "BM_BareModelRows", vxbench::Time, 2, false };
    intake.boundMs = 16;
    intake.valueMs = "batch_ms";
    return vxbench::run(argc, argv,
                        { { "BM_LogParser/1", "BM_IndexOfScan", rate, 0.3, true },
                          { "BM_LogParser/64", "BM_IndexOfScan", rate, 0.3, true },
                          { "BM_LogParserSmall", "BM_IndexOfScanSmall", rate, 0.3, true },
                          intake });
}
