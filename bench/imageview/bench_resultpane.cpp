// The network result pane, offscreen, against a QTableView over a minimal model with the same
// rows and scrollToBottom:
// - batches of 1, 10 and 100 results added to a shown pane of 40 visible rows, with the repaint;
// - 40 rows of 2 KB cells repainted;
// - the memory of 300000 kept rows of eleven 16-character cells.
#include "benchgoals.h"

#include "resultoutputnetwidget.h"
#include "resultoutputtableviewmodel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTableView>

#include <unistd.h>

namespace {

// Feeds the same made-up records to the result pane and to a QTableView over PlainModel, then
// times adding batches with a repaint, and repainting long cells alone. Windows are shown and
// filled before the timed loops, and both sides use the same size, so the figures differ by the
// widgets' own work. A last benchmark reads the process's resident memory around filling a pane
// and has no plain counterpart. The goals in main refer to benchmarks and counters by string, so
// renaming one means changing it there too.
constexpr int kVisibleRows = 40;

STRUCT_BARCODE_INFO record(int i)
{
    STRUCT_BARCODE_INFO r;
    // The running number makes the data differ from record to record; the other fields are
    // constant.
    r.baData = "4006381333931-" + QByteArray::number(i);
    r.strBarcodeTypeDes = QStringLiteral("EAN-13");
    r.strLength = QStringLiteral("13");
    r.strPPM = QStringLiteral("4.25");
    r.strOwnerIP = QStringLiteral("127.0.0.2");
    r.strOwnerMAC = QStringLiteral("00:11:22:33:44:55");
    r.strOwnerSN = QStringLiteral("SN0001");
    r.strQuality = QStringLiteral("A");
    r.strTime = QStringLiteral("12");
    r.strConfigLib = QStringLiteral("Lib1");
    r.strAI = QStringLiteral("AI1");
    return r;
}

// 35 is the row height the plain tables are given, so the height is 35 * 40 + 40 = 1440, with 40
// pixels beyond the rows.
QSize paneSize() { return QSize(1600, 35 * kVisibleRows + 40); }

// The least model a table of these rows needs.
class PlainModel : public QAbstractTableModel
{
public:
    QList<QVector<QVariant>> rows;
    // A valid parent is a cell, and cells in a flat table have no children.
    int rowCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : rows.size(); }
    // The 11 must match the number of values plainRow returns, since data() indexes a row without
    // a check.
    int columnCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : 11; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        return role == Qt::DisplayRole ? rows.at(i.row()).at(i.column()) : QVariant();
    }
    void add(const QList<QVector<QVariant>> &batch)
    {
        // The size is tested before the batch goes in, so a batch may carry the model past 30000
        // before the next call clears it. The runs here stay below that: 200 passes of 100 rows
        // make 20000.
        if (rows.size() >= 30000) {
            beginResetModel();
            rows.clear();
            endResetModel();
        }
        // The last index is inclusive: 10 rows added to 30 are announced as 30 to 39. The batch
        // must not be empty, or the last index would fall before the first. The announcement has
        // to come before the append so that views keep in step.
        beginInsertRows(QModelIndex(), rows.size(), rows.size() + batch.size() - 1);
        rows.append(batch);
        endInsertRows();
    }
};

QVector<QVariant> plainRow(const STRUCT_BARCODE_INFO &r)
{
    return {r.strBarcodeTypeDes, QString::fromLatin1(r.baData), r.strLength, r.strPPM, r.strOwnerIP,
            r.strOwnerMAC, r.strOwnerSN, r.strQuality, r.strTime, r.strConfigLib, r.strAI};
}

void BM_PaneBatch(benchmark::State &state)
{
    ResultOutputNetWidget pane;
    pane.init();
    pane.resize(paneSize());
    pane.show();
    // Lets the first show and layout finish, so that they stay out of the first timed pass.
    QApplication::processEvents();
    QList<STRUCT_BARCODE_INFO> batch;
    for (int i = 0; i < state.range(0); ++i)
        batch << record(i);
    for (auto _ : state) {
        pane.addResults(batch);
        // The scroll the pane's timer would make, then the paint.
        pane.tableView()->scrollToBottom();
        // repaint() paints at once, while update() would only post an event that this loop does
        // not process.
        pane.tableView()->viewport()->repaint();
    }
}

void BM_PlainTableBatch(benchmark::State &state)
{
    QTableView view;
    PlainModel model;
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(35);
    view.horizontalHeader()->setMinimumSectionSize(150);
    view.resize(paneSize());
    view.show();
    QApplication::processEvents();
    QList<STRUCT_BARCODE_INFO> batch;
    for (int i = 0; i < state.range(0); ++i)
        batch << record(i);
    for (auto _ : state) {
        // The rows are converted inside the timing because the pane is also handed raw records.
        QList<QVector<QVariant>> rows;
        for (const STRUCT_BARCODE_INFO &r : batch)
            rows << plainRow(r);
        model.add(rows);
        view.scrollToBottom();
        view.viewport()->repaint();
    }
}

