// A settings file from a user: read, checked and planned against a model filled once
// from the sample reader's command table. No device is attached, so nothing is sent.
#include "vxconfig.h"
#include "vxdatastreamtags.h"
#include "vxdeviceconfigs.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxsettingsfile.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {
// Writes each input to a temporary file and runs it through the check and then the import, against
// one device model built on the first call and kept for the process. The model is filled from the
// sample's command defaults, so later inputs skip that work but share its state.
VXDeviceCommand *model()
{
    static int argc = 1;
    static char name[] = "fuzz_settings_import";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static VXDeviceCommand *m = [] {
        VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
        VXDeviceConfigs::instance()->init();
        auto *cmd = new VXDeviceCommand(nullptr);
        QFile f(QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/offline/VXSample.xml"));
        QDomDocument doc;
        TagList current;
        // If the sample cannot be opened or parsed, the list stays empty and the model is still
        // built.
        if (f.open(QIODevice::ReadOnly) && doc.setContent(&f)) {
            for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                const QString name = e.firstChildElement(QStringLiteral("CommandName")).text();
                // Only six-character names are taken; each default is passed on with a closing
                // 0x06, so "1" becomes the bytes 0x31 0x06.
                if (name.size() == 6)
                    VXUpdateTags(current, name, e.firstChildElement(QStringLiteral("Default")).text().toUtf8() + char(0x06));
            }
        }
        cmd->values().setTagLists(current, current, current);
        cmd->stopThread(); // the import's queue never runs here
        return cmd;
    }();
    return m;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    VXDeviceCommand *m = model();
    const QString path = dir.path() + QStringLiteral("/input.xml");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    // Close before importing: the import gets only the path, and buffered bytes might not be in
    // the file yet.
    f.close();
    QStringList unknown, failed;
    m->settingsFile().checkImportFile(path, unknown);
    m->settingsFile().importSettings(path, failed);
    // The model outlives this call, so its journal is emptied to keep this input's changes out of
    // the next run.
    m->journal().clearChangedCmds();
    m->journal().pendingImportCmds().clear();
    return 0;
}
