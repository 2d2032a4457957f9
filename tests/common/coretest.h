#pragma once

// Shared start of the core's tests: each test process gets its own HOME, XDG folders and
// data folder, and an application folder fixture copied from the shipped "models" tree.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "vxtestregistry.h"
#include "vxconfig.h"
#include "vxsavelog.h"

namespace coretest {

inline QTemporaryDir &root()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString homeDir() { return root().path() + QStringLiteral("/home"); }
inline QString dataDir() { return root().path() + QStringLiteral("/data"); }
inline QString appDir() { return root().path() + QStringLiteral("/app"); }

inline bool copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    if (!src.exists())
        return false;
    QDir().mkpath(to);
    for (const QFileInfo &entry : src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyTree(entry.absoluteFilePath(), target);
        else
            QFile::copy(entry.absoluteFilePath(), target);
    }
    return true;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Before the application object: nothing of the user's own folders is touched.
inline void prepareEnvironment()
{
    root();
    QDir().mkpath(homeDir());
    qputenv("HOME", homeDir().toUtf8());
    qputenv("XDG_CONFIG_HOME", (homeDir() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (homeDir() + "/.local/share").toUtf8());
    qputenv("XDG_RUNTIME_DIR", root().path().toUtf8());
    qputenv("VX_DATA_PATH", dataDir().toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

inline void prepareAppDir()
{
    copyTree(QStringLiteral(VX_SOURCE_DIR "/data/models"), appDir() + QStringLiteral("/models"));
    VXConfig::setAppDirOverride(appDir());
}

// VXConfig::init starts the studio's logger, which replaces QtTest's message handler; tests
// that check messages put QtTest's back afterwards.
inline void initConfigKeepingTestHandler()
{
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testHandler);
    VXConfig::instance()->init();
    qInstallMessageHandler(testHandler);
}

} // namespace coretest

// Registers the class for the core's test executable (see vxtestregistry.h).
#define VX_CORE_TEST_MAIN(TestObject)                                                              \
    static int vxTestRun##TestObject(int argc, char *argv[])                                       \
    {                                                                                              \
        coretest::prepareEnvironment();                                                            \
        QApplication app(argc, argv);                                                              \
        app.setApplicationName(QStringLiteral("Quorbix"));                                         \
        coretest::prepareAppDir();                                                                 \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return vxtest::exec(&tc, argc, argv);                                                      \
    }                                                                                              \
    VX_TEST_REGISTER_(vxTestRun##TestObject)
