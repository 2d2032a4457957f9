#pragma once

// Shared start of the vision tests: the main window's test home (data and application
// folders, software.ini), the vision services and frames registered as main registers them,
// and the marks of the vision image.

#include "mainwindowtest.h"

#include "studioregistration.h"
#include "visionservices.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxmarkcreator.h"
#include "vxvisionmarks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

namespace visiontest {

// The device context a vision frame holds for its panels, for a studio window a test builds
// alone (the solution editor, an output page): hand it to the window.
struct CameraContext : VXDeviceContext
{
    explicit CameraContext(VXDeviceConnector *camera) : VXDeviceContext(Editor::Vision) { setConnector(camera); }
};

inline void registerVision()
{
    VXMarkCreator::registerDefaultMarks();
    registerVisionMarks();
    registerVisionServices();
    registerStudioPanels();
}

// Waits while the event loop runs; true when the condition held in time.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

inline QString sampleFolder()
{
    return QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/offline/VXS-VC200");
}

// A pushed result as the camera frames it (0x02 0x08, length, "@RUNDAT", payload, ACK).
inline QByteArray pushFrame(const QByteArray &payload)
{
    QByteArray body = "@RUNDAT" + payload + char(0x06) + ";\x03";
    QByteArray f("\x02\x08", 2);
    const quint32 n = quint32(body.size());
    for (int i = 0; i < 4; ++i)
        f += char((n >> (8 * i)) & 0xff);
    return f + body;
}

} // namespace visiontest

#define VISION_TEST_MAIN(TestClass)                                                                \
    static int vxTestRun##TestClass(int argc, char **argv)                                         \
    {                                                                                              \
        coretest::prepareEnvironment();                                                            \
        QApplication app(argc, argv);                                                              \
        app.setApplicationName(QStringLiteral("Quorbix"));                                         \
        mwtest::startStudioCore();                                                                 \
        visiontest::registerVision();                                                              \
        TestClass t;                                                                               \
        return vxtest::exec(&t, argc, argv);                                                       \
    }                                                                                              \
    VX_TEST_REGISTER_(vxTestRun##TestClass)
