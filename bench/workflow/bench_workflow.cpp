// The workflow editor's node list, offscreen, each against its baseline in the same run:
// - rebuilding the list from a 200-node workflow (conditions with branches, loops with
//   bodies), against a DOM parse of the text plus 200 list rows with item widgets of the same
//   children;
// - writing it back, against a DOM save of the parsed text plus a walk over those rows;
// - moving a 50-row subtree one place, with an absolute bound.
#include "benchgoals.h"
#include "statebutton.h"
#include "wfnode.h"
#include "wfnodelistwidget.h"

#include <QApplication>
#include <QDomDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString property(const QString &param, const QString &type, const QString &value)
{
    return QStringLiteral("<Property><Page Id=\"ID_Page_Setting\"><Group Id=\"zqKitInputs\">"
                          "<Param Id=\"%1\" Type=\"%2\">%3</Param></Group></Page></Property>")
        .arg(param, type, value.toHtmlEscaped());
}

// camera, benchmark map, then 15 groups of: a tool, a condition with two branches of three
// tools, a loop with two tools: 197 nodes.
QString bigNodes()
{
    int index = 0;
    auto node = [&](const QString &method, const QString &uuid, const QString &inner = QString(),
                    const QString &props = property("img", "ZQ_IMAGE_INFO", "ZQ_INPUT_IMAGE:Camera image")) {
        ++index;
        return QStringLiteral("<Node Index=\"%1\" Method=\"%2\" DisplayName=\"%2\" DisplayNo=\"%1\" Uuid=\"%3\">%4%5</Node>")
            .arg(index)
            .arg(method, uuid, props, inner);
    };
    QString nodes = node("zqCamera", "cam", QString(), property("CAMEXP", "int", "2000"))
                    + node("zqBenchMarkMap", "map");
    for (int g = 0; g < 15; ++g) {
        const QString p = QStringLiteral("g%1").arg(g);
        nodes += node("zqBlobMeter", p + "t");
        QString branches;
        for (int b = 0; b < 2; ++b) {
            const QString bu = QStringLiteral("%1b%2").arg(p).arg(b);
            ++index;
            QString tools;
            for (int t = 0; t < 3; ++t)
                tools += node("zqAIBD", QStringLiteral("%1t%2").arg(bu).arg(t));
            branches += QStringLiteral("<Nodes Index=\"%1\" Method=\"zqBranchNode\" DisplayName=\"%2\" DisplayNo=\"%1\" Uuid=\"%3\">%4%5</Nodes>")
                            .arg(index)
                            .arg(b == 0 ? "IF" : "ELSE", bu, property("conditions", "JSON", "{}"), tools);
        }
        nodes += node("zqConditionNode", p + "c", branches, property("conditions", "JSON", "{}"));
        QString body;
        for (int t = 0; t < 2; ++t)
            body += node("zqEdgeGauge", QStringLiteral("%1l%2").arg(p).arg(t));
        nodes += node("zqLoopNode", p + "l", QStringLiteral("<Nodes Uuid=\"%1l\">%2</Nodes>").arg(p, body),
                      property("conditions", "JSON", "{}"));
    }
    return QStringLiteral("<Nodes Uuid=\"master\">%1</Nodes>").arg(nodes);
}

const QString &nodesXml()
{
    static const QString s = bigNodes();
    return s;
}

// A list row's children as the node rows have them: icon, title, two indicators, four buttons.
QWidget *plainRow(QWidget *parent, const QString &title)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->addWidget(new QLabel(row));
    auto *v = new QVBoxLayout;
    v->addWidget(new QLabel(title, row));
    auto *inputs = new QWidget(row);
    auto *ih = new QHBoxLayout(inputs);
    ih->addWidget(new StateButton(inputs));
    ih->addWidget(new StateButton(inputs));
    v->addWidget(inputs);
    h->addLayout(v);
    for (int i = 0; i < 4; ++i)
        h->addWidget(new QToolButton(row));
    return row;
}

// The rows of the last pass go, then what an event loop does between two loads: the queue of
// posted events is handed out whole. Without it the delivered polish and layout requests of
// every earlier pass stay in the queue (only a full hand-out clears them) and each pass
// searches the leftovers of all the passes before it, so a pass took longer the more passes
// the run had made.
void dropDeleted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

void BM_NodeListFromXml(benchmark::State &state)
{
    WFNodeListWidget list;
    for (auto _ : state) {
        list.clearAll();
        dropDeleted();
        benchmark::DoNotOptimize(list.fromXml(nodesXml()));
    }
    state.counters["rows"] = list.count();
}

void BM_NodeListLoadBase(benchmark::State &state)
{
    QListWidget list;
    for (auto _ : state) {
        list.clear();
        dropDeleted();
        QDomDocument doc;
        doc.setContent(nodesXml());
        const QDomNodeList nodes = doc.elementsByTagName(QStringLiteral("Node"));
        for (int i = 0; i < nodes.size(); ++i) {
            auto *item = new QListWidgetItem(&list);
            item->setSizeHint(QSize(120, 80));
            list.setItemWidget(item, plainRow(&list, nodes.at(i).toElement().attribute(QStringLiteral("DisplayName"))));
        }
    }
}

void BM_NodeListToXml(benchmark::State &state)
{
    WFNodeListWidget list;
    list.fromXml(nodesXml());
    for (auto _ : state) {
        QString out;
        benchmark::DoNotOptimize(list.toXml(out));
    }
}

void BM_NodeListSaveBase(benchmark::State &state)
{
    QDomDocument doc;
    doc.setContent(nodesXml());
    QListWidget list;
    for (int i = 0; i < 200; ++i) {
        auto *item = new QListWidgetItem(&list);
        list.setItemWidget(item, plainRow(&list, QString::number(i)));
    }
    for (auto _ : state) {
        int seen = 0;
        for (int i = 0; i < list.count(); ++i)
            seen += list.itemWidget(list.item(i)) != nullptr;
        QString out = doc.toString(1);
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(seen);
    }
}

void BM_MoveSubtree(benchmark::State &state)
{
    WFNodeListWidget list;
    VXToolNode node;
    node.method = QStringLiteral("zqBlobMeter");
    node.displayName = QStringLiteral("Tool");
    list.addNode(node);
    VXToolNode loop;
    loop.method = QStringLiteral("zqLoopNode");
    loop.displayName = QStringLiteral("Loop");
    loop.uuid = QStringLiteral("loop");
    WFNode *subtree = list.addNode(loop);
    list.setCurrentItem(nullptr);
    for (int i = 0; i < 49; ++i)
        list.addNode(node, QStringLiteral("loop"), false);
    bool up = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.moveNode(subtree, up ? WFNodeUp : WFNodeDown));
        up = !up;
    }
    state.counters["rows"] = list.count();
}

} // namespace

BENCHMARK(BM_NodeListFromXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeListLoadBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeListToXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeListSaveBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSubtree)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<vxbench::Goal> goals{
        {"BM_NodeListFromXml", "BM_NodeListLoadBase", vxbench::Time, 3, false, 100},
        {"BM_NodeListToXml", "BM_NodeListSaveBase", vxbench::Time, 3, false, 100},
        {"BM_MoveSubtree", "", vxbench::Time, 0, false, 16},
    };
    return vxbench::run(argc, argv, goals);
}
