// One discovery round of 500 network devices filed into the device list's three lists as the
// home page files them (half of the devices support network groups: half of those in one of
// ten groups, the rest ungrouped), against the same rows in a plain list widget; and the
// studio's start-up to its first window against a bare main window program.
#include "wdevicelist.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kDevices = 500;
// Milliseconds of one round, per benchmark, for the ratios printed at the end.
double g_insertMs = 0, g_updateMs = 0, g_baselineMs = 0;

double msPerIteration(benchmark::State &state, const QElapsedTimer &t)
{
    return state.iterations() ? double(t.nsecsElapsed()) / 1e6 / double(state.iterations()) : 0;
}

QVector<VXDeviceInfoMap> devices()
{
    QVector<VXDeviceInfoMap> out;
    for (int i = 0; i < kDevices; ++i) {
        const int n = (i * 7919) % kDevices; // arrival order is not address order
        VXDeviceInfoMap d{{"Product Name", "VXS-FR100"},
                          {"Serial Number", QStringLiteral("SN%1").arg(n, 5, 10, QLatin1Char('0'))},
                          {"MAC Address", QStringLiteral("00:11:22:33:%1:%2").arg(n / 256, 2, 16, QLatin1Char('0')).arg(n % 256, 2, 16, QLatin1Char('0'))},
                          {"Ip Address", QStringLiteral("10.0.%1.%2").arg(n / 250).arg(n % 250 + 1)}};
        if (n % 2 == 0) {
            d.insert("Supp Gr", "1");
            const bool grouped = n % 4 == 0;
            d.insert("Gr En", grouped ? "1" : "0");
            if (grouped) {
                d.insert("Gr Role", "2");
                d.insert("Gr Name", QStringLiteral("Line %1").arg(n % 10));
                d.insert("Gr Mst SN", QStringLiteral("SN%1").arg(n % 10, 5, 10, QLatin1Char('0')));
            }
        }
        out.append(d);
    }
    return out;
}

// The three lists of the home page's device list panel.
struct Lists {
    WDeviceList all, groups, edit;
};

// As the device list panel files a network device: every device in the all-devices list,
// the group-supporting ones in the network-group list, the ungrouped also in the edit list.
void fileRound(Lists &lists, const QVector<VXDeviceInfoMap> &round)
{
    const QString ungroup = QStringLiteral("ID_DEVICEGROUP_UNGROUP");
    for (const VXDeviceInfoMap &d : round) {
        const QString id = d.value("Serial Number");
        lists.all.updateDevice(QStringLiteral("ID_DEVGROUP_NETWORK"), id, d, false);
        lists.all.setFilter(QString());
        if (d.value("Supp Gr").toInt() != 1)
            continue;
        const int en = d.value("Gr En").toInt();
        if (en == 1) {
            lists.groups.updateDevice(d.value("Gr Name") + "-" + d.value("Gr Mst SN"), id, d, false);
        } else if (en == 0) {
            lists.groups.updateDevice(ungroup, id, d, false);
            lists.edit.updateDevice(ungroup, id, d, false);
        }
    }
}

Lists *newList()
{
    auto *lists = new Lists;
    lists->all.addGroup(QStringLiteral("ID_DEVGROUP_LOCAL"), "Local", QString(), true);
    lists->all.addGroup(QStringLiteral("ID_DEVGROUP_NETWORK"), "Network", QString(), true);
    lists->groups.setMode(1);
    lists->edit.setMode(2);
    lists->edit.addGroup(QStringLiteral("ID_DEVICEGROUP_UNGROUP"), "Ungrouped", QString(), true);
    for (WDeviceList *l : {&lists->all, &lists->groups, &lists->edit})
        l->resize(400, 800);
    return lists;
}

// Between rounds the home page's event loop hands out the layout and polish requests a round
// posted; the benchmark runs no loop, so it hands them out itself, or each round would post into
// (and each deletion search) the leftovers of every round before it.
void handOutPosted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

void BM_FileRound_Inserts(benchmark::State &state)
{
    const auto round = devices();
    qint64 ns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Lists *list = newList();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        fileRound(*list, round);
        ns += t.nsecsElapsed();
        state.PauseTiming();
        delete list;
        handOutPosted();
        state.ResumeTiming();
    }
    g_insertMs = double(ns) / 1e6 / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kDevices);
}

void BM_FileRound_Updates(benchmark::State &state)
{
    const auto round = devices();
    Lists *list = newList();
    fileRound(*list, round);
    QElapsedTimer t;
    t.start();
    for (auto _ : state)
        fileRound(*list, round);
    g_updateMs = msPerIteration(state, t);
    delete list;
    state.SetItemsProcessed(state.iterations() * kDevices);
}