void BM_PaneLongCells(benchmark::State &state)
{
    ResultOutputNetWidget pane;
    pane.init();
    pane.resize(paneSize());
    pane.show();
    QList<STRUCT_BARCODE_INFO> batch;
    for (int i = 0; i < kVisibleRows; ++i) {
        STRUCT_BARCODE_INFO r = record(i);
        // The letter changes from row to row and starts over after 26, so row 26 has the same text
        // as row 0.
        r.baData = QByteArray(2048, char('A' + i % 26));
        batch << r;
    }
    pane.addResults(batch);
    pane.tableView()->scrollToTop();
    QApplication::processEvents();
    // The rows stay as they are; only painting is timed.
    for (auto _ : state)
        pane.tableView()->viewport()->repaint();
}

void BM_PlainTableLongCells(benchmark::State &state)
{
    QTableView view;
    PlainModel model;
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(35);
    view.horizontalHeader()->setMinimumSectionSize(150);
    view.setWordWrap(true);
    view.resize(paneSize());
    view.show();
    QList<QVector<QVariant>> rows;
    for (int i = 0; i < kVisibleRows; ++i) {
        STRUCT_BARCODE_INFO r = record(i);
        r.baData = QByteArray(2048, char('A' + i % 26));
        rows << plainRow(r);
    }
    model.add(rows);
    QApplication::processEvents();
    for (auto _ : state)
        view.viewport()->repaint();
}

long rssMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The second field is the resident size in pages: 25600 pages of 4096 bytes give 100 MB. A
    // missing field counts as 0.
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

void BM_KeptRowsMemory(benchmark::State &state)
{
    double used = 0;
    for (auto _ : state) {
        // Read before the pane exists, so the difference includes the widget itself as well as its
        // rows.
        const long before = rssMb();
        auto *pane = new ResultOutputNetWidget;
        pane->init();
        for (int b = 0; b < 30; ++b) {
            QList<QVector<QVariant>> rows;
            rows.reserve(10000);
            for (int i = 0; i < 10000; ++i) {
                QVector<QVariant> row;
                row.reserve(11);
                // Numbers recur between batches: 10000 is row 909, column 1 of batch 0 and also
                // the first cell of batch 1. Each cell is still a newly built string, so equal
                // values do not share memory.
                for (int c = 0; c < 11; ++c)
                    row << QVariant(QStringLiteral("%1").arg(b * 10000 + i * 11 + c, 16, 10, QLatin1Char('0')));
                rows << row;
            }
            pane->keepRows(rows);
        }
        // Must be read while the pane is alive. The local row lists are gone by now, so the rows
        // live on only through what the pane kept.
        used = double(rssMb() - before);
        delete pane;
    }
    state.counters["rss_mb"] = used;
    // 300 MB would give 0.75; 1.0 is the whole allowance.
    state.counters["rss_ratio"] = used / 400.0; // of the 400 MB allowed
}

} // namespace

// Both tables grow with each pass, so the fixed count makes the pane and the plain table go
// through the same row totals.
BENCHMARK(BM_PaneBatch)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PlainTableBatch)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PaneLongCells)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_PlainTableLongCells)->Unit(benchmark::kMillisecond)->Iterations(50);
// Memory once: a second round would find the first round's pages still mapped.
BENCHMARK(BM_KeptRowsMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

int main(int argc, char **argv)
{
    // Has to be set before the QApplication is made, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<vxbench::Goal> goals;
    for (const char *arg : {"1", "10", "100"}) {
        // The names join function and argument, so an Arg added above needs its entry in this
        // list.
        vxbench::Goal g{std::string("BM_PaneBatch/") + arg, std::string("BM_PlainTableBatch/") + arg, vxbench::Time, 2.0};
        // The batch of 100 alone also gets a bound in milliseconds.
        if (std::string(arg) == "100")
            g.boundMs = 5;
        goals.push_back(g);
    }
    // The factor is 0 here; the limit given is the 16 ms below.
    vxbench::Goal cells{"BM_PaneLongCells", "BM_PlainTableLongCells", vxbench::Time, 0};
    cells.boundMs = 16;
    goals.push_back(cells);
    // There is no baseline to name. The third value picks the rss_ratio counter set by the
    // benchmark instead of a time.
    vxbench::Goal memory{"BM_KeptRowsMemory", "", "rss_ratio", 1.0};
    // Memory in use grows with each run in the one process: it is read once.
    memory.rounds = 1;
    goals.push_back(memory);
    return vxbench::run(argc, argv, goals);
}
