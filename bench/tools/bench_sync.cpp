// The device data sync's intake of 100k stored records in batches of 100 (view and output
// file) against the same lines written to a QFile and shown with one setPlainText, and its
// export of 100k rows of 3 cells against a bare libxlsxwriter loop over the same cells.
#include "benchgoals.h"
#include "syncrecords.h"
#include "vxsettings.h"
#include "vxsyncwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <dlfcn.h>

namespace {

// 100000 / 100 gives 1000 batches with no remainder. pushedBatches() divides these as integers, so
// a record count that is not a multiple of the batch size would lose its tail.
constexpr int kRecords = 100000;
constexpr int kBatch = 100;

// Created on the first call, which main makes before the application object exists, and removed
// with its contents at exit. The benchmarks share it, so each one writes a file name of its own.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// Built once and then shared, so the cost of making the text stays out of the timings. Records are
// numbered across batches and padded to seven digits: b = 12, i = 34 gives PARCEL-0001234. The
// join puts CR LF between records but none after the last of a batch.
const QStringList &pushedBatches()
{
    static QStringList batches;
    if (batches.isEmpty()) {
        for (int b = 0; b < kRecords / kBatch; ++b) {
            QStringList records;
            for (int i = 0; i < kBatch; ++i)
                records << QStringLiteral("2024/01/31,23:59:59,PARCEL-%1").arg(b * kBatch + i, 7, 10, QLatin1Char('0'));
            batches << records.join(QStringLiteral("\r\n"));
        }
    }
    return batches;
}

void setSync(const char *key, const QVariant &v) { VXSettings::instance()->setValue(QLatin1String(key), v, "NSync"); }

// A new widget and an empty output path for every pass, prepared with the clock stopped. The
// widget goes out of scope after the clock resumes, so its destruction is timed, as is that of the
// view in the baseline.
void BM_SyncIntake(benchmark::State &state)
{
    const QStringList &batches = pushedBatches();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = scratch().filePath(QStringLiteral("intake.txt"));
        QFile::remove(path);
        setSync("IsSaveToFile", 1);
        setSync("FilePath", path);
        setSync("IsDisplayDate", 1);
        VXSyncWidget w;
        w.prepareRecordOutput();
        state.ResumeTiming();
        for (const QString &b : batches) {
            for (const QString &r : SyncRecords::splitRecords(b, QStringLiteral("\r\n")))
                w.addRecord(SyncRecords::splitStamp(r));
            // Events run once per batch, 1000 times a pass, so that the work the widget leaves to
            // the event loop is paid inside the timing.
            QApplication::processEvents();
        }
        w.finishRecordOutput();
        benchmark::DoNotOptimize(w.dataItems().size());
    }
}

void BM_LinesToFileAndView(benchmark::State &state)
{
    const QStringList &batches = pushedBatches();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = scratch().filePath(QStringLiteral("bare.txt"));
        // The file is opened for appending below; without this removal each pass would add another
        // 100k lines to those of the pass before.
        QFile::remove(path);
        QPlainTextEdit view;
        state.ResumeTiming();
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Append);
        QString all;
        for (const QString &b : batches) {
            // The batch has no line end after its last record, so one is added here; otherwise
            // that record and the first of the next batch would share a line.
            f.write((b + QStringLiteral("\r\n")).toUtf8());
            all += b + QLatin1Char('\n');
        }
        f.close();
        view.setPlainText(all);
        QApplication::processEvents();
    }
}

// The widget with 100k fetched records and the three columns ticked.
VXSyncWidget &exportWidget()
{
    // Filled on first use, outside the timed loops, and shared by both export benchmarks so that
    // they write the same rows. It is held by pointer and not deleted: a static widget object
    // would be destroyed after main's QApplication, which a QWidget must not outlive.
    static VXSyncWidget *w = [] {
        // BM_SyncIntake leaves this setting at 1 in the shared settings object, so it is turned
        // off before the widget is made.
        setSync("IsSaveToFile", 0);
        auto *widget = new VXSyncWidget;
        widget->prepareRecordOutput();
        for (const QString &b : pushedBatches())
            for (const QString &r : SyncRecords::splitRecords(b, QStringLiteral("\r\n")))
                widget->addRecord(SyncRecords::splitStamp(r));
        // The boxes are found by object name, and findChild returns null for a name it does not
        // find, so these strings must follow any renaming in the widget.
        for (const char *name : {"checkBox_title1", "checkBox_title2", "checkBox_title3"})
            widget->findChild<QCheckBox *>(QLatin1String(name))->setChecked(true);
        return widget;
    }();
    return *w;
}

