// Building settings pages against bare widgets in the same nesting, and the rebuild of a
// page after a change its triggers depend on. Offscreen; baselines run in the same process.
#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxpropertywidget.h"
#include <QMutex> // vxsettings.h uses it
#include "vxsettings.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const kTypes[] = {"ComboBox", "SpinBox", "LineEdit", "ToggleButton", "CheckBox",
                              "DoubleSpinBox", "RangeBox", "Radio", "Label", "Ipv4"};

QByteArray item(const QString &id, int kind, const QString &extra = QString())
{
    const QString type = QString::fromLatin1(kTypes[kind % 10]);
    QString opts;
    if (type == "ComboBox" || type == "CheckBox" || type == "Radio")
        opts = " StringList=\"0:Off|1:On|2:Auto\" Default=\"1\"";
    else if (type == "ToggleButton")
        opts = " StringList=\"0:Off|1:On\" Default=\"1\"";
    return QStringLiteral("<Item Id=\"%1\" DisplayName=\"%1\" ControlType=\"%2\"%3 %4/>")
        .arg(id, type, opts, extra)
        .toUtf8();
}

QDomDocument generated(int pages, int groups, int items)
{
    QByteArray xml = "<r><Pages>";
    for (int p = 0; p < pages; ++p) {
        xml += "<Page Id=\"P" + QByteArray::number(p) + "\" DisplayName=\"Page\">";
        for (int g = 0; g < groups; ++g) {
            xml += "<Group Id=\"G" + QByteArray::number(g) + "\" DisplayName=\"Group\">";
            for (int i = 0; i < items; ++i)
                xml += item(QStringLiteral("I%1_%2_%3").arg(p).arg(g).arg(i), i);
            xml += "</Group>";
        }
        xml += "</Page>";
    }
    xml += "</Pages></r>";
    QDomDocument doc;
    doc.setContent(xml);
    return doc;
}

// Tab pages are descendants of the widget once shown; a set counts each widget once.
int widgetsMade(VXPropertyWidget &w)
{
    QSet<QWidget *> made;
    for (QWidget *c : w.findChildren<QWidget *>())
        made.insert(c);
    for (int i = 0; i < w.tabWidget()->count(); ++i) {
        made.insert(w.tabWidget()->widget(i));
        for (QWidget *c : w.tabWidget()->widget(i)->findChildren<QWidget *>())
            made.insert(c);
    }
    return made.size();
}

QDomDocument buildPagesSet() { return generated(10, 10, 20); }

// Set in main from one build before any row runs: the baseline's size must not depend on
// whether the page build happened to run before it (with interleaved repetitions it often did
// not, and the baseline then made 6000 widgets instead of the build's count).
int g_widgetCount = 0;

void countWidgetsMade()
{
    VXPropertyWidget w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.setProperty(readPropertyDocument(buildPagesSet()));
    w.show();
    QCoreApplication::processEvents();
    g_widgetCount = widgetsMade(w);
}

void BM_BuildPages(benchmark::State &state)
{
    const QDomDocument doc = buildPagesSet();
    int made = 0;
    for (auto _ : state) {
        VXPropertyWidget w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.setProperty(readPropertyDocument(doc));
        w.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        made = widgetsMade(w);
        state.ResumeTiming();
    }
    state.counters["widgets"] = made;
}

