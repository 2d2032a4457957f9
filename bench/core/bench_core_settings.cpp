// VXSettings::value on a 50 KB software.ini against one cached QSettings. Goal: at most twice
// the baseline's time, while reads still see other writers' changes.
#include "vxconfig.h"
#include "vxsavelog.h"
#include "vxsettings.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {
QTemporaryDir &folder()
{
    // First called in main, where its path becomes VX_DATA_PATH, so it exists before VXConfig is
    // initialised.
    static QTemporaryDir dir;
    return dir;
}

void fillIni(const QString &path)
{
    QSettings ini(path, QSettings::IniFormat);
    for (int g = 0; g < 40; ++g)
        for (int k = 0; k < 40; ++k)
            ini.setValue(QStringLiteral("group%1/key%2").arg(g).arg(k),
                         QStringLiteral("value-%1-%2-padding").arg(g).arg(k));
    // Puts all 40 x 40 = 1600 keys on disk before either row opens the file.
    ini.sync();
}

void Subject_VXSettingsValue(benchmark::State &state)
{
    VXSettings *settings = VXSettings::instance();
    int i = 0;
    for (auto _ : state) {
        // Walks all 1600 keys, group by group, then starts over: i = 1645 gives key5 of group1,
        // since 1645 % 40 is 5 and 1645 / 40 % 40 is 1.
        benchmark::DoNotOptimize(
            settings->value(QStringLiteral("key%1").arg(i % 40), QStringLiteral("group%1").arg(i / 40 % 40)));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void Baseline_CachedQSettings(benchmark::State &state)
{
    // Opened once outside the loop, so the loop times lookups in an object that already exists.
    // The keys come in the same order as in the subject row.
    QSettings ini(VXConfig::instance()->softwareIniPath(), QSettings::IniFormat);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.value(QStringLiteral("group%1/key%2").arg(i / 40 % 40).arg(i % 40)));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(Subject_VXSettingsValue);
BENCHMARK(Baseline_CachedQSettings);

int main(int argc, char **argv)
{
    qputenv("VX_DATA_PATH", folder().path().toUtf8());
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorbix"));
    VXConfig::instance()->init();
    VXSaveLog::instance()->stop();
    // Has to follow init(), as the path comes from VXConfig. The baseline asks for the same path,
    // so both rows are meant to read this one file.
    fillIni(VXConfig::instance()->softwareIniPath());
    return vxbench::run(argc, argv, {{"Subject_VXSettingsValue", "Baseline_CachedQSettings", vxbench::Time, 2.0}});
}
