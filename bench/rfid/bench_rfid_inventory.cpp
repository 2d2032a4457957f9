// The tag inventory, offscreen:
// - ten simulated seconds at 1000 reads a second, in batches of 40 records, over 2,000 and
//   10,000 distinct tags, into the shown settings page; against the same cells appended to a
//   bare table model (one insert per batch) in a shown table view;
// - the fake reader pushing 1000 reads a second over loopback for 3 s, every read counted;
// - the fake reader at 200 reads a second for 3 s into the shown page: every read reaches the
//   table, and the time from a read's push to the first painted frame of the table after it,
//   against the time the same read took to reach the studio (its in-run baseline).
#include "benchgoals.h"

#include "devicefixture.h"
#include "resultoutputtableviewmodel.h"
#include "rfidsettingswidget.h"
#include "rfidtagtable.h"
#include "vxdeviceconnector.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int kBatch = 40;
constexpr int kBatches = 10 * 1000 / kBatch; // ten seconds at 1000 reads a second

STRUCT_TAG_INFO tag(int i)
{
    STRUCT_TAG_INFO t;
    const QByteArray epc = QByteArray::fromHex(QByteArray::number(0xE2000000 + i, 16).rightJustified(24, '0'));
    std::memcpy(t.data04, epc.constData(), size_t(epc.size()));
    t.len04 = epc.size();
    t.has04 = true;
    t.value09 = qint8(-40 - i % 30);
    t.has09 = true;
    t.value0A = quint8(1 + i % 4);
    t.has0A = true;
    t.value0E = 1;
    t.has0E = true;
    return t;
}

QList<QList<STRUCT_TAG_INFO>> batches(int distinct)
{
    QList<QList<STRUCT_TAG_INFO>> all;
    for (int b = 0; b < kBatches; ++b) {
        QList<STRUCT_TAG_INFO> batch;
        for (int i = 0; i < kBatch; ++i)
            batch << tag((b * kBatch + i) % distinct);
        all << batch;
    }
    return all;
}

class BareModel : public QAbstractTableModel
{
public:
    QList<QVector<QVariant>> rows;
    int rowCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : rows.size(); }
    int columnCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : 10; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        return role == Qt::DisplayRole ? rows.at(i.row()).at(i.column()) : QVariant();
    }
    void append(const QList<QVector<QVariant>> &batch)
    {
        beginInsertRows(QModelIndex(), rows.size(), rows.size() + batch.size() - 1);
        rows += batch;
        endInsertRows();
    }
};

void BM_TagPage(benchmark::State &state)
{
    const QList<QList<STRUCT_TAG_INFO>> input = batches(int(state.range(0)));
    double worstMs = 0;
    double totalMs = 0;
    int timed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *page = new RFIDSettingsWidget;
        page->resize(1500, 900);
        page->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (const QList<STRUCT_TAG_INFO> &b : input) {
            QElapsedTimer t;
            t.start();
            page->slotTagsReceived(b);
            QCoreApplication::processEvents();
            const double ms = t.nsecsElapsed() / 1e6;
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            ++timed;
        }
        state.PauseTiming();
        if (page->tagTable().uniqueTagCount() != int(state.range(0)))
            state.SkipWithError("tags lost");
        delete page;
        state.ResumeTiming();
    }
    // The time a batch takes, on average over the run.
    state.counters["batch_ms"] = timed ? totalMs / timed : 0.0;
    state.counters["worst_batch_ms"] = worstMs;
}

