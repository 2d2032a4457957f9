#pragma once
// The barcode benchmarks' sample reader: a copy of the data folder that a benchmark adds its
// generated pages to, and the offline sample device opened on that copy.

#include "devicefixture.h"
#include "vxconfig.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace benchsample {

inline void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

inline void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &e : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (e.isDir())
            copyTree(e.filePath(), to + "/" + e.fileName());
        else
            QFile::copy(e.filePath(), to + "/" + e.fileName());
    }
}

// Registers the page controls, opens the offline sample of the copy at root and logs in; the
// application folder is the copy from then on. False, with a line on stderr, when it fails.
inline bool openOfflineSample(DeviceFixture &device, const QString &root, const char *program)
{
    DeviceFixture::prepareEnvironment();
    VXControlsMnt::instance()->registerDefaultControls();
    registerDataFormatControls();
    if (!device.connect(DeviceFixture::Offline, root + "/models/barcodesetting/offline/VXSample.xml")
        || device.login() != 0) {
        std::fprintf(stderr, "%s: the offline sample did not open\n", program);
        return false;
    }
    VXConfig::setAppDirOverride(root);
    return true;
}

} // namespace benchsample
