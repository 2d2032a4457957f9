// One typed character at the end of a nearly full 4096-byte hex field in pair form, against
// one key click into a plain line edit holding text of the same length.
#include "vxcontrolcreator.h"
#include "vxhexedit.h"
#include "vxpropertyinfo.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDomDocument>
#include <QLineEdit>
#include <QMutex>
#include <QTest>

#include "vxsettings.h"

namespace {

QString filled(int bytes)
{
    QStringList pairs;
    for (int i = 0; i < bytes; ++i)
        pairs << QStringLiteral("%1").arg(i % 256, 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(' ');
}

void BM_HexEditKey(benchmark::State &state)
{
    VXSettings::publishLocalSetting(QStringLiteral("cmdInputType"), QStringLiteral("1"));
    QDomDocument doc;
    doc.setContent(QByteArray("<Item Id=\"H\" ControlType=\"HexEdit\" MaxLength=\"4096\"/>"));
    QScopedPointer<_tagVXPropertyItem> item(readPropertyItem(doc.documentElement()));
    QObject parent;
    QWidget page;
    VXHexEdit control(&parent);
    control.create(item.data(), &page);
    page.show();
    const QString text = filled(4095);
    for (auto _ : state) {
        state.PauseTiming();
        control.setValue(text);
        control.lineEdit()->setCursorPosition(control.lineEdit()->text().size());
        state.ResumeTiming();
        QTest::keyClick(control.lineEdit(), Qt::Key_A);
    }
    state.counters["chars"] = control.lineEdit()->text().size();
}

void BM_PlainLineEditKey(benchmark::State &state)
{
    QLineEdit edit;
    edit.setMaxLength(3 * 4096 - 1);
    edit.show();
    const QString text = filled(4095);
    for (auto _ : state) {
        state.PauseTiming();
        edit.setText(text);
        state.ResumeTiming();
        QTest::keyClick(&edit, Qt::Key_A);
    }
}

} // namespace

BENCHMARK(BM_HexEditKey)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_PlainLineEditKey)->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    // A key in the hex field at most 10 times the plain line edit's, and under 2 ms.
    vxbench::Goal key{"BM_HexEditKey", "BM_PlainLineEditKey", vxbench::Time, 10.0};
    key.boundMs = 2.0;
    return vxbench::run(argc, argv, {key});
}
