// The console's pushed-data path: 1000 pushed 100-byte records through the dialog against
// appending the same prepared lines to a bare log view, run side by side in each round.
#include "lazyplaintextedit.h"
#include "sendcmddlg.h"

#include "offscreenbench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace {

constexpr int kRecords = 1000;

QList<QByteArray> records()
{
    QList<QByteArray> out;
    for (int i = 0; i < kRecords; ++i) {
        QByteArray r = QByteArray::number(i).rightJustified(6, '0') + " CODE128 ";
        while (r.size() < 100)
            r += char('A' + (r.size() + i) % 26);
        out.append(r);
    }
    return out;
}

void BM_ConsolePushed(benchmark::State &state)
{
    const QList<QByteArray> data = records();
    QStringList prepared;
    for (const QByteArray &r : data)
        prepared.append(SendCmdDlg::recordLine(CmdLogRecord{-1, {}, r}, CmdLineOptions()));
    double subjectNs = 0, baselineNs = 0;
    for (auto _ : state) {
        auto *dlg = new SendCmdDlg(QPointer<VXDeviceConnector>());
        dlg->show();
        // The bare view is set up as the console's own: same size, wrapping and no undo.
        LazyPlainTextEdit bare;
        bare.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        bare.setWordWrapMode(QTextOption::WrapAnywhere);
        bare.setUndoRedoEnabled(false);
        bare.resize(dlg->logView()->size());
        bare.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        for (const QByteArray &r : data)
            dlg->OnBarcodeReceived(r);
        QApplication::processEvents();
        subjectNs += t.nsecsElapsed();
        t.restart();
        for (const QString &line : qAsConst(prepared))
            bare.appendText(line, -1);
        QApplication::processEvents();
        baselineNs += t.nsecsElapsed();
        delete dlg;
    }
    setRoundCounters(state, subjectNs, baselineNs, 1.5, subjectNs / 1e6 / double(state.iterations()) * 200.0 / kRecords, 20);
}

} // namespace

BENCHMARK(BM_ConsolePushed)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