void BM_BareModel(benchmark::State &state)
{
    const QList<QList<STRUCT_TAG_INFO>> input = batches(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto *model = new BareModel;
        auto *view = new QTableView;
        view->setModel(model);
        view->resize(1500, 900);
        view->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (const QList<STRUCT_TAG_INFO> &b : input) {
            QList<QVector<QVariant>> rows;
            for (const STRUCT_TAG_INFO &t : b) {
                RfidTagRow row;
                row.key = RfidTagTable::keyOf(t);
                RfidTagTable::mergeFields(t, row);
                rows << RfidTagTable::cellsOf(row);
            }
            model->append(rows);
            view->scrollToBottom();
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        delete view;
        delete model;
        state.ResumeTiming();
    }
}

// The fake RFID reader over loopback, `rate` reads a second from its field of tags.
bool startReader(DeviceFixture &device, const char *rate)
{
    device.setFakeArgs({"--rfid-tags", VX_SOURCE_DIR "/tests/peers/models/rfidtags.json", "--inventory-rate", rate});
    device.setStartConsumer(true);
    return device.start(DeviceFixture::Tcp, VX_SOURCE_DIR "/tests/peers/models/rfidreader.xml",
                        {{"rfid", "1"}, {"Product Name", "VXS-RF10"}});
}

// A timed inventory of 3 s from the page's own button; the reads the reader sent, once the
// page has counted them all (or 3 s more have passed).
int runSyncInventory(DeviceFixture &device, RFIDSettingsWidget &page)
{
    page.findChild<QSpinBox *>("spinBox_Syn")->setValue(3000);
    page.findChild<QPushButton *>("pushButton_Syn")->click();
    DeviceFixture::waitFor([&] { return !page.inventoryRunning(); }, 20000);
    const int sent =
        QJsonDocument::fromJson(device.fake().query("tag-stats", "TAGSTATS").toUtf8()).object().value("reads").toInt();
    DeviceFixture::waitFor([&] { return page.tagTable().readCount() >= sent; }, 3000);
    return sent;
}

void BM_LoopbackInventory(benchmark::State &state)
{
    DeviceFixture::prepareEnvironment();
    for (auto _ : state) {
        DeviceFixture device;
        if (!startReader(device, "1000")) {
            state.SkipWithError("no fake reader");
            return;
        }
        RFIDSettingsWidget page;
        page.init(device.connector());
        const int sent = runSyncInventory(device, page);
        state.counters["sent"] = sent;
        state.counters["counted"] = double(page.tagTable().readCount());
        state.counters["counted_ratio"] = sent > 0 ? double(page.tagTable().readCount()) / sent : 0.0;
    }
}

// When each batch of reads reached the page and when the table next finished a frame.
class FrameClock : public QObject
{
public:
    using Clock = std::chrono::steady_clock;
    struct Read
    {
        double pushedMs; // since the run began, as the reader stamps it (element 0x0C)
        Clock::time_point arrived;
        Clock::time_point shown;
    };
    std::vector<Read> reads;

    void arrived(const QList<STRUCT_TAG_INFO> &tags)
    {
        const auto now = Clock::now();
        for (const STRUCT_TAG_INFO &t : tags) {
            if (t.hasEE || !t.has0C)
                continue;
            const quint32 ms = quint32(t.bytes0C[0]) << 24 | quint32(t.bytes0C[1]) << 16 | quint32(t.bytes0C[2]) << 8
                               | quint32(t.bytes0C[3]);
            reads.push_back({double(ms), now, {}});
        }
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || m_painting)
            return false;
        // The frame is painted here, so its end is known.
        m_painting = true;
        QCoreApplication::sendEvent(o, e);
        m_painting = false;
        const auto now = Clock::now();
        for (size_t i = m_firstUnshown; i < reads.size(); ++i)
            reads[i].shown = now;
        m_firstUnshown = reads.size();
        return true;
    }

private:
    bool m_painting = false;
    size_t m_firstUnshown = 0;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_InventoryAt200(benchmark::State &state)
{
    DeviceFixture::prepareEnvironment();
    for (auto _ : state) {
        DeviceFixture device;
        if (!startReader(device, "200")) {
            state.SkipWithError("no fake reader");
            return;
        }
        FrameClock clock;
        // Connected before the page: it sees each batch just before the page takes it.
        QObject::connect(device.connector(), &VXDeviceConnector::tagsReceived, &clock, &FrameClock::arrived);
        RFIDSettingsWidget page;
        page.resize(1500, 1200); // every tag of the field has its row in view
        page.init(device.connector());
        page.show();
        QCoreApplication::processEvents();
        page.findChild<QTableView *>("tableView")->viewport()->installEventFilter(&clock);
        const int sent = runSyncInventory(device, page);
        DeviceFixture::waitFor([&] { return !clock.reads.empty() && clock.reads.back().shown.time_since_epoch().count(); }, 1000);
        // The run's start on this clock: the read that reached the studio soonest after its push.
        double start = 1e300;
        for (const FrameClock::Read &r : clock.reads)
            start = std::min(start, std::chrono::duration<double, std::milli>(r.arrived.time_since_epoch()).count() - r.pushedMs);
        std::vector<double> toRow, toStudio, inTable, firstSecond, lastSecond;
        const double lastPush = clock.reads.empty() ? 0 : clock.reads.back().pushedMs;
        for (const FrameClock::Read &r : clock.reads) {
            const double pushed = start + r.pushedMs;
            const double studio = std::chrono::duration<double, std::milli>(r.arrived.time_since_epoch()).count() - pushed;
            const double row = r.shown.time_since_epoch().count()
                                   ? std::chrono::duration<double, std::milli>(r.shown.time_since_epoch()).count() - pushed
                                   : 1e6; // never shown
            toStudio.push_back(studio);
            toRow.push_back(row);
            inTable.push_back(row - studio);
            if (r.pushedMs < 1000)
                firstSecond.push_back(row);
            else if (r.pushedMs > lastPush - 1000)
                lastSecond.push_back(row);
        }
        const double rowP95 = percentile(toRow, 0.95);
        const double studioP95 = percentile(toStudio, 0.95);
        state.counters["sent"] = sent;
        state.counters["shown_ratio"] = sent > 0 ? double(page.tagTable().readCount()) / sent : 0.0;
        state.counters["row_p95_ms"] = rowP95;
        state.counters["row_p50_ms"] = percentile(toRow, 0.5);
        state.counters["studio_p95_ms"] = studioP95;
        state.counters["row_over_studio"] = studioP95 > 0 ? rowP95 / studioP95 : 0.0;
        state.counters["table_p95_ms"] = percentile(inTable, 0.95);
        state.counters["table_max_ms"] = percentile(inTable, 1.0);
        // Keeping up: the reads of the last second wait no longer than those of the first.
        state.counters["lag_growth_ms"] = std::max(0.0, percentile(lastSecond, 0.5) - percentile(firstSecond, 0.5));
    }
}

} // namespace