// As many bare widgets as the build made, in tab, scroll area, group and row layouts, shown as
// the build shows them: the build makes only the page shown first (the other tabs are empty
// scroll areas until opened), so the bare widgets fill the first of ten tabs and leave the
// other nine empty. Spread over five tabs with one shown, they laid out and polished a fifth
// of what the build puts on screen.
void BM_BareWidgets(benchmark::State &state)
{
    const int total = g_widgetCount;
    for (auto _ : state) {
        QWidget root;
        auto *tabs = new QTabWidget;
        (new QVBoxLayout(&root))->addWidget(tabs);
        int made = 2;
        QVBoxLayout *firstColumn = nullptr;
        for (int p = 0; p < 10; ++p) {
            auto *area = new QScrollArea;
            auto *content = new QWidget;
            auto *column = new QVBoxLayout(content);
            area->setWidget(content);
            area->setWidgetResizable(true);
            tabs->addTab(area, "Page");
            made += 2;
            if (!firstColumn)
                firstColumn = column;
        }
        for (int g = 0; g < 10 && made < total; ++g) {
            auto *group = new QWidget;
            auto *rows = new QVBoxLayout(group);
            firstColumn->addWidget(group);
            ++made;
            while (made < total && rows->count() < (total / 20)) {
                auto *row = new QHBoxLayout;
                row->addWidget(new QWidget);
                row->addWidget(new QWidget);
                rows->addLayout(row);
                made += 2;
            }
        }
        root.show();
        QCoreApplication::processEvents();
    }
}

double g_firstBuildMs = 0;
double g_rebuildMedianMs = 0;

void BM_TriggerRebuild(benchmark::State &state)
{
    QByteArray xml = "<r><Pages><Page Id=\"P\"><Group Id=\"G\">";
    xml += item("MODE", 0);
    for (int i = 1; i < 200; ++i)
        xml += item(QStringLiteral("T%1").arg(i), i, i <= 50 ? QStringLiteral("Triggers=\"MODE=1\"") : QString());
    xml += "</Group></Page></Pages></r>";
    QDomDocument doc;
    doc.setContent(xml);
    VXPropertyWidget w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QElapsedTimer first;
    first.start();
    w.setProperty(readPropertyDocument(doc));
    w.show();
    QCoreApplication::processEvents();
    g_firstBuildMs = first.nsecsElapsed() / 1e6;
    auto *combo = qobject_cast<QComboBox *>(w.findControl("MODE")->widget());
    int index = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        index = index == 1 ? 0 : 1;
        combo->setCurrentIndex(index);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    // The goal is on the median; the mean in the time column follows the slow outliers of a busy machine.
    std::sort(ms.begin(), ms.end());
    g_rebuildMedianMs = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["median_ms"] = g_rebuildMedianMs;
    state.counters["first_build_ms"] = g_firstBuildMs;
    state.counters["median_to_first"] = g_firstBuildMs > 0 ? g_rebuildMedianMs / g_firstBuildMs : 0;
}

} // namespace

// Ten iterations: with three of a ~80 ms build, one slow iteration of a busy machine was a third of
// the row.
BENCHMARK(BM_BuildPages)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareWidgets)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TriggerRebuild)->Unit(benchmark::kMillisecond)->Repetitions(1)->Iterations(30);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    // Pages and bare widgets alike under the studio's font, palette and style sheet.
    VXSettings::applyLook();
    VXControlsMnt::instance()->registerDefaultControls();
    countWidgetsMade();
    // The bare widgets are the page build's baseline: at most 3 times their time. The
    // rebuild's goal is absolute (one 16 ms frame at the median); its ratio to the first build
    // of that page is shown.
    vxbench::Goal rebuild{"BM_TriggerRebuild", "", "median_to_first"};
    rebuild.boundMs = 16;
    rebuild.valueMs = "median_ms";
    // Its 30 iterations already give the median; the first build of the page is measured once.
    rebuild.rounds = 1;
    // Nine rounds of the build: a round's ratio spreads from 1.9 to 3.1 around a median of 2.75
    // (the build runs far more kinds of code than the bare widgets, and its time per instruction
    // moves more with the machine: 2.2 times their instructions), so three rounds let one odd
    // pair of rounds decide the row.
    vxbench::Goal build{"BM_BuildPages", "BM_BareWidgets", vxbench::Time, 3.0};
    build.rounds = 9;
    const int code = vxbench::run(argc, argv, {build, rebuild});
    std::printf("widgets made by the page build: %d (median rebuild %.1f ms; first build of that page %.1f ms)\n",
                g_widgetCount, g_rebuildMedianMs, g_firstBuildMs);
    return code;
}
