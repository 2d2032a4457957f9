// The device log's frame parser over 1 MiB in 1- and 64-byte pieces, against an
// indexOf("VXSCAN") search fed the same pieces, and over 100k small frames, against an
// indexOf("VXSCAN") pass over the same bytes; the live log's intake of
// 10k records a second in 100 ms batches against a bare QStandardItemModel and view; a
// setting-code sheet of 200 commands (one a 1000-digit data format) against the barcode
// library encoding the same code texts.
#include "barcodeprogramming.h"
#include "benchgoals.h"
#include "makebarcodewidget.h"
#include "devicelogtablemodel.h"
#include "logdataparseworker.h"
#include "vxdevicelogdisplaydlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <QtEndian>

#include <zint.h>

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

// The same search fed the same pieces as BM_LogParser: each piece is appended to what may
// still begin a magic and searched there. A parser of pieces cannot do less; the whole-buffer
// scan above never pays a call, a copy and a search per piece.
void BM_IndexOfScanPieces(benchmark::State &state)
{
    const QByteArray &s = stream(1 << 20, 60);
    const int piece = int(state.range(0));
    for (auto _ : state) {
        QByteArray pending;
        int n = 0;
        for (int at = 0; at < s.size(); at += piece) {
            pending.append(QByteArray::fromRawData(s.constData() + at, qMin(piece, s.size() - at)));
            int from = 0;
            for (int m = pending.indexOf("VXSCAN"); m >= 0; m = pending.indexOf("VXSCAN", from)) {
                ++n;
                from = m + 6;
            }
            pending.remove(0, qMax(from, pending.size() - 5));
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * s.size());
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

// 199 plain commands and a data format of 1000 digits: about 700 Code 128 codes.
void fillSheet(BarcodeProgramming &dlg)
{
    dlg.clearCommands();
    for (int i = 0; i < 199; ++i)
        dlg.addCommand(QStringLiteral("ILLT%1").arg(i % 100, 2, 10, QLatin1Char('0')), QString::number(i));
    QString digits;
    for (int i = 0; i < 1000; ++i)
        digits += QChar('0' + i % 10);
    dlg.addCommand(QStringLiteral("DFMADD"), digits);
}

void BM_SheetBuild(benchmark::State &state)
{
    BarcodeProgramming dlg;
    dlg.selectCodeType(1);
    fillSheet(dlg);
    for (auto _ : state) {
        dlg.buildCodeList();
        benchmark::DoNotOptimize(dlg.sheet()->codes().size());
    }
    state.counters["codes"] = dlg.sheet()->codes().size();
}

// The library alone on the code texts of the same sheet, with the sheet's symbol options.
void BM_ZintEncodes(benchmark::State &state)
{
    BarcodeProgramming dlg;
    dlg.selectCodeType(1);
    fillSheet(dlg);
    dlg.buildCodeList();
    QList<QByteArray> texts;
    for (const QString &t : dlg.sheet()->codeTexts())
        texts.append(t.toLocal8Bit());
    for (auto _ : state) {
        for (const QByteArray &t : qAsConst(texts)) {
            zint_symbol *s = ZBarcode_Create();
            s->symbology = BARCODE_CODE128;
            s->show_hrt = 0;
            s->height = 30.0f;
            s->output_options |= READER_INIT | OUT_BUFFER_INTERMEDIATE;
            ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char *>(t.constData()), t.size(), 0);
            benchmark::DoNotOptimize(s->bitmap);
            ZBarcode_Delete(s);
        }
    }
    state.counters["codes"] = texts.size();
}

} // namespace

BENCHMARK(BM_LogParser)->Arg(1)->Arg(64);
BENCHMARK(BM_LogParserSmall);
BENCHMARK(BM_IndexOfScan);
BENCHMARK(BM_IndexOfScanSmall);
BENCHMARK(BM_IndexOfScanPieces)->Arg(1)->Arg(64);
BENCHMARK(BM_LiveLogIntake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareModelRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZintEncodes)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char *rate = "bytes_per_second";
    vxbench::Goal intake { "BM_LiveLogIntake", "BM_BareModelRows", vxbench::Time, 2, false };
    intake.boundMs = 16;
    intake.valueMs = "batch_ms";
    vxbench::Goal sheet { "BM_SheetBuild", "BM_ZintEncodes", vxbench::Time, 2, false };
    sheet.boundMs = 500;
    // Small frames: the parser's rate against a bare search moves with the heap's state from one
    // round to the next (a fifth either way); nine short rounds give its median.
    vxbench::Goal small { "BM_LogParserSmall", "BM_IndexOfScanSmall", rate, 0.3, true };
    small.rounds = 9;
    return vxbench::run(argc, argv,
                        { { "BM_LogParser/1", "BM_IndexOfScanPieces/1", rate, 0.3, true },
                          { "BM_LogParser/64", "BM_IndexOfScanPieces/64", rate, 0.3, true },
                          small, intake, sheet });
}
