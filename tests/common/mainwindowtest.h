#pragma once

// Shared start of the main window's tests: the core tests' private home, data and
// application folders, a software.ini whose FTP port is free, and the studio's
// configuration and settings started as main starts them.

#include "coretest.h"

#include <QHostAddress>
#include <QMutex>
#include <QReadWriteLock>
#include <QSettings>
#include <QTcpServer>

#include "vxsettings.h"

namespace mwtest {

inline quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline void writeSoftwareIni(const QString &dataFolder)
{
    QDir().mkpath(dataFolder);
    QSettings ini(dataFolder + QStringLiteral("/software.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("ftp/port"), freeTcpPort());
}

inline void startStudioCore()
{
    coretest::prepareAppDir();
    writeSoftwareIni(coretest::dataDir() + QStringLiteral("/Quorbix"));
    coretest::initConfigKeepingTestHandler();
    VXSettings::instance()->init();
    VXSettings::instance()->applyLanguage(QStringLiteral("en"));
}

} // namespace mwtest

// Registers the class for the main window's test executable (see vxtestregistry.h).
#define MW_TEST_MAIN(TestClass)                                                                    \
    static int vxTestRun##TestClass(int argc, char **argv)                                         \
    {                                                                                              \
        coretest::prepareEnvironment();                                                            \
        QApplication app(argc, argv);                                                              \
        app.setApplicationName(QStringLiteral("Quorbix"));                                         \
        mwtest::startStudioCore();                                                                 \
        TestClass t;                                                                               \
        return vxtest::exec(&t, argc, argv);                                                       \
    }                                                                                              \
    VX_TEST_REGISTER_(vxTestRun##TestClass)