BENCHMARK(BM_TagPage)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareModel)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoopbackInventory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InventoryAt200)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DeviceFixture::prepareEnvironment();
    std::vector<vxbench::Goal> goals;
    for (const char *n : {"2000", "10000"}) {
        vxbench::Goal g{std::string("BM_TagPage/") + n, std::string("BM_BareModel/") + n, vxbench::Time, 3.0};
        g.boundMs = 4;
        g.valueMs = "batch_ms";
        goals.push_back(g);
    }
    goals.push_back(vxbench::Goal{"BM_LoopbackInventory", "", "counted_ratio", 1.0, true});
    // At 200 reads a second a read reaches the page in batches (the device kit's reads and the
    // consumer's hand-off every 40 ms: 100 ms at the median here, the in-run baseline); the
    // table then has one frame at 60 Hz to show it: the time from a batch reaching the page to
    // the end of the table's next painted frame stays within 16.7 ms (95th percentile), and
    // the table adds less than a quarter to a read's way from the reader to the screen.
    vxbench::Goal latency{"BM_InventoryAt200", "", "row_over_studio", 1.25};
    latency.row = "latency";
    latency.boundMs = 16.7;
    latency.valueMs = "table_p95_ms";
    goals.push_back(latency);
    // Every read shown, and no backlog: the reads of the last second wait at most a frame
    // longer than those of the first.
    vxbench::Goal keepsUp{"BM_InventoryAt200", "", "shown_ratio", 1.0, true};
    keepsUp.row = "keeps_up";
    keepsUp.boundMs = 16.7;
    keepsUp.valueMs = "lag_growth_ms";
    goals.push_back(keepsUp);
    return vxbench::run(argc, argv, goals);
}