void BM_SyncExport(benchmark::State &state)
{
    VXSyncWidget &w = exportWidget();
    const QString path = scratch().filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        // SkipWithError marks the run as failed, so an export that gives up early does not pass
        // for a fast one.
        if (!w.exportToExcel(path))
            state.SkipWithError("export failed");
    }
}

// The library in a link namespace of its own, as the studio loads it: its zip calls must not
// land in the studio's zip library.
struct Bare
{
    // decltype only takes the type from the header. The functions are not referenced, so the
    // program needs no link to the library and the pointers still follow its signatures.
    decltype(&::workbook_new_opt) newOpt = nullptr;
    decltype(&::workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&::worksheet_write_string) writeString = nullptr;
    decltype(&::workbook_close) close = nullptr;
    bool load()
    {
        // The versioned name is tried first, then the plain one. The handle is not closed, which
        // keeps the function pointers valid for the rest of the process.
        void *lib = dlmopen(LM_ID_NEWLM, "libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            lib = dlmopen(LM_ID_NEWLM, "libxlsxwriter.so", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return false;
        newOpt = reinterpret_cast<decltype(newOpt)>(dlsym(lib, "workbook_new_opt"));
        addWorksheet = reinterpret_cast<decltype(addWorksheet)>(dlsym(lib, "workbook_add_worksheet"));
        writeString = reinterpret_cast<decltype(writeString)>(dlsym(lib, "worksheet_write_string"));
        close = reinterpret_cast<decltype(close)>(dlsym(lib, "workbook_close"));
        return newOpt && addWorksheet && writeString && close;
    }
};

void BM_BareXlsxWriter(benchmark::State &state)
{
    // The benchmark function can be entered several times while the iteration count is being
    // settled. Being static, the loaded pointers are reused instead of opening another link
    // namespace at each entry.
    static Bare x;
    if (!x.newOpt && !x.load()) {
        state.SkipWithError("no spreadsheet library");
        return;
    }
    VXSyncWidget &w = exportWidget();
    const QByteArray path = QFile::encodeName(scratch().filePath(QStringLiteral("bare.xlsx")));
    const QByteArray tmp = QFile::encodeName(scratch().path());
    const QByteArray sn = w.serialNumber().toUtf8();
    for (auto _ : state) {
        lxw_workbook_options options = {};
        // In this mode the library keeps only the current row in memory and moves finished rows to
        // a temporary file in tmpdir. Cells must therefore be written in rising row order, as the
        // loops below do.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char *>(tmp.constData());
        lxw_workbook *book = x.newOpt(path.constData(), &options);
        lxw_worksheet *sheet = x.addWorksheet(book, nullptr);
        const char *headers[] = {"Data", "SN", "Time"};
        for (int c = 0; c < 3; ++c)
            x.writeString(sheet, 0, lxw_col_t(c), headers[c], nullptr);
        for (int r = 0; r < w.dataItems().size(); ++r) {
            // Row 0 holds the headers, so record r goes to row r + 1. The temporary from toUtf8()
            // lives until the call returns.
            x.writeString(sheet, lxw_row_t(r + 1), 0, w.dataItems().at(r).toUtf8().constData(), nullptr);
            if (!sn.isEmpty())
                x.writeString(sheet, lxw_row_t(r + 1), 1, sn.constData(), nullptr);
            x.writeString(sheet, lxw_row_t(r + 1), 2, w.timeStamps().at(r).toUtf8().constData(), nullptr);
        }
        // Closing assembles the xlsx file and frees the workbook with its sheets, so it belongs to
        // the timed work and neither pointer may be used afterwards.
        x.close(book);
    }
}

} // namespace

BENCHMARK(BM_SyncIntake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesToFileAndView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXlsxWriter)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must be set before
    // it; offscreen lets the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    // The settings go to a scratch data folder, not the user's.
    qputenv("VX_DATA_PATH", (scratch().path() + "/data").toUtf8());
    QApplication app(argc, argv);
    // Intake: the ratio is shown; 100k records within 10 s (at least 10,000 a second).
    vxbench::Goal intake{"BM_SyncIntake", "BM_LinesToFileAndView", vxbench::Time, 0, false};
    intake.boundMs = 10000;
    const vxbench::Goal exportGoal{"BM_SyncExport", "BM_BareXlsxWriter", vxbench::Time, 1.2, false};
    return vxbench::run(argc, argv, {intake, exportGoal});
}
