// The reader controls against plain baselines in the same run, on the offline sample reader:
// building the reader controls page against the same page with line edits, the symbology
// list of a 40-symbology file against one read of it with plain cells, and a keystroke at the end
// of a 20 KB script against one in a bare editor; the 64 KB Lua check on its own.
#include "devicefixture.h"
#include "luasyntax.h"
#include "vx1d2dedit.h"
#include "vxconfig.h"
#include "vxcontrolcreator.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxjavascript.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"
#include "vxpropertywidget.h"
#include "vxqsciscintilla.h"
#include "vxreadercontrols.h"

#include "benchgoals.h"
#include "pagebench.h"

#include <benchmark/benchmark.h>

#include <Qsci/qscilexerjavascript.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Set in main before the benchmarks run. It points into a local of main that outlives them, so
// nothing here owns or deletes it.
DeviceFixture *g_device = nullptr;
const QString kPage = QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/pages/Page Reader Controls.xml");

void BM_ReaderControlsPage(benchmark::State &state) { pagebench::openPage(state, g_device->command(), kPage, false); }
void BM_LineEditPage(benchmark::State &state)
{
    // The line edit copy is an argument, so it is made once, before openPage takes over, and not
    // once per iteration.
    pagebench::openPage(state, g_device->command(), pagebench::lineEditCopy(kPage), false);
}

// A symbology file of 40 pages, one per enable command, beside the sample pages: the page
// files of the device's resource package are read from the application folder, so the
// bench runs on a copy of it made of links, with the generated file added.
const QString kCodes = QStringLiteral("Bench Codes");
const int kCodeCount = 40;

// Directories named in descend become real directories, at whatever depth they occur; other
// entries become links. With models, barcodesetting and pages listed, a new file in pages lands in
// the copy, whereas through a linked pages directory it would be written into the source data. The
// first link that fails ends the walk with false.
bool linkTree(const QString &from, const QString &to, const QStringList &descend)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        const bool ok = descend.contains(entry.fileName()) && entry.isDir()
                            ? linkTree(entry.filePath(), target, descend)
                            : QFile::link(entry.filePath(), target);
        if (!ok)
            return false;
    }
    return true;
}

bool prepareCodesFile(QTemporaryDir &dir)
{
    if (!linkTree(QStringLiteral(VX_SOURCE_DIR "/data"), dir.path(), {"models", "barcodesetting", "pages"}))
        return false;
    QFile out(dir.path() + QStringLiteral("/models/barcodesetting/pages/") + kCodes + QStringLiteral(".xml"));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Forty commands the sample reader knows stand in for forty symbologies' enable
    // commands (binding drops pages of commands the reader lacks).
    QFile sample(QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/offline/VXSample.xml"));
    if (!sample.open(QIODevice::ReadOnly))
        return false;
    QStringList ids;
    const QRegularExpression name(QStringLiteral("<CommandName>([A-Z0-9]{6})</CommandName>"));
    // Takes distinct six-character names in file order and stops at 40. A name seen before is
    // skipped, so no two pages share an Id; a sample with fewer names gives a shorter file, not an
    // error.
    for (auto it = name.globalMatch(QString::fromUtf8(sample.readAll())); it.hasNext() && ids.size() < kCodeCount;) {
        const QString id = it.next().captured(1);
        if (!ids.contains(id))
            ids << id;
    }
    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pages>\n");
    for (int i = 0; i < ids.size(); ++i) {
        // The first arg() fills both %1 with the command, the second fills the three %2 with the
        // index, so the first page holds group G0 titled "Code 0".
        out.write(QStringLiteral("<Page Id=\"%1\" DisplayName=\"Code %2\"><Group Id=\"G%2\" DisplayName=\"Code %2\">"
                                 "<Item Id=\"%1\" DisplayName=\"Enable\" ControlType=\"ToggleButton\"/></Group></Page>\n")
                      .arg(ids.at(i))
                      .arg(i)
                      .toUtf8());
    }
    out.write("</Pages>\n");
    return true;
}

void BM_SymbologyList(benchmark::State &state)
{
    int cells = 0;
    for (auto _ : state) {
        // The list lives inside the loop body, so its construction, loading and destruction all
        // count towards the time.
        VXCodeSettingWidget list;
        list.initLayout();
        list.loadCodes(g_device->command(), kCodes, true);
        cells = list.items().size();
    }
    // Shows how many cells the last iteration really built, since pages dropped by binding would
    // make the list look faster.
    state.counters["cells"] = cells;
}

void BM_PlainCells(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget list;
        VXPropertyValue values;
        // The same page file is read again in each iteration, so the baseline carries the reading
        // cost too. The caller owns the result and deletes it below; the cells belong to the list
        // widget and go with it.
        _tagVXPropertyInfo *info = g_device->command()->pages().loadBarcodePages(kCodes, &values);
        for (const _tagVXPropertyPage *page : info->pages) {
            auto *cell = new QWidget(&list);
            new QCheckBox(cell);
            new QLabel(page->displayName, cell);
        }
        delete info;
    }
}

