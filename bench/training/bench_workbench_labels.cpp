// The label list of the annotation page: one shape added to an image that has 200 labelled
// shapes rebuilds every row (so undo and redo show the right snapshot), against the bare
// cost of appending one row widget to a list of 200.

#include "workbenchgoals.h"

#include "imageoperwidget.h"
#include "imageroilabels.h"
#include "trainprojectinfo.h"
#include "vximageviewwidget.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

constexpr int kRows = 200;

QString detectionProject(QTemporaryDir &dir)
{
    TrainProjectInfo *info = TrainProjectInfo::instance();
    info->setProjectName(QStringLiteral("bench"));
    info->setTrainType(QStringLiteral("OBJECT_DETECTION"));
    info->setProjectPath(dir.path());
    QDir().mkpath(info->projectDir());
    info->save();
    return info->projectDir();
}

void BM_LabelListAddShape(benchmark::State &state)
{
    QTemporaryDir dir;
    detectionProject(dir);
    ImageOperWidget page;
    page.resize(963, 701);
    page.show();
    VXImageViewWidget *view = page.imageView();
    QStringList texts;
    QStringList uuids;
    for (int i = 0; i < kRows; ++i) {
        texts << QStringLiteral("label%1").arg(i % 7);
        uuids << QStringLiteral("shape%1").arg(i);
    }
    // As a paste of many shapes reports them: one step with every label.
    emit view->addImageROILabels(texts, uuids);
    int n = 0;
    for (auto _ : state) {
        // As the view reports a shape drawn.
        emit view->addImageROILabel(QStringLiteral("new%1").arg(n++));
        state.PauseTiming();
        emit view->backwardROILabel();
        state.ResumeTiming();
    }
    if (page.labelRows().size() != kRows)
        state.SkipWithError("the undo did not bring the list back");
}

void BM_AppendOneRow(benchmark::State &state)
{
    QWidget list;
    auto *layout = new QVBoxLayout(&list);
    for (int i = 0; i < kRows; ++i)
        layout->addWidget(new ImageROILabels(&list));
    list.show();
    for (auto _ : state) {
        auto *row = new ImageROILabels(&list);
        row->setNo(QString::number(kRows + 1));
        layout->addWidget(row);
        row->show();
        layout->activate();
        state.PauseTiming();
        delete row;
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_LabelListAddShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AppendOneRow)->Unit(benchmark::kMillisecond)->UseRealTime();

void addLabelGoals(std::vector<vxbench::Goal> &goals)
{
    // The ratio is shown, not judged: a rebuild of every row is the price of exact undo.
    vxbench::Goal add{"BM_LabelListAddShape", "BM_AppendOneRow"};
    add.boundMs = 50;
    goals.push_back(add);
}
