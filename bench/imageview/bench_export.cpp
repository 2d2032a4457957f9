// Export of 300000 kept rows of eleven cells:
// - the pane's tab-separated text against building the same text and one QFile write;
// - the pane's spreadsheet (VXXls) against a bare libxlsxwriter loop over the same cells.
#include "benchgoals.h"

#include "resultoutputnetwidget.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <dlfcn.h>

namespace {

// Times the pane's exportToFile for text and for a spreadsheet, each beside a plain loop that
// writes the same cells. The rows, the pane and the temporary directory are function-local
// statics, built on first use and then shared by the benchmarks. They must therefore be left
// unchanged by whoever uses them, and the pane can be asked for only once main has its
// QApplication.
constexpr int kRows = 300000;
constexpr int kColumns = 11;

QList<QVector<QVariant>> &rows()
{
    static QList<QVector<QVariant>> all = [] {
        QList<QVector<QVariant>> out;
        out.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            QVector<QVariant> row;
            row.reserve(kColumns);
            // Each cell holds its own running number, zero-padded to 16 digits: row 2, column 3
            // gives 2 * 11 + 3 = 25, so 0000000000000025. The largest, 3299999, fits an int.
            for (int c = 0; c < kColumns; ++c)
                row << QVariant(QStringLiteral("%1").arg(i * kColumns + c, 16, 10, QLatin1Char('0')));
            out << row;
        }
        return out;
    }();
    return all;
}

ResultOutputNetWidget &pane()
{
    // Held by pointer and not deleted, so no widget destructor runs after main's QApplication has
    // gone.
    static ResultOutputNetWidget *p = [] {
        auto *w = new ResultOutputNetWidget;
        w->init();
        w->keepRows(rows());
        return w;
    }();
    return *p;
}

QTemporaryDir &dir()
{
    // The directory and the exports in it are removed when the static is destroyed at exit.
    static QTemporaryDir d;
    return d;
}

void BM_PaneExportTsv(benchmark::State &state)
{
    // Makes the pane and its rows before the clock starts.
    pane();
    const QString path = dir().filePath(QStringLiteral("pane.txt"));
    for (auto _ : state)
        if (!pane().exportToFile(path))
            state.SkipWithError("export failed");
}

void BM_OneWriteTsv(benchmark::State &state)
{
    const QString path = dir().filePath(QStringLiteral("plain.txt"));
    for (auto _ : state) {
        QString text;
        for (int c = 0; c < kColumns; ++c)
            text += QStringLiteral("title\t");
        text += QLatin1String("\r\n");
        for (const QVector<QVariant> &row : rows()) {
            for (const QVariant &v : row) {
                // A tab follows the last cell too, so a line is 11 * 17 + 2 = 189 characters. The
                // whole text, about 57 million characters, is held in memory before the one write.
                text += v.toString();
                text += QLatin1Char('\t');
            }
            text += QLatin1String("\r\n");
        }
        // The file closes at the end of each pass, inside the timing, and WriteOnly empties it
        // again on the next.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
}

void BM_PaneExportXlsx(benchmark::State &state)
{
    pane();
    // The call is the same as for the text export; the path alone tells the two apart.
    const QString path = dir().filePath(QStringLiteral("pane.xlsx"));
    for (auto _ : state)
        if (!pane().exportToFile(path))
            state.SkipWithError("export failed");
}

// Loaded as the studio loads it (its zip calls must stay in minizip).
void BM_BareXlsxLoop(benchmark::State &state)
{
    void *lib = dlmopen(LM_ID_NEWLM, "libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        state.SkipWithError("no libxlsxwriter");
        return;
    }
    // decltype takes the signatures from the header without calling or linking the functions, so
    // these calls go to the copy loaded above.
    auto newOpt = reinterpret_cast<decltype(&workbook_new_opt)>(dlsym(lib, "workbook_new_opt"));
    auto addSheet = reinterpret_cast<decltype(&workbook_add_worksheet)>(dlsym(lib, "workbook_add_worksheet"));
    auto write = reinterpret_cast<decltype(&worksheet_write_string)>(dlsym(lib, "worksheet_write_string"));
    auto close = reinterpret_cast<decltype(&workbook_close)>(dlsym(lib, "workbook_close"));
    const QByteArray path = QFile::encodeName(dir().filePath(QStringLiteral("bare.xlsx")));
    QByteArray tmp = QFile::encodeName(dir().path());
    for (auto _ : state) {
        lxw_workbook_options options = {};
        // In this mode a row is flushed once a later one begins, so cells must be written row by
        // row, as the loops below do.
        options.constant_memory = LXW_TRUE;
        // The options hold a bare pointer, so tmp has to outlive the workbook.
        options.tmpdir = tmp.data();
        lxw_workbook *book = newOpt(path.constData(), &options);
        lxw_worksheet *sheet = addSheet(book, nullptr);
        for (int c = 0; c < kColumns; ++c)
            write(sheet, 0, lxw_col_t(c), "title", nullptr);
        // Row 0 has the titles. The last data row is 300000, within the 1048576 rows a sheet can
        // have.
        int r = 1;
        for (const QVector<QVariant> &row : rows()) {
            for (int c = 0; c < kColumns; ++c)
                write(sheet, lxw_row_t(r), lxw_col_t(c), row.at(c).toString().toUtf8().constData(), nullptr);
            ++r;
        }
        // Closing assembles the file and frees the workbook, so it belongs in the timing and book
        // is not to be used afterwards.
        if (close(book) != LXW_NO_ERROR)
            state.SkipWithError("workbook_close failed");
    }
}

} // namespace

// Fixed iteration counts spare these long exports the library's trial runs.
BENCHMARK(BM_PaneExportTsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneWriteTsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaneExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BareXlsxLoop)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<vxbench::Goal> goals;
    goals.push_back(vxbench::Goal{"BM_PaneExportTsv", "BM_OneWriteTsv", vxbench::Time, 2.0});
    // The spreadsheet has a bound of 10000 ms besides its factor against the baseline.
    vxbench::Goal xlsx{"BM_PaneExportXlsx", "BM_BareXlsxLoop", vxbench::Time, 1.3};
    xlsx.boundMs = 10000;
    goals.push_back(xlsx);
    return vxbench::run(argc, argv, goals);
}
