// Barcode reader editing, offscreen, each against its baseline in the same run:
// - opening the advanced page over 15 generated topics of 100 items (init and the first
//   page shown) against loading the 15 page sets and showing one directly (polished and laid
//   out under a hidden parent, as the page stack shows it);
// - a device push of 500 commands whose triggers touch 5 of 20 pages against rebuilding
//   those 5 pages once each;
// - one search keystroke over a 2000-entry index against filling a list with the same rows.
#include "advancedsettingswidget.h"
#include "bcodepropertywidget.h"
#include "benchgoals.h"
#include "benchsample.h"
#include "devicefixture.h"
#include "vxconfig.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxpropertyinfo.h"
#include "vxsearchcmd.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kTopics = 15;
constexpr int kTopicItems = 100;
constexpr int kPushPages = 20;
constexpr int kPushTouched = 5;
constexpr int kPushCmds = 500;
constexpr int kIndex = 2000;

QString cmdName(int a, int b) { return QString("G%1%2").arg(a, 2, 10, QChar('0')).arg(b, 3, 10, QChar('0')); }

using benchsample::copyTree;
using benchsample::writeFile;

// A copy of the catalogue with 15 generated topics (and their commands in the offline table).
struct Catalogue
{
    QTemporaryDir dir;
    Catalogue()
    {
        const QString from = QString(VX_SOURCE_DIR "/data");
        copyTree(from, dir.path());
        const QString base = dir.path() + "/models/barcodesetting";
        QByteArray layout = "<Layout><AdvancedSettings>";
        QByteArray table;
        for (int t = 0; t < kTopics; ++t) {
            QByteArray page = "<Pages><Page Id=\"P\"><Group Id=\"G\">";
            for (int i = 0; i < kTopicItems; ++i) {
                const QByteArray id = cmdName(t, i).toLatin1();
                page += "<Item Id=\"" + id + "\" DisplayName=\"Item " + id + "\" ControlType=\"SpinBox\"/>";
                table += "<Command><CommandName>" + id + "</CommandName><Default>1</Default><Minimum>0</Minimum>"
                         "<Maximum>100</Maximum></Command>\n";
            }
            page += "</Group></Page></Pages>";
            const QByteArray file = "Topic " + QByteArray::number(t) + ".xml";
            writeFile(base + "/pages/" + file, page);
            layout += "<Tool id=\"T" + QByteArray::number(t) + "\" text=\"Topic\" icon=\"topic_other\" property=\"" + file + "\"/>";
        }
        writeFile(base + "/UILayout.xml", layout + "</AdvancedSettings></Layout>");
        QFile sample(base + "/offline/VXSample.xml");
        sample.open(QIODevice::ReadOnly);
        QByteArray text = sample.readAll();
        sample.close();
        text.replace("</DeviceConfiguration>", table + "</DeviceConfiguration>");
        writeFile(base + "/offline/VXSample.xml", text);
    }
};

DeviceFixture *g_device = nullptr;

void BM_AdvancedPageOpen(benchmark::State &state)
{
    QPointer<VXDeviceConnector> connector(g_device->connector());
    for (auto _ : state) {
        AdvancedSettingsWidget page;
        page.init(connector);
        benchmark::DoNotOptimize(page.pageStack()->count());
        state.counters["topics"] = page.navigatorButtons().size();
    }
}

void BM_AdvancedPageOpenBaseline(benchmark::State &state)
{
    VXDeviceCommand *model = g_device->command();
    for (auto _ : state) {
        VXPropertyValue values;
        int loaded = 0;
        for (int t = 1; t < kTopics; ++t) {
            _tagVXPropertyInfo *set
                = model->pages().loadBarcodePages(QString("Topic %1.xml").arg(t), &values);
            loaded += set != nullptr;
            delete set;
        }
        // Shown as the page stack shows its current page (under a parent not on screen): it is
        // polished and laid out, as any page a user sees is.
        QWidget holder;
        auto *page = new VXPropertyWidget(&holder);
        page->setProperty(model->pages().loadBarcodePages("Topic 0.xml", &values), values);
        page->show();
        benchmark::DoNotOptimize(page->pageSet());
        state.counters["loaded"] = loaded + (page->pageSet() != nullptr);
    }
}