QString script(int bytes)
{
    QString text;
    for (int i = 0; text.size() < bytes; ++i)
        text += QStringLiteral("var v%1 = padLeft(String(%1), 8, '0');\n").arg(i);
    return text;
}

void BM_JavaScriptKey(benchmark::State &state)
{
    QDomDocument doc;
    doc.setContent(QByteArray("<Item Id=\"SCRDAT\" ControlType=\"JS\"/>"));
    // Declared before the control, so the item is destroyed after it.
    QScopedPointer<_tagVXPropertyItem> item(readPropertyItem(doc.documentElement()));
    QObject parent;
    // The reader context is attached to the parent before the control is constructed on it.
    VXPageDeviceLink::handTo(&parent, pagebench::readerContext());
    QWidget page;
    VXJavaScript control(&parent);
    control.create(item.data(), &page);
    page.show();
    control.setValue(VXJavaScript::valueForm(script(20 * 1024)));
    QsciScintilla *editor = control.editor();
    editor->setFocus();
    int n = 0;
    for (auto _ : state) {
        // Moving the caret to the end is left out of the timing, and makes each key act on the end
        // of the script.
        state.PauseTiming();
        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        state.ResumeTiming();
        // Even turns type a space and odd turns delete it again, so the script does not grow over
        // the 100 iterations.
        QTest::keyClick(editor, (n++ & 1) ? Qt::Key_Backspace : Qt::Key_Space);
    }
}

void BM_BareEditorKey(benchmark::State &state)
{
    QsciScintilla editor;
    QsciLexerJavaScript lexer;
    editor.setLexer(&lexer);
    // Same text, caret position and key sequence as the control's benchmark, so the difference is
    // what the control adds to a keystroke.
    editor.setText(script(20 * 1024));
    editor.show();
    editor.setFocus();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        state.ResumeTiming();
        QTest::keyClick(&editor, (n++ & 1) ? Qt::Key_Backspace : Qt::Key_Space);
    }
}

void BM_LuaCheck64K(benchmark::State &state)
{
    QByteArray text;
    for (int i = 0; text.size() < 64 * 1024; ++i)
        text += QStringLiteral("v%1 = string.rep('x', %1 % 7)\n").arg(i).toUtf8();
    // Checked once before timing: a script that is rejected early would give a short, meaningless
    // time. The error marks the run as failed, and the program then returns 1.
    if (vxLuaCompile(text) != 0)
        state.SkipWithError("the script does not compile");
    for (auto _ : state)
        benchmark::DoNotOptimize(vxLuaCompile(text));
}

} // namespace

BENCHMARK(BM_ReaderControlsPage)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LineEditPage)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SymbologyList)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlainCells)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_JavaScriptKey)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_BareEditorKey)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_LuaCheck64K)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so this has to be set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    // Declared before the reader, so the folder is removed only after the reader has been
    // destroyed.
    QTemporaryDir appDir;
    if (!prepareCodesFile(appDir))
        return 1;
    pagebench::OfflineReader reader;
    if (!reader.started)
        return 1;
    g_device = &reader.device;
    // Starting the device set the application folder again.
    VXConfig::setAppDirOverride(appDir.path());
    vxbench::Goal page{"BM_ReaderControlsPage", "BM_LineEditPage", vxbench::Time, 3.0};
    page.boundMs = 200;
    vxbench::Goal codes{"BM_SymbologyList", "BM_PlainCells", vxbench::Time, 2.0};
    // A goal of 0 leaves the ratio to the bare editor shown but not judged; only the 16 ms bound
    // counts.
    vxbench::Goal key{"BM_JavaScriptKey", "BM_BareEditorKey", vxbench::Time, 0};
    key.boundMs = 16;
    // With no baseline the ratio is the subject's own time in seconds: a 5 ms check reports ratio
    // 0.005 and value_ms 5, and only the latter has a bound.
    vxbench::Goal lua{"BM_LuaCheck64K", "", vxbench::Time, 0};
    lua.boundMs = 16;
    return vxbench::run(argc, argv, {page, codes, key, lua});
}