QWidget *rowWidget(const VXDeviceInfoMap &d)
{
    auto *w = new QWidget;
    auto *lay = new QHBoxLayout(w);
    auto *picture = new QLabel;
    picture->setFixedSize(32, 32);
    lay->addWidget(picture);
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(d.value("Product Name")));
    column->addWidget(new QLabel(d.value("Serial Number") + "(" + d.value("Ip Address") + ")"));
    lay->addLayout(column, 1);
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton;
        b->hide();
        lay->addWidget(b);
    }
    return w;
}

void BM_FileRoundBaseline(benchmark::State &state)
{
    auto round = devices();
    std::sort(round.begin(), round.end(), [](const VXDeviceInfoMap &a, const VXDeviceInfoMap &b) {
        return a.value("Serial Number") < b.value("Serial Number");
    });
    qint64 ns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *list = new QListWidget;
        list->resize(400, 800);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        for (const VXDeviceInfoMap &d : round) {
            auto *item = new QListWidgetItem(list);
            item->setSizeHint(QSize(380, 56));
            list->setItemWidget(item, rowWidget(d));
        }
        ns += t.nsecsElapsed();
        state.PauseTiming();
        delete list;
        handOutPosted();
        state.ResumeTiming();
    }
    g_baselineMs = double(ns) / 1e6 / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kDevices);
}

// Milliseconds from the start of the process to its "first window shown" line.
double timeToFirstWindow(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, QStringList());
    double shown = -1;
    while (p.waitForReadyRead(20000)) {
        if (p.readAll().contains("first window shown")) {
            shown = t.elapsed();
            break;
        }
    }
    p.waitForFinished(20000);
    return shown;
}

void BM_StartupFirstWindow(benchmark::State &state)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("VX_DATA_PATH", home.path() + "/data");
    env.insert("VX_AUTOCLOSE_MS", "0");
    env.insert("VX_BROADCAST_ADDRESS", "127.0.0.1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(home.path() + "/data/Quorbix");
    QFile ini(home.path() + "/data/Quorbix/software.ini");
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[ftp]\nport=0\n");
    ini.close();
    QVector<double> studio, bare;
    // Eleven starts of each, one after the other: five left the median at the mercy of one
    // start slowed by the rest of the machine.
    for (auto _ : state) {
        for (int i = 0; i < 11; ++i) {
            studio << timeToFirstWindow(QStringLiteral(VX_APP_DIR "/Quorbix"), env);
            bare << timeToFirstWindow(QStringLiteral(VX_BARE_WINDOW), env);
        }
    }
    std::sort(studio.begin(), studio.end());
    std::sort(bare.begin(), bare.end());
    const double s = studio[studio.size() / 2], b = bare[bare.size() / 2];
    if (s < 0 || b < 0)
        state.SkipWithError("no first window line");
    // The bare program is the baseline, started beside the studio in the same loop.
    state.counters["studio_ms"] = s;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? s / b : 0.0;
    std::printf("start-up to the first window (median of 11): studio %.0f ms, bare main window %.0f ms, "
                "ratio %.2f (goal: at most 3)\n",
                s, b, b > 0 ? s / b : 0.0);
}
} // namespace

BENCHMARK(BM_FileRound_Inserts)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FileRound_Updates)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FileRoundBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    // One untimed round of each list first: the first rows made pay for the style, the fonts and
    // the model pictures, which would otherwise land in whichever row runs first.
    {
        Lists *lists = newList();
        fileRound(*lists, devices());
        delete lists;
        auto *plain = new QListWidget;
        for (const VXDeviceInfoMap &d : devices()) {
            auto *item = new QListWidgetItem(plain);
            plain->setItemWidget(item, rowWidget(d));
        }
        delete plain;
        handOutPosted();
    }
    // Each round under 100 ms and at most 3 times the plain list; start-up at most 3 times
    // the bare window's.
    vxbench::Goal inserts{"BM_FileRound_Inserts", "BM_FileRoundBaseline", vxbench::Time, 3.0};
    inserts.boundMs = 100;
    vxbench::Goal updates = inserts;
    updates.subject = "BM_FileRound_Updates";
    const int code = vxbench::run(argc, argv, {inserts, updates, {"BM_StartupFirstWindow", "", "ratio", 3.0}});
    std::printf("filing %d devices: first round %.1f ms (%.2fx the plain list's %.1f ms), second round %.1f ms "
                "(%.2fx); goal: under 100 ms and at most 3x\n",
                kDevices, g_insertMs, g_baselineMs > 0 ? g_insertMs / g_baselineMs : 0.0, g_baselineMs, g_updateMs,
                g_baselineMs > 0 ? g_updateMs / g_baselineMs : 0.0);
    return code;
}
