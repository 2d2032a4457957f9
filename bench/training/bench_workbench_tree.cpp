// The image tree on 10k images in 50 folders: adding them, selecting all and deleting,
// against the same rows in a bare item model deleted through a hash of their paths; and one
// search keystroke over them.

#include "workbenchgoals.h"

#include "imagetreewidget.h"
#include "trainimagelist.h"
#include "trainprojectinfo.h"
#include "trainroilabelstore.h"
#include "trainroistore.h"
#include "vxuihelper.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// Times the real image tree widget on files in a temporary directory, and a plain
// QStandardItemModel on the same folders as its baseline. The folder list is built once and shared
// by the three benchmarks. Those that use the widget clear the process-wide image, label and
// region stores first, then fill a new tree through its add button, with a hook supplying the
// folders. The goals at the end pair the benchmarks by name, so a renamed function must be renamed
// there too.
constexpr int Folders = 50;
constexpr int PerFolder = 200;

// The folders of empty "*.png" files (the tree lists names; it opens no picture) and a
// detection project for the stores.
const QStringList &folders()
{
    // Static, so the directory and the paths handed out last until the process exits.
    static QTemporaryDir dir;
    static QStringList out;
    // The list doubles as the "already built" flag: the first call creates the files and the
    // project, later calls return at once.
    if (out.isEmpty()) {
        for (int f = 0; f < Folders; ++f) {
            // Zero padding makes name order equal number order: f = 7 gives "folder07", which
            // sorts before "folder10".
            const QString folder = dir.path() + QStringLiteral("/images/folder%1").arg(f, 2, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            for (int i = 0; i < PerFolder; ++i) {
                QFile file(folder + QStringLiteral("/img%1.png").arg(i, 4, 10, QLatin1Char('0')));
                // Opening for writing is enough to create the file; it closes, still empty, when
                // the QFile goes out of scope.
                file.open(QIODevice::WriteOnly);
            }
            out << folder;
        }
        TrainProjectInfo *info = TrainProjectInfo::instance();
        info->setProjectName(QStringLiteral("bench"));
        info->setTrainType(QStringLiteral("OBJECT_DETECTION"));
        info->setProjectPath(dir.path() + QStringLiteral("/projects"));
        QDir().mkpath(dir.path() + QStringLiteral("/projects/bench"));
        info->save();
    }
    return out;
}

void resetStores()
{
    TrainImageList::instance()->clear();
    TrainRoiLabelStore::instance()->clear();
    TrainRoiStore::instance()->clear();
}

// The tree as the annotation step shows it, filled through its own add button.
ImageTreeWidget *filledTree()
{
    const QStringList dirs = folders();
    // The hook keeps its own copy of the list, so it stays valid after this function returns.
    VXUIHelper::setDialogHook([dirs](const QString &, const QString &) { return dirs; });
    auto *tree = new ImageTreeWidget(0);
    tree->resize(347, 748);
    tree->show();
    // click() runs directly connected slots before it returns; the event pass after it brings work
    // they queued into the caller's timing.
    tree->addDirButton()->click();
    QCoreApplication::processEvents();
    return tree;
}

void BM_TreeAddSelectAllDelete(benchmark::State &state)
{
    // Called for its side effect: the 10,000 files exist before the first timer starts, so the
    // first run's add time does not include creating them.
    folders();
    double addMs = 0;
    double deleteMs = 0;
    for (auto _ : state) {
        resetStores();
        QElapsedTimer t;
        t.start();
        ImageTreeWidget *tree = filledTree();
        addMs += t.nsecsElapsed() / 1e6;
        t.restart();
        tree->treeView()->selectAll();
        tree->removeImageButton()->click();
        QCoreApplication::processEvents();
        deleteMs += t.nsecsElapsed() / 1e6;
        // Both sides are checked, so folder rows left in the tree count as a failure even when the
        // image list is empty.
        if (TrainImageList::instance()->count() != 0 || tree->sourceModel()->rowCount() != 0)
            state.SkipWithError("not everything was deleted");
        // Outside both counters, but still inside the iteration time that the goal compares.
        delete tree;
    }
    // Where the time goes, per run.
    state.counters["add_ms"] = addMs / double(state.iterations());
    state.counters["select_delete_ms"] = deleteMs / double(state.iterations());
}

void BM_BareModelAddDeleteByHash(benchmark::State &state)
{
    const QStringList dirs = folders();
    for (auto _ : state) {
        QStandardItemModel model;
        model.setColumnCount(2);
        // Borrowed pointers: the model owns the items.
        QHash<QString, QStandardItem *> byPath;
        for (const QString &folder : dirs) {
            QDir dir(folder);
            dir.setNameFilters({QStringLiteral("*.bmp"), QStringLiteral("*.jpg"),
                                QStringLiteral("*.jpeg"), QStringLiteral("*.png")});
            dir.setFilter(QDir::Files);
            dir.setSorting(QDir::Name | QDir::IgnoreCase);
            auto *row = new QStandardItem(folder);
            row->setToolTip(folder);
            model.appendRow(row);
            for (const QString &name : dir.entryList()) {
                const QString path = folder + QLatin1Char('/') + name;
                auto *image = new QStandardItem(name);
                image->setToolTip(path);
                // Two items a row, to fill the model's two columns; the second stays empty.
                row->appendRow({image, new QStandardItem()});
                byPath.insert(path, image);
            }
        }
        // Hash order is not row order and every removal shifts the rows below, so the row number
        // is asked for at the moment of removal. removeRow() deletes the item, so its pointer in
        // the hash must not be used again.
        for (auto it = byPath.begin(); it != byPath.end(); ++it)
            it.value()->parent()->removeRow(it.value()->row());
        // Just the 50 folder rows are left here, without children.
        model.removeRows(0, model.rowCount());
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_TreeSearchKeystroke(benchmark::State &state)
{
    resetStores();
    ImageTreeWidget *tree = filledTree();
    tree->treeView()->expandAll();
    QCoreApplication::processEvents();
    // Alternates the filter between "7" and empty, so 20 iterations make ten of each. The signal
    // is emitted by hand because QLineEdit::setText() does not emit textEdited.
    bool typed = false;
    for (auto _ : state) {
        // Typing a digit, then deleting it: each a keystroke over every row.
        emit tree->searchLineEdit()->textEdited(typed ? QString() : QStringLiteral("7"));
        typed = !typed;
    }
    delete tree;
    resetStores();
}

} // namespace

BENCHMARK(BM_TreeAddSelectAllDelete)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BareModelAddDeleteByHash)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TreeSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void addTreeGoals(std::vector<vxbench::Goal> &goals)
{
    // The tree may take up to three times as long as the bare model.
    goals.push_back(vxbench::Goal{"BM_TreeAddSelectAllDelete", "BM_BareModelAddDeleteByHash",
                                  vxbench::Time, 3});
    // There is no baseline for the search, so its limit is an absolute 50 ms instead of a ratio.
    vxbench::Goal search{"BM_TreeSearchKeystroke", "", vxbench::Time, 0};
    search.boundMs = 50;
    goals.push_back(search);
}
