// The reader controls against plain baselines in the same run, on the offline sample reader:
// building the reader controls page against the same page with line edits, the symbology
// list against one read of its page file with plain cells, and a keystroke at the end of a
// 20 KB script against one in a bare editor; the 64 KB Lua check on its own.
#include "deviceeditclient.h"
#include "devicefixture.h"
#include "luasyntax.h"
#include "vx1d2dedit.h"
#include "vxcontrolcreator.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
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
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

DeviceFixture *g_device = nullptr;
const QString kPage = QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/pages/Page Reader Controls.xml");

void BM_ReaderControlsPage(benchmark::State &state) { pagebench::openPage(state, g_device->command(), kPage, false); }
void BM_LineEditPage(benchmark::State &state)
{
    pagebench::openPage(state, g_device->command(), pagebench::lineEditCopy(kPage), false);
}

void BM_SymbologyList(benchmark::State &state)
{
    for (auto _ : state) {
        VXCodeSettingWidget list;
        list.initLayout();
        list.loadCodes(g_device->command(), QStringLiteral("Code Settings"), true);
        benchmark::DoNotOptimize(list.items().size());
    }
}

void BM_PlainCells(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget list;
        VXPropertyValue values;
        _tagVXPropertyInfo *info = g_device->command()->loadBarcodePages(QStringLiteral("Code Settings"), &values);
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
    QScopedPointer<_tagVXPropertyItem> item(readPropertyItem(doc.documentElement()));
    QObject parent;
    QWidget page;
    VXJavaScript control(&parent);
    control.create(item.data(), &page);
    page.show();
    control.setValue(VXJavaScript::valueForm(script(20 * 1024)));
    QsciScintilla *editor = control.editor();
    editor->setFocus();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        state.ResumeTiming();
        QTest::keyClick(editor, (n++ & 1) ? Qt::Key_Backspace : Qt::Key_Space);
    }
}

void BM_BareEditorKey(benchmark::State &state)
{
    QsciScintilla editor;
    QsciLexerJavaScript lexer;
    editor.setLexer(&lexer);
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    pagebench::OfflineReader reader;
    if (!reader.started)
        return 1;
    g_device = &reader.device;
    vxbench::Goal page{"BM_ReaderControlsPage", "BM_LineEditPage", vxbench::Time, 3.0};
    page.boundMs = 200;
    vxbench::Goal codes{"BM_SymbologyList", "BM_PlainCells", vxbench::Time, 2.0};
    vxbench::Goal key{"BM_JavaScriptKey", "BM_BareEditorKey", vxbench::Time, 0};
    key.boundMs = 16;
    vxbench::Goal lua{"BM_LuaCheck64K", "", vxbench::Time, 0};
    lua.boundMs = 16;
    return vxbench::run(argc, argv, {page, codes, key, lua});
}
