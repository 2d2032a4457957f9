// The compare page's table refresh over 600 commands of a synthetic page set against filling
// a plain table with 600 rows of one check-box cell widget and three items.
#include "comparewidget.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"

#include "offscreenbench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTableWidget>

namespace {

// Below 1000 names, every command falls under one three-character tag, because name() pads to five
// digits: 123 becomes C00123, stored as sub tag 123 of tag C00.
constexpr int kCommands = 600;

QString name(int i)
{
    return QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
}

void BM_CompareRefresh(benchmark::State &state)
{
    VXDeviceCommand cmd{QPointer<VXDeviceConnector>()};
    QMap<QString, SubTagList> currentTags, defaultTags;
    CompareCmdMap compared;
    for (int i = 0; i < kCommands; ++i) {
        const QString n = name(i);
        // The two values differ only when i is a multiple of 5 and i % 3 is not 1: 0 and 5 differ,
        // 10 does not. Of the 600 commands, 80 are therefore unmatched and 520 matched.
        const QByteArray value = QByteArray::number(i % 3) + '\x06';
        const QByteArray other = QByteArray::number(i % 5 == 0 ? 1 : i % 3) + '\x06';
        currentTags[n.left(3)].append({n.mid(3), value});
        defaultTags[n.left(3)].append({n.mid(3), other});
        VXPageItem item;
        item.cmd = n;
        item.displayName = QStringLiteral("Setting %1").arg(i);
        item.stringList = QStringLiteral("0:Off|1:Low|2:High");
        compared.insert(n, item);
    }
    TagList current, range, def;
    for (auto it = currentTags.constBegin(); it != currentTags.constEnd(); ++it) {
        current.append({it.key(), it.value()});
        def.append({it.key(), defaultTags.value(it.key())});
    }
    cmd.values().setTagLists(current, range, def);
    // The page points at a stack object, so cmd has to be declared first in order to outlive it.
    CompareDefaultWidget page{QPointer<VXDeviceCommand>(&cmd)};
    page.initUi();
    page.setCommands(compared, {});
    page.resize(1200, 700);
    page.show();
    page.showMatchedBox()->click();
    page.showUnmatchedBox()->click();
    QTableWidget plain;
    plain.setColumnCount(4);
    plain.resize(1200, 700);
    plain.show();
    // Showing both windows is paid for here, so that the first timed round does not carry it.
    QApplication::processEvents();
    double subjectNs = 0, baselineNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        page.refreshTable();
        QApplication::processEvents();
        subjectNs += t.nsecsElapsed();
        t.restart();
        // From the second round on the row count is already 600 and setting it changes nothing, so
        // this call is what empties the table.
        plain.clearContents();
        plain.setRowCount(kCommands);
        for (int r = 0; r < kCommands; ++r) {
            plain.setCellWidget(r, 0, new QCheckBox);
            plain.setItem(r, 1, new QTableWidgetItem(QStringLiteral("Setting %1(%2)").arg(r).arg(name(r))));
            plain.setItem(r, 2, new QTableWidgetItem(QStringLiteral("Low")));
            plain.setItem(r, 3, new QTableWidgetItem(QStringLiteral("High")));
        }
        QApplication::processEvents();
        baselineNs += t.nsecsElapsed();
    }
    // Matched and unmatched commands must both be listed, or the timing would cover a shorter
    // table.
    if (page.table()->rowCount() != kCommands)
        state.SkipWithError("not every command listed");
    // The two sums are divided by the rounds inside the call, but the value held against the 300
    // ms bound must arrive already per round.
    setRoundCounters(state, subjectNs, baselineNs, 2, subjectNs / 1e6 / double(state.iterations()), 300);
}

} // namespace

BENCHMARK(BM_CompareRefresh)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
