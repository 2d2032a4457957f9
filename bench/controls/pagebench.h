#pragma once

// Opening a page file as a topic does: read, bind to the device's values, build and show,
// every tab visited when asked; and a copy of a page file with every item a line edit, the baseline.

#include "devicefixture.h"
#include "vxcontrolcreator.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicepages.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"
#include "vxpropertywidget.h"
#include "vxreadercontrols.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

namespace pagebench {

inline QString lineEditCopy(const QString &source)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/") + QFileInfo(source).fileName();
    if (!QFile::exists(path)) {
        QFile in(source), out(path);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        QString text = QString::fromUtf8(in.readAll());
        text.replace(QRegularExpression(QStringLiteral("ControlType=\"[^\"]*\"")), QStringLiteral("ControlType=\"LineEdit\""));
        out.write(text.toUtf8());
    }
    return path;
}

// The device the pages of the bench find, as a frame hands it to its pages; null before the
// reader started.
inline VXDeviceContext *&readerContext()
{
    static VXDeviceContext *context = nullptr;
    return context;
}

inline void openPage(benchmark::State &state, VXDeviceCommand *model, const QString &path, bool everyTab)
{
    for (auto _ : state) {
        VXPropertyWidget page;
        VXPageDeviceLink::handTo(&page, readerContext());
        _tagVXPropertyInfo *info = readPropertyFile(path);
        VXPropertyValue values;
        model->pages().bindPropertyInfo(info, &values);
        page.setProperty(info, values);
        page.resize(1100, 800);
        page.show();
        QCoreApplication::processEvents();
        for (int i = 1; everyTab && i < page.tabWidget()->count(); ++i) {
            page.tabWidget()->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
    }
}

// The offline sample reader, reached by the controls for the life of the guard.
struct OfflineReader
{
    DeviceFixture device;
    VXDeviceContext context { VXDeviceContext::Editor::Barcode };
    bool started = false;

    OfflineReader()
    {
        DeviceFixture::prepareEnvironment();
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
        started = device.start(DeviceFixture::Offline) && device.resync();
        if (started) {
            context.setConnector(device.connector());
            readerContext() = &context;
        }
    }
    ~OfflineReader() { readerContext() = nullptr; }
};

} // namespace pagebench