// 20 pages of 25 items; the first item of 5 pages follows one pushed command.
QByteArray pushPages()
{
    QByteArray xml = "<Pages>";
    for (int p = 0; p < kPushPages; ++p) {
        xml += "<Page Id=\"P" + QByteArray::number(p) + "\"><Group Id=\"G\">";
        for (int i = 0; i < 25; ++i) {
            const QByteArray id = cmdName(90 + p % 10, p * 25 + i).toLatin1();
            QByteArray trigger;
            if (i == 0 && p % (kPushPages / kPushTouched) == 0)
                trigger = " Triggers=\"" + cmdName(80, p).toLatin1() + "=1\"";
            xml += "<Item Id=\"" + id + "\" ControlType=\"SpinBox\"" + trigger + "/>";
        }
        xml += "</Group></Page>";
    }
    return xml + "</Pages>";
}

QString g_pushFile;

QVariantMap pushMap()
{
    QVariantMap map;
    for (int i = 0; i < kPushCmds; ++i)
        map.insert(i < kPushPages ? cmdName(80, i) : cmdName(70, i), QString::number(i % 2));
    return map;
}

void BM_DevicePush(benchmark::State &state)
{
    CommandPropertyWidget page;
    page.setProperty(readPropertyFile(g_pushFile));
    const QVariantMap map = pushMap();
    for (auto _ : state)
        page.OnCmdValueChanged(map, true);
}

void BM_DevicePushBaseline(benchmark::State &state)
{
    VXPropertyWidget page;
    page.setProperty(readPropertyFile(g_pushFile));
    for (auto _ : state) {
        for (int p = 0; p < kPushPages; p += kPushPages / kPushTouched)
            page.rebuildPage(QString("P%1").arg(p));
        page.updateTabs();
    }
}

void BM_SearchKeystroke(benchmark::State &state)
{
    VXSearchCmd search;
    search.setCommand(QPointer<VXDeviceCommand>(g_device->command()));
    for (auto _ : state)
        search.onSearchTextChanged("item");
    state.counters["rows"] = search.resultList()->count();
}

void BM_SearchKeystrokeBaseline(benchmark::State &state)
{
    QListWidget list;
    const QMap<QString, VXPageItem> &index = g_device->command()->pages().pageItems();
    for (auto _ : state) {
        list.clear();
        for (const VXPageItem &e : index)
            new QListWidgetItem(e.displayName + '_' + e.cmd, &list);
    }
}

} // namespace

// Ten iterations of a ~30 ms open: with five, one slow iteration of a busy machine moved a
// repetition by a fifth. Nine rounds each, not the runner's three (see main): the two rows do the
// same work but for the frame (about a tenth more instructions), so the ratio sits close to 1 and a
// median of three rounds left it to one odd round.
BENCHMARK(BM_AdvancedPageOpen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AdvancedPageOpenBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);
// Nine for the push as well: its two rows also differ by little work.
BENCHMARK(BM_DevicePush)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DevicePushBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SearchKeystrokeBaseline)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    Catalogue catalogue;
    DeviceFixture device;
    if (!benchsample::openOfflineSample(device, catalogue.dir.path(), "bench_barcode"))
        return 1;
    g_device = &device;
    g_pushFile = catalogue.dir.path() + "/push.xml";
    writeFile(g_pushFile, pushPages());
    // The search index: 2000 entries.
    QMap<QString, VXPageItem> &index = device.command()->pages().pageItems();
    index.clear();
    for (int i = 0; i < kIndex; ++i) {
        VXPageItem e;
        e.cmd = cmdName(60 + i / 1000, i % 1000);
        e.displayName = QString("Item %1").arg(i);
        e.pageName = "Topic 0";
        index.insert(e.cmd, e);
    }
    // One open before any row runs: the first use of the icon engine, the fonts and the page
    // reader (half as long again as a warm open) would otherwise land in whichever of the two rows
    // the interleaving runs first.
    {
        AdvancedSettingsWidget warm;
        warm.init(QPointer<VXDeviceConnector>(device.connector()));
    }
    vxbench::Goal open{"BM_AdvancedPageOpen", "BM_AdvancedPageOpenBaseline", vxbench::Time, 1.3};
    open.boundMs = 400;
    open.rounds = 9;
    vxbench::Goal push{"BM_DevicePush", "BM_DevicePushBaseline", vxbench::Time, 1.5};
    push.boundMs = 100;
    push.rounds = 9;
    vxbench::Goal search{"BM_SearchKeystroke", "BM_SearchKeystrokeBaseline", vxbench::Time, 2.0};
    search.boundMs = 16;
    const int code = vxbench::run(argc, argv, {open, push, search});
    g_device = nullptr;
    return code;
}
