// The tag inventory, offscreen:
// - ten simulated seconds at 1000 reads a second, in batches of 40 records, over 2,000 and
//   10,000 distinct tags, into the shown settings page; against the same cells appended to a
//   bare table model (one insert per batch) in a shown table view;
// - the fake reader pushing 1000 reads a second over loopback for 3 s, every read counted.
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

void BM_LoopbackInventory(benchmark::State &state)
{
    DeviceFixture::prepareEnvironment();
    for (auto _ : state) {
        DeviceFixture device;
        device.setFakeArgs({"--rfid-tags", VX_SOURCE_DIR "/tests/peers/models/rfidtags.json", "--inventory-rate", "1000"});
        device.setStartConsumer(true);
        if (!device.start(DeviceFixture::Tcp, VX_SOURCE_DIR "/tests/peers/models/rfidreader.xml",
                          {{"rfid", "1"}, {"Product Name", "VXS-RF10"}})) {
            state.SkipWithError("no fake reader");
            return;
        }
        RFIDSettingsWidget page;
        page.init(device.connector());
        page.findChild<QSpinBox *>("spinBox_Syn")->setValue(3000);
        page.findChild<QPushButton *>("pushButton_Syn")->click();
        DeviceFixture::waitFor([&] { return !page.inventoryRunning(); }, 20000);
        const int sent = QJsonDocument::fromJson(device.fake().query("tag-stats", "TAGSTATS").toUtf8())
                             .object()
                             .value("reads")
                             .toInt();
        DeviceFixture::waitFor([&] { return page.tagTable().readCount() >= sent; }, 3000);
        state.counters["sent"] = sent;
        state.counters["counted"] = double(page.tagTable().readCount());
        state.counters["counted_ratio"] = sent > 0 ? double(page.tagTable().readCount()) / sent : 0.0;
    }
}

} // namespace

BENCHMARK(BM_TagPage)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareModel)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoopbackInventory)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    return vxbench::run(argc, argv, goals);
}
