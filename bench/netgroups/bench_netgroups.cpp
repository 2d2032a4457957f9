// Rebuilding the group tree over N readers (masters with four slaves each, a quarter of the
// readers ungrouped) against a plain tree view given the same rows, each with a row widget
// of the same children (two labels, five buttons), laid out and shown alike.
#include "groupeditwidget.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Builds n readers as whole groups of five first, then fills up with ungrouped ones. The group
// count is rounded up: for n = 50 the grouped share is 38, which makes 8 groups or 40 readers and
// leaves 10 ungrouped; for n = 200 it is exactly 30 groups and 50 ungrouped.
QVector<NetGroupAttr> readers(int n)
{
    QVector<NetGroupAttr> out;
    const int grouped = n - n / 4;
    for (int g = 0; g * 5 < grouped; ++g) {
        const QString m = QStringLiteral("M%1").arg(g);
        const QString mip = QStringLiteral("10.0.%1.1").arg(g);
        QStringList entries;
        for (int s = 1; s <= 4; ++s)
            entries << QStringLiteral("<10.0.%1.%2,MAC-M%1-%2,M%1-%2>").arg(g).arg(s + 1);
        out.append(NetGroupAttr({ { "Product Name", "VXS-FR100" }, { "Serial Number", m },
            { "MAC Address", "MAC-" + m }, { "Ip Address", mip }, { "Gr En", "1" },
            { "Gr Role", "1" }, { "Gr ID", "1" }, { "Gr Name", QStringLiteral("Line %1").arg(g) },
            { "Gr slave", entries.join(',') } }));
        for (int s = 1; s <= 4; ++s) {
            const QString sn = QStringLiteral("M%1-%2").arg(g).arg(s + 1);
            out.append(NetGroupAttr({ { "Product Name", "VXS-FR100" }, { "Serial Number", sn },
                { "MAC Address", "MAC-" + sn },
                { "Ip Address", QStringLiteral("10.0.%1.%2").arg(g).arg(s + 1) }, { "Gr En", "1" },
                { "Gr Role", "2" }, { "Gr ID", QString::number(s + 1) },
                { "Gr Name", QStringLiteral("Line %1").arg(g) }, { "Gr Mst SN", m },
                { "Gr Mst MAC", "MAC-" + m }, { "Gr Mst IP", mip } }));
        }
    }
    for (int u = 0; out.size() < n; ++u)
        out.append(NetGroupAttr(
            { { "Product Name", "VXS-FR100" }, { "Serial Number", QStringLiteral("U%1").arg(u) },
                { "MAC Address", QStringLiteral("MAC-U%1").arg(u) },
                { "Ip Address", QStringLiteral("10.1.0.%1").arg(u) }, { "Gr En", "0" } }));
    return out;
}

void BM_RefreshGroupTree(benchmark::State &state)
{
    groupEditWidget page;
    page.resize(1000, 700);
    page.show();
    // The list is set once, outside the loop, so that only the rebuild and the events it posts are
    // timed.
    page.setDeviceList(readers(int(state.range(0))));
    for (auto _ : state) {
        page.refreshGroupTree();
        QApplication::processEvents();
    }
}

QWidget *rowWidget()
{
    auto *w = new QWidget;
    auto *lay = new QHBoxLayout(w);
    lay->addWidget(new QLabel(QStringLiteral(" ")));
    lay->addWidget(new QLabel(QStringLiteral("1.VXS-FR100_IP:10.0.0.1\nSN:S1")));
    lay->addStretch(1);
    for (int b = 0; b < 5; ++b) {
        auto *button = new QPushButton(QStringLiteral("Button"));
        // An explicitly hidden button stays hidden when its row is shown, so it costs its creation
        // but takes no room in the layout.
        button->hide();
        lay->addWidget(button);
    }
    return w;
}

void BM_PlainTree(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int grouped = n - n / 4;
    const int groups = (grouped + 4) / 5;
    QStandardItemModel model;
    QTreeView view;
    view.setModel(&model);
    view.resize(1000, 700);
    view.show();
    QVector<QWidget *> widgets;
    for (auto _ : state) {
        // The view lets go of the model before the old rows and their widgets are deleted, and is
        // attached again only once the model is empty. Deleting the widgets here keeps one round's
        // rows from piling up into the next.
        view.setModel(nullptr);
        qDeleteAll(widgets);
        widgets.clear();
        model.clear();
        view.setModel(&model);
        for (int g = 0; g < groups; ++g) {
            auto *top = new QStandardItem;
            // An item has no valid index until it is in the model, and the view ignores a widget
            // set on an invalid index, so appending comes first.
            model.invisibleRootItem()->appendRow(top);
            QWidget *w = rowWidget();
            view.setIndexWidget(top->index(), w);
            widgets << w;
            // The last group may be short: with 38 grouped readers, group 7 gets only rows 35 to
            // 37.
            for (int c = 0; c < 5 && g * 5 + c < grouped; ++c) {
                auto *row = new QStandardItem;
                top->appendRow(row);
                QWidget *d = rowWidget();
                view.setIndexWidget(row->index(), d);
                widgets << d;
            }
        }
        // New rows start collapsed; without this the child rows would not be laid out.
        view.expandAll();
        QApplication::processEvents();
    }
    // This runs while the view still exists; each widget leaves its parent as it is deleted, so
    // the view does not delete it again.
    qDeleteAll(widgets);
}

BENCHMARK(BM_RefreshGroupTree)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTree)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so the variable must be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    std::vector<vxbench::Goal> goals;
    for (const char *n : { "50", "200", "500" }) {
        // The names must equal the registered ones, which the library forms from the function
        // name, a slash and the argument. Only the 200-reader case also has an absolute limit.
        vxbench::Goal g { std::string("BM_RefreshGroupTree/") + n, std::string("BM_PlainTree/") + n,
            vxbench::Time, 2.0 };
        if (std::string(n) == "200")
            g.boundMs = 100;
        goals.push_back(g);
    }
    return vxbench::run(argc, argv, goals);
}
