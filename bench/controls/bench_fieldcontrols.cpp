// The reader fields topic on the offline sample reader against the same page file with every
// item a line edit, in the same run: read, bind, build every tab (the output signals' field
// pages included) and show it.
#include "devicefixture.h"
#include "vxcontrolcreator.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicevalues.h"
#include "vxreadercontrols.h"

#include "benchgoals.h"
#include "pagebench.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

DeviceFixture *g_device = nullptr;
const QString kPage = QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/pages/Page Reader Fields.xml");

void BM_ReaderFieldsTopic(benchmark::State &state)
{
    if (!g_device->command()->values().isCmdSupported(QStringLiteral("IOCSET")))
        state.SkipWithError("the sample reader has no output signals");
    pagebench::openPage(state, g_device->command(), kPage, true);
}
void BM_LineEditTopic(benchmark::State &state)
{
    pagebench::openPage(state, g_device->command(), pagebench::lineEditCopy(kPage), true);
}

} // namespace

BENCHMARK(BM_ReaderFieldsTopic)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LineEditTopic)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    pagebench::OfflineReader reader;
    if (!reader.started)
        return 1;
    g_device = &reader.device;
    vxbench::Goal topic{"BM_ReaderFieldsTopic", "BM_LineEditTopic", vxbench::Time, 3.0};
    topic.boundMs = 200;
    return vxbench::run(argc, argv, {topic});
}
