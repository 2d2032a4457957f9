// The solution editor's document path, offscreen, each against its baseline in the same run:
// - loading a solution of 20 workflows of 50 nodes each into the editor's real pages, against
//   a DOM parse of the same bytes;
// - writing it back from the pages, against a DOM save of the parsed document;
// - filling the template manager with 100 templates whose thumbnails are cached (the demo
//   camera's service keeps the cache).
#include "benchgoals.h"
#include "devicefixture.h"
#include "solutioneditframe.h"
#include "templatemanagedlg.h"
#include "visionservices.h"
#include "vxdeviceconnector.h"
#include "vxvisionresource.h"

#include <QApplication>
#include <QDomDocument>
#include <QImage>
#include <QListWidget>
#include <QTextStream>

namespace {

// Times the solution editor's load and save against QDomDocument on one generated XML text, and
// the template dialog on a list of 100 entries. The text is generated once and shared by the four
// document benchmarks; in each workflow, a node's image input names the node before it, so node 2
// of workflow 0 reads "w0n1.img". The template benchmark needs a running demo camera, whose
// resource service says where thumbnails are stored. Application, environment and services are set
// up in main before any benchmark runs.
QString bigSolution()
{
    QString flows;
    for (int w = 0; w < 20; ++w) {
        QString nodes;
        for (int n = 1; n <= 50; ++n)
            nodes += QStringLiteral("<Node Index=\"%1\" Method=\"zqBlobMeter\" DisplayName=\"Blob %1\" DisplayNo=\"%1\" Uuid=\"w%2n%1\">"
                                    "<Property><Page Id=\"ID_Page_Setting\"><Group Id=\"zqKitInputs\">"
                                    "<Param Id=\"img\" Type=\"ZQ_IMAGE_INFO\">w%2n%3.img</Param>"
                                    "<Param Id=\"threshold\" Type=\"int\">%4</Param>"
                                    "</Group></Page></Property></Node>")
                         .arg(n)
                         .arg(w)
                         .arg(n - 1)
                         .arg(100 + n);
        flows += QStringLiteral("<Workflow Uuid=\"wf%1\" DisplayName=\"Flow %1\" TriggerId=\"%2\" NeedFullResult=\"1\">"
                                "<ROIs/><Nodes Uuid=\"master\">%3</Nodes></Workflow>")
                     .arg(w)
                     .arg(w + 1)
                     .arg(nodes);
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Solution VXVision=\"1.0\"><Workflows>%1</Workflows>"
                          "<Outputs><Config Id=\"SolutionOutputs\" Enable=\"1\"/></Outputs></Solution>\n")
        .arg(flows);
}

const QString &solution()
{
    // Built on the first call; later calls return the same string.
    static const QString s = bigSolution();
    return s;
}

void BM_SolutionLoad(benchmark::State &state)
{
    // One editor serves all iterations, so from the second one on a load meets a solution that is
    // already open.
    SolutionEditFrame editor;
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.deserializedSolution(solution()));
}

void BM_SolutionDomParse(benchmark::State &state)
{
    for (auto _ : state) {
        // Created inside the loop, so freeing the previous tree is timed along with the parse.
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(solution()));
    }
}

void BM_SolutionSave(benchmark::State &state)
{
    SolutionEditFrame editor;
    // Loaded once before the loop, so that only the writing is timed.
    editor.deserializedSolution(solution());
    for (auto _ : state) {
        QString out;
        benchmark::DoNotOptimize(editor.serializeSolution(out));
    }
}

void BM_SolutionDomSave(benchmark::State &state)
{
    QDomDocument doc;
    // Parsed outside the loop for the same reason: the baseline measures just turning the tree
    // into text.
    doc.setContent(solution());
    for (auto _ : state) {
        QString out = doc.toString(1);
        benchmark::DoNotOptimize(out);
    }
}

void BM_TemplateManagerFill(benchmark::State &state)
{
    DeviceFixture camera;
    if (!camera.startCamera(DeviceFixture::Offline)) {
        state.SkipWithError("no demo camera");
        return;
    }
    // A QPointer turns null if the service object is destroyed, and a missing service ends the
    // benchmark here.
    QPointer<VXVisionResource> service = camera.connector()->visionResource();
    if (!service) {
        state.SkipWithError("no resource service");
        return;
    }
    VisionResGroup group;
    group.uuid = QStringLiteral("bench");
    group.name = QStringLiteral("Bench");
    QImage thumb(160, 120, QImage::Format_RGB888);
    thumb.fill(QColor(70, 110, 150));
    for (int i = 0; i < 100; ++i) {
        VisionResInfo info;
        // Padded to three digits: i = 7 gives "bench007". The id also selects the thumbnail's path
        // below and its removal at the end.
        info.uuid = QStringLiteral("bench%1").arg(i, 3, 10, QLatin1Char('0'));
        info.name = QStringLiteral("Plan %1").arg(i);
        info.op = QStringLiteral("zqMatch");
        group.list << info;
        thumb.save(service->templateCachePath(info.uuid, true), "PNG");
    }
    // Opened for the same "zqMatch" value that the entries carry in their op field.
    TemplateManageDlg dialog(QStringLiteral("zqMatch"));
    dialog.init(camera.connector(), false);
    dialog.show();
    // The dialog's own first listing from the camera comes and goes before the timing.
    DeviceFixture::waitFor([&] { return dialog.templateList()->count() > 0; }, 5000);
    for (auto _ : state) {
        // The same group is set every time, so each iteration after the first replaces a list of
        // equal content.
        dialog.setGroups({group});
        // Inside the timed loop on purpose: work the dialog has queued for the event loop counts
        // as part of the fill.
        QCoreApplication::processEvents();
        // An exact count, so entries left over from an earlier fill fail as well as missing ones.
        // It breaks instead of returning, so the clean-up after the loop still runs.
        if (dialog.templateList()->count() != 100) {
            state.SkipWithError("not all templates shown");
            break;
        }
    }
    // Takes the 100 thumbnails out of the cache again, which needs the service and so comes before
    // the camera is stopped. qAsConst keeps the loop from detaching the shared list.
    for (const VisionResInfo &info : qAsConst(group.list))
        service->deleteTemplateCache(info.uuid);
    camera.stop();
}

} // namespace

BENCHMARK(BM_SolutionLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolutionDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolutionSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolutionDomSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateManagerFill)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Has to precede the QApplication, which reads it when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DeviceFixture::prepareEnvironment();
    registerVisionServices();
    std::vector<vxbench::Goal> goals;
    // Loading carries two limits: three times the DOM parse, and 200 ms in absolute terms. Saving
    // below has the same pair against the DOM save.
    vxbench::Goal load{"BM_SolutionLoad", "BM_SolutionDomParse", vxbench::Time, 3};
    load.boundMs = 200;
    goals.push_back(load);
    vxbench::Goal save{"BM_SolutionSave", "BM_SolutionDomSave", vxbench::Time, 3};
    save.boundMs = 200;
    goals.push_back(save);
    // With no baseline to compare with, the ratio is 0 and the limit is the final value, 300 ms.
    goals.push_back({"BM_TemplateManagerFill", "", vxbench::Time, 0, false, 300});
    return vxbench::run(argc, argv, goals);
}
